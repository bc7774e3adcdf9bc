/*
 * Checks that text limits count characters, a surrogate pair as one, and never keep half of a
 * pair. characterCount and firstCharacters are tested on plain strings. Then limitBoxes is applied
 * to a window's boxes, after which typing, pasting and setText are held to each one-line box's
 * maxLength, or to DefaultBoxLimit where none was set. A MultiLineBox is held to DefaultBoxLimit
 * even for a very large paste.
 */
#include "support/fixture.h"
#include "ui_common/length_limits.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>

namespace {

// Characters outside the basic plane: two UTF-16 units each.
const QString one = QString::fromUtf8("\xF0\x9D\x9F\x99");   // U+1D7D9
const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600

QString times(const QString &s, int n)
{
    return s.repeated(n);
}

// Goes through the clipboard and the box's own paste(), as Ctrl+V would; any box that is not a
// QLineEdit is cast to QPlainTextEdit.
void paste(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->paste();
    else
        static_cast<QPlainTextEdit *>(box)->paste();
}

} // namespace

class tst_length_limits : public QObject
{
    Q_OBJECT
private slots:
    void counting_data();
    void counting();
    void oneLineBoxKeepsCharactersWhole_data();
    void oneLineBoxKeepsCharactersWhole();
    void boxesWithoutALimitOfTheirOwn();
    void multiLineBoxTakesAnyPaste();
};

void tst_length_limits::counting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("firstText");
    // count is the expected characterCount; first is the number asked of firstCharacters, and
    // firstText is what it must return.
    QTest::newRow("plain") << "abcdef" << 6 << 3 << "abc";
    QTest::newRow("pairs count one each") << times(smile, 3) << 3 << 2 << times(smile, 2);
    QTest::newRow("mixed") << ("a" + smile + "b") << 3 << 2 << ("a" + smile);
    QTest::newRow("more than there is") << ("a" + smile) << 2 << 9 << ("a" + smile);
    // A lone high surrogate still counts as one character, yet firstCharacters drops it: three are
    // asked for and only "ab" comes back.
    QTest::newRow("a lone half at the end goes") << ("ab" + smile.left(1)) << 3 << 3 << "ab";
    QTest::newRow("none") << "abc" << 3 << 0 << "";
}

void tst_length_limits::counting()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(QString, firstText);
    QCOMPARE(ui::characterCount(text), count);
    QCOMPARE(ui::firstCharacters(text, first), firstText);
}

void tst_length_limits::oneLineBoxKeepsCharactersWhole_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor"); // -1: the whole text selected
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    QTest::newRow("typing stops at the limit") << "" << 0 << "type"
                                               << "abcdefg"
                                               << "abcde";
    QTest::newRow("typed pairs") << "" << 0 << "type pairs" << times(one, 6) << times(one, 5);
    // With a limit of 5, "abcd" leaves room for one character, so one smile fits whole although
    // the text reaches 6 UTF-16 units.
    QTest::newRow("a pair with room for one")
        << "abcd" << 4 << "paste" << times(smile, 2) << ("abcd" + smile);
    QTest::newRow("a pair with no room") << "abcde" << 5 << "paste" << smile << "abcde";
    QTest::newRow("into the middle") << "ab" << 1 << "paste"
                                     << "xyz12"
                                     << "axyzb";
    // "a" and a smile are two characters, leaving three for the pasted ones, which land between
    // them.
    QTest::newRow("pairs into the middle")
        << ("a" + smile) << 1 << "paste" << times(one, 5) << ("a" + times(one, 3) + smile);
    // The selection is replaced, so all five characters are free: five smiles, ten UTF-16 units.
    QTest::newRow("over a selection") << "abcde" << -1 << "paste" << times(smile, 7) << times(smile, 5);
    // b, a smile, c and a smile fill the four characters after "a"; the fifth, d, is cut.
    QTest::newRow("mixed planes") << "a" << 1 << "paste" << ("b" + smile + "c" + smile + "d")
                                  << ("ab" + smile + "c" + smile);
    QTest::newRow("set by the program") << "" << 0 << "set" << times(smile, 6) << times(smile, 5);
}

void tst_length_limits::oneLineBoxKeepsCharactersWhole()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, result);
    QWidget window;
    QLineEdit &box = *new QLineEdit(&window);
    box.setMaxLength(5);
    ui::limitBoxes(&window); // the design's limit, counted in characters
    box.setText(start);
    window.show();
    box.setFocus();
    if (cursor < 0)
        box.selectAll();
    else
        box.setCursorPosition(cursor);
    if (how == "type") {
        QTest::keyClicks(&box, input);
    } else if (how == "type pairs") {
        // As a keyboard sends them: each character one key event, both halves in its text.
        for (int i = 0; i < input.size(); i += 2)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, input.mid(i, 2), Qt::NoModifier);
    } else if (how == "paste") {
        paste(&box, input);
    } else {
        box.setText(input);
    }
    QCOMPARE(box.text(), result);
}

void tst_length_limits::boxesWithoutALimitOfTheirOwn()
{
    QWidget window;
    auto *box = new QLineEdit(&window);
    auto *selected = new QLineEdit(QStringLiteral("Select Your Provider"), &window);
    selected->selectAll(); // as a window sets up its opening text, for typing to replace
    auto *placed = new QLineEdit(QStringLiteral("abc"), &window);
    placed->setCursorPosition(1);
    ui::limitBoxes(&window);
    // limitBoxes keeps a selection and a cursor position set before it ran.
    QCOMPARE(selected->selectedText(), QString("Select Your Provider"));
    QCOMPARE(placed->cursorPosition(), 1);
    // Three characters over the default: the box keeps DefaultBoxLimit characters and ends on a
    // whole pair.
    box->setText(times(smile, ui::DefaultBoxLimit + 3));
    QCOMPARE(ui::characterCount(box->text()), ui::DefaultBoxLimit);
    QVERIFY(!box->text().back().isHighSurrogate());
}

void tst_length_limits::multiLineBoxTakesAnyPaste()
{
    MultiLineBox box;
    box.resize(300, 60);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QElapsedTimer timer;
    timer.start();
    paste(&box, QString(1024 * 1024, 'x')); // one word of 1 MB: the worst to lay out
    // Lets pending layout run inside the timed span, so the three seconds cover showing the text,
    // not only inserting it.
    QCoreApplication::processEvents();
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(box.toPlainText(), QString(ui::DefaultBoxLimit, 'x'));
    // Full: typing adds nothing, and nothing is cut in half.
    QTest::keyClicks(&box, "y");
    // Comparing UTF-16 units works here because the box holds only single-unit letters.
    QCOMPARE(box.toPlainText().size(), ui::DefaultBoxLimit);
    box.clear();
    // With room for one character, the first smile fits whole and the second is dropped:
    // DefaultBoxLimit characters in DefaultBoxLimit + 1 units.
    paste(&box, QString(ui::DefaultBoxLimit - 1, 'x') + times(smile, 2));
    QCOMPARE(box.toPlainText(), QString(ui::DefaultBoxLimit - 1, 'x') + smile);
}

QTEST_MAIN(tst_length_limits)
#include "tst_length_limits.moc"
