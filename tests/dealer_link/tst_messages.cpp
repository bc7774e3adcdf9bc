/*
 * Drives the message centre window through the main window's menu, its toolbar picture and the
 * centre's own buttons and menu bar, and checks what ends up in the local Message table, in the
 * dealer's DLRMessage and USRMessage tables, in the list widgets and in the dialog queue.
 * prepare() seeds two companies, each with one account, and the first one is current when the main
 * window opens. openMain() must run before openCentre(), because the centre is opened from the
 * main window's action. Tests that need a dealer server skip when none is available. Failure tests
 * point the dealer at a TdsPeer or a StallingProxy instead. Dialog answers are queued on
 * fx->dialogs before a click, and the dialogs that were shown are read back afterwards with take()
 * or takeTexts().
 */
#include "app/frmMain.h"
#include "data/database.h"
#include "data/settings.h"
#include "dealer_link/FrmMessages.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/wait_watch.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSqlRecord>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace testsupport;

// The message centre driven as the user drives it, opened from the main window's menu.
class tst_messages : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void opensWithTheDateAndEveryCompanysMessages();
    void readDeleteAndReplyNeedASelection();
    void readShowsBothLayouts();
    void deleteAsksThenRebuildsTheList();
    void sendsTheBoxesAndEmptiesThem();
    void sendThatCannotReachTheDealerKeepsTheBoxes();
    void actionsWithTheMainWindowClosedAreRefused();
    void repliesToBothKindsUnderTheCurrentCompany();
    void retrieveCountsAndAppends();
    void retrieveStoppedPartWaySaysWhatCame();
    void boxesTakeTheirLimits();
    void openedAgainOnlyComesToTheFront();
    // Each *_data slot adds rows that the slot of the same name reads with QFETCH, so that slot
    // runs once per row.
    void dealerFailuresAreToldApart_data();
    void dealerFailuresAreToldApart();
    void busyCursorWhileTheDealerIsWaitedOn();
    void waitsForASilentDealerWithTheWindowsPainting_data();
    void waitsForASilentDealerWithTheWindowsPainting();
    void retrieveStalledInItsDeletesKeepsPainting();

private:
    void prepare() override;
    // Clears the window pointers so that a test never reaches through them to the windows of the
    // previous test.
    void finish() override
    {
        centre = nullptr;
        main = nullptr;
    }
    void openMain();
    void openCentre();
    void addMessage(const QStringList &values);
    // Each visible row reads "<date>   <header>", with three spaces between the two, as the
    // comparisons below show.
    QStringList lines() { return items(control<QListWidget>(centre, "List1")); }
    // The user's click on the menu bar's "Retrieve Messages".
    void clickRetrieve();

    // co and beta hold the ids that the fixture gives Acme and Beta; the main window starts with
    // co current.
    QString co, beta;
    frmMain *main = nullptr;
    FrmMessages *centre = nullptr;
};

void tst_messages::prepare()
{
    co = fx->addCompany("Acme");
    fx->addAccount(co, "555-1");
    beta = fx->addCompany("Beta");
    fx->addAccount(beta, "B-1");
}

void tst_messages::openMain()
{
    main = ui::openWindow<frmMain>();
    ui::bringToFront(main);
    // QTRY_COMPARE keeps retrying until the main window reports Acme, so every test begins under
    // co.
    QTRY_COMPARE(main->coId(), co);
}

void tst_messages::openCentre()
{
    // Fires the main window's "MessageCenter" action, then looks up the one FrmMessages window
    // that the action showed.
    trigger(main, "MessageCenter");
    centre = ui::findWindow<FrmMessages>();
    QVERIFY(centre && centre->isVisible());
}

void tst_messages::addMessage(const QStringList &v)
{
    // Writes a row straight into the local Message table, in the order header, original text,
    // original date, reply text, reply date; "NA" in both reply fields marks a message with no
    // reply, which the read layouts below treat differently.
    fx->run("INSERT INTO Message (header, OMsg, ODate, RMsg, RDate) VALUES (?, ?, ?, ?, ?)",
            {v[0], v[1], v[2], v[3], v[4]});
}

void tst_messages::opensWithTheDateAndEveryCompanysMessages()
{
    // The fixed clock is what Label7 shows, in M/D/YYYY form, while list rows keep the stored date
    // text unchanged.
    fx->setNow(QDateTime(QDate(2004, 3, 7), QTime(9, 0)));
    addMessage({"New phones", "In stock", "3/1/04 9:00:00 AM", "NA", "NA"});
    addMessage({"RE:Billing", "Why so high?", "3/2/04 8:00:00 AM", "Fixed it", "3/3/04 4:00:00 PM"});
    openMain();
    openCentre();
    QCOMPARE(centre->windowTitle(), QString("Message Center"));
    QCOMPARE(labelText(centre, "Label7"), QString("3/7/2004"));
    // A message with a reply is listed under its reply date, not its original date, as the second
    // row shows.
    QCOMPARE(lines(), (QStringList{"3/1/04 9:00:00 AM   New phones", "3/3/04 4:00:00 PM   RE:Billing"}));
    // The hidden List2 holds each row's messageid, in the same order as List1, so a picked row can
    // be matched to its table key.
    const QStringList keys = items(control<QListWidget>(centre, "List2"));
    QCOMPARE(keys, fx->rows("SELECT messageid FROM Message ORDER BY messageid").value(0) +
                       fx->rows("SELECT messageid FROM Message ORDER BY messageid").value(1));
    // Label4 holds the count from the last retrieve; it shows 0 before any retrieve has run.
    QCOMPARE(labelText(centre, "Label4"), QString("0"));
    for (const char *hidden : {"List2", "ProgressBar1"})
        QVERIFY2(!control<QWidget>(centre, hidden)->isVisible(), hidden);
}

void tst_messages::readDeleteAndReplyNeedASelection()
{
    openMain();
    openCentre();
    QVERIFY(lines().isEmpty());
    // Read, delete and reply with no row picked each show the same prompt, so three prompts are
    // expected.
    for (const char *button : {"Command2", "Command3", "Command5"})
        click(centre, button);
    QCOMPARE(fx->dialogs.takeTexts(), QStringList(3, "Please Select A Message..."));
}

void tst_messages::readShowsBothLayouts()
{
    addMessage({"New phones", "In stock", "6/1/26 9:00:00 AM", "NA", "NA"});
    addMessage({"RE:Billing", "Why so high?", "6/2/26 8:00:00 AM", "Fixed it", "6/3/26 4:00:00 PM"});
    openMain();
    openCentre();
    pickRow(centre, "List1", 0);
    click(centre, "Command2");
    pickRow(centre, "List1", 1);
    auto *list = control<QListWidget>(centre, "List1");
    // A double-click on a row reads it the same way Command2 does.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // With no reply, the layout is date, header, text, separated by blank lines (\r\r). With a
    // reply, the layout is the header, then an Original and a Reply block, each indented two
    // spaces. Reading leaves both rows in the table.
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{
                 "6/1/26 9:00:00 AM\r\rNew phones\r\rIn stock",
                 "RE:Billing\r\rOriginal Message: \r  6/2/26 8:00:00 AM\r  Why so high?\r\rReply: \r  6/3/26 "
                 "4:00:00 PM\r  Fixed it"}));
    QCOMPARE(fx->count("Message"), 2);
}

void tst_messages::deleteAsksThenRebuildsTheList()
{
    addMessage({"One", "a", "d1", "NA", "NA"});
    addMessage({"Two", "b", "d2", "NA", "NA"});
    openMain();
    openCentre();
    pickRow(centre, "List1", 0);
    // The No answer is queued before the click, and after it the table still holds both rows.
    fx->dialogs.answerNo();
    click(centre, "Command3");
    const auto asked = fx->dialogs.take();
    QCOMPARE(asked.value(0).text, QString("Delete This Message?"));
    QCOMPARE(asked.value(0).title, QString("Delete Message?"));
    QCOMPARE(fx->count("Message"), 2);

    // Another message arrives in the table meanwhile: the rebuilt list shows it.
    addMessage({"Three", "c", "d3", "NA", "NA"});
    fx->dialogs.answerYes();
    click(centre, "Command3");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Delete This Message?"});
    // Yes deletes only the picked row, "One". "Three" was inserted behind the window's back and
    // stays.
    QCOMPARE(fx->rows("SELECT header FROM Message ORDER BY messageid"),
             (QList<QStringList>{{"Two"}, {"Three"}}));
    QTimer *refresh = timer(centre, "Timer1");
    // The list is not rebuilt at once: Timer1 is set to 5 ms. fire() runs it here, so the check
    // does not wait on the event loop.
    QCOMPARE(refresh->interval(), 5);
    fire(refresh);
    // The rebuild reads the table again, picks up "Three", and leaves no row selected. The timer
    // is inactive once it has run.
    QCOMPARE(lines(), (QStringList{"d2   Two", "d3   Three"}));
    QVERIFY(control<QListWidget>(centre, "List1")->selectedItems().isEmpty());
    QVERIFY(!refresh->isActive());
}

void tst_messages::sendsTheBoxesAndEmptiesThem()
{
    QString why;
    // Without a reachable dealer server the test is skipped, and why gives the reason.
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->addDealer("D-7", "First");
    fx->addDealer("D-8", "Second");
    openMain();
    openCentre();
    // The apostrophes typed here do not appear in the DLRMessage row ("Dont wait", "Its late"), so
    // the send strips single quotes first.
    type(centre, "Text2", "Don't wait");
    control<QPlainTextEdit>(centre, "Text1")->setPlainText("It's late");
    // The bar, seen at the moment the success is shown.
    auto *bar = control<QProgressBar>(centre, "ProgressBar1");
    QList<int> seen;
    // Records every value the bar takes; a send moves it in exactly two steps, 50 then 100.
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) { seen << v; });
    click(centre, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Message Sent!"});
    QCOMPARE(seen, (QList<int>{50, 100}));
    QVERIFY(!bar->isVisible());
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString());
    QCOMPARE(control<QPlainTextEdit>(centre, "Text1")->toPlainText(), QString());
    // The row is written under the current company and the first dealer, D-7 (D-8 is never used).
    // It has Type "M", "NA" in both reply fields, and the fixture's current time as Odate.
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        (QList<QStringList>{{co, "D-7", "M", "Dont wait", "Its late", "6/15/26 10:00:00 AM", "NA", "NA"}}));
    // Sending adds nothing to the local list.
    QVERIFY(lines().isEmpty());

    // Empty boxes go as they are.
    click(centre, "Command1");
    // Empty boxes are still sent, as one row with an empty Header and an empty Omsg.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Message Sent!"});
    QCOMPARE(fx->dealerRows("SELECT Header, Omsg FROM DLRMessage WHERE Header = ''"),
             (QList<QStringList>{{"", ""}}));
}

void tst_messages::sendThatCannotReachTheDealerKeepsTheBoxes()
{
    fx->addDealer("1", "Dealer");
    // When the dealer cannot be reached, the boxes keep their text so the user can send again.
    fx->useDeadDealerServer();
    openMain();
    openCentre();
    type(centre, "Text2", "Subject");
    control<QPlainTextEdit>(centre, "Text1")->setPlainText("Text");
    click(centre, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Message Not Sent, The Dealer Cannot Be Reached..."});
    QVERIFY(!control<QWidget>(centre, "ProgressBar1")->isVisible());
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString("Subject"));
    QCOMPARE(control<QPlainTextEdit>(centre, "Text1")->toPlainText(), QString("Text"));

    // Without a Dealer row nothing is tried.
    fx->run("DELETE FROM Dealer");
    // With no Dealer row the check fails before any connection is tried, and it shows its own
    // message.
    click(centre, "Command1");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"No Dealer Is Set Up..."});
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString("Subject"));
}

void tst_messages::actionsWithTheMainWindowClosedAreRefused()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->addDealer("1", "Dealer");
    addMessage({"One", "a", "d1", "NA", "NA"});
    fx->addUserMessage({co, "Waiting", "x", "d", "NA", "NA"});
    openMain();
    openCentre();
    main->close();
    // The main window is polled until it is gone. After that, send, reply and retrieve each show
    // the same refusal, and no table changes: no DLRMessage row, the waiting USRMessage row stays,
    // and the local count stays at 1.
    QTRY_VERIFY(!ui::mainWindowShown());
    type(centre, "Text2", "Subject");
    click(centre, "Command1");
    pickRow(centre, "List1", 0);
    click(centre, "Command5");
    // "Retrieve" is an action of the centre's own menu bar.
    trigger(centre, "Retrieve");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList(3, "Please Open The Main Window First..."));
    QVERIFY(!control<QWidget>(centre, "ProgressBar1")->isVisible());
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString("Subject"));
    QVERIFY(fx->dealerRows("SELECT Type FROM DLRMessage").isEmpty());
    QCOMPARE(fx->dealerRows("SELECT header FROM USRMessage"), (QList<QStringList>{{"Waiting"}}));
    QCOMPARE(fx->count("Message"), 1);
}

void tst_messages::repliesToBothKindsUnderTheCurrentCompany()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->addDealer("D-7", "First");
    addMessage({"Dealer's news", "New phone's in", "6/1/26 9:05:00 AM", "NA", "NA"});
    addMessage(
        {"RE:Our question", "When's it due?", "6/1/26 8:00:00 AM", "Tuesday's fine", "6/2/26 3:00:00 PM"});
    openMain();
    openCentre();
    // Retrieved under Acme, answered while Beta is current.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);

    pickRow(centre, "List1", 0);
    // Each answer is queued before its click and fills the reply's input dialog.
    fx->dialogs.answerInput(QString("We'll take two"));
    click(centre, "Command5");
    pickRow(centre, "List1", 1);
    fx->dialogs.answerInput(QString("Thanks"));
    click(centre, "Command5");
    // Cancelled, or left empty: nothing goes.
    fx->dialogs.answerInput(std::nullopt);
    click(centre, "Command5");
    fx->dialogs.answerInput(QString());
    click(centre, "Command5");
    const auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 6);
    QCOMPARE(boxes.at(0).kind, QString("input"));
    QCOMPARE(boxes.at(0).title, QString("Reply"));
    // The question quotes the text being answered: the original text for a message with no reply,
    // and the reply text for a message that has one.
    QCOMPARE(boxes.at(0).text, QString("Reply To: \rNew phone's in"));
    QCOMPARE(boxes.at(1).text, QString("Reply Sent!"));
    QCOMPARE(boxes.at(2).text, QString("Reply To: \rTuesday's fine"));
    QCOMPARE(boxes.at(3).text, QString("Reply Sent!"));
    QCOMPARE(boxes.at(4).kind, QString("input"));
    QCOMPARE(boxes.at(5).kind, QString("input"));
    // Worked through: Header is "RE:" plus the header, but "RE:Our question" is not prefixed
    // twice. Omsg and Odate come from the quoted text and its date, which is the reply date for
    // the second message. RMsg is the typed answer and Rdate is now. Apostrophes are stripped from
    // every field.
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        (QList<QStringList>{{beta, "D-7", "M", "RE:Dealers news", "New phones in", "6/1/26 9:05:00 AM",
                             "Well take two", "6/15/26 10:00:00 AM"},
                            {beta, "D-7", "M", "RE:Our question", "Tuesdays fine", "6/2/26 3:00:00 PM",
                             "Thanks", "6/15/26 10:00:00 AM"}}));
    // Replying does not change the local list.
    QCOMPARE(lines().size(), 2);

    // A dealer that cannot be reached stops the reply before its question.
    fx->useDeadDealerServer();
    // Row 1 is still picked. With the dealer unreachable, only one dialog appears, so the failure
    // comes before the input question.
    click(centre, "Command5");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Reply Not Sent, The Dealer Cannot Be Reached..."});
}

void tst_messages::retrieveCountsAndAppends()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    addMessage({"Kept", "k", "d0", "NA", "NA"});
    {
        // Writes directly into the dealer's USRMessage table. The block ends the connection's
        // scope before the window opens.
        data::Connection dealer = fx->dealerDirect();
        // 250 Acme rows with spaces around each header, plus one Beta row that a retrieve under
        // Acme must leave behind.
        for (int i = 1; i <= 250; ++i)
            dealer.exec("INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (?, ?, "
                        "?, ?, ?, ?)",
                        {co, QString(" Note %1 ").arg(i), "t", QString("d%1").arg(i), "NA", "NA"});
        dealer.exec(
            "INSERT INTO USRMessage (CompanyID, header, OMsg, Odate, RMsg, RDate) VALUES (?, ?, ?, ?, ?, ?)",
            {beta, "For Beta", "t", "d", "NA", "NA"});
    }
    openMain();
    openCentre();
    auto *bar = control<QProgressBar>(centre, "ProgressBar1");
    QList<int> seen;
    bool shownWhileMoving = true;
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) {
        seen << v;
        shownWhileMoving = shownWhileMoving && bar->isVisible();
    });
    trigger(centre, "Retrieve");
    // Label4 counts only Acme's 250. The list holds 251: the kept row first, then the retrieved
    // rows in order. " Note 1 " is listed as "Note 1", so headers are trimmed.
    QCOMPARE(labelText(centre, "Label4"), QString("250"));
    QCOMPARE(lines().size(), 251);
    QCOMPARE(lines().value(1), QString("d1   Note 1"));
    QCOMPARE(lines().value(250), QString("d250   Note 250"));
    QCOMPARE(items(control<QListWidget>(centre, "List2")).size(), 251);
    QCOMPARE(fx->count("Message"), 251);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->value(), 100);
    QCOMPARE(centre->progress(), 100.0);
    // 0.4 a message: the bar moves in whole steps, one every two or three messages.
    QVERIFY(shownWhileMoving);
    // valueChanged only fires when the whole value changes, so 250 steps of 0.4 give at least 99
    // emissions, in rising order, ending at 100, while progress() keeps the unrounded 100.0.
    QVERIFY(seen.size() >= 99);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(seen.last(), 100);
    // Retrieved rows are deleted at the dealer; only Beta's row stays.
    QCOMPARE(fx->dealerRows("SELECT CompanyID FROM USRMessage"), (QList<QStringList>{{beta}}));

    // Nothing more for the company: the count goes to 0, the list stays.
    trigger(centre, "Retrieve");
    // A retrieve that finds nothing sets the count back to 0 but keeps the list.
    QCOMPARE(labelText(centre, "Label4"), QString("0"));
    QCOMPARE(lines().size(), 251);
    QVERIFY(!bar->isVisible());
}

void tst_messages::retrieveStoppedPartWaySaysWhatCame()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->addUserMessage({co, "First", "a", "d1", "NA", "NA"});
    fx->addUserMessage({co, "Stop", "b", "d2", "NA", "NA"});
    fx->addUserMessage({co, "Third", "c", "d3", "NA", "NA"});
    {
        data::Connection dealer = fx->dealerDirect();
        // A PostgreSQL row trigger makes the delete of the "Stop" row raise an exception, so the
        // dealer's delete fails partway through.
        dealer.exec(
            "CREATE OR REPLACE FUNCTION stop_here() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'dealer "
            "stopped'; END $$ LANGUAGE plpgsql");
        dealer.exec(
            "CREATE TRIGGER stop_usr BEFORE DELETE ON USRMessage FOR EACH ROW WHEN (OLD.header = 'Stop') "
            "EXECUTE FUNCTION stop_here()");
    }
    openMain();
    openCentre();
    trigger(centre, "Retrieve");
    // The dealer refused a delete: its transaction never committed, so every copy is taken back
    // and the messages come once with the next retrieve.
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{"No Messages Were Retrieved, The Dealer Refused It, Its Reason Is In The Log..."});
    // Label4 shows 3 even though nothing was kept, so the count is set from the fetched rows
    // before the failed delete.
    QCOMPARE(labelText(centre, "Label4"), QString("3"));
    QCOMPARE(lines(), QStringList{});
    QCOMPARE(fx->count("Message"), 0);
    QVERIFY(!control<QWidget>(centre, "ProgressBar1")->isVisible());
    QCOMPARE(fx->dealerRows("SELECT header FROM USRMessage ORDER BY header"),
             (QList<QStringList>{{"First"}, {"Stop"}, {"Third"}}));

    // With the trigger dropped, the next retrieve brings all three rows in order and empties
    // USRMessage.
    fx->dealerDirect().exec("DROP TRIGGER stop_usr ON USRMessage");
    trigger(centre, "Retrieve");
    QCOMPARE(lines(), (QStringList{"d1   First", "d2   Stop", "d3   Third"}));
    QCOMPARE(fx->count("Message"), 3);
    QVERIFY(fx->dealerRows("SELECT header FROM USRMessage").isEmpty());

    fx->useDeadDealerServer();
    // An unreachable dealer gives a different sentence, and Label4 keeps the 3 from the last
    // retrieve.
    trigger(centre, "Retrieve");
    QCOMPARE(fx->dialogs.takeTexts(),
             QStringList{"No Messages Were Retrieved, The Dealer Cannot Be Reached..."});
    QCOMPARE(labelText(centre, "Label4"), QString("3"));
}

void tst_messages::boxesTakeTheirLimits()
{
    openMain();
    openCentre();
    type(centre, "Text2", QString(30, 'S'));
    // Thirty characters typed leave 27 in Text2. In Text1, 256 keystrokes leave 254, and Text1
    // needs focus to receive the key clicks.
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString(27, 'S'));
    auto *text = control<QPlainTextEdit>(centre, "Text1");
    text->setFocus();
    QTest::keyClicks(text, QString(256, 'm'));
    QCOMPARE(text->toPlainText(), QString(254, 'm'));
}

void tst_messages::openedAgainOnlyComesToTheFront()
{
    openMain();
    openCentre();
    type(centre, "Text2", "Half typed");
    // This message arrives after the window has opened; reopening must not rebuild the list or
    // clear the half-typed subject.
    addMessage({"Later", "x", "d", "NA", "NA"});
    trigger(main, "MessageCenter");
    QCOMPARE(ui::findWindow<FrmMessages>(), centre);
    // The toolbar picture runs the same entry.
    auto *picture = control<QToolButton>(main, "Image1");
    // The picture must be enabled, or the click below would do nothing and the test would pass
    // trivially.
    QVERIFY(picture->isEnabled());
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(ui::findWindow<FrmMessages>(), centre);
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString("Half typed"));
    QVERIFY(lines().isEmpty());
}

void tst_messages::dealerFailuresAreToldApart_data()
{
    // action picks the path through the window, and said is the text of the last dialog that path
    // must show.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("said");
    QTest::newRow("send, sign-in refused")
        << "send" << "Message Not Sent, The Dealer Refused The Sign-In, Please Check The Dealer Settings...";
    QTest::newRow("reply longer than the dealer's column")
        << "reply" << "Reply Not Sent, A Text Is Longer Than The Dealer's Limit Of 4,000 Characters...";
    QTest::newRow("retrieve from a dealer without its table")
        << "retrieve" << "No Messages Were Retrieved, The Dealer Refused It, Its Reason Is In The Log...";
}

void tst_messages::dealerFailuresAreToldApart()
{
    QFETCH(QString, action);
    QFETCH(QString, said);
    fx->addDealer("D-7", "First");
    addMessage({"Dealer's news", "New phone's in", "6/1/26 9:05:00 AM", "NA", "NA"});
    std::unique_ptr<TdsPeer> peer;
    if (action == "send") {
        // A TdsPeer that refuses sign-in is used only for send; reply and retrieve use the real
        // dealer server.
        peer = std::make_unique<TdsPeer>(TdsPeer::Mode::RefuseSignIn);
        fx->useStandInDealer(peer->port());
    } else {
        QString why;
        if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
        // Without USRMessage the retrieve fails at the dealer, which gives the refused-and-logged
        // sentence.
        if (action == "retrieve") fx->dealerDirect().exec("DROP TABLE USRMessage");
    }
    openMain();
    openCentre();
    if (action == "send") {
        click(centre, "Command1");
    } else if (action == "reply") {
        pickRow(centre, "List1", 0);
        fx->dialogs.answerInput(QString(1000000, 'x')); // a megabyte
        click(centre, "Command5");
    } else {
        trigger(centre, "Retrieve");
    }
    const auto boxes = fx->dialogs.take();
    // Count stays 1 in every row of the table, and a failed reply writes nothing to DLRMessage.
    QCOMPARE(boxes.size(), action == "reply" ? 2 : 1); // the reply's question first
    QCOMPARE(boxes.last().text, said);
    QCOMPARE(fx->count("Message"), 1);
    if (action == "reply") QVERIFY(fx->dealerRows("SELECT Type FROM DLRMessage").isEmpty());
}

void tst_messages::busyCursorWhileTheDealerIsWaitedOn()
{
    fx->addDealer("D-7", "First");
    // The silent TdsPeer accepts connections but never answers. With the fixture's time bounds
    // shortened, the send ends with the cannot-be-reached message.
    TdsPeer peer(TdsPeer::Mode::Silent);
    fx->useStandInDealer(peer.port());
    fx->shortenTimeBounds();
    openMain();
    openCentre();
    QVERIFY(!QGuiApplication::overrideCursor());
    // Seen from the server's side while the program waits on it: the window's thread is blocked in
    // the driver, so the cursor is read, never changed, from here.
    std::atomic<int> seen{-1};
    // Polls up to 300 times, 10 ms apart, for the program's connection, waits 200 ms more, then
    // reads the override cursor. The shape goes into an atomic, which the main thread reads after
    // join(); no override is recorded as an arrow.
    std::thread watcher([&] {
        for (int i = 0; i < 300 && peer.connections() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const QCursor *cursor = QGuiApplication::overrideCursor();
        seen = cursor ? int(cursor->shape()) : int(Qt::ArrowCursor);
    });
    click(centre, "Command1");
    watcher.join();
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Message Not Sent, The Dealer Cannot Be Reached..."});
    QCOMPARE(seen.load(), int(Qt::WaitCursor));
    // Once the failure has been shown, the override cursor is gone again.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_messages::clickRetrieve()
{
    // Clicks at the centre of the Retrieve action's geometry in the menu bar, so the real mouse
    // path runs rather than trigger().
    auto *bar = centre->findChild<QMenuBar *>();
    QVERIFY(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(control<QAction>(centre, "Retrieve")).center());
}

void tst_messages::waitsForASilentDealerWithTheWindowsPainting_data()
{
    QTest::addColumn<bool>("retrieve");
    QTest::addColumn<int>("barWhileWaiting"); // the send's bar stands at 50 once the dealer id is read
    QTest::addColumn<QString>("said");
    // Retrieve has not moved the bar by the time it waits on the dealer, so its row expects 0.
    QTest::newRow("send") << false << 50 << "Message Not Sent, The Dealer Cannot Be Reached...";
    QTest::newRow("retrieve") << true << 0 << "No Messages Were Retrieved, The Dealer Cannot Be Reached...";
}

void tst_messages::waitsForASilentDealerWithTheWindowsPainting()
{
    QFETCH(bool, retrieve);
    QFETCH(int, barWhileWaiting);
    QFETCH(QString, said);
    fx->addDealer("D-7", "First");
    addMessage({"Kept", "k", "d0", "NA", "NA"});
    TdsPeer peer(TdsPeer::Mode::Silent);
    fx->useStandInDealer(peer.port());
    fx->shortenTimeBounds();
    openMain();
    openCentre();
    type(centre, "Text2", "Subject");
    auto *bar = control<QProgressBar>(centre, "ProgressBar1");
    int barShown = -1;
    // A second click would start a second call, with a sentence of its own.
    const auto waiting = [&] {
        // Reports true once the peer has a connection, and records the bar's value if the bar is
        // visible at that moment.
        const bool waited = peer.connections() > 0;
        if (waited && bar->isVisible()) barShown = bar->value();
        return waited;
    };
    // The watch takes the window, the waiting condition, and a second click to try while the
    // program waits.
    const WaitWatch watch(centre, waiting, [&] {
        if (retrieve)
            clickRetrieve();
        else
            QTest::mouseClick(control<QAbstractButton>(centre, "Command1"), Qt::LeftButton);
    });
    if (retrieve)
        clickRetrieve();
    else
        click(centre, "Command1");
    QString why;
    QVERIFY2(watch.keptServing(&why), qPrintable(why));
    // barShown stays -1 if the bar was never visible while the dealer was being waited on.
    QCOMPARE(barShown, barWhileWaiting);
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{said});
    QVERIFY(!bar->isVisible());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(control<QLineEdit>(centre, "Text2")->text(), QString("Subject"));
    QCOMPARE(lines(), QStringList{"d0   Kept"});
    QCOMPARE(fx->count("Message"), 1);
    // The peer saw a connection, but no sign-in ever reached it.
    QVERIFY(peer.logins().isEmpty());
}

void tst_messages::retrieveStalledInItsDeletesKeepsPainting()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    for (const char *header : {"One", "Two", "Three"})
        fx->addUserMessage({co, header, "t", "6/1/26", "NA", "NA"});
    // The proxy forwards to the real dealer port. The settings are pointed at the proxy, and the
    // old port is kept so it can be put back.
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    const QString serverPort = data::settings::dealerPort();
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    fx->shortenTimeBounds();
    proxy.stallAfter("DELETE FROM USRMessage"); // the delete has gone out; the dealer says nothing
    openMain();
    openCentre();
    auto *bar = control<QProgressBar>(centre, "ProgressBar1");
    // The count and the bar have reached the window while the dealer is still waited for.
    const WaitWatch watch(centre, [&] { return labelText(centre, "Label4") == "3" && bar->value() >= 99; },
                          [&] { clickRetrieve(); });
    clickRetrieve();
    QVERIFY2(watch.keptServing(&why), qPrintable(why));
    // The dealer's transaction never committed: every message stays there, and no copy is kept.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"No Messages Were Retrieved, The Dealer Stopped Answering..."});
    QCOMPARE(lines(), QStringList{});
    QCOMPARE(fx->count("Message"), 0);
    QVERIFY(!bar->isVisible());
    // After release() and the restored port, QTRY_COMPARE retries until the dealer shows all three
    // rows again.
    proxy.release();
    data::settings::setValue("Dealer/Port", serverPort);
    QTRY_COMPARE(fx->dealerRows("SELECT header FROM USRMessage ORDER BY header").size(), 3);
}

// Builds the application object, runs every private slot in turn, and pulls in the moc output that
// the Q_OBJECT class in this .cpp needs.
QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
