/*
 * Builds and sends the dealer report of a current issue. The dealer connection is opened first, so
 * an unreachable dealer fails before any local read. The first Dealer row, the phone, the issue
 * and the account are then read from the working database into ProblemReportFacts. The joined text
 * is checked and inserted as one DLRMessage row. Database failures are logged and returned as a
 * ReportOutcome.
 */
#include "monthly/problem_report.h"

#include "data/clock.h"
#include "data/database.h"

#include <QStringList>

#include <optional>

namespace monthly {

QString ProblemReportText(const ProblemReportFacts &facts)
{
    // Eight fields in a fixed order; the seventh is the literal "NA" in the password's place.
    return QStringList{facts.description, facts.alias,   facts.phonenumber,    facts.model,
                       facts.esn,         facts.account, QStringLiteral("NA"), facts.service}
        .join(QLatin1Char(','));
}

namespace {

// The first row of a query, or none.
std::optional<QSqlQuery> firstRow(data::Connection &c, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = c.exec(sql, binds);
    // Only the first row is used. The query is returned positioned on it, so callers read its
    // columns with data::text.
    if (!q.next()) return std::nullopt;
    return q;
}

} // namespace

ReportOutcome SendProblemReport(const ProblemReportRequest &request, QString *refusal)
{
    // Held in an optional because the connection is built inside the try; dealer-> below is
    // reached only after emplace succeeded.
    std::optional<data::Connection> dealer;
    try {
        dealer.emplace(data::Connection::dealer());
    } catch (const data::SettingError &e) {
        data::logFailure(e, "problem report, dealer");
        if (refusal) *refusal = QString::fromUtf8(e.what());
        return ReportOutcome::DealerUnreachable;
    } catch (const data::SecretError &e) {
        data::logFailure(e, "problem report, dealer password");
        return ReportOutcome::PasswordUnreadable;
    } catch (const data::Error &e) {
        data::logFailure(e, "problem report, dealer");
        return ReportOutcome::DealerUnreachable;
    }

    QString dealerId;
    ProblemReportFacts facts;
    facts.alias = request.alias;
    try {
        data::Connection local = data::Connection::local();
        // ORDER BY dealerseq makes the first row the one with the lowest dealerseq; no Dealer row
        // at all sends nothing.
        const auto d = firstRow(local, QStringLiteral("SELECT dealerid FROM Dealer ORDER BY dealerseq"), {});
        if (!d) return ReportOutcome::DealerRowMissing;
        dealerId = data::text(*d, "dealerid");

        const auto p =
            firstRow(local, QStringLiteral("SELECT phonenumber, model, esn FROM Phone WHERE phoneid = ?"),
                     {data::key(request.phoneId)});
        if (!p) return ReportOutcome::PhoneRowMissing;
        facts.phonenumber = data::text(*p, "phonenumber");
        facts.model = data::text(*p, "model");
        facts.esn = data::text(*p, "esn");

        const auto i = firstRow(local, QStringLiteral("SELECT description FROM Problem WHERE repairid = ?"),
                                {data::key(request.repairId)});
        if (!i) return ReportOutcome::IssueRowMissing;
        facts.description = data::text(*i, "description");

        // The password is not read: it is never sent.
        const auto a =
            firstRow(local, QStringLiteral("SELECT account, service FROM Account WHERE accountid = ?"),
                     {data::key(request.accountId)});
        if (!a) return ReportOutcome::AccountRowMissing;
        facts.account = data::text(*a, "account");
        facts.service = data::text(*a, "service");
    } catch (const data::Error &e) {
        // Any failure of the local reads sends nothing; the dealer connection opened above goes
        // unused.
        data::logFailure(e, "problem report, working database");
        return ReportOutcome::LocalUnreadable;
    }

    const QString text = ProblemReportText(facts);
    // Checked before the insert, so a text the dealer connection cannot carry sends no row at all.
    if (!data::dealerCarriesWhole(text)) return ReportOutcome::TextNotWhole;
    try {
        // CompanyID comes from the request, not from a local row. Type "R" and Header "Problem"
        // are fixed, oDate is the send time as general date text, and rMsg and rDate start as
        // "NA".
        dealer->exec(
            QStringLiteral("INSERT INTO DLRMessage (CompanyID, DealerID, Type, Header, oMsg, oDate, rMsg, "
                           "rDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {request.companyId, dealerId, QStringLiteral("R"), QStringLiteral("Problem"), text,
             data::clock::generalDateText(data::clock::now()), QStringLiteral("NA"), QStringLiteral("NA")});
    } catch (const data::Error &e) {
        data::logFailure(e, "problem report, dealer");
        // A refused insert gives the same outcome as a dealer that cannot be opened.
        return ReportOutcome::DealerUnreachable;
    }
    return ReportOutcome::Reported;
}

} // namespace monthly
