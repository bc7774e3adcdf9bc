/*
 * Tests the three information windows and the dealer read behind one of them. store::dealer::first
 * must return the earliest inserted Dealer row. DlrInfo shows that row's columns in fixed labels,
 * keeps its starting texts when the table is empty, and reports a failed read in a dialog.
 * FrmTerminology lists fourteen terms, starts on M2M and follows both mouse and keyboard;
 * PrgrmInfo shows the help address from the settings. DlrInfo and FrmTerminology stay single when
 * opened again, and the main window's help actions leave all three open.
 */
#include "app/DlrInfo.h"
#include "app/PrgrmInfo.h"
#include "app/frmMain.h"
#include "data/database.h"
#include "data/settings.h"
#include "store/dealer.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "ui_common/FrmTerminology.h"

#include <QGroupBox>
#include <QtTest>

#include <memory>

using testsupport::Fixture;
using testsupport::labelText;
using testsupport::openShown;

namespace {

// A Dealer row with a distinct text in every column, so that a label showing the wrong column shows.
void addFullDealer(const QString &id, const QString &name, const QString &phone)
{
    data::Connection c = data::Connection::local();
    data::AddRowAndReadId(c, QStringLiteral("Dealer"),
                          {{"dealerid", id},
                           {"dealername", name},
                           {"phonenumber", phone},
                           {"address", name + " Street 1"},
                           {"website", "www." + name + ".example"},
                           {"email", name + "@example.org"}});
}

} // namespace

class tst_info_windows : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void firstDealerIsTheFirstInserted_data();
    void firstDealerIsTheFirstInserted();
    void dealerWindowShowsTheFirstRow();
    void dealerWindowWithoutRowsKeepsItsTexts();
    void dealerWindowReportsAFailedRead();
    void glossaryOpensOnM2M();
    void glossaryShowsEachTermAsWritten_data();
    void glossaryShowsEachTermAsWritten();
    void glossaryFollowsTheKeyboardAndCloses();
    void programInformationShowsTheHelpAddress();
    void helpMenuOpensEachWindow();
};

void tst_info_windows::firstDealerIsTheFirstInserted_data()
{
    testsupport::addBackendRows();
}

void tst_info_windows::firstDealerIsTheFirstInserted()
{
    // Runs once per backend the fixture offers, skipping any not available on this machine.
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    useBackend(Fixture::Backend(backend));
    data::Connection c = data::Connection::local();
    // With no rows, first() returns nothing rather than an empty dealer.
    QVERIFY(!store::dealer::first(c));

    // The id of the first row sorts after the second's, as text and as a number.
    addFullDealer("9", "Northwind", "");
    addFullDealer("1", "Southwind", "555-0100");
    // Getting "9" back shows first() goes by insertion, since ordering by id, as text or as a
    // number, would give "1".
    const auto d = store::dealer::first(c);
    QVERIFY(d);
    // Every column is compared, so a swapped column mapping fails here.
    QCOMPARE(d->dealerid, QString("9"));
    QCOMPARE(d->dealername, QString("Northwind"));
    // An empty phone number comes back empty rather than being replaced.
    QCOMPARE(d->phonenumber, QString(""));
    QCOMPARE(d->address, QString("Northwind Street 1"));
    QCOMPARE(d->website, QString("www.Northwind.example"));
    QCOMPARE(d->email, QString("Northwind@example.org"));
}

void tst_info_windows::dealerWindowShowsTheFirstRow()
{
    // Ids "12" and "1" again put the first inserted row last by id.
    addFullDealer("12", "Northwind", "NA");
    addFullDealer("1", "Southwind", "555-0100");
    auto *w = openShown<DlrInfo>();
    QCOMPARE(w->windowTitle(), QString("Dealer Information"));
    QCOMPARE(labelText(w, "Label4"), QString("Dealer ID:"));
    QCOMPARE(labelText(w, "Label5"), QString("12"));
    QCOMPARE(labelText(w, "Label1"), QString("Northwind"));
    QCOMPARE(labelText(w, "Label2"), QString("Northwind Street 1"));
    QCOMPARE(labelText(w, "Label6"), QString("P: NA"));
    QCOMPARE(labelText(w, "Label11"), QString("www.Northwind.example"));
    QCOMPARE(labelText(w, "Label12"), QString("Northwind@example.org"));
    // Plain text, so a dealer's name is never read as markup.
    QCOMPARE(testsupport::control<QLabel>(w, "Label1")->textFormat(), Qt::PlainText);

    // Filled once: an open window is not refreshed when it is opened again.
    fx->rows("DELETE FROM Dealer");
    addFullDealer("3", "Eastwind", "555-0199");
    QCOMPARE(openShown<DlrInfo>(), w);
    QCOMPARE(labelText(w, "Label1"), QString("Northwind"));
}

void tst_info_windows::dealerWindowWithoutRowsKeepsItsTexts()
{
    auto *w = openShown<DlrInfo>();
    // Without a row nothing is written: the id keeps "-------" and the other labels keep "Label1".
    QCOMPARE(labelText(w, "Label5"), QString("-------"));
    for (const char *name : {"Label1", "Label2", "Label6", "Label11", "Label12"})
        QCOMPARE(labelText(w, name), QString("Label1"));
}

void tst_info_windows::dealerWindowReportsAFailedRead()
{
    fx->rows("DROP TABLE Dealer");
    auto *w = openShown<DlrInfo>();
    // Exactly one dialog with this text, and the labels stay as they are for an empty table.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Unable To Read The Dealer Information..."});
    QCOMPARE(labelText(w, "Label5"), QString("-------"));
}

void tst_info_windows::glossaryOpensOnM2M()
{
    auto *w = openShown<FrmTerminology>();
    QCOMPARE(w->windowTitle(), QString("Terminology"));
    auto *list = testsupport::control<QListWidget>(w, "List1");
    QVERIFY(list);
    // Fourteen entries, so row 13 in the data rows below is the last one.
    QCOMPARE(list->count(), 14);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->currentItem()->text(), QString("M2M"));
    QCOMPARE(
        labelText(w, "Label1"),
        QString("M2M stands for Mobile-to-mobile.  Some carriers refer to this as Phone-to-phone, "
                "PCS-to-PCS or Direct Connect.  For our purposes, they are all the same thing.  Any minutes "
                "that are specifically alloted for calls made between the phones are considered M2M "
                "minutes."));
}

void tst_info_windows::glossaryShowsEachTermAsWritten_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    // The texts hold a backslash (and\or, ESN\IMEI) and apostrophes that must appear unchanged;
    // the C++ literals escape the backslash.
    QTest::newRow("and\\or")
        << 4 << "Peak (Pk)"
        << "Peak Minutes, sometimes shortened to Pk.  These are the minutes used and\\or "
           "alloted for daytime use.  These minutes can be used at anytime but are "
           "primarily used in the day from roughly 7am to 9pm, depending upon your service "
           "provider.";
    QTest::newRow("ESN\\IMEI")
        << 7 << "ESN\\IMEI"
        << "ESN\\IMEI or Electronic Serial Number.  Each phone has it's own ESN or IMEI, "
           "depending upon your service provider.  Typcially, this number is located on "
           "the back of the phone underneath the battery.  It is a good idea to keep record "
           "of these numbers in case of theft.";
    QTest::newRow("quotes")
        << 11 << "Overage"
        << "Overage or 'Going Over'.  This occurs when the user uses more minutes in a "
           "specific time period than are alloted for him to use in that period.  Minutes used "
           "over the alloted amount are sometimes charged an over the limit rate.";
    QTest::newRow("last") << 13 << "Service Provider"
                          << "Service Provider or Carrier is the company that provides your phone with the "
                             "wireless service directly.  Typically, this is the same company from which you "
                             "recieve your bills.";
}

void tst_info_windows::glossaryShowsEachTermAsWritten()
{
    QFETCH(int, row);
    QFETCH(QString, entry);
    QFETCH(QString, text);
    auto *w = openShown<FrmTerminology>();
    auto *list = testsupport::control<QListWidget>(w, "List1");
    // Clicks the centre of the row's rectangle in the viewport, so the selection comes from a
    // mouse click rather than setCurrentRow.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
    QCOMPARE(list->item(row)->text(), entry);
    QCOMPARE(labelText(w, "Label1"), text);
}

void tst_info_windows::glossaryFollowsTheKeyboardAndCloses()
{
    auto *w = openShown<FrmTerminology>();
    auto *list = testsupport::control<QListWidget>(w, "List1");
    list->setFocus();
    // Two Down presses from row 0 reach row 2, DCID, and the label follows the current row.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentItem()->text(), QString("DCID"));
    QVERIFY(labelText(w, "Label1").startsWith("DCID stands for Direct Connect ID.  "));

    // Opening it again brings the same window forward with its selection kept.
    w->showMinimized();
    QCOMPARE(openShown<FrmTerminology>(), w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isMinimized());
    QCOMPARE(list->currentRow(), 2);

    testsupport::trigger(w, "Close");
    // Closing may finish later, so the test waits until no FrmTerminology is found; the next open
    // is a new window back on row 0.
    QTRY_VERIFY(!ui::findWindow<FrmTerminology>());
    auto *again = openShown<FrmTerminology>();
    QCOMPARE(testsupport::control<QListWidget>(again, "List1")->currentRow(), 0);
}

void tst_info_windows::programInformationShowsTheHelpAddress()
{
    // The label shows whatever is stored under Help/SiteAddress, so the test stores its own
    // address first.
    data::settings::setValue("Help/SiteAddress", "help.example.net/airsteward");
    auto *w = openShown<PrgrmInfo>();
    QCOMPARE(w->windowTitle(), QString("Program Information"));
    QCOMPARE(testsupport::control<QGroupBox>(w, "Frame1")->title(), QString("Program Information"));
    QCOMPARE(labelText(w, "Label8"),
             QString("If you need help with this software, please feel free to visit our website:"));
    QCOMPARE(labelText(w, "Label9"), QString("help.example.net/airsteward"));
    QVERIFY(testsupport::control<QLabel>(w, "Label9")->font().bold());
}

void tst_info_windows::helpMenuOpensEachWindow()
{
    // The dealer is added before the main window opens, so DlrInfo has a row to show.
    fx->addDealer("4", "Northwind");
    frmMain *main = ui::openWindow<frmMain>();
    main->show();
    testsupport::trigger(main, "Terminology");
    testsupport::trigger(main, "DlrInformation");
    testsupport::trigger(main, "DealerInformation");
    // After the three actions, each window exists and is visible.
    QVERIFY(ui::findWindow<FrmTerminology>() && ui::findWindow<FrmTerminology>()->isVisible());
    QVERIFY(ui::findWindow<DlrInfo>() && ui::findWindow<DlrInfo>()->isVisible());
    QVERIFY(ui::findWindow<PrgrmInfo>() && ui::findWindow<PrgrmInfo>()->isVisible());
    QCOMPARE(labelText(ui::findWindow<DlrInfo>(), "Label1"), QString("Northwind"));
    // Each stays single: the menu brings the open one forward.
    DlrInfo *dealer = ui::findWindow<DlrInfo>();
    testsupport::trigger(main, "DlrInformation");
    QCOMPARE(ui::findWindow<DlrInfo>(), dealer);
    QVERIFY(main->isVisible());
}

QTEST_MAIN(tst_info_windows)
#include "tst_info_windows.moc"
