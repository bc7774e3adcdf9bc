// What the program does when its key file or its working database file is damaged or lost: one
// sentence, nothing stored, the typing kept, and the program goes on.

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/startup.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "monthly/Expense.h"
#include "monthly/MoUpdate.h"
#include "monthly/Repairs.h"
#include "setup/AddAccount.h"
#include "setup/AddNewUser.h"
#include "setup/Aliases.h"
#include "setup/Company.h"
#include "setup/setup_gui.h"
#include "support/children.h"
#include "support/fixture_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

using namespace testsupport;
using namespace setuptest;

namespace {

// Expected dialog sentences shared by several tests. Each check compares the exact text, so a
// change in a window's wording has to be made here as well.
const char *const PasswordUnreadable = "The Stored Password Cannot Be Read, Please Enter It Again...";
const char *const KeyLost = "The Key File Was Lost, Stored Passwords Must Be Entered Again...";
const char *const PasswordInClear = "The Dealer Password Could Not Be Protected In The Settings File...";

// Reads Dealer/Password raw, as it sits in the settings file. Tests use it to compare the stored
// form before and after a step and to ask whether that form is protected;
// data::settings::dealerPassword() is what gives the value as typed.
QString storedDealerPassword()
{
    return QSettings(data::settings::filePath(), QSettings::IniFormat).value("Dealer/Password").toString();
}

// Creates the folder of the file first, then stores only Dealer/Password. The QSettings object
// writes the file when it goes out of scope at the end of the function.
void writeSettings(const QString &file, const QString &dealerPassword)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings s(file, QSettings::IniFormat);
    s.setValue("Dealer/Password", dealerPassword);
}

// Which window a databaseDeletedWhileRunning row fills in before the database file is removed.
// Rows carry it as an int, and the test casts it back.
enum class Window { CompanyStep, PhoneStep, UserAdd, MonthlySave, ExpenseAdd, UserRemoval };

} // namespace

// Each slot with a _data partner runs once per row added there. The two key-damage tests take
// their rows from Fixture::addKeyDamageRows, which supplies the int column "how" they fetch.
class tst_lost_files : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void damagedKeyAtTheCompanyStep_data() { Fixture::addKeyDamageRows(); }
    void damagedKeyAtTheCompanyStep();
    void damagedKeyAtAddAccount_data() { Fixture::addKeyDamageRows(); }
    void damagedKeyAtAddAccount();
    void unreadableDealerPasswordAtTheReport_data();
    void unreadableDealerPasswordAtTheReport();
    void settingsStep_data();
    void settingsStep();
    void realProgramGoesOnWithADamagedKey_data();
    void realProgramGoesOnWithADamagedKey();
    void realProgramReportsALostKey();
    void databaseDeletedWhileRunning_data();
    void databaseDeletedWhileRunning();
    void startWithoutTheFileBehindTheOdbcDriver();
};

void tst_lost_files::damagedKeyAtTheCompanyStep()
{
    QFETCH(int, how);
    // The key is damaged before the window opens, so the failure happens during the store that
    // Command1 starts.
    fx->damageKeyFile(Fixture::KeyDamage(how));
    // The sentence is the window's; the failure's own words go to the log.
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression("^The Company Could Not Be Stored, Please Try Again\\.\\.\\.: the key file"));
    Company *w = openShown<Company>();
    type(w, "company", "Acme");
    type(w, "Account", "ACC-1");
    type(w, "Password", "s3cret");
    choose(w, "Combo2", 0);
    click(w, "Command1");
    // There must be exactly one dialog, and no row in any of the four tables. Summing the counts
    // makes a partial store of a dealer, company, account or accessory row fail the check.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Company Could Not Be Stored, Please Try Again..."});
    QCOMPARE(fx->count("Dealer") + fx->count("Company") + fx->count("Account") + fx->count("Accessory"), 0);
    // The window stays open, the next step (Aliases) never opens, and the typed text is still in
    // the boxes, the password included.
    QVERIFY(w->isVisible());
    QVERIFY(!ui::findWindow<Aliases>());
    QCOMPARE(boxText(w, "company"), QString("Acme"));
    QCOMPARE(boxText(w, "Password"), QString("s3cret"));
}

void tst_lost_files::damagedKeyAtAddAccount()
{
    QFETCH(int, how);
    // The company is stored before the key is damaged, so only the account store meets the damaged
    // key.
    const QString co = fx->addCompany("Acme");
    fx->damageKeyFile(Fixture::KeyDamage(how));
    AddAccount *w = openShown<AddAccount>();
    // Selects the stored company by id, leaving only the account, the password and Combo2 to fill
    // in.
    w->preselectCompany(co);
    type(w, "Text2", "ACC-2");
    type(w, "Text3", "s3cret");
    choose(w, "Combo2", 0);
    click(w, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"The Account Could Not Be Stored, Please Try Again..."});
    QCOMPARE(fx->count("Account"), 0);
    QVERIFY(w->isVisible());
    QVERIFY(!ui::findWindow<Aliases>());
    QCOMPARE(boxText(w, "Text2"), QString("ACC-2"));
    QCOMPARE(boxText(w, "Text3"), QString("s3cret"));
}

// Five ways the stored dealer password stops being readable: a three-byte key file, a folder where
// the key file goes, a different key, no key file, or a value typed in clear that only starts like
// a protected one.
void tst_lost_files::unreadableDealerPasswordAtTheReport_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("3-byte key file") << "3 bytes";
    QTest::newRow("a folder for the key file") << "folder";
    QTest::newRow("another key") << "other key";
    QTest::newRow("no key file") << "no key";
    QTest::newRow("a typed value that only starts as protected ones do") << "enc1:hunter2";
}

void tst_lost_files::unreadableDealerPasswordAtTheReport()
{
    QFETCH(QString, change);
    fx->useDeadDealerServer(); // the password is stored protected
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "555-1");
    const QString phone = fx->addPhone({co, acc, "Dave"});
    fx->addDealer("D-7", "First");
    // The problem row gives List2 the single entry that is selected below.
    fx->addProblem(phone, co, "9", "2006", "Won't charge");
    // The first four changes touch only the key and leave the protected value as stored. The last
    // one overwrites the setting with the typed text.
    if (change == "3 bytes")
        fx->damageKeyFile(Fixture::KeyDamage::ThreeBytes);
    else if (change == "folder")
        fx->damageKeyFile(Fixture::KeyDamage::Folder);
    else if (change == "other key") {
        QFile key(data::secret_box::keyFilePath());
        QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes 32 bytes of a different key over the old one. Truncate makes sure no old bytes
        // remain past the new length.
        key.write(QByteArray(32, 'o'));
    } else if (change == "no key")
        QVERIFY(QFile::remove(data::secret_box::keyFilePath()));
    else
        data::settings::setValue("Dealer/Password", change);
    // Read after the change, so the last row compares against the typed text rather than the first
    // protected value.
    const QString stored = storedDealerPassword();

    // QTRY_COMPARE below waits until the log has filled List2 with the one problem.
    Repairs *log = Repairs::openFor({{co, acc, "", ""}, phone, "Dave", "-"});
    auto *list = control<QListWidget>(log, "List2");
    QTRY_COMPARE(list->count(), 1);
    list->setCurrentRow(0);
    // Command6 on the selected problem needs the stored dealer password. The expected result is
    // one sentence, the setting unchanged and the window still open.
    click(log, "Command6");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{PasswordUnreadable});
    QCOMPARE(storedDealerPassword(), stored); // nothing stored over it
    QVERIFY(log->isVisible());
}

// A typed password ends up protected only when the settings file can be written and the key is
// sound; otherwise it stays in clear and PasswordInClear is said. A lost key is reported with
// KeyLost. In the account row protectedAfter is false because no dealer password is ever set.
void tst_lost_files::settingsStep_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("protectedAfter");
    const QStringList nothing;
    QTest::newRow("typed password") << "typed" << nothing << true;
    QTest::newRow("typed password, settings file cannot be written")
        << "typed, unwritable" << QStringList{PasswordInClear} << false;
    QTest::newRow("typed password, damaged key")
        << "typed, damaged key" << QStringList{PasswordInClear} << false;
    QTest::newRow("key lost, dealer password protected") << "lost, dealer" << QStringList{KeyLost} << true;
    QTest::newRow("key lost, account password protected") << "lost, account" << QStringList{KeyLost} << false;
    QTest::newRow("no key, nothing protected") << "first run" << nothing << false;
}

void tst_lost_files::settingsStep()
{
    QFETCH(QString, state);
    QFETCH(QStringList, said);
    QFETCH(bool, protectedAfter);
    if (state.endsWith("unwritable")) {
        // A name too long for the temporary file the settings are written through: readable,
        // never written (whoever runs the tests).
        const QString file = QDir(fx->dir()).filePath(QString(250, 'a') + ".conf");
        // The copy keeps the current settings readable from the new path. Pointing the settings
        // there makes every later write fail.
        QVERIFY(QFile::copy(data::settings::filePath(), file));
        data::settings::setFilePath(file);
    }
    // A plain value is put straight into the file, as if typed. The damaged-key variant breaks the
    // key afterwards, so protecting that value fails.
    if (state.startsWith("typed")) {
        data::settings::setValue("Dealer/Password", "hunter2");
        if (state.endsWith("damaged key")) fx->damageKeyFile(Fixture::KeyDamage::ThreeBytes);
    } else if (state == "lost, dealer") {
        // Stored protected with the current key, which is then removed, so the value can no longer
        // be unprotected.
        data::settings::setDealerPassword("hunter2");
        QVERIFY(QFile::remove(data::secret_box::keyFilePath()));
    } else if (state == "lost, account") {
        // Only an account password is protected here; the dealer setting is never written in this
        // row.
        fx->addAccount(fx->addCompany("Acme"), "A-1", "Verizon", "15", data::secret_box::protect("pw"));
        QVERIFY(QFile::remove(data::secret_box::keyFilePath()));
    }
    const QString before = storedDealerPassword();
    // For the account row the lost protected value is the Account row's password. For every other
    // row it is the dealer value read just before.
    const QString lostValue =
        state == "lost, account" ? fx->rows("SELECT password FROM Account")[0][0] : before;

    app::settingsStep();
    QCOMPARE(fx->dialogs.takeTexts(), said);
    QCOMPARE(data::secret_box::isProtected(storedDealerPassword()), protectedAfter);
    if (state.startsWith("typed"))
        QCOMPARE(data::settings::dealerPassword(), QString("hunter2")); // as typed, protected or not
    else
        QCOMPARE(storedDealerPassword(), before); // nothing stored over a lost value
    // A new key only where none was and nothing protected was stored, or once the loss is said.
    QCOMPARE(QFileInfo::exists(data::secret_box::keyFilePath()), state != "first run");
    // The new key does not open the old value: unprotect throws data::SecretError, showing the key
    // was replaced, not recovered.
    if (state.startsWith("lost"))
        QVERIFY_THROWS_EXCEPTION(data::SecretError, data::secret_box::unprotect(lostValue));
}

// Two kinds of key damage for the separately run program: a key file holding three bytes, or a
// folder at the key path.
void tst_lost_files::realProgramGoesOnWithADamagedKey_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("3 bytes") << false;
    QTest::newRow("a folder") << true;
}

void tst_lost_files::realProgramGoesOnWithADamagedKey()
{
    QFETCH(bool, folder);
    // All files of the started program live under this home inside the test directory, and
    // programEnvironment passes it on to the program.
    const QString home = fx->dir() + "/home";
    writeSettings(programSettingsFile(home), "hunter2"); // typed by hand
    const QString key = programDataDir(home) + "/secret.key";
    // In the folder row mkpath makes the key path itself a directory. Otherwise it makes the data
    // folder that the key file is written into.
    QVERIFY(QDir().mkpath(folder ? key : programDataDir(home)));
    if (!folder) {
        QFile f(key);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A three-byte key file, which the program has to treat as damaged.
        f.write("abc");
    }
    RunningProgram program(programEnvironment(home));
    // Waits up to 15 seconds for the sentence in the program's log. On failure, the log is printed
    // as the message.
    QVERIFY2(program.waitForLog(PasswordInClear, 15000), program.log().constData());
    // The half-second wait lets a crash or a second report after the sentence show up before the
    // checks below.
    QTest::qWait(500);
    QVERIFY2(program.isRunning(), program.log().constData());
    // The sentence is reported exactly once, and the typed password is still in the file in clear.
    QCOMPARE(program.log().count(PasswordInClear), 1);
    QCOMPARE(QSettings(programSettingsFile(home), QSettings::IniFormat).value("Dealer/Password").toString(),
             QString("hunter2"));
}

void tst_lost_files::realProgramReportsALostKey()
{
    // A password protected with a key that is then lost.
    data::settings::setDealerPassword("hunter2");
    // The value is protected with the test's own key, and no key file is put in the program's data
    // folder. So for the started program the key behind the stored value is missing.
    const QString home = fx->dir() + "/home";
    writeSettings(programSettingsFile(home), storedDealerPassword());
    RunningProgram program(programEnvironment(home));
    QVERIFY2(program.waitForLog(KeyLost, 15000), program.log().constData());
    QTest::qWait(500);
    QVERIFY2(program.isRunning(), program.log().constData());
    // A new key file exists once the loss is reported, yet the stored value is left exactly as it
    // was.
    QVERIFY(QFileInfo(programDataDir(home) + "/secret.key").isFile());
    QCOMPARE(QSettings(programSettingsFile(home), QSettings::IniFormat).value("Dealer/Password").toString(),
             storedDealerPassword());
}

// Rows cross the two drivers with the six windows. Each row names the exact message boxes expected
// after the file is removed. User removal expects two: the removal failure, then the failed read
// of the refresh it asks for.
void tst_lost_files::databaseDeletedWhileRunning_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("said");
    const QList<std::tuple<const char *, Window, QStringList>> windows{
        {"company step", Window::CompanyStep, {"The Company Could Not Be Stored, Please Try Again..."}},
        {"phone step", Window::PhoneStep, {"The User Could Not Be Stored, Please Try Again..."}},
        {"user add", Window::UserAdd, {"The User Could Not Be Stored, Please Try Again..."}},
        {"monthly save", Window::MonthlySave, {"This Month Could Not Be Saved, Nothing Was Stored..."}},
        {"expense add", Window::ExpenseAdd, {"The Expense Could Not Be Saved..."}},
        {"user removal",
         Window::UserRemoval,
         {"The User Could Not Be Removed, Nothing Was Deleted...",
          "The Companies And Accounts Could Not Be Read..."}}};
    // The same file, opened by the embedded driver or through the SQLite ODBC driver.
    for (const auto &[backendName, backend] :
         {std::pair{"embedded", Fixture::Backend::Embedded}, std::pair{"odbc", Fixture::Backend::Odbc}})
        for (const auto &[name, window, said] : windows)
            QTest::addRow("%s, %s", backendName, name) << int(backend) << int(window) << said;
}

void tst_lost_files::databaseDeletedWhileRunning()
{
    QFETCH(int, backend);
    QFETCH(int, window);
    QFETCH(QStringList, said);
    // Only non-embedded rows switch the backend; embedded rows keep the one already set up.
    if (Fixture::Backend(backend) != Fixture::Backend::Embedded) useBackend(Fixture::Backend(backend));
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "A-1");
    const QString phone = fx->addPhone({co, acc, "Ann"});
    // One user, entered into both the phone step and the user add window.
    const User user{"Boss", "312", "555", "0100", "", "", "", "", "", "450", "", ""};
    QWidget *w = nullptr;
    switch (Window(window)) {
    case Window::CompanyStep:
        w = openShown<Company>();
        type(w, "company", "Beta");
        choose(w, "Combo2", 0);
        break;
    case Window::PhoneStep:
        // Opens the phone step for the stored company and account, and waits for "2" to appear in
        // Text1 before the user is entered.
        w = Aliases::open(co, acc, "2", "Acme");
        QTRY_COMPARE(boxText(w, "Text1"), QString("2"));
        enter(w, user);
        break;
    case Window::UserAdd:
        AddNewUser::openForAdd(acc, co);
        w = ui::findWindow<AddNewUser>();
        enter(w, user);
        break;
    case Window::MonthlySave:
        w = MoUpdate::openFor({co, acc, "", ""});
        // Typing starts only after Timer1 has stopped, so the window's own timed work is over
        // before the inputs are set.
        QTRY_VERIFY(!w->findChild<QTimer *>("Timer1")->isActive());
        for (const char *box : {"Text1", "Text2", "Text3", "Text4"})
            type(w, box, "10");
        break;
    case Window::ExpenseAdd:
        w = Expense::openFor({{co, acc, "", ""}, phone, "", ""});
        QTRY_VERIFY(!w->findChild<QTimer *>("Timer1")->isActive());
        type(w, "Text1", "12.50");
        choose(w, "Combo1", 0);
        type(w, "Text2", "Case");
        break;
    case Window::UserRemoval: {
        w = ui::openWindow<frmMain>();
        w->show();
        auto *users = control<QListWidget>(w, "List1");
        QTRY_COMPARE(users->count(), 1);
        // Selects the only user by clicking the middle of its row. The queued yes answers the
        // confirmation that RemoveUser asks.
        QTest::mouseClick(users->viewport(), Qt::LeftButton, {},
                          users->visualItemRect(users->item(0)).center());
        fx->dialogs.answerYes();
        break;
    }
    }
    // Helpers called above can record a failure without ending this function, so the test stops
    // here if any of them failed.
    QVERIFY(w && w->isVisible());
    QVERIFY(!QTest::currentTestFailed());

    // The file is removed only after the window is open and filled, so the store or removal is the
    // first thing to meet the missing database.
    QVERIFY(QFile::remove(fx->databaseFile()));
    if (Window(window) == Window::UserRemoval)
        trigger(w, "RemoveUser");
    else
        click(w, "Command1");
    // Waits for Timer1 to stop where the window has one, then waits a further 300 ms.
    QTRY_VERIFY(!w->findChild<QTimer *>("Timer1") || !w->findChild<QTimer *>("Timer1")->isActive());
    QTest::qWait(300); // a refresh the failure asks for comes too
    QStringList texts;
    // Only boxes of kind "message" are compared. Other kinds, such as the yes/no question of user
    // removal, are left out of the expected lists.
    for (const auto &box : fx->dialogs.take())
        if (box.kind == "message") texts << box.text;
    QCOMPARE(texts, said);
    QVERIFY(w->isVisible());
    QVERIFY(!QFileInfo::exists(fx->databaseFile())); // never a new, empty database in its place
}

// A data source gets its tables from the schema, never from the program: a start that finds its
// file gone says so and ends, and leaves no empty file in its place.
void tst_lost_files::startWithoutTheFileBehindTheOdbcDriver()
{
    useBackend(Fixture::Backend::Odbc);
    QVERIFY(QFile::remove(fx->databaseFile()));
    // Starts the program and fires the splash's Timer1 at once, so the start continues without
    // waiting for the timer.
    app::startProgram();
    fire(timer(ui::findWindow<frmSplash>(), "Timer1"));
    // The program ends exactly once, after one sentence naming the local data source. Neither the
    // company step nor the main window opens, and no file is created.
    QCOMPARE(fx->programEnded, 1);
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{
                 QString("The Data Source %1 Cannot Be Opened...").arg(data::settings::localDataSource())});
    QVERIFY(!ui::findWindow<Company>() && !ui::findWindow<frmMain>());
    QVERIFY(!QFileInfo::exists(fx->databaseFile()));
}

QTEST_MAIN(tst_lost_files)
#include "tst_lost_files.moc"
