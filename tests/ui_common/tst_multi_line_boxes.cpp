/*
 * Opens the message centre and the repair log through the test fixture, types into a multi-line
 * box, and walks the focus with tabWalk. Each test checks both the controls reached and that the
 * box's text is unchanged afterwards, which shows Tab moved the focus instead of being typed.
 */
#include "dealer_link/FrmMessages.h"
#include "monthly/Repairs.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "ui_common/length_limits.h"

#include <QtTest>

using namespace testsupport;

// The program's multi-line boxes (the message centre's message box, the repair log's "Other"
// box) leave Tab and Shift+Tab to the focus, so the keyboard reaches every control past them.
class tst_multi_line_boxes : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void messageBoxTabsOnToSendMessage();
    void otherIssueBoxTabsOnToAddIssue();

private:
    static void activate(QWidget *window)
    {
        // Raised, activated and waited for, so the key clicks reach the window's focused control.
        ui::bringToFront(window);
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    static QString boxText(QWidget *window, const char *name)
    {
        return control<MultiLineBox>(window, name)->toPlainText();
    }
};

void tst_multi_line_boxes::messageBoxTabsOnToSendMessage()
{
    auto *centre = ui::openWindow<FrmMessages>();
    activate(centre);
    control<QWidget>(centre, "Text2")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Plan");
    // One Tab from Text2, after typing, reaches Text1.
    QCOMPARE(tabWalk(1), QStringList{"Text1"});
    QTest::keyClicks(QApplication::focusWidget(), "Two more cases");
    QCOMPARE(tabWalk(1), QStringList{"Command1"}); // "Send Message"
    QCOMPARE(boxText(centre, "Text1"), QString("Two more cases"));
    // Going backwards from Command1 visits Text1, then Text2.
    QCOMPARE(tabWalk(2, true), (QStringList{"Text1", "Text2"}));
    QCOMPARE(boxText(centre, "Text1"), QString("Two more cases"));
}

void tst_multi_line_boxes::otherIssueBoxTabsOnToAddIssue()
{
    const QString co = fx->addCompany("Acme");
    const QString acc = fx->addAccount(co, "555-1");
    ui::PhoneContext context;
    context.CoID = co;
    context.AccID = acc;
    context.PhoneID = fx->addPhone({co, acc, "Ann"});
    context.Alias = "Ann";
    Repairs *log = Repairs::openFor(context);
    // Waits until the window's Timer1 has stopped before activating the window.
    QTRY_VERIFY(!timer(log, "Timer1")->isActive());
    activate(log);
    // Index 6 of Combo1 is the "Other..." entry.
    choose(log, "Combo1", 6); // "Other..." shows the box
    control<QWidget>(log, "Text1")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Cracked screen");
    QCOMPARE(tabWalk(1), QStringList{"Command3"}); // "Add Issue"
    // Backwards from Command3 the walk passes Text1 and then reaches Combo3.
    QCOMPARE(tabWalk(2, true), (QStringList{"Text1", "Combo3"})); // the year picker
    QCOMPARE(boxText(log, "Text1"), QString("Cracked screen"));
}

QTEST_MAIN(tst_multi_line_boxes)
#include "tst_multi_line_boxes.moc"
