/*
 * A Qt Test suite that opens the two tutorial windows and the help-topic window, then checks their
 * titles, labels, combo items, pictures and the dialogs they raise. Data rows name a tutorial as
 * "company" or "alias", and openTutorial turns that name into a shown window. Tests inspect named
 * child controls through testsupport helpers and read popped-up boxes from the fixture's dialog
 * record, fx->dialogs. The help-window test drives showHelpTopic and ui::findWindow through show,
 * reuse, close and reopen, in that order.
 */
#include "setup/AliasTutorial.h"
#include "setup/CompanyTutorial.h"
#include "setup/HelpTopic.h"
#include "support/fixture_test.h"
#include "support/gui.h"

#include <QGroupBox>
#include <QtTest>

#include <memory>

using testsupport::Fixture;
using testsupport::openShown;

namespace {

// Any name other than "company" opens the alias tutorial, so a misspelled row name would quietly
// test AliasTutorial.
QWidget *openTutorial(const QString &which)
{
    if (which == "company") return openShown<CompanyTutorial>();
    return openShown<AliasTutorial>();
}

} // namespace

class tst_tutorials : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void tutorialsOpenOnTheirLegend_data();
    void tutorialsOpenOnTheirLegend();
    void pickedTopicShowsItsMessage_data();
    void pickedTopicShowsItsMessage();
    void bothTutorialsOpenSideBySide();
    void markerTopics();
    void helpWindowTakesEachNewTopic();
};

void tst_tutorials::tutorialsOpenOnTheirLegend_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("topics");
    QTest::newRow("company") << "company"
                             << QStringList{"1. Dealer ID",     "2. Service Prov.", "3. Account #",
                                            "4. Account Pass.", "5. Billing Date",  "6. Number Of Phones"};
    QTest::newRow("alias") << "alias"
                           << QStringList{"1. Groups",  "2. Alias",    "3. Phone #",   "4. DC #",
                                          "5. Model #", "6. ESN/IMEI", "7. Plan Name", "8. Minutes"};
}

void tst_tutorials::tutorialsOpenOnTheirLegend()
{
    QFETCH(QString, which);
    QFETCH(QStringList, topics);
    QWidget *w = openTutorial(which);
    // Both rows expect the title "Alias Tutorial", the company row included, so this check does
    // not tell the two windows apart.
    QCOMPARE(w->windowTitle(), QString("Alias Tutorial"));
    QCOMPARE(testsupport::control<QGroupBox>(w, "Frame1")->title(), QString("  Legend  "));
    QCOMPARE(testsupport::labelText(w, "Label1"), QString("See Info On Topic:"));
    auto *combo = testsupport::control<QComboBox>(w, "Combo1");
    QCOMPARE(testsupport::items(combo), topics);
    // An index of -1 means no topic is picked yet, which is what lets the placeholder text below
    // be shown.
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->placeholderText(), QString("Select Topic..."));
    const QPixmap picture = testsupport::control<QLabel>(w, "Image1")->pixmap();
    QVERIFY(!picture.isNull());
    // Checks that the legend picture has a real size, not only that some pixmap is set.
    QVERIFY(picture.width() > 400);
    // Opening a tutorial must not raise any dialog; pending() inspects the record without draining
    // it.
    QVERIFY(!fx->dialogs.pending());
}

void tst_tutorials::pickedTopicShowsItsMessage_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    QTest::newRow("company first")
        << "company" << 0
        << "1. The DealerID is a unique number given to your company buy your dealer.  "
           "This number links your company to the dealer's software and allows you to "
           "communicate to them directly.";
    QTest::newRow("company last")
        << "company" << 5
        << "6. This is the complete number of phones that are currently activated on "
           "this account.";
    // Index 2 has no longer help text, so the box is expected to repeat the item's own label, "3.
    // Phone #".
    QTest::newRow("alias phone has no text of its own") << "alias" << 2 << "3. Phone #";
    QTest::newRow("alias model")
        << "alias" << 4
        << "5. This is the model number of the phone.  This is helpful in keeping track "
           "of issues, replacements and accessory orders.  It can be found on the front "
           "of the phone or underneath the battery.  Ex: TP2100, N400, i85, R225";
    QTest::newRow("alias last")
        << "alias" << 7
        << "8. These are the amount of minutes alloted to each phone.  Broken into three "
           "categories: Peak, daytime. Offpeak, night/weekends. Mobile-to-Mobile, "
           "Phone-to-phone/Direct Connect.";
}

void tst_tutorials::pickedTopicShowsItsMessage()
{
    QFETCH(QString, which);
    QFETCH(int, index);
    QFETCH(QString, message);
    QWidget *w = openTutorial(which);
    testsupport::choose(w, "Combo1", index);
    // take() drains the recorded dialogs, so each pick must produce exactly one "message" box and
    // nothing else.
    const auto boxes = fx->dialogs.take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, QString("message"));
    QCOMPARE(boxes.first().text, message);
    // The combo box keeps the picked item as its text.
    auto *combo = testsupport::control<QComboBox>(w, "Combo1");
    // Picking index 5, for example, leaves item 5's label as the combo's current text.
    QCOMPARE(combo->currentText(), combo->itemText(index));
}

void tst_tutorials::bothTutorialsOpenSideBySide()
{
    // Opening both windows one after the other checks that one tutorial does not replace the
    // other.
    auto *alias = openShown<AliasTutorial>();
    auto *company = openShown<CompanyTutorial>();
    QVERIFY(alias->isVisible());
    QVERIFY(company->isVisible());
    QCOMPARE(company->windowTitle(), QString("Alias Tutorial"));
    QCOMPARE(alias->windowTitle(), QString("Alias Tutorial"));
    // Opening one again brings the same window forward.
    alias->showMinimized();
    // openShown on a type that is already open must hand back the same pointer.
    QCOMPARE(openShown<AliasTutorial>(), alias);
    QVERIFY(alias->isVisible());
    QVERIFY(!alias->isMinimized());
}

void tst_tutorials::markerTopics()
{
    struct Case
    {
        // HelpText carries a topic, used as a frame title, and its help text.
        HelpText help;
        QString topic;
        QString text;
    };
    const Case cases[] = {
        {numberOfPhonesHelp(), "Number Of Phones",
         "Count the number of phones on your account that you are currently using.  Please do not include "
         "any "
         "phones that are on standby, inactive, or not currently in use.  Also, do not include any phones "
         "that "
         "you plan on deactivating."},
        {billingDateHelp(), "Billing Date",
         "Typically refered to as your 'billing cycle date', this date can be found on your billing "
         "typically in "
         "the top corner or on the front page.  This is the date that most account changes take effect and "
         "the "
         "date in which the bills are generated."},
        {accountNumberHelp(), "Account Number",
         "Your account number is the number that your service provider uses do identify your company.  Your "
         "account number can vary in length and can be found in the top corner of your bill."},
    };
    // Each case must match both the topic and the full text of its factory.
    for (const Case &c : cases) {
        QCOMPARE(c.help.topic, c.topic);
        QCOMPARE(c.help.text, c.text);
    }
}

void tst_tutorials::helpWindowTakesEachNewTopic()
{
    const HelpText phones = numberOfPhonesHelp();
    showHelpTopic(phones.topic, phones.text);
    auto *w = ui::findWindow<HelpTopic>();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(testsupport::control<QGroupBox>(w, "Frame1")->title(), QString("Number Of Phones"));
    QCOMPARE(testsupport::labelText(w, "Label1"), phones.text);

    // An open help window comes forward and takes the new topic.
    w->showMinimized();
    const HelpText account = accountNumberHelp();
    showHelpTopic(account.topic, account.text);
    // The second topic must reuse the window that is already open, not open a new one.
    QCOMPARE(ui::findWindow<HelpTopic>(), w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isMinimized());
    QCOMPARE(testsupport::control<QGroupBox>(w, "Frame1")->title(), QString("Account Number"));
    QCOMPARE(testsupport::labelText(w, "Label1"), account.text);

    w->close();
    // QTRY_VERIFY retries until no HelpTopic window is found, since the window may not be gone at
    // once after close().
    QTRY_VERIFY(!ui::findWindow<HelpTopic>());
    const HelpText billing = billingDateHelp();
    showHelpTopic(billing.topic, billing.text);
    // With the old window gone, showHelpTopic must create a new one for the billing topic.
    QVERIFY(ui::findWindow<HelpTopic>());
    QCOMPARE(testsupport::control<QGroupBox>(ui::findWindow<HelpTopic>(), "Frame1")->title(),
             QString("Billing Date"));
}

// QTEST_MAIN builds the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_tutorials)
#include "tst_tutorials.moc"
