#include "app/frmMain.h"
#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "dealer_link/UpdateInfo.h"
#include "store/accessories.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/wait_watch.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

using namespace testsupport;

// The information update driven as the user drives it, opened from the main window's
// Administrative > "Update Information".
class tst_update_info : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    // Each test slot below drives one behaviour, and a slot ending in _data supplies the rows its
    // namesake runs once per row.
    void opensFromTheMainWindowAndLoadsLocked();
    void lockedFieldsTakeNoInput();
    void lockedFieldsLookReadOnly();
    void companySaveRefusesAnEmptyName();
    void companySavedLocallyAndAtTheDealer();
    void companySaveWhenTheDealerFails_data();
    void companySaveWhenTheDealerFails();
    void accountSavedLocallyOnly();
    void catalogueRefreshedThenReadByTheCart();
    void catalogueRefreshThatFailsKeepsTheOldList_data();
    void catalogueRefreshThatFailsKeepsTheOldList();
    void saveAndRefreshWaitForASilentDealer_data();
    void saveAndRefreshWaitForASilentDealer();
    void openedAgainForAnotherCompany();
    void savesBeforeTheReloadStoreUnderTheShownRows();
    void goneRowLeavesNothingToSave_data();
    void goneRowLeavesNothingToSave();
    void unreadablePasswordIsSaidNotShownEmpty();
    void okCloses();

private:
    // Creates the refresh spy and seeds Acme (with address and account) and Beta (bare) plus
    // dealer "7", which every test reads through the stored ids.
    void prepare() override;
    void finish() override
    {
        // Only the pointers are cleared here, and the windows themselves are not deleted by this
        // method.
        w = nullptr;
        main = nullptr;
    }
    // Reports whether the fixture could use a real dealer test server, logging the fixture's
    // reason when not, so callers can QSKIP.
    bool dealerServer();
    // Opens the main window and, from it, the window; waits for its load unless told not to.
    void openFromMain(bool waitForTheLoad = true);
    // Timer1 stays active while the deferred load is pending, and QTRY_VERIFY polls the event loop
    // until it stops or the default timeout fails the test.
    void waitForLoad();
    void addDealerCompany(const QString &companyId);
    QStringList companyBoxes();
    QStringList accountBoxes();
    QString text(const char *name);
    bool readOnly(const char *name);
    // The colour most of a field's inside is drawn in, as the window shows it: its background.
    QRgb background(const char *name);
    // Counts refreshRequested emissions since prepare made the spy, so each test starts from zero.
    int refreshes() { return int(refreshSpy->count()); }

    frmMain *main = nullptr;
    UpdateInfo *w = nullptr;
    // Watches the main window notifier singleton, which the window signals after a save that
    // touched the local rows.
    std::unique_ptr<QSignalSpy> refreshSpy;
    // Ids returned by the fixture in prepare; tests compare them as text against database rows and
    // hidden holders.
    QString acme, acmeAcc, beta, betaAcc;
};

// The order matches the expected lists compared against companyBoxes(): name, two address lines,
// city, state, zip, phone, contact, email.
const char *const CompanyBoxes[] = {"Company", "addy1",    "addy2",   "city", "state",
                                    "zip",     "PhoneNum", "contact", "email"};
// The order matches the expected lists compared against accountBoxes(): provider, bill cycle,
// account number, password.
const char *const AccountBoxes[] = {"Provider", "BillCycle", "Account", "Password"};

void tst_update_info::prepare()
{
    // A new spy replaces the previous test's one, so counts never carry across tests.
    refreshSpy = std::make_unique<QSignalSpy>(&ui::MainWindowNotifier::instance(),
                                              &ui::MainWindowNotifier::refreshRequested);
    acme = fx->addCompany("Acme");
    // addressline2 is left unset, so the window shows "NA" for addy2 on load while email holds a
    // literal 'NA'.
    fx->run("UPDATE Company SET addressline1 = '1 Main St', city = 'St. Louis', state = 'MO', zip = '63101', "
            "phonenumber = '314-555-0100', contactname = 'Ann', email = 'NA' WHERE companyid = ?",
            {data::key(acme)});
    // The password has leading and trailing spaces and quotes, and is stored protected by
    // secret_box; the load must show it exactly, spaces included.
    acmeAcc = fx->addAccount(acme, "A-100", "Cingular", "12", data::secret_box::protect(" it's 'mine' "));
    // Beta gets no address or contact values, so loading it shows "NA" in every company box except
    // its name.
    beta = fx->addCompany("Beta");
    betaAcc = fx->addAccount(beta, "B-200", "Verizon", "3", data::secret_box::protect("beta"));
    // Dealer "7" is what the hidden DlrID holder shows and what the catalogue rows with DealerID 7
    // match.
    fx->addDealer("7", "Dunmore");
}

bool tst_update_info::dealerServer()
{
    QString why;
    if (fx->useDealerServer(&why)) return true;
    qWarning("%s", qPrintable(why));
    return false;
}

void tst_update_info::openFromMain(bool waitForTheLoad)
{
    main = ui::openWindow<frmMain>();
    // The main window's Timer3 must fire once, within 2 s, before the menu action is used, so the
    // main window is filled first.
    QSignalSpy filled(timer(main, "Timer3"), &QTimer::timeout);
    QVERIFY(filled.wait(2000));
    main->show();
    // OptionsUpdate is the main window's Administrative > "Update Information" action.
    trigger(main, "OptionsUpdate");
    w = ui::findWindow<UpdateInfo>();
    QVERIFY(w && w->isVisible());
    // Callers pass false to inspect the window while Timer1 is still pending, before the fields
    // are filled.
    if (waitForTheLoad) waitForLoad();
}

void tst_update_info::waitForLoad()
{
    QTRY_VERIFY(!timer(w, "Timer1")->isActive());
}

void tst_update_info::addDealerCompany(const QString &companyId)
{
    data::Connection dealer = fx->dealerDirect();
    // The dealer row starts as 'Old' with recieved 'Yes', so a save's effect shows as a changed
    // name and recieved 'No'.
    dealer.exec("INSERT INTO Company (companyid, companyname, recieved) VALUES (?, 'Old', 'Yes')",
                {companyId});
}

QString tst_update_info::text(const char *name)
{
    // A combo box is looked up first because state, Provider and BillCycle are combos; every other
    // name is a line edit.
    if (auto *combo = w->findChild<QComboBox *>(QLatin1String(name))) return combo->currentText();
    return control<QLineEdit>(w, name)->text();
}

bool tst_update_info::readOnly(const char *name)
{
    // Combo boxes are checked through their line edit, since the read-only state the window sets
    // lives there.
    if (auto *combo = w->findChild<QComboBox *>(QLatin1String(name))) return combo->lineEdit()->isReadOnly();
    return control<QLineEdit>(w, name)->isReadOnly();
}

QRgb tst_update_info::background(const char *name)
{
    QWidget *field = control<QWidget>(w, name);
    // An editable combo is measured over its line edit so the drop-down arrow does not weigh in
    // the count.
    if (auto *combo = qobject_cast<QComboBox *>(field)) field = combo->lineEdit(); // not its arrow
    // grab() may render at the device pixel ratio, so the loop below scales widget coordinates to
    // image pixels: at ratio 2, a 400-pixel-wide window gives an 800-pixel image and x = 100 reads
    // pixel 200.
    const QImage shown = w->grab().toImage();
    // The rectangle is inset 3 pixels on every side to leave out the frame; a 30 by 20 field
    // samples 24 by 14 pixels.
    const QRect inside(field->mapTo(w, QPoint(3, 3)), field->size() - QSize(6, 6));
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shown.pixel(x * shown.width() / w->width(), y * shown.height() / w->height())];
    // Keeps the colour with the highest count; on a tie the colour met first in hash order stays.
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most)) most = it.key();
    return most;
}

QStringList tst_update_info::companyBoxes()
{
    QStringList out;
    for (const char *name : CompanyBoxes)
        out << text(name);
    return out;
}

QStringList tst_update_info::accountBoxes()
{
    QStringList out;
    for (const char *name : AccountBoxes)
        out << text(name);
    return out;
}

void tst_update_info::opensFromTheMainWindowAndLoadsLocked()
{
    // The window is inspected before its 10 ms load so the holders and the placeholder provider
    // can be seen unfilled.
    openFromMain(false);
    // the holders are written as the window shows; the load comes 10 ms later
    QCOMPARE(holderText(w, "CoID"), acme);
    QCOMPARE(holderText(w, "AccID"), acmeAcc);
    QVERIFY(timer(w, "Timer1")->isActive());
    QCOMPARE(timer(w, "Timer1")->interval(), 10);
    // Before the load, Provider shows a placeholder that is not one of its five items.
    QCOMPARE(text("Provider"), QString("Select Your Provider"));
    waitForLoad();

    QCOMPARE(w->windowTitle(), QString("Update Information"));
    QCOMPARE(labelText(w, "Label1"), QString("Update Company/Account Information"));
    QCOMPARE(control<QGroupBox>(w, "Frame1")->title(), QString("Company Information"));
    QCOMPARE(control<QGroupBox>(w, "Frame2")->title(), QString("Account Information"));
    // addy2 reads "NA" because prepare never set addressline2 for Acme.
    QCOMPARE(companyBoxes(), (QStringList{"Acme", "1 Main St", "NA", "St. Louis", "MO", "63101",
                                          "314-555-0100", "Ann", "NA"}));
    // The password is shown decrypted with its surrounding spaces and quotes, and the next check
    // confirms it is masked.
    QCOMPARE(accountBoxes(), (QStringList{"Cingular", "12", "A-100", " it's 'mine' "}));
    QCOMPARE(control<QLineEdit>(w, "Password")->echoMode(), QLineEdit::Password);
    QCOMPARE(holderText(w, "DlrID"), QString("7"));
    // The three holders carry ids for the window's own use and are never shown.
    for (const char *hidden : {"CoID", "AccID", "DlrID"})
        QVERIFY2(!control<QLabel>(w, hidden)->isVisible(), hidden);
    for (const char *name : CompanyBoxes)
        QVERIFY2(readOnly(name), name);
    for (const char *name : AccountBoxes)
        QVERIFY2(readOnly(name), name);
    // The state combo offers only MO and IL.
    QCOMPARE(items(control<QComboBox>(w, "state")), (QStringList{"MO", "IL"}));
    QCOMPARE(items(control<QComboBox>(w, "Provider")),
             (QStringList{"Nextel", "Cingular", "Sprint PCS", "T-Mobile", "Verizon"}));
    // BillCycle offers the days 1 to 31 as text.
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    QCOMPARE(items(control<QComboBox>(w, "BillCycle")), days);
    const QList<QPair<const char *, QString>> buttons{
        {"Command4", "Unlock For Editing"},    {"Command2", "Lock/Save Updates"},
        {"Command1", "Unlock For Editing"},    {"Command5", "Lock/Save Updates"},
        {"Command3", "Update Accessory List"}, {"Command6", "OK"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(control<QPushButton>(w, name)->text(), caption);
    // Each frame holds its own unlock and save buttons; only Command4 and Command5 are checked by
    // parent here.
    QVERIFY(control<QPushButton>(w, "Command4")->parentWidget() == control<QGroupBox>(w, "Frame1"));
    QVERIFY(control<QPushButton>(w, "Command5")->parentWidget() == control<QGroupBox>(w, "Frame2"));

    // the name takes 25 characters, the other boxes any length
    click(w, "Command4");
    click(w, "Command1");
    // 40 characters are typed into each box, so a cut at 25 shows only in Company.
    const QString longText(40, QChar('x'));
    for (const char *name : {"Company", "addy1", "email", "Account", "Password"})
        type(w, name, longText);
    QCOMPARE(text("Company"), longText.left(25));
    QCOMPARE(text("addy1"), longText);
    QCOMPARE(text("email"), longText);
    QCOMPARE(text("Account"), longText);
    QCOMPARE(control<QLineEdit>(w, "Password")->text(), longText);
}

void tst_update_info::lockedFieldsTakeNoInput()
{
    openFromMain();
    // Typing into the locked addy1 and state boxes changes nothing, as the next two checks show.
    type(w, "addy1", "typed");
    typeInCombo(w, "state", "KS");
    QCOMPARE(text("addy1"), QString("1 Main St"));
    QCOMPARE(text("state"), QString("MO"));
    auto *provider = control<QComboBox>(w, "Provider");
    // Opening Provider and pressing Down still leaves Cingular, so the lock also blocks choosing
    // from the list.
    QTest::mouseClick(provider, Qt::LeftButton);
    QTest::keyClick(provider, Qt::Key_Down);
    QCOMPARE(text("Provider"), QString("Cingular"));

    // each frame unlocks on its own
    click(w, "Command1");
    for (const char *name : AccountBoxes)
        QVERIFY2(!readOnly(name), name);
    for (const char *name : CompanyBoxes)
        QVERIFY2(readOnly(name), name);
    // Once unlocked, Provider takes free text that is not in its list.
    typeInCombo(w, "Provider", "Sprint");
    QCOMPARE(text("Provider"), QString("Sprint"));
}

// A locked field is drawn as read-only, in the window's colour; unlocking shows the entry colour
// and the save that locks it again shows the locked one.
void tst_update_info::lockedFieldsLookReadOnly()
{
    // The account save below must raise no dialog, which holds only if it never contacts the
    // dealer.
    fx->useDeadDealerServer(); // the account save stays local
    openFromMain();
    // All 13 field names are sampled, company and account alike.
    QList<const char *> fields(std::begin(CompanyBoxes), std::end(CompanyBoxes));
    fields.append(QList<const char *>(std::begin(AccountBoxes), std::end(AccountBoxes)));
    QHash<QString, QRgb> locked;
    for (const char *name : fields)
        locked[name] = background(name);
    click(w, "Command4");
    click(w, "Command1");
    // The entry colour is taken from one unlocked field and then required of all 13.
    const QRgb entry = background("addy1");
    QVERIFY(entry != locked["addy1"]);
    for (const char *name : fields) {
        QVERIFY2(!readOnly(name), name);
        QCOMPARE(background(name), entry);
        QVERIFY2(locked[name] != entry, name);
        // Every locked field shared one colour, the one addy1 had when locked.
        QCOMPARE(locked[name], locked["addy1"]);
    }
    // Saving the account frame locks only it, so account fields return to the locked colour while
    // addy1, still unlocked, keeps the entry colour.
    click(w, "Command5");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList());
    for (const char *name : AccountBoxes) {
        QVERIFY2(readOnly(name), name);
        QCOMPARE(background(name), locked[name]);
    }
    QCOMPARE(background("addy1"), entry);
}

void tst_update_info::companySaveRefusesAnEmptyName()
{
    openFromMain();
    // The dealer is dead, yet the only dialog is the empty-name one, and the local row, the zip
    // box and the refresh count stay as they were.
    fx->useDeadDealerServer();
    click(w, "Command4");
    type(w, "Company", "");
    type(w, "zip", "");
    click(w, "Command2");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Company Name Cannot Be Empty"});
    // The emptied zip stays empty rather than turning into "NA", so the refusal came before any of
    // the save's work.
    QCOMPARE(text("zip"), QString()); // nothing else happened
    QVERIFY(!readOnly("Company"));
    QCOMPARE(fx->rows("SELECT companyname, zip FROM Company WHERE companyid = ?", {data::key(acme)}),
             (QList<QStringList>{{"Acme", "63101"}}));
    QCOMPARE(refreshes(), 0);
}

void tst_update_info::companySavedLocallyAndAtTheDealer()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    // Both companies exist at the dealer so the test can show only Acme's dealer row changes.
    addDealerCompany(acme);
    addDealerCompany(beta);
    openFromMain();
    click(w, "Command4");
    type(w, "Company", "Acme's Own");
    for (const char *name : {"addy2", "city", "zip", "email"})
        type(w, name, "");
    type(w, "contact", "O'Hara");
    click(w, "Command2");
    // After the save, emptied addy2, zip and email come back as "NA" while the emptied city stays
    // empty, and the frame locks again.
    QCOMPARE(companyBoxes(),
             (QStringList{"Acme's Own", "1 Main St", "NA", "", "MO", "NA", "314-555-0100", "O'Hara", "NA"}));
    for (const char *name : CompanyBoxes)
        QVERIFY2(readOnly(name), name);
    QCOMPARE(fx->rows("SELECT companyname, addressline1, addressline2, city, state, zip, phonenumber, "
                      "contactname, email FROM Company WHERE companyid = ?",
                      {data::key(acme)}),
             (QList<QStringList>{
                 {"Acme's Own", "1 Main St", "NA", "", "MO", "NA", "314-555-0100", "O'Hara", "NA"}}));
    // The dealer copy drops apostrophes ("Acmes Own", "OHara"), marks recieved 'No', and leaves
    // Beta's row with its nulls untouched.
    QCOMPARE(
        fx->dealerRows("SELECT companyid, companyname, address1, address2, city, state, zip, phone, contact, "
                       "email, recieved FROM Company ORDER BY companyid"),
        (QList<QStringList>{
            {acme, "Acmes Own", "1 Main St", "NA", "", "MO", "NA", "314-555-0100", "OHara", "NA", "No"},
            {beta, "Old", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>",
             "Yes"}}));
    // A company save leaves the account row as it was.
    QCOMPARE(fx->rows("SELECT account FROM Account WHERE accountid = ?", {data::key(acmeAcc)}),
             (QList<QStringList>{{"A-100"}}));
    QCOMPARE(refreshes(), 1);
    // The main window's Label10 catches up with the new name, polled because it may update later.
    QTRY_COMPARE(labelText(main, "Label10"), QString("Acme's Own")); // the main window followed

    // saved again without unlocking: the loaded values go to the dealer again
    {
        data::Connection dealer = fx->dealerDirect();
        // Both dealer rows are reset so the second save's effect can be told apart: only Acme's
        // row goes back to its loaded values.
        dealer.exec("UPDATE Company SET recieved = 'Yes', companyname = 'Changed'");
    }
    click(w, "Command2");
    QCOMPARE(fx->dealerRows("SELECT companyname, recieved FROM Company ORDER BY companyid"),
             (QList<QStringList>{{"Acmes Own", "No"}, {"Changed", "Yes"}}));
    // Each successful company save asks once for a refresh.
    QCOMPARE(refreshes(), 2);
}

void tst_update_info::companySaveWhenTheDealerFails_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("sentence");
    // storedLocally is true when the local row was written before the dealer step failed, which is
    // also when a refresh is requested.
    QTest::addColumn<bool>("storedLocally");
    QTest::newRow("dealer down") << "down"
                                 << "Nothing Was Saved, The Dealer Cannot Be Reached..." << false;
    QTest::newRow("sign-in refused")
        << "sign-in"
        << "Nothing Was Saved, The Dealer Refused The Sign-In, Please Check The Dealer Settings..." << false;
    QTest::newRow("dealer stopped as its update came")
        << "stopped"
        << "The Dealer Stopped Answering, The Details Saved Here May Still Have Reached It..." << true;
    // Without addDealerCompany the dealer has no Acme row, yet the local save still stands.
    QTest::newRow("no dealer row") << "no row"
                                   << "Saved, But The Dealer Has No Record Of This Company..." << true;
}

void tst_update_info::companySaveWhenTheDealerFails()
{
    QFETCH(QString, failure);
    QFETCH(QString, sentence);
    QFETCH(bool, storedLocally);
    if (failure == "down") {
        fx->useDeadDealerServer();
    } else {
        if (!dealerServer()) QSKIP("no dealer test server");
        // A wrong dealer password in the settings makes the dealer refuse the sign-in.
        if (failure == "sign-in") data::settings::setDealerPassword("not-the-password");
        if (failure == "stopped") {
            addDealerCompany(acme);
            // the dealer's server goes away as the update reaches it, after the local row is stored
            data::Connection dealer = fx->dealerDirect();
            // The PostgreSQL trigger ends the dealer's own server session on any Company update,
            // so the update never commits there.
            dealer.exec(
                "CREATE FUNCTION stop_here() RETURNS trigger AS $body$ BEGIN "
                "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $body$ LANGUAGE plpgsql");
            dealer.exec("CREATE TRIGGER stop_here BEFORE UPDATE ON Company FOR EACH ROW EXECUTE FUNCTION "
                        "stop_here()");
        }
    }
    openFromMain();
    click(w, "Command4");
    type(w, "Company", "Renamed");
    // Emptying zip shows that a failed save still fills an empty box with "NA", unlike the
    // empty-name refusal.
    type(w, "zip", "");
    click(w, "Command2");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{sentence});
    // the fields stay open as they are, "NA" written where a box was empty
    QCOMPARE(text("Company"), QString("Renamed"));
    QCOMPARE(text("zip"), QString("NA"));
    // Whatever failed, the company frame stays unlocked so the user can try again.
    for (const char *name : CompanyBoxes)
        QVERIFY2(!readOnly(name), name);
    QCOMPARE(fx->rows("SELECT companyname, zip FROM Company WHERE companyid = ?", {data::key(acme)}),
             (storedLocally ? QList<QStringList>{{"Renamed", "NA"}} : QList<QStringList>{{"Acme", "63101"}}));
    QCOMPARE(refreshes(), storedLocally ? 1 : 0);
    if (failure == "stopped") {
        data::Connection dealer = fx->dealerDirect();
        dealer.exec("DROP TRIGGER stop_here ON Company");
        // With the trigger gone, the dealer row still holds 'Old' and 'Yes', proving the killed
        // update did not commit.
        QCOMPARE(fx->dealerRows("SELECT companyname, recieved FROM Company"),
                 (QList<QStringList>{{"Old", "Yes"}}));
        // sent again once the dealer is back
        click(w, "Command2");
        QCOMPARE(fx->dealerRows("SELECT companyname, recieved FROM Company"),
                 (QList<QStringList>{{"Renamed", "No"}}));
        // Only a save that reaches the dealer locks the frame again.
        QVERIFY(readOnly("Company"));
    }
}

void tst_update_info::accountSavedLocallyOnly()
{
    // A dead dealer raises no dialog here, because the account save never contacts it.
    fx->useDeadDealerServer(); // nothing goes to the dealer
    openFromMain();
    click(w, "Command1");
    typeInCombo(w, "Provider", "T-Mobile's");
    // An emptied bill cycle is saved and shown as "NA".
    typeInCombo(w, "BillCycle", "");
    type(w, "Account", "12'34");
    type(w, "Password", "pa'ss ");
    click(w, "Command5");
    QCOMPARE(accountBoxes(), (QStringList{"T-Mobile's", "NA", "12'34", "pa'ss "}));
    for (const char *name : AccountBoxes)
        QVERIFY2(readOnly(name), name);
    // Apostrophes are removed from the account number and service in the stored row, while the
    // password keeps its quote and trailing space.
    QCOMPARE(fx->rows("SELECT companyid, account, service, billcycle FROM Account WHERE accountid = ?",
                      {data::key(acmeAcc)}),
             (QList<QStringList>{{acme, "1234", "T-Mobiles", "NA"}}));
    data::Connection c = data::Connection::local();
    // byId reads the password back decrypted, so this compares plain text.
    QCOMPARE(store::accounts::byId(c, acmeAcc)->password, QString("pa'ss "));
    QCOMPARE(refreshes(), 1);

    // an empty password is stored as "NA"
    click(w, "Command1");
    type(w, "Password", "");
    click(w, "Command5");
    QCOMPARE(text("Password"), QString("NA"));
    QCOMPARE(store::accounts::byId(c, acmeAcc)->password, QString("NA"));
    // Even the "NA" password is stored protected, not as plain text.
    QVERIFY(data::secret_box::isProtected(
        fx->rows("SELECT password FROM Account WHERE accountid = ?", {data::key(acmeAcc)})[0][0]));
}

void tst_update_info::catalogueRefreshedThenReadByTheCart()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    {
        data::Connection c = data::Connection::local();
        // The starter rows are what the refresh must replace.
        store::accessories::addStarterRows(c);
        data::Connection dealer = fx->dealerDirect();
        // Only rows for DealerID 7 should arrive, in insertion order, and the apostrophe in "Bob's
        // Clip" is kept.
        for (const auto &[id, name] :
             QList<QPair<int, QString>>{{7, "Holster"}, {1, "Not ours"}, {7, "Bob's Clip"}})
            dealer.exec("INSERT INTO Accessory (DealerID, name, description, price, type) VALUES (?, ?, 'd', "
                        "'9.95', 'A')",
                        {qlonglong(id), name});
    }
    openFromMain();
    click(w, "Command4"); // the lock state does not matter, and no field changes
    type(w, "contact", "Unsaved");
    // Refreshing the catalogue neither saves nor reloads the fields, so the unsaved contact stays
    // in its box.
    click(w, "Command3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Update Complete!"});
    QCOMPARE(text("contact"), QString("Unsaved"));
    data::Connection c = data::Connection::local();
    QStringList offered;
    for (const store::accessories::Row &row : store::accessories::all(c))
        offered << row.name + " - " + row.type + " " + row.price;
    QCOMPARE(offered, (QStringList{"Holster - A 9.95", "Bob's Clip - A 9.95"}));
    // A catalogue refresh never asks the main window to refresh.
    QCOMPARE(refreshes(), 0);
}

void tst_update_info::catalogueRefreshThatFailsKeepsTheOldList_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("dealer down") << "down"
                                 << "The Accessory List Was Not Changed, The Dealer Cannot Be Reached...";
    QTest::newRow("read refused") << "read"
                                  << "The Accessory List Was Not Changed, The Dealer Refused It, Its Reason Is In "
                                     "The Log...";
    QTest::newRow("local insert failing part-way")
        << "insert"
        << "The Accessory List Could Not Be Updated, The Old List Was Kept...";
    QTest::newRow("no dealer row") << "no dealer"
                                   << "No Dealer Is Set Up...";
}

void tst_update_info::catalogueRefreshThatFailsKeepsTheOldList()
{
    QFETCH(QString, failure);
    QFETCH(QString, sentence);
    {
        data::Connection c = data::Connection::local();
        store::accessories::addStarterRows(c);
    }
    const QList<QStringList> before =
        fx->rows("SELECT accessoryid, name, description, price, type FROM Accessory");
    if (failure == "down" || failure == "no dealer") {
        fx->useDeadDealerServer();
        // With no local Dealer row, the window has no dealer to ask, which gives its own sentence.
        if (failure == "no dealer") fx->run("DELETE FROM Dealer");
    } else {
        if (!dealerServer()) QSKIP("no dealer test server");
        data::Connection dealer = fx->dealerDirect();
        // Renaming the dealer's table makes its catalogue read fail.
        if (failure == "read") dealer.exec("ALTER TABLE Accessory RENAME TO Catalogue");
        // Only the insert case puts three rows at the dealer, the second named "Refused".
        for (const char *name : {"First", "Refused", "Third"})
            if (failure == "insert")
                dealer.exec("INSERT INTO Accessory (DealerID, name) VALUES (7, ?)", {QString(name)});
        // This local SQLite trigger aborts the insert of the second row, so the first row must be
        // undone for the table to match its earlier contents.
        fx->run("CREATE TRIGGER refuse_one BEFORE INSERT ON Accessory WHEN NEW.name = 'Refused' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    openFromMain();
    click(w, "Command3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{sentence});
    // Every failure leaves the local catalogue row for row as it was.
    QCOMPARE(fx->rows("SELECT accessoryid, name, description, price, type FROM Accessory"), before);
}

void tst_update_info::saveAndRefreshWaitForASilentDealer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("company save") << "Command2" << "Nothing Was Saved, The Dealer Cannot Be Reached...";
    QTest::newRow("catalogue refresh") << "Command3"
                                       << "The Accessory List Was Not Changed, The Dealer Cannot Be Reached...";
}

void tst_update_info::saveAndRefreshWaitForASilentDealer()
{
    QFETCH(QString, button);
    QFETCH(QString, sentence);
    {
        data::Connection c = data::Connection::local();
        store::accessories::addStarterRows(c);
    }
    // Both tables are captured whole so that any write, to either table, fails the final
    // comparison.
    const QList<QStringList> before = fx->rows("SELECT * FROM Company ORDER BY companyid") +
                                      fx->rows("SELECT * FROM Accessory ORDER BY accessoryid");
    testsupport::TdsPeer peer(testsupport::TdsPeer::Mode::Silent);
    fx->useStandInDealer(peer.port());
    // Shorter time bounds let the silent dealer's wait end within the test's time.
    fx->shortenTimeBounds();
    openFromMain();
    click(w, "Command4");
    type(w, "Company", "Renamed");
    auto *pressed = control<QAbstractButton>(w, qPrintable(button));
    // A second press would start a second call, with a sentence of its own.
    const WaitWatch watch(w, [&] { return peer.connections() > 0; },
                          [&] { QTest::mouseClick(pressed, Qt::LeftButton); });
    click(w, qPrintable(button));
    QString why;
    // keptServing fills why when its check failed, and that text becomes the failure message.
    QVERIFY2(watch.keptServing(&why), qPrintable(why));
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{sentence});
    QCOMPARE(text("Company"), QString("Renamed"));
    // The call gave up without a save, so the company frame stays unlocked with the typed name.
    QVERIFY(!readOnly("Company"));
    QCOMPARE(fx->rows("SELECT * FROM Company ORDER BY companyid") +
                 fx->rows("SELECT * FROM Accessory ORDER BY accessoryid"),
             before);
    QCOMPARE(refreshes(), 0);
    // No sign-in ever reached the peer.
    QVERIFY(peer.logins().isEmpty());
}

void tst_update_info::openedAgainForAnotherCompany()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    addDealerCompany(acme);
    addDealerCompany(beta);
    openFromMain();
    click(w, "Command4");
    click(w, "Command1");
    type(w, "Company", "Unsaved");
    type(w, "Account", "Unsaved");
    // Index 1 of the main window's Combo1 is Beta, and the main window's ids follow it.
    choose(main, "Combo1", 1); // Beta
    QTRY_COMPARE(main->coId(), beta);
    QTRY_COMPARE(main->accId(), betaAcc);
    trigger(main, "OptionsUpdate");
    // Using the menu again reuses the open window instead of creating a second one.
    QCOMPARE(ui::findWindow<UpdateInfo>(), w);
    QCOMPARE(holderText(w, "CoID"), beta);
    QCOMPARE(holderText(w, "AccID"), betaAcc);
    waitForLoad();
    // The reload replaces the unsaved edits with Beta's rows and locks both frames again.
    QCOMPARE(companyBoxes(), (QStringList{"Beta", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA"}));
    QCOMPARE(accountBoxes(), (QStringList{"Verizon", "3", "B-200", "beta"}));
    for (const char *name : CompanyBoxes)
        QVERIFY2(readOnly(name), name);
    for (const char *name : AccountBoxes)
        QVERIFY2(readOnly(name), name);

    click(w, "Command4");
    type(w, "contact", "Bea");
    click(w, "Command2");
    // The account frame is saved while still locked; it stores Beta's loaded values unchanged.
    click(w, "Command5");
    // Acme keeps its values both locally and at the dealer, since its typed edits were dropped by
    // the reload and never saved.
    QCOMPARE(fx->rows("SELECT companyid, companyname, contactname FROM Company ORDER BY companyid"),
             (QList<QStringList>{{acme, "Acme", "Ann"}, {beta, "Beta", "Bea"}}));
    QCOMPARE(fx->rows("SELECT accountid, account FROM Account ORDER BY accountid"),
             (QList<QStringList>{{acmeAcc, "A-100"}, {betaAcc, "B-200"}}));
    QCOMPARE(fx->dealerRows("SELECT companyid, companyname, contact FROM Company ORDER BY companyid"),
             (QList<QStringList>{{acme, "Old", "<null>"}, {beta, "Beta", "Bea"}}));
}

void tst_update_info::savesBeforeTheReloadStoreUnderTheShownRows()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    addDealerCompany(acme);
    addDealerCompany(beta);
    // openFor takes the company id, account id, company name and account number.
    w = UpdateInfo::openFor({acme, acmeAcc, "Acme", "A-100"});
    waitForLoad();
    click(w, "Command4");
    click(w, "Command1");
    type(w, "contact", "Shown");
    type(w, "Account", "A-101");
    // the holders are rewritten; the fields still show Acme's rows until the reload runs
    UpdateInfo::openFor({beta, betaAcc, "Beta", "B-200"});
    QVERIFY(timer(w, "Timer1")->isActive());
    // The saves run before the pending reload, so they store the shown values under Acme's ids,
    // not under the rewritten holders' Beta ids.
    click(w, "Command2");
    click(w, "Command5");
    QCOMPARE(fx->rows("SELECT companyid, contactname FROM Company ORDER BY companyid"),
             (QList<QStringList>{{acme, "Shown"}, {beta, "NA"}}));
    QCOMPARE(fx->rows("SELECT accountid, account FROM Account ORDER BY accountid"),
             (QList<QStringList>{{acmeAcc, "A-101"}, {betaAcc, "B-200"}}));
    QCOMPARE(fx->dealerRows("SELECT companyid, contact FROM Company ORDER BY companyid"),
             (QList<QStringList>{{acme, "Shown"}, {beta, "<null>"}}));
    // Only after these saves does the reload bring in Beta's rows.
    waitForLoad();
    QCOMPARE(text("Company"), QString("Beta"));
    QCOMPARE(text("Account"), QString("B-200"));
}

void tst_update_info::goneRowLeavesNothingToSave_data()
{
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("company") << "Company"
                             << "This Company Has Been Removed...";
    QTest::newRow("account") << "Account"
                             << "This Account Has Been Removed...";
}

void tst_update_info::goneRowLeavesNothingToSave()
{
    QFETCH(QString, gone);
    QFETCH(QString, sentence);
    // With a dead dealer, the company save could never succeed, so no dealer is needed to see the
    // removal.
    fx->useDeadDealerServer();
    w = UpdateInfo::openFor({acme, acmeAcc, "Acme", "A-100"});
    waitForLoad();
    // removed while the window is open: the save says so and stores nothing
    fx->run(gone == "Company" ? "DELETE FROM Company WHERE companyid = ?"
                              : "DELETE FROM Account WHERE accountid = ?",
            {data::key(gone == "Company" ? acme : acmeAcc)});
    // Only the account case presses a save before reopening; the save reports the removal and
    // disables both save buttons.
    if (gone == "Account") {
        click(w, "Command5");
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{sentence});
        QVERIFY(!control<QPushButton>(w, "Command2")->isEnabled());
        QVERIFY(!control<QPushButton>(w, "Command5")->isEnabled());
        // One account row remains, Beta's, so the refused save did not write Acme's account back.
        QCOMPARE(fx->count("Account"), 1); // Beta's
    }

    // opened for it: empty fields and no save
    UpdateInfo::openFor({acme, acmeAcc, "Acme", "A-100"});
    waitForLoad();
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{sentence});
    if (gone == "Company")
        QCOMPARE(companyBoxes(), (QStringList{"", "", "", "", "", "", "", "", ""}));
    else
        QCOMPARE(accountBoxes(), (QStringList{"Select Your Provider", "", "", ""}));
    QVERIFY(!control<QPushButton>(w, "Command2")->isEnabled());
    QVERIFY(!control<QPushButton>(w, "Command5")->isEnabled());

    // and for rows that exist, everything is back
    UpdateInfo::openFor({beta, betaAcc, "Beta", "B-200"});
    waitForLoad();
    QCOMPARE(text("Company"), QString("Beta"));
    // Loading existing rows enables both saves again.
    QVERIFY(control<QPushButton>(w, "Command2")->isEnabled());
    QVERIFY(control<QPushButton>(w, "Command5")->isEnabled());
}

void tst_update_info::unreadablePasswordIsSaidNotShownEmpty()
{
    // The stored password is replaced with a value the window cannot read back.
    fx->run("UPDATE Account SET password = 'enc1:AAAAdamaged' WHERE accountid = ?", {data::key(acmeAcc)});
    w = UpdateInfo::openFor({acme, acmeAcc, "Acme", "A-100"});
    waitForLoad();
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{"The Stored Password Cannot Be Read, Please Enter It Again..."});
    // The other account fields still load; only the password box is left empty.
    QCOMPARE(accountBoxes(), (QStringList{"Cingular", "12", "A-100", ""}));
    // saved without one, nothing is stored over the stored password
    click(w, "Command1");
    typeInCombo(w, "BillCycle", "20");
    // With the password box still empty, the save stores nothing at all, not even the new bill
    // cycle, and asks for no refresh.
    click(w, "Command5");
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{"The Stored Password Cannot Be Read, Please Enter It Again..."});
    QCOMPARE(fx->rows("SELECT billcycle, password FROM Account WHERE accountid = ?", {data::key(acmeAcc)}),
             (QList<QStringList>{{"12", "enc1:AAAAdamaged"}}));
    QCOMPARE(refreshes(), 0);
    // entered again, it is stored
    type(w, "Password", "new one");
    click(w, "Command5");
    data::Connection c = data::Connection::local();
    QCOMPARE(store::accounts::byId(c, acmeAcc)->password, QString("new one"));
    // This save stores the bill cycle left over from the refused one as well.
    QCOMPARE(store::accounts::byId(c, acmeAcc)->billcycle, QString("20"));
}

void tst_update_info::okCloses()
{
    w = UpdateInfo::openFor({acme, acmeAcc, "Acme", "A-100"});
    waitForLoad();
    // The guarded pointer becomes null once the window is deleted, without touching freed memory.
    QPointer<UpdateInfo> alive(w);
    click(w, "Command6");
    // Deferred deletions are run now so that a deleteLater on close takes effect before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    // The window is gone, so the raw pointer must not outlive it.
    w = nullptr;
}

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(tst_update_info)
#include "tst_update_info.moc"
