#include "ui_common/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace ui {

namespace {

class DesktopHost : public DialogHost
{
public:
    void showMessage(const QString &text, const QString &title) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, displayText(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool askYesNo(const QString &text, const QString &title) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, displayText(text), QMessageBox::Yes | QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override
    {
        bool ok = false;
        const QString value = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                    QLineEdit::Normal, defaultText, &ok);
        if (!ok) return std::nullopt;
        return value;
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
