// The main window: its fill (companies, the first company's accounts, the first account's user
// list with its figures) and the company choice (the chosen company's accounts, then its first
// account's user list), each until the user list has painted.

#include "main_window_bench.h"
#include "bench.h"
#include "floor.h"
#include "reference.h"

#include "app/frmMain.h"
#include "data/values.h"
#include "ui_common/window_registry.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace bench {

// Times the main window's fill and its company choice against a floor of plain statements, each
// pass ending when the six user-list columns have painted. openMainWindowForFill opens the window
// with Timer3 stopped, and runMainWindowFill invokes Timer3_Timer directly, so the fill happens
// only inside the measured step. companyChoice fills in setup and then times a Combo1 activation.
// checkMainWindow compares the company and account labels and the shown users with
// reference::userList, and userListFloor must give the same per-phone figures. mainList fails the
// run when a named list is absent; the within bound is 2 embedded and 4 through ODBC.
QListWidget *mainList(QWidget *main, const char *name)
{
    auto *list = main->findChild<QListWidget *>(QLatin1String(name));
    if (!list) fail(QStringLiteral("the main window has no ") + QLatin1String(name));
    return list;
}

// These six lists are what untilPainted waits for; List9, which checkMainWindow also reads, is not
// among them.
QList<QWidget *> userColumns(QWidget *main)
{
    QList<QWidget *> views;
    for (const char *name : {"List1", "List2", "List3", "List4", "List8", "List12"})
        views << mainList(main, name);
    return views;
}

QWidget *openMainWindowForFill()
{
    frmMain *main = ui::openWindow<frmMain>();
    main->findChild<QTimer *>(QStringLiteral("Timer3"))->stop(); // the bench runs the fill itself
    showAndSettle(main);
    return main;
}

void runMainWindowFill(QWidget *main)
{
    // DirectConnection runs the fill synchronously in the caller's thread, so untilPainted can
    // time it.
    QMetaObject::invokeMethod(main, "Timer3_Timer", Qt::DirectConnection);
}

QString checkMainWindow(QWidget *main, const QHash<QString, reference::User> &expected, const QString &coId,
                        const QString &accId, bool byGroup)
{
    // Label16 and Label18 must read coId/accId before the users are compared; byGroup is true
    // after a fill and false after a company choice.
    const QString holders = main->findChild<QLabel *>(QStringLiteral("Label16"))->text() + QLatin1Char('/') +
                            main->findChild<QLabel *>(QStringLiteral("Label18"))->text();
    if (holders != coId + QLatin1Char('/') + accId)
        return QStringLiteral("the main window's company and account are %1, not %2/%3")
            .arg(holders, coId, accId);
    return reference::compareUsers(reference::shownUsers(mainList(main, "List1"), mainList(main, "List2"),
                                                         mainList(main, "List3"), mainList(main, "List4"),
                                                         mainList(main, "List8"), mainList(main, "List9"),
                                                         mainList(main, "List12")),
                                   expected, byGroup);
}

// The plainest statements that give the user list: the first company and its first account
// (with `companies`), the account's phones with whether each has an open problem, and the peak
// minutes of those phones, summed here as the window sums them.
double userListFloor(Run &run, const QHash<QString, reference::User> &expected, bool companies)
{
    const Stopwatch sw;
    QHash<QString, reference::User> got;
    {
        FloorConnection c(run);
        QString coId = run.db.coId;
        if (companies) {
            // With companies, the first company by name replaces run.db.coId.
            c.exec(QStringLiteral("SELECT companyid, companyname FROM Company ORDER BY companyname"));
            if (c.next()) coId = c.text(0);
        }
        c.exec(
            QStringLiteral("SELECT accountid, account, billcycle, service FROM Account WHERE companyid = ?"),
            {coId});
        // The first account row returned, with no ORDER BY; empty when the company has none.
        const QString accId = c.next() ? c.text(0) : QString();
        // EXISTS gives 1 when the phone has an unsolved ("No") problem; the phone id is cast to
        // text to compare with Problem.phoneid.
        c.exec(QStringLiteral("SELECT p.phoneid, p.alias, p.phonenumber, p.dcid, p.groupid, p.subphoneid, "
                              "EXISTS (SELECT 1 FROM Problem r WHERE r.phoneid = CAST(p.phoneid AS TEXT) "
                              "AND r.solved = ?) FROM Phone p WHERE p.accountid = ?"),
               {QStringLiteral("No"), accId});
        while (c.next()) {
            reference::User u;
            u.phoneId = c.text(0);
            u.alias = c.text(1);
            u.phonenumber = c.text(2);
            u.dcid = c.text(3);
            u.groupid = c.text(4);
            u.subphoneid = c.text(5);
            // A groupid whose leading number is 0 shows "-", otherwise groupid.subphoneid, so "3"
            // and "2" give "3.2".
            u.group =
                data::LeadingNumber(u.groupid) == 0 ? QStringLiteral("-") : u.groupid + '.' + u.subphoneid;
            u.repair = c.text(6) == QLatin1String("1") ? QStringLiteral("X") : QStringLiteral(" ");
            got.insert(u.phoneId, u);
        }
        QHash<QString, QPair<double, int>> sums;
        c.exec(QStringLiteral("SELECT u.phoneid, u.peak FROM Usage u JOIN Phone p "
                              "ON u.phoneid = CAST(p.phoneid AS TEXT) WHERE p.accountid = ?"),
               {accId});
        while (c.next()) {
            // operator[] starts each phone at a zero sum and count.
            auto &s = sums[c.text(0)];
            s.first += data::LeadingNumber(c.text(1));
            ++s.second;
        }
        for (reference::User &u : got) {
            const auto s = sums.value(u.phoneId);
            // Mean peak to one place, NA for a phone with no usage: 100, 200 and 250 give 183.33,
            // shown as 183.3.
            u.avgPeak = s.second == 0 ? QStringLiteral("NA")
                                      : data::NumberText(data::NearestEven(s.first / s.second, 1));
        }
    }
    // Time stops before the checks, which fail on a different phone count or on any of six fields
    // differing.
    const double ms = sw.ms();
    if (got.size() != expected.size()) fail(QStringLiteral("the floor gives another number of phones"));
    for (const reference::User &u : got) {
        const reference::User e = expected.value(u.phoneId);
        if (u.avgPeak != e.avgPeak || u.repair != e.repair || u.alias != e.alias || u.group != e.group ||
            u.phonenumber != e.phonenumber || u.dcid != e.dcid)
            fail(QStringLiteral("the floor's figures differ from the reference for phone ") + u.phoneId);
    }
    return ms;
}

namespace {

Row fill(Run &run, double within)
{
    // The expected user list is read once, before any pass.
    const auto expected = reference::userList(run.fixture().databaseFile(), run.db.accId);
    QWidget *main = nullptr;
    return ratioRow(run.paired(
                        [&] {
                            run.closeWindows();
                            main = openMainWindowForFill();
                        },
                        [&] {
                            const double ms =
                                untilPainted(userColumns(main), [&] { runMainWindowFill(main); });
                            const QString wrong =
                                checkMainWindow(main, expected, run.db.coId, run.db.accId, true);
                            if (!wrong.isEmpty()) fail(wrong);
                            return ms;
                        },
                        [&] { return userListFloor(run, expected, true); }),
                    within);
}

Row companyChoice(Run &run, double within)
{
    const auto expected = reference::userList(run.fixture().databaseFile(), run.db.accId);
    QWidget *main = nullptr;
    QComboBox *companies = nullptr;
    return ratioRow(run.paired(
                        [&] {
                            run.closeWindows();
                            main = openMainWindowForFill();
                            // The window is filled and settled in setup, so the timed choice
                            // starts from a filled window.
                            runMainWindowFill(main);
                            showAndSettle(main);
                            companies = main->findChild<QComboBox *>(QStringLiteral("Combo1"));
                        },
                        [&] {
                            const double ms =
                                untilPainted(userColumns(main), [&] { emit companies->activated(0); });
                            const QString wrong =
                                checkMainWindow(main, expected, run.db.coId, run.db.accId, false);
                            if (!wrong.isEmpty()) fail(wrong);
                            return ms;
                        },
                        [&] { return userListFloor(run, expected, false); }),
                    within);
}

} // namespace

} // namespace bench

BENCH_ENTRY(10, bench::Backend::Embedded, "main window fill, embedded, until painted")
{
    return bench::fill(run, 2);
}

BENCH_ENTRY(11, bench::Backend::Odbc, "main window fill through ODBC, until painted")
{
    return bench::fill(run, 4);
}

BENCH_ENTRY(20, bench::Backend::Embedded, "company / account choice, embedded")
{
    return bench::companyChoice(run, 2);
}

BENCH_ENTRY(21, bench::Backend::Odbc, "company / account choice through ODBC")
{
    return bench::companyChoice(run, 4);
}
