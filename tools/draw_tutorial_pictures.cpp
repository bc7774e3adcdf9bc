// Draws the pictures of the two set-up tutorials: each step's window as the program shows it, with
// numbered circles beside the fields its topics explain, numbered as the topics are.
// Run: build/draw_tutorial_pictures src/resources/tutorials   (with QT_QPA_PLATFORM=offscreen)

#include "data/settings.h"
#include "setup/Aliases.h"
#include "setup/Company.h"
#include "ui_common/window_registry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QColor kCaption(10, 36, 106);
const QColor kMarker(200, 20, 20);
const int kRadius = 10;
const int kCaptionHeight = 26;

struct Marker
{
    QStringList fields; // the controls the circle stands beside, on one row
};

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

QRect rectOf(QWidget *window, const QString &name)
{
    auto *w = window->findChild<QWidget *>(name);
    if (!w) {
        std::fprintf(stderr, "no control %s in %s\n", qPrintable(name), qPrintable(window->objectName()));
        return {};
    }
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The window's image under a caption bar with its title, the circles in one column to the right of
// the rightmost marked control, the picture widened where the column needs it.
QImage picture(QWidget *window, const QList<Marker> &markers)
{
    if (QWidget *focused = window->focusWidget()) focused->clearFocus(); // no text cursor in the picture
    const QPixmap shot = window->grab();
    QList<QRect> rows;
    int right = 0;
    for (const Marker &m : markers) {
        QRect r;
        for (const QString &name : m.fields)
            r = r.united(rectOf(window, name));
        rows << r;
        right = std::max(right, r.right());
    }
    const int column = right + 8 + kRadius;
    const int width = std::max(shot.width(), column + kRadius + 8);

    QImage image(width, shot.height() + kCaptionHeight, QImage::Format_RGB32);
    image.fill(window->palette().color(QPalette::Window));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(0, 0, width, kCaptionHeight, kCaption);
    QFont bold = window->font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, width - 16, kCaptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
               window->windowTitle());
    p.drawPixmap(0, kCaptionHeight, shot);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(0, 0, width - 1, image.height() - 1);

    for (int i = 0; i < rows.size(); ++i) {
        const QPointF at(column, kCaptionHeight + rows.at(i).center().y() + 0.5);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(kMarker);
        p.drawEllipse(at, kRadius, kRadius);
        p.setPen(Qt::white);
        p.drawText(QRectF(at.x() - kRadius, at.y() - kRadius, 2 * kRadius, 2 * kRadius), Qt::AlignCenter,
                   QString::number(i + 1));
    }
    return image;
}

QImage companyStep()
{
    Company *w = ui::openWindow<Company>();
    // The dealer id is kept in a box the step never shows; the picture shows it so that its topic
    // has a field to point at.
    for (const char *name : {"captionDealerID", "DealerID", "Label10"})
        if (auto *c = w->findChild<QWidget *>(QLatin1String(name))) c->setVisible(true);
    w->show();
    w->adjustSize();
    settle(100);
    return picture(w, {{{"DealerID", "Label10"}},
                       {{"Provider", "Label9"}},
                       {{"Account"}},
                       {{"Password"}},
                       {{"BillCycle"}},
                       {{"Combo2", "Label8"}}});
}

QImage aliasStep()
{
    Aliases *w = Aliases::open(QString(), QString(), QStringLiteral("3"), QStringLiteral("Northwind Supply"));
    w->adjustSize();
    settle(100); // the step's opening tick
    return picture(w, {{{"GroupID", "SubPhoneID"}},
                       {{"Alias"}},
                       {{"pharea", "phpre", "phfour"}},
                       {{"Text4"}},
                       {{"Model"}},
                       {{"ESN"}},
                       {{"PlanName"}},
                       {{"Pk", "OPk", "M2M"}}});
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_tutorial_pictures <folder>\n");
        return 2;
    }
    // The windows show the default help address, not the developer's own settings.
    QTemporaryDir settingsDir;
    data::settings::setFilePath(QDir(settingsDir.path()).filePath(QStringLiteral("Airsteward.conf")));
    data::settings::ensureDefaults();

    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = companyStep().save(out.filePath(QStringLiteral("CompanyTutorial.png")), "PNG");
    ok = aliasStep().save(out.filePath(QStringLiteral("AliasTutorial.png")), "PNG") && ok;
    ui::closeAllWindows();
    if (!ok) std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
    return ok ? 0 : 1;
}
