/*
 * Builds print documents from window and chart images and hands them to the installed host, or to
 * a DesktopPrintHost otherwise. paintDocument lays a document's steps down one page from top to
 * bottom, sizing pictures through printedSize. DesktopPrintHost picks a printer, or falls back to
 * a PDF file named by pdfPathFor on regionalPaper, and reports the outcome through ShowMessage.
 */
#include "ui_common/printing.h"

#include "data/clock.h"
#include "data/money.h"
#include "ui_common/chart_grid.h"
#include "ui_common/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPrinting, "airsteward.printing")

namespace ui {

namespace {

PrintHost *&currentHost()
{
    static PrintHost *host = nullptr;
    return host;
}

PrintHost &host()
{
    // Made on first use and kept for the program's life; an installed host takes precedence while
    // it is set.
    static DesktopPrintHost desktop;
    return currentHost() ? *currentHost() : desktop;
}

QString documentName(const QWidget *widget)
{
    // The top-level window's caption first, then its object name, then the program title.
    const QWidget *window = widget->window();
    if (!window->windowTitle().isEmpty()) return window->windowTitle();
    if (!window->objectName().isEmpty()) return window->objectName();
    return programTitle();
}

PrintStep line(const QString &text)
{
    PrintStep step;
    step.kind = PrintStep::Kind::Line;
    step.text = text;
    return step;
}

PrintStep picture(const QImage &image, const QWidget *shownOn, bool atPageCorner)
{
    PrintStep step;
    step.kind = PrintStep::Kind::Picture;
    step.image = image;
    // Grabbed images carry the device pixel ratio, so pixels per inch scale with it: a 96 dpi
    // screen at ratio 2 gives 192, and the printout keeps the on-screen size in inches.
    step.dotsPerInch = shownOn->logicalDpiX() * image.devicePixelRatio();
    step.atPageCorner = atPageCorner;
    return step;
}

} // namespace

void setPrintHost(PrintHost *h)
{
    currentHost() = h;
}

QRect clientArea(const QWidget *window)
{
    QRect area = window->rect();
    if (const auto *main = qobject_cast<const QMainWindow *>(window)) {
        const QWidget *menu = main->menuWidget();
        // A hidden menu bar takes no room, so only a visible one moves the top below its bottom
        // edge.
        if (menu && menu->isVisible()) area.setTop(menu->geometry().bottom() + 1);
    }
    return area;
}

void PrintWindowImage(QWidget *window)
{
    if (!window) return;
    const QImage image = window->grab(clientArea(window)).toImage();
    host().print({.name = documentName(window), .steps = {line(QString()), picture(image, window, false)}});
}

void PrintChartPicture(ChartGrid *chart)
{
    if (!chart) return;
    const QImage image = chart->copyToClipboard();
    host().print(
        {.name = documentName(chart), .steps = {line(QStringLiteral(" ")), picture(image, chart, true)}});
}

QPageSize regionalPaper(const QLocale &settings)
{
    // The territories whose paper is Letter; everywhere else it is A4.
    static const QLocale::Territory letter[] = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,     QLocale::Belize,
        QLocale::Chile,        QLocale::Colombia,   QLocale::CostaRica,  QLocale::Guatemala,
        QLocale::Nicaragua,    QLocale::Panama,     QLocale::PuertoRico, QLocale::ElSalvador,
        QLocale::Venezuela,    QLocale::Philippines};
    // Any territory not in the list, AnyTerritory included, gets A4.
    const bool isLetter = std::find(std::begin(letter), std::end(letter), settings.territory()) != std::end(letter);
    return QPageSize(isLetter ? QPageSize::Letter : QPageSize::A4);
}

QSizeF printedSize(const QSizeF &pixels, qreal dotsPerInch, qreal pageDotsPerInch, const QSizeF &room)
{
    // An empty picture, a non-positive resolution or no room gives a zero size rather than a
    // division by zero.
    if (pixels.isEmpty() || dotsPerInch <= 0 || room.isEmpty()) return QSizeF(0, 0);
    const QSizeF size = pixels * (pageDotsPerInch / dotsPerInch);
    // Example: 960 by 480 pixels at 96 dpi on a 1200 dpi page is 12000 by 6000; with room 9600
    // wide it scales to 9600 by 4800. A picture that fits is never enlarged.
    if (size.width() <= room.width() && size.height() <= room.height()) return size;
    return size.scaled(room, Qt::KeepAspectRatio);
}

bool paintDocument(const PrintDocument &document, QPaintDevice *page)
{
    QPainter painter;
    if (!painter.begin(page)) {
        qCWarning(lcPrinting, "%s: the page cannot be painted", qPrintable(document.name));
        return false;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The application font resolved for the page device, so its point size maps to the printer's
    // resolution rather than the screen's.
    const QFont font(QGuiApplication::font(), page);
    painter.setFont(font);
    const QFontMetricsF metrics(font, page);
    const QSizeF pageSize(page->width(), page->height());
    const qreal pageDpi = page->logicalDpiX();

    qreal y = 0; // where the next line or picture starts
    for (const PrintStep &step : document.steps) {
        if (step.kind == PrintStep::Kind::Line) {
            painter.drawText(QPointF(0, y + metrics.ascent()), step.text);
            y += metrics.lineSpacing();
            continue;
        }
        // A corner picture starts at the top whatever lines came before it, and the lines after it
        // go below whichever ends lower.
        const qreal top = step.atPageCorner ? 0 : y;
        const QSizeF room(pageSize.width(), pageSize.height() - top);
        const QSizeF size = printedSize(step.image.size(), step.dotsPerInch, pageDpi, room);
        painter.drawImage(QRectF(QPointF(0, top), size), step.image);
        y = std::max(y, top + size.height());
    }
    if (!painter.end()) {
        qCWarning(lcPrinting, "%s: the document could not be finished", qPrintable(document.name));
        return false;
    }
    return true;
}

DesktopPrintHost::DesktopPrintHost() = default;

DesktopPrintHost::DesktopPrintHost(Options options) : m_options(std::move(options))
{
}

void DesktopPrintHost::print(const PrintDocument &document)
{
    QPrinterInfo printer;
    // The default printer first, then the first installed one; with printers switched off the info
    // stays null and the PDF branch runs.
    if (m_options.usePrinters) {
        printer = QPrinterInfo::defaultPrinter();
        if (printer.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            printer = QPrinterInfo::availablePrinters().first();
    }

    if (!printer.isNull()) {
        QPrinter device(printer, QPrinter::HighResolution);
        device.setPageSize(printer.defaultPageSize());
        device.setDocName(document.name);
        // Success returns; a failed paint falls through to the failure message.
        if (paintDocument(document, &device)) return;
    } else {
        const QString path = pdfPathFor(document.name);
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(path);
        device.setPageSize(regionalPaper(data::regionalSettings()));
        device.setDocName(document.name);
        // The file is reported only when the folder exists, painting finished and the file is not
        // empty; every other case ends at the failure message below.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            qCWarning(lcPrinting, "%s: the folder of %s cannot be made", qPrintable(document.name),
                      qPrintable(path));
        else if (paintDocument(document, &device) && QFileInfo(path).size() > 0) {
            ShowMessage(QStringLiteral("No Printer Is Installed, So The Report Was Saved As ") +
                        QDir::toNativeSeparators(path));
            return;
        }
    }
    ShowMessage(QStringLiteral("The Report Could Not Be Printed..."));
}

QString DesktopPrintHost::pdfPathFor(const QString &documentName) const
{
    QString folder = m_options.pdfFolder;
    // The configured folder first, then the documents folder, then the home folder.
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();

    // The caption may hold any character: keep it a plain name inside the folder.
    QString base;
    for (const QChar c : documentName)
        base += (c.isLetterOrNumber() || QStringLiteral(" -_.()%#&,+").contains(c)) ? c : QLatin1Char('_');
    // Leading dots and blanks are dropped, so the file neither starts blank nor is hidden on
    // Unix-like systems; a caption made only of such characters falls back to the program title.
    while (base.startsWith(QLatin1Char('.')) || base.startsWith(QLatin1Char(' ')))
        base.remove(0, 1);
    if (base.isEmpty()) base = programTitle();
    base += data::clock::now().toString(QStringLiteral(" yyyy-MM-dd hh.mm.ss"));

    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    // The first free name among base.pdf, base (2).pdf, base (3).pdf and so on.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(base + QStringLiteral(" (%1).pdf").arg(n));
    return path;
}

} // namespace ui
