/*
 * Tests the desktop's message, question and input boxes by opening each one for real and
 * inspecting it while it is modal. whileOpen starts a 10 ms timer and then calls the blocking open
 * function, so the timer fires while the box waits for its answer. On its first tick with a
 * visible modal dialog, it records the box's title, geometry, text layout and buttons into a Seen.
 * It then presses the named button, types into the entry, or rejects the box. The tests check
 * those records for fit on the screen, wrapping and the answer returned.
 */
#include "ui_common/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// What an open box shows and where, read while it waits for its answer.
struct Seen
{
    QString title;
    QString text;
    // frame is the frame geometry, decorations included, and screen is the available area of the
    // box's screen; both are global, so containment compares like with like.
    QRect frame;
    QRect screen;
    QList<QRect> buttons; // in screen coordinates
    QStringList buttonTexts;
    // Sums laid-out lines over every block, so one wrapped paragraph counts as several.
    int textLines = 0;
    bool scrolls = false;
    bool wider = false; // the text runs wider than its view
};

QRect onScreen(const QWidget *w)
{
    // Maps the top-left corner to global coordinates and keeps the size, giving a rectangle
    // comparable with the screen's available geometry.
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Runs `open` (which shows a box and waits for it), reads the box once it is up, then answers it
// with `answer` (the box's button texts, or "type:<text>" followed by the OK).
Seen whileOpen(const std::function<void()> &open, const QString &answer)
{
    Seen seen;
    // found stays false if no modal dialog ever shows, and whileOpen then returns a default Seen
    // after a warning.
    bool found = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A tick before the box is visible returns and waits for the next tick.
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || found) return;
        found = true;
        poll.stop();
        // Both are looked up by object name; a box without them leaves the text fields and button
        // list empty.
        auto *text = box->findChild<QTextEdit *>(QStringLiteral("text"));
        auto *buttons = box->findChild<QDialogButtonBox *>(QStringLiteral("buttons"));
        seen.title = box->windowTitle();
        seen.frame = box->frameGeometry();
        seen.screen = box->screen()->availableGeometry();
        if (text) {
            seen.text = text->toPlainText();
            // For "Reply To: \n" plus a 300-character message, the first block gives one line and
            // the second block several.
            for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
                seen.textLines += b.layout()->lineCount();
            seen.scrolls = text->verticalScrollBar()->maximum() > 0;
            // The document width is fractional while the viewport is whole pixels, so one pixel of
            // slack is allowed before the text counts as wider.
            seen.wider = text->document()->size().width() > text->viewport()->width() + 1;
        }
        QAbstractButton *toPress = nullptr;
        for (QAbstractButton *b : buttons ? buttons->buttons() : QList<QAbstractButton *>{}) {
            seen.buttons << onScreen(b);
            // Mnemonic ampersands are stripped, so the answer "Yes" matches a button shown as
            // "&Yes".
            seen.buttonTexts << b->text().remove(QLatin1Char('&'));
            if (b->text().remove(QLatin1Char('&')) == answer) toPress = b;
        }
        // A "type:" answer needs the entry to hold the focus, types what follows the
        // five-character prefix, and leaves the buttons unpressed.
        if (answer.startsWith(QLatin1String("type:"))) {
            auto *entry = box->findChild<QLineEdit *>(QStringLiteral("entry"));
            QVERIFY(entry && entry->hasFocus());
            QTest::keyClicks(entry, answer.mid(5));
            QTest::keyClick(entry, Qt::Key_Return); // the OK
            return;
        }
        // An answer that matches no button, such as "", closes the box through reject(), as Escape
        // would.
        if (toPress)
            QTest::mouseClick(toPress, Qt::LeftButton);
        else
            box->reject();
    });
    // The timer must run before open(), which returns only after the box has been answered.
    poll.start();
    open();
    if (!found) qWarning("no box was shown");
    return seen;
}

// Repeats a 32-character sentence and cuts the result to length: words(300) is nine whole
// sentences plus the first 12 characters of a tenth.
QString words(int characters)
{
    QString s;
    while (s.size() < characters)
        s += QStringLiteral("Please call about the new plan. ");
    return s.left(characters);
}

} // namespace

// The desktop's message, question and input boxes, as the user meets them: every text wraps,
// keeps its line breaks and stays within the screen, buttons included.
class tst_dialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function, so every test starts with
    // setDialogHost(nullptr).
    void init() { ui::setDialogHost(nullptr); }
    void everyBoxFitsTheScreen_data();
    void everyBoxFitsTheScreen();
    void answers();
    void boxOpensOverTheWindowInUse();
};

void tst_dialogs::everyBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("scrolls");

    // The text passed in breaks lines with "\r"; the shown column has "\n" in the same place, the
    // break the box is expected to display.
    const QString message = words(300);
    QTest::newRow("reply to a long dealer message")
        << "input" << ("Reply To: \r" + message) << ("Reply To: \n" + message) << false;
    // 2000 letters with no blank can only fit if the box breaks inside the word.
    QTest::newRow("a word longer than the screen")
        << "message" << QString(2000, 'x') << QString(2000, 'x') << false;
    QTest::newRow("a question of long lines")
        << "question" << (words(600) + "\r\r" + words(600)) << (words(600) + "\n\n" + words(600)) << false;
    QString tall, tallShown;
    // 200 lines are more than the screen holds; this is the only row that expects a scroll bar.
    for (int i = 1; i <= 200; ++i) {
        tall += QString("Line %1\r").arg(i);
        tallShown += QString("Line %1\n").arg(i);
    }
    QTest::newRow("taller than the screen") << "message" << tall << tallShown << true;
}

void tst_dialogs::everyBoxFitsTheScreen()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, scrolls);
    // "" matches no button, so every box here closes through reject().
    const Seen seen = whileOpen(
        [&] {
            if (kind == "input")
                ui::InputBox(text, "Reply");
            else if (kind == "question")
                ui::AskYesNo(text, "Delete Message?");
            else
                ui::ShowMessage(text);
        },
        "");
    QVERIFY2(seen.screen.contains(seen.frame),
             qPrintable(QString("box %1,%2 %3x%4 on a screen of %5x%6")
                            .arg(seen.frame.x())
                            .arg(seen.frame.y())
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())
                            .arg(seen.screen.width())
                            .arg(seen.screen.height())));
    QVERIFY(!seen.buttons.isEmpty());
    for (const QRect &b : seen.buttons)
        QVERIFY(seen.screen.contains(b));
    QCOMPARE(seen.text, shown);
    QVERIFY(!seen.wider);          // wrapped, a word without blanks too
    QVERIFY(seen.textLines > 1);   // into lines
    QCOMPARE(seen.scrolls, scrolls);
}

void tst_dialogs::answers()
{
    // A short text stays on one line, under the program's title.
    const Seen sent = whileOpen([] { ui::ShowMessage("Message Sent!"); }, "OK");
    // With no caption given, the title is the program's name.
    QCOMPARE(sent.title, QString("Airsteward"));
    QCOMPARE(sent.textLines, 1);
    QCOMPARE(sent.buttonTexts, QStringList{"OK"});

    bool yes = false;
    // The answer is written by AskYesNo only once the box is answered, so it is read after
    // whileOpen returns.
    whileOpen([&] { yes = ui::AskYesNo("Delete This Message?", "Delete Message?"); }, "Yes");
    QVERIFY(yes);
    const Seen no = whileOpen([&] { yes = ui::AskYesNo("Delete This Message?", "Delete Message?"); }, "No");
    QVERIFY(!yes);
    QCOMPARE(no.title, QString("Delete Message?"));

    std::optional<QString> reply;
    whileOpen([&] { reply = ui::InputBox("Reply To: \rHello", "Reply"); }, "type:Thank you");
    QCOMPARE(reply, std::optional<QString>("Thank you"));
    whileOpen([&] { reply = ui::InputBox("Reply To: \rHello", "Reply"); }, "Cancel");
    // Cancel gives no value at all, not an empty string.
    QCOMPARE(reply, std::nullopt);
}

// A box opens centred over the window in use, not over the program's first window, stays on the
// screen where that window runs off it, and is at least as wide as its caption.
void tst_dialogs::boxOpensOverTheWindowInUse()
{
    QWidget main, report;
    // Report, activated last, sits far from main, so a box centred on main would miss report's
    // centre.
    main.setGeometry(0, 0, 300, 200);
    report.setGeometry(420, 330, 300, 200);
    main.show();
    report.show();
    QApplication::setActiveWindow(&report);
    QVERIFY(QTest::qWaitForWindowActive(&report));

    const Seen over = whileOpen([] { ui::ShowMessage("Please select an issue..."); }, "OK");
    // Two pixels of Manhattan distance allow for halving an odd width or height.
    QVERIFY2((over.frame.center() - report.frameGeometry().center()).manhattanLength() <= 2,
             qPrintable(
                 QString("box centred at %1,%2").arg(over.frame.center().x()).arg(over.frame.center().y())));

    // Puts report's corner 100 pixels from the right and 50 from the bottom, so most of its 300 x
    // 200 frame runs off the screen; a box centred on it would too.
    report.move(over.screen.right() - 100, over.screen.bottom() - 50);
    const Seen edge =
        whileOpen([] { ui::AskYesNo("Remove This Issue, Are You Sure?", "Remove Issue?"); }, "No");
    QVERIFY(edge.screen.contains(edge.frame));

    const QString caption = "Internet Connected? Internet Connected? Internet Connected?";
    const Seen titled = whileOpen([&] { ui::ShowMessage("Sent.", caption); }, "OK");
    // The caption is measured in the bold application font, and the box's frame must be wider than
    // that advance.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY(titled.frame.width() > QFontMetrics(bold).horizontalAdvance(caption));
}

QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
