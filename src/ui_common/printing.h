#pragma once

#include <QImage>
#include <QList>
#include <QLocale>
#include <QPageSize>
#include <QRect>
#include <QSizeF>
#include <QString>

class ChartGrid;
class QPaintDevice;
class QWidget;

// Printed reports and charts. Windows call PrintWindowImage or PrintChartPicture; each builds one
// document and hands it to the print host: the desktop's printer (DesktopPrintHost), or the test
// host that the test fixture installs, which keeps the documents for the test to look at.
namespace ui {

// One step of a document, in the order printed.
struct PrintStep
{
    enum class Kind { Line, Picture };
    Kind kind = Kind::Line;
    // Line: the text of the line ("" for an empty line); the next step goes below it.
    QString text;
    // Picture: the image and its pixels per inch as the screen showed it. Printed at the same
    // size in inches, made smaller where it would not fit the page width (or the height left).
    QImage image;
    qreal dotsPerInch = 96;
    // Picture: at the page's top-left corner, rather than below the lines printed before it.
    bool atPageCorner = false;
};

struct PrintDocument
{
    QString name; // the window's caption: the document's name, and a saved file's name
    QList<PrintStep> steps;
};

class PrintHost
{
public:
    virtual ~PrintHost() = default;
    virtual void print(const PrintDocument &document) = 0;
};

// Installs a host (tests); nullptr puts the desktop's printing back.
void setPrintHost(PrintHost *host);

// The part of a window that is printed: all of it, less a main window's menu bar.
QRect clientArea(const QWidget *window);

// Prints a report window as one document: an empty line, then the image of its client area.
void PrintWindowImage(QWidget *window);

// Prints a chart window's chart: its picture is copied to the clipboard (and stays there), then
// one document: a line of one blank, and the picture at the page's top-left corner.
void PrintChartPicture(ChartGrid *chart);

// The paper a PDF is written on where no printer is installed: Letter where the regional
// settings' territory uses it (the United States, Canada, ...), else A4.
QPageSize regionalPaper(const QLocale &settings);

// The size, in the page's device pixels, that a picture of `pixels` at `dotsPerInch` takes on a
// page of `pageDotsPerInch`: its size in inches, scaled down (proportions kept) to fit `room`.
QSizeF printedSize(const QSizeF &pixels, qreal dotsPerInch, qreal pageDotsPerInch, const QSizeF &room);

// Paints a document on one page: the printer's printable area, or an image in tests. False (and
// logged) when the page cannot be painted.
bool paintDocument(const PrintDocument &document, QPaintDevice *page);

// The desktop's printing: the default printer (else the first one installed) on its default
// paper; with no printer, a PDF file in the user's documents folder on the regional settings'
// paper, and a message that says where. A document that
// cannot be printed or saved says so.
class DesktopPrintHost : public PrintHost
{
public:
    struct Options
    {
        bool usePrinters = true; // false: always the PDF file (tests)
        QString pdfFolder;       // empty: the user's documents folder
    };
    DesktopPrintHost();
    explicit DesktopPrintHost(Options options);
    void print(const PrintDocument &document) override;

    // The file a document saved as PDF goes to: its name (characters that cannot stand in a file
    // name replaced by "_"), the clock's date and time, and a number where that file exists.
    QString pdfPathFor(const QString &documentName) const;

private:
    Options m_options;
};

} // namespace ui
