// Draws the main window's twelve toolbar pictures into src/resources/toolbar/.
// Run: build/draw_toolbar_pictures src/resources/toolbar   (with QT_QPA_PLATFORM=offscreen)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

const int kSize = 54; // drawn at twice the shown size

// Fills a figure with no outline: a head circle of radius 6*scale centred 9*scale above at, over a
// rounded body 20*scale wide and 16*scale tall. At (22,24) and scale 1.3 the head is centred at
// (22,12.3) with radius 7.8, and the body spans x 9 to 35 and y 22.7 to 43.5. It leaves the pen as
// NoPen, so callers must set a pen before stroking.
void person(QPainter &p, QPointF at, double scale, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(at.x(), at.y() - 9 * scale), 6 * scale, 6 * scale);
    QPainterPath body;
    body.addRoundedRect(QRectF(at.x() - 10 * scale, at.y() - 1 * scale, 20 * scale, 16 * scale), 6 * scale,
                        6 * scale);
    p.drawPath(body);
}

// Fills a circle of radius 11 at the fixed point (40,40), reaching pixel 51 of the 54. It then
// strokes a white minus sign, plus a vertical bar when plus is true. Call it after the figure so
// the badge covers it.
void badge(QPainter &p, QColor colour, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(40, 40), 11, 11);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 40), QPointF(46, 40));
    if (plus) p.drawLine(QPointF(40, 34), QPointF(40, 46));
}

// Strokes an L-shaped frame with its corner at (8,46). It leaves a 3-pixel grey pen set, which
// callers replace before drawing.
void axes(QPainter &p)
{
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawLine(8, 6, 8, 46);
    p.drawLine(8, 46, 48, 46);
}

// Sets the pixel size to the box height, so the glyph is about as tall as the box.
void dollar(QPainter &p, QRectF where, QColor colour)
{
    QFont f(QStringLiteral("Sans"));
    f.setBold(true);
    f.setPixelSize(int(where.height()));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(where, Qt::AlignCenter, QStringLiteral("$"));
}

const QColor kBlue(40, 90, 170);
const QColor kGreen(30, 140, 60);
const QColor kRed(200, 40, 40);
const QColor kGold(220, 170, 30);

} // namespace

int main(int argc, char *argv[])
{
    // A GUI application object must exist before fonts and text can be drawn.
    QGuiApplication app(argc, argv);
    // With no argument the pictures go to the current folder. mkpath also creates any missing
    // parent folders.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);

    // Each entry pairs a file name, without extension, with the drawing for that picture.
    const QList<QPair<QString, std::function<void(QPainter &)>>> pictures = {
        {"add_user",
         [](QPainter &p) {
             person(p, {22, 24}, 1.3, kBlue);
             badge(p, kGreen, true);
         }},
        {"remove_user",
         [](QPainter &p) {
             person(p, {22, 24}, 1.3, kBlue);
             badge(p, kRed, false);
         }},
        {"edit_user",
         [](QPainter &p) {
             person(p, {20, 24}, 1.3, kBlue);
             // The pencil body is a flat-capped diagonal. Its dark tip continues the same
             // 45-degree line from (30,48) down to (27,51).
             p.setPen(QPen(kGold, 6, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(QPointF(30, 48), QPointF(50, 28));
             p.setPen(QPen(QColor(60, 60, 60), 2));
             p.drawLine(QPointF(27, 51), QPointF(30, 48));
         }},
        {"repair",
         [](QPainter &p) {
             // A thick round-capped handle runs into a filled head. A white rectangle over the top
             // of the head cuts the wrench's jaw slot.
             p.setPen(QPen(QColor(110, 110, 120), 8, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(14, 42), QPointF(36, 20));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(110, 110, 120));
             p.drawEllipse(QPointF(39, 16), 10, 10);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(38, 4, 8, 10));
         }},
        {"expense",
         [](QPainter &p) {
             p.setPen(QPen(QColor(150, 110, 10), 3));
             p.setBrush(kGold);
             p.drawEllipse(QPointF(27, 27), 21, 21);
             dollar(p, QRectF(10, 8, 34, 38), QColor(120, 80, 0));
         }},
        {"user_summary",
         [](QPainter &p) {
             p.setPen(QPen(QColor(90, 90, 90), 2));
             p.setBrush(Qt::white);
             p.drawRect(QRectF(20, 6, 28, 40));
             // Draws text lines at y 14, 22, 30 and 38 inside the page.
             for (int y = 14; y <= 38; y += 8)
                 p.drawLine(26, y, 42, y);
             // Drawn after the page, so the figure overlaps the page's lower left corner.
             person(p, {14, 36}, 1.0, kBlue);
         }},
        {"group_summary",
         [](QPainter &p) {
             // The two side figures are drawn first, so the larger centre figure covers them where
             // they meet.
             person(p, {14, 30}, 0.9, QColor(90, 130, 200));
             person(p, {40, 30}, 0.9, QColor(90, 130, 200));
             person(p, {27, 28}, 1.2, kBlue);
         }},
        {"user_expense_chart",
         [](QPainter &p) {
             axes(p);
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawRect(QRectF(13, 28, 8, 17));
             p.drawRect(QRectF(25, 18, 8, 27));
             p.drawRect(QRectF(37, 34, 8, 11));
             dollar(p, QRectF(30, 0, 22, 22), kGold.darker(130));
         }},
        {"group_expense_chart",
         [](QPainter &p) {
             const QRectF pie(6, 6, 42, 42);
             p.setPen(QPen(Qt::white, 2));
             p.setBrush(kBlue);
             // Angles are in sixteenths of a degree, counted anticlockwise from three o'clock. The
             // slices cover 0–200, 200–300 and 300–360 degrees, which fills the whole circle. The
             // white pen separates the slices.
             p.drawPie(pie, 0, 200 * 16);
             p.setBrush(kGreen);
             p.drawPie(pie, 200 * 16, 100 * 16);
             p.setBrush(kGold);
             p.drawPie(pie, 300 * 16, 60 * 16);
         }},
        {"user_usage_graph",
         [](QPainter &p) {
             axes(p);
             p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({{10, 40}, {20, 28}, {30, 34}, {40, 16}, {48, 20}}));
             person(p, {40, 38}, 0.6, kBlue);
         }},
        {"group_usage_graph",
         [](QPainter &p) {
             axes(p);
             p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({{10, 38}, {22, 30}, {34, 34}, {48, 14}}));
             p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({{10, 30}, {22, 36}, {34, 22}, {48, 26}}));
             p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({{10, 42}, {22, 40}, {34, 40}, {48, 34}}));
         }},
        {"message_center",
         [](QPainter &p) {
             p.setPen(QPen(QColor(80, 80, 80), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(QColor(250, 245, 225));
             p.drawRect(QRectF(5, 13, 44, 30));
             // The flap is a V from both top corners down to the middle at (27,31).
             p.drawPolyline(QPolygonF({{5, 13}, {27, 31}, {49, 13}}));
         }},
    };

    for (const auto &[name, draw] : pictures) {
        // The image is cleared to transparent, so areas left unpainted stay see-through in the
        // PNG.
        QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Each picture gets a new painter, so the hint is set again every time.
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // Painting is ended before saving so the image is complete.
        p.end();
        // The PNG format is chosen from the file suffix.
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    return 0;
}
