/*
 * Prints report windows and charts in two ways. The fixture's printer host records each document
 * as named steps, while a DesktopPrintHost saves PDFs into a folder and reports the path in a
 * message box. A printed document is a line followed by a picture, and outline() reduces each step
 * to one string for comparison. Tests that swap in a desktop host set fx->printer back afterwards,
 * so later prints are recorded again. printedSize and paintDocument are also checked on their own,
 * and ComposeMailTo through the fixture's mail recorder.
 */
#include "data/money.h"
#include "support/fixture_test.h"
#include "ui_common/chart_grid.h"
#include "ui_common/mail.h"
#include "ui_common/printing.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

using testsupport::Fixture;
using testsupport::outline;

// Printing a report window and a chart, through the test host and through the desktop's printing
// with no printer; and the mail hand-over.
class tst_printing : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void windowImageIsOneDocumentAfterAnEmptyLine();
    void aPrintedWindowLeavesOutItsMenuBar();
    void chartPictureGoesToTheClipboardAndTheCorner();
    void printedSizeKeepsInchesWithinThePage_data();
    void printedSizeKeepsInchesWithinThePage();
    void pageHoldsTheLineThenThePicture();
    void withoutAPrinterAPdfInTheDocumentsFolder();
    void aPdfThatCannotBeWrittenSaysSo();
    void aPdfIsOnTheRegionalPaper_data();
    void aPdfIsOnTheRegionalPaper();
    void mailHandsOverTheAddressAsItStands();

private:
    // A report window with a caption, a label and a chart, shown.
    struct Report
    {
        QWidget window;
        // The window owns the label and the chart through its layout; chart is kept so it can be
        // printed on its own.
        ChartGrid *chart = nullptr;
    };
    static void build(Report &r, const QString &caption);
};

void tst_printing::build(Report &r, const QString &caption)
{
    r.window.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&r.window);
    layout->addWidget(new QLabel("Average Minutes Used In This Period: 100"));
    r.chart = new ChartGrid;
    r.chart->setObjectName("MSChart1");
    r.chart->setMinimumSize(400, 250);
    // Rows and columns are given from 1; row 1 column 3 and row 2 column 2 stay empty.
    r.chart->setRowCount(2);
    r.chart->setColumnCount(3);
    r.chart->setRowLabel(1, "Jan.");
    r.chart->setRowLabel(2, "Feb.");
    r.chart->setCell(1, 1, "300");
    r.chart->setCell(1, 2, "200");
    r.chart->setCell(2, 1, "500");
    r.chart->setCell(2, 3, "75");
    r.chart->setTitle("Truck 3 Peak Minutes For 2026");
    layout->addWidget(r.chart);
    r.window.resize(520, 400);
    r.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
}

void tst_printing::windowImageIsOneDocumentAfterAnEmptyLine()
{
    Report r;
    build(r, "Individual Summary");
    ui::PrintWindowImage(&r.window);

    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    const QImage shown = r.window.grab().toImage();
    // A window prints as an empty line, then a picture placed below it, the size of the window's
    // grab.
    QCOMPARE(
        outline(docs[0]),
        QStringList({R"(line "")", QString("picture %1x%2 below").arg(shown.width()).arg(shown.height())}));
    QCOMPARE(docs[0].name, QString("Individual Summary"));
    QCOMPARE(docs[0].steps[1].image, shown);
    // Dots per inch follow the device pixel ratio: a 96 dpi screen at ratio 2 gives 192, so the
    // picture keeps the window's inches.
    QCOMPARE(docs[0].steps[1].dotsPerInch, r.window.logicalDpiX() * shown.devicePixelRatio());
    QVERIFY(QGuiApplication::clipboard()->image().isNull()); // a window's image stays off the clipboard
}

void tst_printing::aPrintedWindowLeavesOutItsMenuBar()
{
    QMainWindow window;
    window.setWindowTitle("Group Manager");
    window.menuBar()->addAction("Close");
    window.menuBar()->addAction("Print");
    auto *area = new QLabel("Pool Minutes: 1000");
    area->setAutoFillBackground(true);
    area->setStyleSheet("background: rgb(0, 0, 160)");
    window.setCentralWidget(area);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The picture must start at this height, just under the menu bar.
    const int menuBar = window.menuBar()->height();
    QVERIFY(menuBar > 0);

    ui::PrintWindowImage(&window);
    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    // QList::value gives an empty image when there is no second step, so a missing picture fails
    // the comparisons below.
    const QImage printed = docs[0].steps.value(1).image;
    const qreal ratio = printed.devicePixelRatio();
    QCOMPARE(printed.size(), QSize(400, 300 - menuBar) * ratio);
    // The printed picture is a grab of the window below the menu bar, at the same device pixel
    // ratio.
    QCOMPARE(printed, window.grab(QRect(0, menuBar, 400, 300 - menuBar)).toImage());
    QCOMPARE(printed.pixelColor(0, 0), QColor(0, 0, 160)); // it starts with the client area
}

void tst_printing::chartPictureGoesToTheClipboardAndTheCorner()
{
    Report r;
    build(r, "Expenses");
    // Text is put on the clipboard first, to show that printing the chart replaces it.
    QGuiApplication::clipboard()->setText("what the user copied");
    ui::PrintChartPicture(r.chart);

    const auto docs = fx->printer.take();
    QCOMPARE(docs.size(), 1);
    const QImage picture = docs[0].steps.value(1).image;
    // A chart prints after a line of one blank, with the picture placed at the page corner.
    QCOMPARE(outline(docs[0]),
             QStringList({R"(line " ")",
                          QString("picture %1x%2 at corner").arg(picture.width()).arg(picture.height())}));
    QCOMPARE(picture.size(), r.chart->size() * picture.devicePixelRatio()); // the chart, not the window
    QCOMPARE(docs[0].name, QString("Expenses"));
    // The clipboard keeps the picture afterwards, in place of what it held.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void tst_printing::printedSizeKeepsInchesWithinThePage_data()
{
    // Sizes on the page and the room left are in page dots: a room of 9600 at 1200 dpi is 8 inches
    // wide.
    QTest::addColumn<QSizeF>("pixels");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<qreal>("pageDpi");
    QTest::addColumn<QSizeF>("room");
    QTest::addColumn<QSizeF>("expected");
    // 960 x 600 screen pixels at 96 dpi are 10 x 6.25 inches.
    QTest::newRow("fits: same inches")
        << QSizeF(480, 300) << 96.0 << 1200.0 << QSizeF(9600, 12600) << QSizeF(6000, 3750);
    // 10 inches at 1200 dpi would be 12000 dots, over the 9600 of room, so the picture is scaled
    // by 0.8 to 9600 x 6000.
    QTest::newRow("too wide: the page width")
        << QSizeF(960, 600) << 96.0 << 1200.0 << QSizeF(9600, 12600) << QSizeF(9600, 6000);
    // At 96 dpi this is about 4.2 x 12.5 inches, or 2500 x 7500 dots at 600 dpi; a height of 6000
    // scales it by 0.8.
    QTest::newRow("too tall: the height left")
        << QSizeF(400, 1200) << 96.0 << 600.0 << QSizeF(4800, 6000) << QSizeF(2000, 6000);
    // Twice the screen dpi halves the inches to 5 x 3.125, which gives the same 6000 x 3750 as the
    // first row.
    QTest::newRow("a sharper screen")
        << QSizeF(960, 600) << 192.0 << 1200.0 << QSizeF(9600, 12600) << QSizeF(6000, 3750);
    // One inch stays 300 x 300 dots, though the room would allow more.
    QTest::newRow("never enlarged to fill")
        << QSizeF(96, 96) << 96.0 << 300.0 << QSizeF(2400, 3000) << QSizeF(300, 300);
    // A room height of 0 leaves nothing to print, whatever the picture.
    QTest::newRow("no room left") << QSizeF(96, 96) << 96.0 << 300.0 << QSizeF(2400, 0) << QSizeF(0, 0);
    QTest::newRow("empty picture") << QSizeF(0, 0) << 96.0 << 300.0 << QSizeF(2400, 3000) << QSizeF(0, 0);
}

void tst_printing::printedSizeKeepsInchesWithinThePage()
{
    QFETCH(QSizeF, pixels);
    QFETCH(qreal, dpi);
    QFETCH(qreal, pageDpi);
    QFETCH(QSizeF, room);
    QFETCH(QSizeF, expected);
    QCOMPARE(ui::printedSize(pixels, dpi, pageDpi, room), expected);
}

void tst_printing::pageHoldsTheLineThenThePicture()
{
    // A page of 8 x 10 inches at 60 dpi, and a black picture of 2 x 1 inches on a 96 dpi screen.
    QImage black(192, 96, QImage::Format_RGB32);
    black.fill(Qt::black);
    ui::PrintStep picture;
    picture.kind = ui::PrintStep::Kind::Picture;
    picture.image = black;
    picture.dotsPerInch = 96;
    ui::PrintStep line;
    line.kind = ui::PrintStep::Kind::Line;

    auto firstInkRow = [](const QImage &page) {
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255)) return QPoint(x, y);
        return QPoint(-1, -1);
    };
    auto blankPage = [] {
        QImage page(480, 600, QImage::Format_RGB32);
        // 60 dpi given as dots per metre, about 2362, so text metrics on the page follow 60 dpi.
        page.setDotsPerMeterX(qRound(60 / 0.0254));
        page.setDotsPerMeterY(qRound(60 / 0.0254));
        page.fill(Qt::white);
        return page;
    };

    QImage below = blankPage();
    QVERIFY(ui::paintDocument({"report", {line, picture}}, &below));
    const QFontMetricsF metrics(QFont(QGuiApplication::font(), &below), &below);
    // The line's height comes from a font made for the page itself, and the picture is expected
    // one floored line spacing down.
    const int top = qFloor(metrics.lineSpacing()); // the picture starts one line down
    QVERIFY(top > 0);
    QCOMPARE(firstInkRow(below), QPoint(0, top));
    // 192 x 96 pixels at 96 dpi make 2 x 1 inches, which is 120 x 60 dots at 60 dpi: the last row
    // is top + 59, and column 121 lies past the right edge.
    QCOMPARE(below.pixel(119, top + 59), qRgb(0, 0, 0)); // 120 x 60 pixels: 2 x 1 inches
    QCOMPARE(below.pixel(121, top + 30), qRgb(255, 255, 255));

    QImage corner = blankPage();
    // At the corner, the picture starts at the page's origin even with a line of one blank before
    // it.
    picture.atPageCorner = true;
    line.text = " ";
    QVERIFY(ui::paintDocument({"chart", {line, picture}}, &corner));
    QCOMPARE(firstInkRow(corner), QPoint(0, 0));
}

void tst_printing::withoutAPrinterAPdfInTheDocumentsFolder()
{
    Report r;
    build(r, "Group Type % Expenses: 6/2026");
    const QString folder = QDir(fx->dir()).filePath("Documents");
    ui::setPrintHost(nullptr);
    ui::DesktopPrintHost desktop({false, folder});
    ui::setPrintHost(&desktop);

    ui::PrintWindowImage(&r.window);
    ui::PrintChartPicture(r.chart);
    ui::setPrintHost(&fx->printer);

    // The title's ':' and '/' become '_' while '%' stays, then the fixture clock's time follows; a
    // second file in the same second gets " (2)".
    const QString first = folder + "/Group Type % Expenses_ 6_2026 2026-06-15 10.00.00.pdf";
    const QString second = folder + "/Group Type % Expenses_ 6_2026 2026-06-15 10.00.00 (2).pdf";
    // Each message shows the saved path in its native form.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList({"No Printer Is Installed, So The Report Was Saved As " +
                                                       QDir::toNativeSeparators(first),
                                                   "No Printer Is Installed, So The Report Was Saved As " +
                                                       QDir::toNativeSeparators(second)}));
    for (const QString &path : {first, second}) {
        QFile pdf(path);
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(path));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 10000); // the picture is in it
    }
    // Only the two PDFs are left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
}

void tst_printing::aPdfThatCannotBeWrittenSaysSo()
{
    Report r;
    build(r, "Usage");
    // A plain file stands where the folder's parent should be, so a Documents folder cannot be
    // made under it.
    QFile blocker(QDir(fx->dir()).filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::DesktopPrintHost desktop({false, blocker.fileName() + "/Documents"});
    ui::setPrintHost(&desktop);
    // The failure is also logged as a warning that starts with the window's title.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Usage: "));
    ui::PrintWindowImage(&r.window);
    ui::setPrintHost(&fx->printer);
    QCOMPARE(fx->dialogs.takeTexts(), QStringList({"The Report Could Not Be Printed..."}));
}

void tst_printing::aPdfIsOnTheRegionalPaper_data()
{
    QTest::addColumn<QLocale>("settings");
    QTest::addColumn<QSize>("points");
    // Points are 1/72 inch, so Letter's 8.5 x 11 inches are 612 x 792; French in Canada still gets
    // Letter.
    QTest::newRow("United States: Letter") << QLocale(QLocale::English, QLocale::UnitedStates) << QSize(612, 792);
    QTest::newRow("Canada: Letter") << QLocale(QLocale::French, QLocale::Canada) << QSize(612, 792);
    QTest::newRow("Germany: A4") << QLocale(QLocale::German, QLocale::Germany) << QSize(595, 842);
}

void tst_printing::aPdfIsOnTheRegionalPaper()
{
    QFETCH(QLocale, settings);
    QFETCH(QSize, points);
    data::setRegionalSettings(settings);
    Report r;
    build(r, "Usage Chart");
    const QString folder = QDir(fx->dir()).filePath("Documents");
    ui::DesktopPrintHost desktop({false, folder});
    ui::setPrintHost(&desktop);
    ui::PrintWindowImage(&r.window);
    ui::setPrintHost(&fx->printer);
    QCOMPARE(fx->dialogs.take().size(), 1); // where it was saved

    QFile pdf(QDir(folder).filePath("Usage Chart 2026-06-15 10.00.00.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, so the PDF can be searched as text.
    const QString content = QString::fromLatin1(pdf.readAll());
    static const QRegularExpression mediaBox(
        R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    const QRegularExpressionMatch page = mediaBox.match(content);
    QVERIFY(page.hasMatch());
    // MediaBox values may hold fractions, so both are rounded to whole points.
    QCOMPARE(QSize(qRound(page.captured(1).toDouble()), qRound(page.captured(2).toDouble())), points);
}

void tst_printing::mailHandsOverTheAddressAsItStands()
{
    QVERIFY(ui::ComposeMailTo("truck3@example.com"));
    QVERIFY(ui::ComposeMailTo("O'Brien Sales <sales@example.com>?subject=Plan"));
    // An empty address returns false and is not recorded, which leaves three entries in the list
    // below.
    QVERIFY(!ui::ComposeMailTo(""));
    fx->mail.desktopRefuses();
    // Once the desktop refuses, the call returns false, yet the address is still passed on.
    QVERIFY(!ui::ComposeMailTo("van@example.com"));
    // Each address follows "mailto:" exactly as written, with blanks, quotes, angle brackets and
    // the query left as they are.
    QCOMPARE(fx->mail.take(), QStringList({"mailto:truck3@example.com",
                                           "mailto:O'Brien Sales <sales@example.com>?subject=Plan",
                                           "mailto:van@example.com"}));
}

QTEST_MAIN(tst_printing)
#include "tst_printing.moc"
