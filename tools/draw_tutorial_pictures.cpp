// Draws the pictures of the two set-up tutorials: a sketch of each step's window with numbered
// circles beside the fields its topics explain, numbered as the topics are.
//
// Run: build/draw_tutorial_pictures src/resources/tutorials   (with QT_QPA_PLATFORM=offscreen)

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cstdio>

namespace {

const QColor kFace(236, 233, 216);
const QColor kCaption(10, 36, 106);
const QColor kMarker(200, 20, 20);

class Sketch
{
public:
    Sketch(int width, int height, const QString &caption, const QStringList &menus)
        : m_image(width, height, QImage::Format_RGB32), m_p(&m_image)
    {
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setRenderHint(QPainter::TextAntialiasing);
        m_image.fill(kFace);
        m_p.setPen(QColor(90, 90, 90));
        m_p.drawRect(0, 0, width - 1, height - 1);
        m_p.fillRect(1, 1, width - 2, 24, kCaption);
        text(8, 1, width - 16, 24, caption, Qt::white, true);
        int x = 10;
        for (const QString &m : menus) {
            text(x, 26, 120, 20, m);
            x += QFontMetrics(font(false)).horizontalAdvance(m) + 18;
        }
        m_p.setPen(QColor(170, 170, 160));
        m_p.drawLine(1, 47, width - 2, 47);
    }

    QFont font(bool bold, int points = 9) const
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(points);
        f.setBold(bold);
        return f;
    }

    void text(int x, int y, int w, int h, const QString &t, const QColor &colour = Qt::black, bool bold = false,
              int points = 9, int flags = Qt::AlignLeft | Qt::AlignVCenter)
    {
        m_p.setFont(font(bold, points));
        m_p.setPen(colour);
        m_p.drawText(QRect(x, y, w, h), flags, t);
    }

    void box(int x, int y, int w, const QString &content = QString(), bool dropDown = false)
    {
        const QRect r(x, y, w, 20);
        m_p.fillRect(r, Qt::white);
        m_p.setPen(QColor(127, 157, 185));
        m_p.drawRect(r);
        if (dropDown) {
            const QRect arrow(x + w - 17, y + 2, 15, 16);
            m_p.fillRect(arrow, QColor(200, 212, 240));
            m_p.setPen(Qt::black);
            const QPointF tip[] = {{arrow.center().x() - 3.5, arrow.center().y() - 1.5},
                                   {arrow.center().x() + 3.5, arrow.center().y() - 1.5},
                                   {arrow.center().x() + 0.0, arrow.center().y() + 2.5}};
            m_p.setBrush(Qt::black);
            m_p.drawPolygon(tip, 3);
            m_p.setBrush(Qt::NoBrush);
        }
        if (!content.isEmpty())
            text(x + 4, y, w - (dropDown ? 22 : 8), 20, content);
    }

    void button(int x, int y, int w, const QString &caption)
    {
        const QRect r(x, y, w, 24);
        m_p.fillRect(r, QColor(244, 243, 238));
        m_p.setPen(QColor(0, 60, 116));
        m_p.drawRoundedRect(r, 3, 3);
        text(x, y, w, 24, caption, Qt::black, false, 9, Qt::AlignCenter);
    }

    void line(int x1, int y1, int x2, int y2)
    {
        m_p.setPen(QColor(150, 150, 140));
        m_p.drawLine(x1, y1, x2, y2);
    }

    void frame(int x, int y, int w, int h, const QString &caption)
    {
        m_p.setPen(QColor(190, 190, 180));
        m_p.drawRect(x, y + 7, w, h - 7);
        m_p.setFont(font(false));
        const int tw = QFontMetrics(font(false)).horizontalAdvance(caption) + 8;
        m_p.fillRect(x + 8, y, tw, 14, kFace);
        text(x + 12, y, tw, 14, caption);
    }

    void fill(int x, int y, int w, int h, const QColor &colour) { m_p.fillRect(x, y, w, h, colour); }

    // A numbered circle centred at (x, y).
    void marker(int x, int y, int number)
    {
        m_p.setPen(QPen(Qt::white, 1.5));
        m_p.setBrush(kMarker);
        m_p.drawEllipse(QPointF(x, y), 10, 10);
        m_p.setBrush(Qt::NoBrush);
        text(x - 10, y - 10, 20, 20, QString::number(number), Qt::white, true, 9, Qt::AlignCenter);
    }

    bool save(const QString &path)
    {
        m_p.end();
        return m_image.save(path, "PNG");
    }

private:
    QImage m_image;
    QPainter m_p;
};

bool drawCompanyStep(const QString &path)
{
    Sketch s(620, 410, QStringLiteral("Step 1: Company Information"),
             {QStringLiteral("Tutorial"), QStringLiteral("Terminology")});
    s.text(16, 54, 320, 34, QStringLiteral("Company\\Account Setup..."), Qt::black, false, 15);
    s.text(430, 54, 180, 16, QStringLiteral("For Help/Tutorials"), Qt::black, true);
    s.text(430, 72, 180, 16, QStringLiteral("www.example.org/help"), QColor(0, 0, 160));
    s.line(10, 96, 610, 96);

    const QStringList left = {"Company Name:", "Address 1:", "Address 2:", "City, State, Zip:",
                              "PhoneNumber:",  "Contact:",   "E-mail:"};
    for (int i = 0; i < left.size(); ++i) {
        const int y = 108 + 28 * i;
        s.text(16, y, 110, 20, left.at(i));
        if (i == 3) {
            s.box(124, y, 78);
            s.text(203, y, 8, 20, QStringLiteral(","));
            s.box(212, y, 30);
            s.box(246, y, 44);
        } else {
            s.box(124, y, 166);
        }
    }
    s.line(306, 104, 306, 302);

    struct Row
    {
        const char *caption;
        const char *content;
        bool dropDown;
        bool star;
    };
    const Row right[] = {{"DealerID:", "1", false, true},
                         {"Service Provider:", "Select Your Provider", true, true},
                         {"Account #:", "", false, false},
                         {"Account Psswrd:", "", false, false},
                         {"Billing Date:", "", true, false},
                         {"Number Of Phones:", "", true, true}};
    for (int i = 0; i < 6; ++i) {
        const int y = 108 + 30 * i;
        s.text(318, y, 120, 20, QString::fromLatin1(right[i].caption));
        s.box(436, y, i == 0 ? 40 : 140, QString::fromLatin1(right[i].content), right[i].dropDown);
        if (right[i].star)
            s.text(i == 0 ? 480 : 579, y, 10, 20, QStringLiteral("*"), Qt::red, true, 12);
        s.marker(600, y + 10, i + 1);
    }

    s.line(10, 304, 610, 304);
    s.text(16, 310, 590, 44,
           QStringLiteral("Attention: The information above is for your use only.  This information remains "
                          "stored on your computer and is not passed to our system in any way.  Enter as little "
                          "or as much information as you would like.  The only required fields are marked with "
                          "a red asterisk."),
           Qt::black, false, 7, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    s.button(16, 374, 100, QStringLiteral("Cancel"));
    s.button(440, 374, 164, QStringLiteral("Next: Phone Setup ->"));
    return s.save(path);
}

bool drawAliasStep(const QString &path)
{
    Sketch s(680, 500, QStringLiteral("Step 2: Aliases"), {QStringLiteral("Tutorial"), QStringLiteral("Terminology")});
    s.text(16, 52, 420, 30, QStringLiteral("Assigning 'Aliases' For Company"), Qt::black, false, 14);
    s.text(480, 52, 190, 16, QStringLiteral("For Help/Tutorials"), Qt::black, true);
    s.text(480, 68, 190, 16, QStringLiteral("www.example.org/help"), QColor(0, 0, 160));
    s.fill(10, 88, 660, 34, QColor(0, 0, 128));
    s.text(16, 88, 648, 34,
           QStringLiteral("This is where your users are configured.  Enter as much or as little information as "
                          "you would like for each user, depending upon the detail of your tracking needs.  "
                          "Please see our website for tutorials."),
           Qt::white, false, 7, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);

    // Left half: the grid of users already assigned.
    const QStringList columns = {"#", "Alias:", "Phone #:", "ESN/IMEI:", "Model:", "Pk", "OPk", "M2M", "PTT #:"};
    const int widths[] = {34, 52, 56, 50, 40, 26, 28, 30, 38};
    int x = 14;
    for (int i = 0; i < columns.size(); ++i) {
        s.text(x, 130, widths[i], 16, columns.at(i), Qt::black, false, 7);
        s.fill(x, 148, widths[i] - 2, 250, Qt::white);
        x += widths[i];
    }
    s.frame(14, 410, 350, 74, QStringLiteral("Edit User"));
    s.text(24, 426, 332, 54,
           QStringLiteral("If you have made a mistake, or would like to add or delete additional users, please "
                          "do so at the main screen after the setup process has been completed.  Thank you."),
           Qt::black, false, 7, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);

    // Right half: the entry panel.
    const int lx = 392, bx = 470;
    s.text(lx, 130, 60, 20, QStringLiteral("User #:"));
    s.box(bx, 130, 40, QStringLiteral("1"));
    s.text(bx + 46, 130, 24, 20, QStringLiteral("Of"));
    s.box(bx + 70, 130, 40, QStringLiteral("3"));

    s.text(bx, 156, 60, 16, QStringLiteral("Group"), Qt::black, false, 8);
    s.text(bx + 70, 156, 60, 16, QStringLiteral("Phone"), Qt::black, false, 8);
    s.box(bx, 172, 56, QStringLiteral("----"));
    s.text(bx + 58, 168, 10, 24, QStringLiteral(":"), Qt::black, true, 13);
    s.box(bx + 70, 172, 56, QStringLiteral("Ind"));
    s.marker(bx + 146, 182, 1);

    struct Row
    {
        const char *caption;
        int marker; // 0: no marker
    };
    const Row rows[] = {{"Alias:", 2}, {"Phone #:", 3}, {"Email:", 0}, {"PTT #:", 4},
                        {"Model:", 5}, {"ESN/IMEI:", 6}, {"PlanName:", 7}};
    for (int i = 0; i < 7; ++i) {
        const int y = 202 + 25 * i;
        s.text(lx, y, 76, 20, QString::fromLatin1(rows[i].caption));
        if (i == 1) {
            s.box(bx, y, 36);
            s.box(bx + 40, y, 36);
            s.box(bx + 80, y, 46);
        } else {
            s.box(bx, y, 126);
        }
        if (rows[i].marker)
            s.marker(bx + 146, y + 10, rows[i].marker);
    }

    const int my = 202 + 25 * 7 + 4;
    s.text(lx, my + 16, 76, 20, QStringLiteral("Minutes:"));
    const QStringList kinds = {"Pk:", "OPk:", "M2M:"};
    for (int i = 0; i < 3; ++i) {
        s.text(bx + 44 * i, my, 40, 16, kinds.at(i), Qt::black, false, 8);
        s.box(bx + 44 * i, my + 16, 38);
    }
    s.marker(bx + 146, my + 26, 8);

    s.button(bx, my + 48, 126, QStringLiteral("Assign"));
    s.button(bx, my + 80, 126, QStringLiteral("Finish!"));
    return s.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_tutorial_pictures <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = drawCompanyStep(out.filePath(QStringLiteral("CompanyTutorial.png")));
    ok = drawAliasStep(out.filePath(QStringLiteral("AliasTutorial.png"))) && ok;
    if (!ok)
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
    return ok ? 0 : 1;
}
