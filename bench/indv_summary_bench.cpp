// The user summary's load: one phone with 60 months of usage, their 60 charges and 20 problems,
// every text of the window: its details, company, account, plan and features, its lists and
// figures.

#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/values.h"
#include "ui_common/window_registry.h"
#include "usage_reports/IndvSummary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>

namespace {

// Times the individual summary window's load against a floor of one parameterised statement per
// table, and checks both against a reference read separately. load picks a bench phone with every
// month of usage and no problems, gives it distinct details and features and kProblems problem
// rows, then builds the expected Shown from whole-table reads filtered in code. Each measured pass
// opens a fresh window with Timer1 stopped, invokes Timer1_Timer until four lists have painted,
// and compares the widget texts with the expected values. floorLoad builds the same Shown from
// ordered queries and must match too. detailsOf and addFigures are shared by reference and floor,
// so both derive texts the same way.
constexpr int kProblems = 20;

// What the summary shows of the phone, list by list and figure by figure.
struct Shown
{
    // Each list holds one text per row in the window's order, so an index-by-index comparison
    // finds any row shown in the wrong place.
    QStringList problems, problemKeys, dates, peaks, offpeaks, m2ms, charges;
    QStringList figures; // average peak, off-peak, M2M, highest, lowest, percentage, total, monthly
    // The title, account, company, alias, PTT, phone number, ESN, model and e-mail; the plan's name
    // and three allotments; the eight features ("1" ticked); whether the group note shows.
    QStringList details;
    // Memberwise comparison of all nine lists.
    bool operator==(const Shown &) const = default;
};

// The details shown from the phone's row (its columns as the load reads them), its company's
// name, the company's first account and the phone's Feature row (empty when it has none).
QStringList detailsOf(const QStringList &phone, const QString &company, const QString &account,
                      const QStringList &features)
{
    // phonenumber, alias, esn, email, model, companyid, planname, pkmins, opkmins, m2mins, dcid, groupid
    QStringList d{QStringLiteral("Ind. Summary : ") + phone[1],
                  account,
                  company,
                  phone[1],
                  phone[10],
                  phone[0],
                  phone[2],
                  phone[4],
                  phone[3],
                  phone[6],
                  phone[7],
                  phone[8],
                  phone[9]};
    // Exactly eight flags follow whatever features holds: QList::value gives an empty string past
    // the end, so a phone with no Feature row shows eight "0"s, and any text other than "1" also
    // counts as unticked.
    for (int i = 0; i < 8; ++i)
        d << (features.value(i) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    // Any groupid text other than "0" shows the note, an empty one included; this entry pairs with
    // Label10's visibility in shownBy.
    d << (phone[11] != QLatin1String("0") ? QStringLiteral("group note") : QStringLiteral("no note"));
    // The phone list must hold at least twelve values, since it is indexed directly; the result
    // always has 22 entries (13 details, 8 flags, the note), one per widget shownBy reads.
    return d;
}

// Both reference and floorLoad select these twelve in this order, so index 5 is the company id and
// 7 the peak allotment wherever a phone row is read; reordering them would shift every detail
// detailsOf takes by index.
const char *const kPhoneColumns = "phonenumber, alias, esn, email, model, companyid, planname, pkmins, "
                                  "opkmins, m2mins, dcid, groupid";
// The eight flags in the order shownBy reads its checkboxes, Voicemail through CallRestrictions.
const char *const kFeatureColumns =
    "voicemail, callerid, roaming, insurance, web, textmessaging, roadsideassist, callrestrictions";

// The mean sum / count rounded to no decimal places, as text; callers pass the usage row count,
// which must be above zero.
QString averageText(double sum, qsizetype count)
{
    return data::NumberText(data::NearestEven(sum / count, 0));
}

// A dollar sign before the figure rounded to two places.
QString money(double figure)
{
    return QLatin1Char('$') + data::NumberText(data::NearestEven(figure, 2));
}

// The figures from the rows as read, in the order shown; `pkmins` the phone's allotment.
void addFigures(Shown &s, const QString &pkmins, const QList<QPair<QString, QString>> &yearAmounts)
{
    // The three lists have one entry per month, so a single index walks them together.
    double peak = 0, offpeak = 0, m2m = 0;
    for (qsizetype i = 0; i < s.peaks.size(); ++i) {
        peak += data::LeadingNumber(s.peaks[i]);
        offpeak += data::LeadingNumber(s.offpeaks[i]);
        m2m += data::LeadingNumber(s.m2ms[i]);
    }
    // High and low keep the stored text, not the number, and start from the last month, so peaks
    // must be non-empty; scanning backward with strict comparisons keeps, among equal numbers, the
    // entry nearest the end of the list.
    QString high = s.peaks.last(), low = s.peaks.last();
    for (qsizetype i = s.peaks.size() - 1; i >= 0; --i) {
        if (data::LeadingNumber(s.peaks[i]) > data::LeadingNumber(high)) high = s.peaks[i];
        if (data::LeadingNumber(s.peaks[i]) < data::LeadingNumber(low)) low = s.peaks[i];
    }
    const QString avgPeak = averageText(peak, s.peaks.size());
    // The percentage divides the already rounded average text, not the raw mean: average "375"
    // with pkmins "750" gives 375 / 750 * 100 = 50 before the one-place rounding and the '%'. An
    // unlimited "U" plan or a zero allotment shows NA.
    const double allotment = data::LeadingNumber(pkmins);
    const QString percentage =
        pkmins == QLatin1String("U") || allotment == 0
            ? QStringLiteral("NA")
            : data::NumberText(data::NearestEven(data::LeadingNumber(avgPeak) / allotment * 100, 1)) + '%';
    // Only charges whose year reads as the clock's current year count; the monthly figure divides
    // that total by the month number, so $120 of charges in March gives money(40).
    const QDate today = data::clock::today();
    double total = 0;
    for (const auto &[year, amount] : yearAmounts)
        if (data::LeadingNumber(year) == today.year()) total += data::LeadingNumber(amount);
    // In the order shownBy reads Label29, Label31, Label33, Label19, Label21, Label47, Label8 and
    // Label45.
    s.figures = {avgPeak,
                 averageText(offpeak, s.peaks.size()),
                 averageText(m2m, s.peaks.size()),
                 high,
                 low,
                 percentage,
                 money(total),
                 money(total / today.month())};
}

// The reference: every row of the tables read on a connection of its own and picked out here.
Shown reference(const QString &file, const QString &phoneId)
{
    Shown s;
    QString pkmins;
    QList<QPair<QString, QString>> yearAmounts;
    {
        // The block bounds the Rows and its queries: the queries, declared later, are destroyed
        // before it, and only plain strings leave the block.
        bench::reference::Rows rows(file);
        auto read = [&](const auto &sql) { return rows.read(QString(sql)); };
        QStringList phoneRow, features;
        QString company, account;
        // Copies columns from to to - 1 of the current row as text.
        auto values = [](const QSqlQuery &q, int from, int to) {
            QStringList out;
            for (int i = from; i < to; ++i)
                out << q.value(i).toString();
            return out;
        };
        QSqlQuery phone = read(QStringLiteral("SELECT phoneid, %1 FROM Phone").arg(kPhoneColumns));
        // No early stop, so the last row with this id wins; column 0 is skipped so phoneRow lines
        // up with kPhoneColumns.
        while (phone.next())
            if (phone.value(0).toString() == phoneId) phoneRow = values(phone, 1, 13);
        // Empty when no phone row matched, as value() is bounds-checked.
        pkmins = phoneRow.value(7);
        QSqlQuery companies = read("SELECT companyid, companyname FROM Company");
        while (companies.next())
            if (companies.value(0).toString() == phoneRow.value(5)) company = companies.value(1).toString();
        QSqlQuery accounts = read("SELECT companyid, account FROM Account ORDER BY accountid");
        // Accounts come by accountid and the loop stops at the company's first, so the lowest
        // account id supplies the account text.
        for (bool found = false; !found && accounts.next();)
            if ((found = accounts.value(0).toString() == phoneRow.value(5))) account = accounts.value(1).toString();
        QSqlQuery feature = read(QStringLiteral("SELECT phoneid, %1 FROM Feature").arg(kFeatureColumns));
        // Stops at the first Feature row for the phone; with none, features stays empty.
        while (features.isEmpty() && feature.next())
            if (feature.value(0).toString() == phoneId) features = values(feature, 1, 9);
        s.details = detailsOf(phoneRow, company, account, features);

        QSqlQuery problem = read("SELECT repairid, phoneid, month, year, description, solved FROM Problem");
        while (problem.next())
            if (problem.value(1).toString() == phoneId) {
                s.problemKeys << problem.value(0).toString();
                // Problems stay in the order the table returns them; load's insert for p = 13
                // reads "2/2025 - Issue 13 - Yes".
                s.problems << problem.value(2).toString() + '/' + problem.value(3).toString() + " - " +
                                  problem.value(4).toString() + " - " + problem.value(5).toString();
            }

        struct Month
        {
            // Kept as a number, so within a year usageid 9 sorts before 10.
            qlonglong key;
            QString month, year, peak, offpeak, m2m;
        };
        QList<Month> months;
        QSqlQuery usage = read("SELECT usageid, phoneid, month, year, peak, offpeak, m2m FROM Usage");
        while (usage.next())
            if (usage.value(1).toString() == phoneId)
                months.append({usage.value(0).toLongLong(), usage.value(2).toString(),
                               usage.value(3).toString(), usage.value(4).toString(),
                               usage.value(5).toString(), usage.value(6).toString()});
        // Latest year first as text; a year's months as stored.
        std::stable_sort(months.begin(), months.end(), [](const Month &a, const Month &b) {
            // Years compare as text, descending, so "2026" precedes "2025"; within a year rows go
            // by ascending usageid, the order the floor's ORDER BY year DESC, usageid asks for.
            if (const int y = QString::compare(a.year, b.year)) return y > 0;
            return a.key < b.key;
        });
        for (const Month &m : months) {
            s.dates << m.month + '-' + m.year;
            s.peaks << m.peak;
            s.offpeaks << m.offpeak;
            s.m2ms << m.m2m;
        }

        struct Charge
        {
            qlonglong key;
            QString month, year, type, amount;
        };
        QList<Charge> charges;
        QSqlQuery cost = read("SELECT costid, phoneid, month, year, type, amount FROM Cost");
        while (cost.next())
            if (cost.value(1).toString() == phoneId)
                charges.append({cost.value(0).toLongLong(), cost.value(2).toString(),
                                cost.value(3).toString(), cost.value(4).toString(),
                                cost.value(5).toString()});
        // Year, then month, both descending as text, then ascending costid; months compare
        // lexically, so "9" comes before "12" and "10" within a year.
        std::sort(charges.begin(), charges.end(), [](const Charge &a, const Charge &b) {
            if (const int y = QString::compare(a.year, b.year)) return y > 0;
            if (const int m = QString::compare(a.month, b.month)) return m > 0;
            return a.key < b.key;
        });
        for (const Charge &c : charges) {
            s.charges << c.month + '/' + c.year + "    " + c.type + "    " + c.amount;
            // Each charge's year and amount go on to the yearly total in addFigures.
            yearAmounts.append({c.year, c.amount});
        }
    }
    addFigures(s, pkmins, yearAmounts);
    return s;
}

// Reads the widgets by object name into the shape reference builds; each named widget must exist,
// as findChild's result is dereferenced.
Shown shownBy(IndvSummary *w)
{
    auto list = [&](const char *name) {
        return bench::reference::listTexts(w->findChild<QListWidget *>(QLatin1String(name)));
    };
    auto label = [&](const char *name) { return w->findChild<QLabel *>(QLatin1String(name))->text(); };
    // Aggregate order follows Shown's members: the seven lists, then figures and details left
    // empty and filled below.
    Shown s{list("List1"), list("List8"), list("List5"), list("List2"),
            list("List3"), list("List4"), list("List6"), {}, {}};
    for (const char *figure :
         {"Label29", "Label31", "Label33", "Label19", "Label21", "Label47", "Label8", "Label45"})
        s.figures << label(figure);
    for (const char *detail :
         {"Label23", "Account", "Company", "Alias", "DCID", "phonenumber", "ESN", "Model", "email"})
        s.details << label(detail);
    for (const char *plan : {"PlanName", "Text7", "Text8", "Text9"})
        s.details << w->findChild<QLineEdit *>(QLatin1String(plan))->text();
    for (const char *feature : {"Voicemail", "CallerID", "Roaming", "Insurance", "Web", "TextMessaging",
                                "RoadsideAssist", "CallRestrictions"})
        s.details << (w->findChild<QCheckBox *>(QLatin1String(feature))->isChecked() ? QStringLiteral("1")
                                                                                    : QStringLiteral("0"));
    // A hidden Label10 reads as "no note", matching detailsOf's groupid test.
    s.details << (w->findChild<QLabel *>(QStringLiteral("Label10"))->isHidden() ? QStringLiteral("no note")
                                                                               : QStringLiteral("group note"));
    return s;
}

QString difference(const Shown &shown, const Shown &expected)
{
    // Returns the first mismatching list with its label, or an empty string when all match;
    // callers treat empty as a pass.
    return bench::reference::firstDifference({
        {"the summary's problems", shown.problems, expected.problems},
        {"the summary's problem keys", shown.problemKeys, expected.problemKeys},
        {"the summary's dates", shown.dates, expected.dates},
        {"the summary's peaks", shown.peaks, expected.peaks},
        {"the summary's off-peaks", shown.offpeaks, expected.offpeaks},
        {"the summary's M2M", shown.m2ms, expected.m2ms},
        {"the summary's charges", shown.charges, expected.charges},
        {"the summary's figures", shown.figures, expected.figures},
        {"the summary's details, plan and features", shown.details, expected.details}});
}

// The floor: the plain statements that read the same rows, one per table, and the same texts and
// figures: each table read once by its index, as the window's load needs it.
double floorLoad(bench::Run &run, const QString &phoneId, const Shown &expected)
{
    // The stopwatch starts before the connection opens, so the time covers connecting, six
    // statements, text building and addFigures; the comparison runs after sw.ms() and is not
    // timed.
    const bench::Stopwatch sw;
    Shown got;
    QString pkmins;
    QList<QPair<QString, QString>> yearAmounts;
    {
        bench::FloorConnection c(run);
        // Phone and Company ids are bound as numbers; the other tables get the ids as text.
        c.exec(QStringLiteral("SELECT %1 FROM Phone WHERE phoneid = ?").arg(kPhoneColumns),
               {phoneId.toLongLong()});
        QStringList phone;
        if (c.next())
            for (int i = 0; i < 12; ++i)
                phone << c.text(i);
        pkmins = phone.value(7);
        c.exec(QStringLiteral("SELECT companyname FROM Company WHERE companyid = ?"),
               {phone.value(5).toLongLong()});
        const QString company = c.next() ? c.text(0) : QString();
        // No ORDER BY: the first row returned is taken, while the reference takes the lowest
        // accountid; difference reports any disagreement.
        c.exec(QStringLiteral("SELECT account FROM Account WHERE companyid = ?"), {phone.value(5)});
        const QString account = c.next() ? c.text(0) : QString();
        // Problem rows come by repairid and must match the reference's order as read.
        c.exec(
            QStringLiteral("SELECT repairid, month, year, description, solved FROM Problem WHERE phoneid = ? "
                           "ORDER BY repairid"),
            {phoneId});
        while (c.next()) {
            got.problemKeys << c.text(0);
            got.problems << c.text(1) + '/' + c.text(2) + " - " + c.text(3) + " - " + c.text(4);
        }
        // The same order as the reference's usage sort.
        c.exec(QStringLiteral("SELECT month, year, peak, offpeak, m2m FROM Usage WHERE phoneid = ? "
                              "ORDER BY year DESC, usageid"),
               {phoneId});
        while (c.next()) {
            got.dates << c.text(0) + '-' + c.text(1);
            got.peaks << c.text(2);
            got.offpeaks << c.text(3);
            got.m2ms << c.text(4);
        }
        c.exec(QStringLiteral("SELECT %1 FROM Feature WHERE phoneid = ?").arg(kFeatureColumns), {phoneId});
        QStringList features;
        if (c.next())
            for (int i = 0; i < 8; ++i)
                features << c.text(i);
        got.details = detailsOf(phone, company, account, features);
        // The same order as the reference's charge sort.
        c.exec(QStringLiteral("SELECT month, year, type, amount FROM Cost WHERE phoneid = ? "
                              "ORDER BY year DESC, month DESC, costid"),
               {phoneId});
        while (c.next()) {
            got.charges << c.text(0) + '/' + c.text(1) + "    " + c.text(2) + "    " + c.text(3);
            yearAmounts.append({c.text(1), c.text(3)});
        }
    }
    addFigures(got, pkmins, yearAmounts);
    const double ms = sw.ms();
    if (const QString why = difference(got, expected); !why.isEmpty())
        bench::fail(QStringLiteral("floor: ") + why);
    return ms;
}

bench::Row load(bench::Run &run)
{
    // A phone with every month of usage and its charges, given its problems (half of them fixed,
    // with a cost row of their own among its charges), details and features.
    QString phoneId;
    {
        data::Connection c = data::Connection::local();
        // Takes the lowest phoneid of the bench account whose usage count equals run.db.months and
        // which has no problems, so the kProblems inserted below are its only ones.
        QSqlQuery q = c.exec(QStringLiteral("SELECT phoneid FROM Phone WHERE accountid = ? ORDER BY phoneid"),
                             {run.db.accId});
        while (phoneId.isEmpty() && q.next()) {
            const QString id = q.value(0).toString();
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Usage WHERE phoneid = ?"), {id}).toInt() ==
                    run.db.months &&
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM Problem WHERE phoneid = ?"), {id}).toInt() == 0)
                phoneId = id;
        }
        // Fails the run rather than measuring a phone without full usage.
        if (phoneId.isEmpty()) bench::fail(QStringLiteral("no bench phone with every month of usage"));
        // Details of its own, so that each shown in the wrong place would differ.
        c.exec(QStringLiteral("UPDATE Phone SET esn = ?, email = ?, model = ?, planname = ?, dcid = ?, "
                              "opkmins = ?, m2mins = ? WHERE phoneid = ?"),
               {QStringLiteral("ESN 0042"), QStringLiteral("user42@example.com"), QStringLiteral("Model Größe"),
                QStringLiteral("Plan 主 500"), QStringLiteral("101*42"), QStringLiteral("750"),
                QStringLiteral("U"), phoneId.toLongLong()});
        // Ticks voicemail, roaming, web and callrestrictions, so the eight flags read
        // 1,0,1,0,1,0,0,1.
        c.exec(QStringLiteral("UPDATE Feature SET voicemail = '1', roaming = '1', web = '1', "
                              "callrestrictions = '1' WHERE phoneid = ?"),
               {phoneId});
        // The phone's lowest costid, attached to each solved problem.
        const QString costId =
            c.scalar(QStringLiteral("SELECT MIN(costid) FROM Cost WHERE phoneid = ?"), {phoneId});
        // Month is 1 + p % 12 and year 2022 + p % 5; odd p are solved ("Yes", "Fixed", costId),
        // even p open ("No", "NA", "NA"), ten of each.
        for (int p = 0; p < kProblems; ++p)
            c.exec(QStringLiteral(
                       "INSERT INTO Problem (phoneid, companyid, month, year, description, solved, fix, "
                       "costid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {phoneId, run.db.coId, QString::number(1 + p % 12), QString::number(2022 + p % 5),
                    QStringLiteral("Issue %1").arg(p), p % 2 ? QStringLiteral("Yes") : QStringLiteral("No"),
                    p % 2 ? QStringLiteral("Fixed") : QStringLiteral("NA"),
                    p % 2 ? costId : QStringLiteral("NA")});
    }
    // Read after the updates and inserts, so expected reflects them.
    const Shown expected = reference(run.fixture().databaseFile(), phoneId);
    // Checks that twenty problems and one date per month came through.
    if (expected.problems.size() != kProblems || expected.dates.size() != run.db.months)
        bench::fail(QStringLiteral("the summary's phone lacks its rows"));

    IndvSummary *w = nullptr;
    const bench::Row row =
        bench::ratioRow(run.paired(
                            [&] {
                                // Each pass closes the previous window so it opens a fresh one.
                                run.closeWindows();
                                // As the main window opens it; the bench runs the load itself.
                                ui::PhoneContext phone;
                                phone.CoID = run.db.coId;
                                phone.AccID = run.db.accId;
                                phone.PhoneID = phoneId;
                                w = IndvSummary::openFor(phone);
                                // With Timer1 stopped before showing, the load cannot start before
                                // the measured step.
                                w->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
                                bench::showAndSettle(w);
                            },
                            [&] {
                                QList<QWidget *> views;
                                // Timing ends once the problem, date, peak and charge lists have
                                // painted.
                                for (const char *list : {"List1", "List5", "List2", "List6"})
                                    views << w->findChild<QListWidget *>(QLatin1String(list));
                                const double ms = bench::untilPainted(views, [&] {
                                    // DirectConnection runs the slot at once in this thread,
                                    // inside the timed span.
                                    QMetaObject::invokeMethod(w, "Timer1_Timer", Qt::DirectConnection);
                                });
                                // Checked after ms is taken, so the comparison is not timed.
                                if (const QString why = difference(shownBy(w), expected); !why.isEmpty())
                                    bench::fail(why);
                                return ms;
                            },
                            [&] { return floorLoad(run, phoneId, expected); }),
                        4, bench::Until::Painted);
    // The last pass's window is closed before run.restore().
    run.closeWindows();
    run.restore();
    return row;
}

} // namespace

// The same load on the embedded and ODBC backends; only the entry number, backend and label
// differ.
BENCH_ENTRY(45, bench::Backend::Embedded, "user summary load, 60 months, 60 charges, 20 problems")
{
    return load(run);
}

BENCH_ENTRY(46, bench::Backend::Odbc, "user summary load through ODBC, 60 months, 60 charges, 20 problems")
{
    return load(run);
}
