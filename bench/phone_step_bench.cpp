// The set-up's phone step: one "Assign" per phone, timed until the grid of assigned phones has
// painted, with the plainest store of the same rows (the Phone row and its Feature row in one
// transaction) after or before each. The goal is a time per phone that does not grow with the
// phones already in the grid.

#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "setup/Aliases.h"
#include "ui_common/window_registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

void type(QWidget *w, const char *box, const QString &text)
{
    w->findChild<QLineEdit *>(QLatin1String(box))->setText(text);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The plainest store of the same phone: its Phone row and its Feature row, two bound inserts in
// one transaction, the new key as the driver reports it.
double floorStore(bench::Run &run, int k)
{
    const bench::Stopwatch sw;
    bench::FloorConnection c(run);
    c.begin();
    c.exec(
        QStringLiteral("INSERT INTO Phone (companyid, accountid, alias, phonenumber, esn, model, planname, "
                       "email, dcid, pkmins, opkmins, m2mins, groupid, subphoneid) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {run.db.ledgerCoId, QStringLiteral("bench-floor"), QStringLiteral("Floor %1").arg(k),
         QStringLiteral("555-010-%1").arg(k, 4, 10, QLatin1Char('0')), QStringLiteral("NA"),
         QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("NA"),
         QStringLiteral("500"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
         QStringLiteral("0")});
    const QString key = c.lastKey(QStringLiteral("Phone"), QStringLiteral("phoneid"));
    c.exec(
        QStringLiteral("INSERT INTO Feature (phoneid, voicemail, callerid, roaming, insurance, web, "
                       "textmessaging, roadsideassist, callrestrictions) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {key, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    c.commit();
    return sw.ms();
}

} // namespace

BENCH_ENTRY(50, bench::Backend::Embedded, "set-up phone step, per phone")
{
    // The step offers up to 1,000 phones; half the size is enough to see a growth.
    const int phones = qBound(50, run.options.phones / 2, 1000);
    QWidget *w = Aliases::open(run.db.ledgerCoId, run.db.ledgerAccId, QString::number(phones),
                               QStringLiteral("Bench Ledger Co"));
    bench::showAndSettle(w);
    auto *of = w->findChild<QLineEdit *>(QStringLiteral("Text1"));
    const QDeadlineTimer deadline(10000);
    while (of->text() != QString::number(phones) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QList<QWidget *> grid;
    for (const char *name :
         {"List2", "LstAlias", "LstPhone", "LstESN", "LstModel", "LstPk", "LstOPk", "LstM2M", "LstDC"})
        grid << w->findChild<QListWidget *>(QLatin1String(name));
    auto *assign = w->findChild<QPushButton *>(QStringLiteral("Command1"));

    std::vector<double> now, floor, ratio;
    QStringList typed;
    for (int k = 0; k < phones; ++k) {
        const QString alias = QStringLiteral("Setup %1").arg(k);
        typed << alias;
        const auto timePath = [&] {
            type(w, "Alias", alias);
            type(w, "pharea", QStringLiteral("555"));
            type(w, "phpre", QStringLiteral("010"));
            type(w, "phfour", QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0')));
            type(w, "Pk", QStringLiteral("500"));
            return bench::untilPainted(grid, [&] { assign->click(); });
        };
        double n, f;
        if (k % 2 == 0) {
            n = timePath();
            f = floorStore(run, k);
        } else {
            f = floorStore(run, k);
            n = timePath();
        }
        now.push_back(n);
        floor.push_back(f);
        ratio.push_back(n / f);
    }

    using bench::reference::firstDifference;
    QString wrong = firstDifference(
        QStringLiteral("the phone step's grid"),
        bench::reference::listTexts(w->findChild<QListWidget *>(QStringLiteral("LstAlias"))), typed);
    if (wrong.isEmpty())
        wrong = firstDifference(
            QStringLiteral("the phones stored"),
            bench::reference::aliases(run.fixture().databaseFile(), run.db.ledgerAccId).mid(1), typed);
    if (!wrong.isEmpty()) bench::fail(wrong);

    // The second quarter against the last: the first rows cost less until the grid is full and
    // scrolls with each phone, a step that is no growth.
    const int quarter = qMax(1, phones / 4);
    const double first = median({now.begin() + quarter, now.begin() + 2 * quarter});
    const double last = median({now.end() - quarter, now.end()});
    bench::Row r;
    r.now = QStringLiteral("%1 at phones %2-%3, %4 at %5-%6")
                .arg(bench::msText(first), bench::countText(quarter + 1), bench::countText(2 * quarter),
                     bench::msText(last), bench::countText(phones - quarter + 1), bench::countText(phones));
    r.floor = bench::msText(median(floor));
    r.ratio = QString::number(median(ratio), 'f', 1) + QLatin1Char('x');
    const double growth = last / first;
    r.goal = QStringLiteral("flat (the last quarter %1x the second)").arg(QString::number(growth, 'f', 2));
    r.met = growth <= 1.5;
    return r;
}
