#include "ui_common/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Room kept around a box for the window frame the desktop adds: a title bar and borders.
constexpr int FrameAllowanceWidth = 16;
constexpr int FrameAllowanceHeight = 48;
// The widest a text runs before it wraps, in average characters: a line that can be read at once.
constexpr int ReadableCharacters = 72;
// The least width of an input box's entry, in average characters.
constexpr int EntryCharacters = 40;
// What a title bar holds beside the caption, in title-bar heights: the window's icon, the buttons
// to minimise, maximise and close, and the room the desktop keeps between them and the caption.
constexpr int TitleBarItems = 6;

// The box behind every message, question and input: the text wraps (inside a word too, where one
// word is wider than the box), keeps its line breaks and never takes more than the screen; a text
// too tall for the screen scrolls, so the buttons below it stay in reach.
class TextBox : public QDialog
{
public:
    TextBox(const QString &title, const QString &text, QDialogButtonBox::StandardButtons buttons,
            QDialogButtonBox::StandardButton main, const std::optional<QString> &entryText)
    {
        setWindowTitle(title);
        setObjectName(QStringLiteral("TextBox"));
        auto *layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        m_text = new QTextEdit(this);
        m_text->setObjectName(QStringLiteral("text"));
        m_text->setReadOnly(true);
        m_text->setFrameShape(QFrame::NoFrame);
        m_text->setLineWrapMode(QTextEdit::WidgetWidth);
        m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // It reads as the box's text, not as an entry box.
        QPalette palette = m_text->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        m_text->setPalette(palette);
        m_text->setPlainText(displayText(text));
        layout->addWidget(m_text);

        if (entryText) {
            m_entry = new QLineEdit(*entryText, this);
            m_entry->setObjectName(QStringLiteral("entry"));
            m_entry->selectAll();
            layout->addWidget(m_entry);
        }

        m_buttons = new QDialogButtonBox(buttons, this);
        m_buttons->setObjectName(QStringLiteral("buttons"));
        connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton *b) {
            const QDialogButtonBox::ButtonRole role = m_buttons->buttonRole(b);
            done(role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole ? Accepted
                                                                                             : Rejected);
        });
        layout->addWidget(m_buttons);
        QPushButton *mainButton = m_buttons->button(main);
        mainButton->setDefault(true);
        if (m_entry)
            m_entry->setFocus();
        else
            mainButton->setFocus();

        // The box belongs to the window in use: the one that asked.
        QWidget *asking = QApplication::activeWindow();
        fitTo(asking ? asking->screen() : QGuiApplication::primaryScreen(), titleBarHeight(asking));
        if (asking) placeOver(asking);
    }

    QString entryText() const { return m_entry ? m_entry->text() : QString(); }

private:
    // The width the caption takes in the title bar, with the bar's own items beside it; title bars
    // commonly show the caption in bold.
    int captionWidth(int titleBar) const
    {
        QFont bold = font();
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(windowTitle()) + TitleBarItems * titleBar;
    }

    // The height of the desktop's title bar, as it stands above the window that asked; the style's
    // own where that is not known.
    int titleBarHeight(const QWidget *asking) const
    {
        const int above = asking ? asking->geometry().top() - asking->frameGeometry().top() : 0;
        return above > 0 ? above : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    }

    // Centres the box over a window, kept within that window's screen. The box has no parent, so
    // that no window's look reaches it and no window's closing takes it along; it is placed here,
    // its frame taken to be as thick as the window's.
    void placeOver(const QWidget *window)
    {
        layout()->activate();
        const QRect room = window->screen()->availableGeometry();
        const QSize frame = size() + (window->frameGeometry().size() - window->size());
        QRect placed(QPoint(0, 0), frame);
        placed.moveCenter(window->frameGeometry().center());
        placed.moveLeft(
            std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - frame.width())));
        placed.moveTop(
            std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
        move(placed.topLeft());
    }

    // Sizes the text for the screen: as wide as its longest line up to a readable width (never
    // wider than the screen), and as tall as it runs, up to what the screen leaves for it.
    void fitTo(QScreen *screen, int titleBar)
    {
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const QMargins margins = layout()->contentsMargins();
        const int spacing = layout()->spacing();
        const int chromeWidth = margins.left() + margins.right() + FrameAllowanceWidth;
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_text);

        const int widest = std::max(1, room.width() - chromeWidth);
        const int readable = m_text->fontMetrics().averageCharWidth() * ReadableCharacters;
        // Room for the buttons, and for an answer of some length.
        int least = m_buttons->sizeHint().width();
        if (m_entry) least = std::max(least, m_text->fontMetrics().averageCharWidth() * EntryCharacters);
        least = std::max(least, captionWidth(titleBar) - margins.left() - margins.right());
        least = std::min(widest, least);

        // Measured on a copy laid out as the view will lay it out at that width.
        QTextDocument document;
        document.setDefaultFont(m_text->font());
        document.setDocumentMargin(m_text->document()->documentMargin());
        document.setDefaultTextOption(m_text->document()->defaultTextOption());
        document.setPlainText(m_text->toPlainText());
        qreal longest = 0;
        for (const QString &line : m_text->toPlainText().split(QLatin1Char('\n')))
            longest = std::max(longest, m_text->fontMetrics().horizontalAdvance(line) + 0.0);
        const int ideal = int(std::ceil(longest + 2 * document.documentMargin())) + 1;
        int width = std::clamp(ideal, least, std::max(least, std::min(readable, widest)));
        document.setTextWidth(width);
        int height = int(std::ceil(document.size().height())) + 1;

        int below = m_buttons->sizeHint().height() + spacing;
        if (m_entry) below += m_entry->sizeHint().height() + spacing;
        const int tallest = std::max(m_text->fontMetrics().lineSpacing(),
                                     room.height() - margins.top() - margins.bottom() - below -
                                         FrameAllowanceHeight);
        if (height > tallest) {
            // The text scrolls; the keyboard can reach it to scroll it too.
            height = tallest;
            width = std::min(width + scrollBar, widest);
            m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m_text->setFocusPolicy(Qt::StrongFocus);
        } else {
            m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_text->setFocusPolicy(Qt::NoFocus);
        }
        m_text->setFixedSize(width, height);
        if (m_entry) m_entry->setMinimumWidth(std::min(width, widest));
    }

    QTextEdit *m_text = nullptr;
    QLineEdit *m_entry = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

class DesktopHost : public DialogHost
{
public:
    void showMessage(const QString &text, const QString &title) override
    {
        TextBox box(title, text, QDialogButtonBox::Ok, QDialogButtonBox::Ok, std::nullopt);
        box.exec();
    }
    bool askYesNo(const QString &text, const QString &title) override
    {
        TextBox box(title, text, QDialogButtonBox::Yes | QDialogButtonBox::No, QDialogButtonBox::Yes,
                    std::nullopt);
        return box.exec() == QDialog::Accepted;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override
    {
        TextBox box(title, prompt, QDialogButtonBox::Ok | QDialogButtonBox::Cancel, QDialogButtonBox::Ok,
                    defaultText);
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.entryText();
    }
};

DialogHost *&currentHost()
{
    static DialogHost *host = nullptr;
    return host;
}

DialogHost &host()
{
    static DesktopHost desktop;
    return currentHost() ? *currentHost() : desktop;
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? programTitle() : title;
}

} // namespace

QString programTitle()
{
    return QStringLiteral("Airsteward");
}

void setDialogHost(DialogHost *h)
{
    currentHost() = h;
}

void ShowMessage(const QString &text, const QString &title)
{
    host().showMessage(text, titleOr(title));
}

bool AskYesNo(const QString &text, const QString &title)
{
    return host().askYesNo(text, titleOr(title));
}

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return host().inputBox(prompt, titleOr(title), defaultText);
}

QString displayText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace ui
