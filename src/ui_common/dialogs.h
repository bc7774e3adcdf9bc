#pragma once

#include <QString>

#include <optional>

// The message, question and input boxes every window uses. Windows call the free functions; the
// host behind them is the desktop's boxes, or the test host that the test fixture installs.
namespace ui {

class DialogHost
{
public:
    virtual ~DialogHost() = default;
    virtual void showMessage(const QString &text, const QString &title) = 0;
    virtual bool askYesNo(const QString &text, const QString &title) = 0;
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText) = 0;
};

// The program's title, shown by every box without a title of its own.
QString programTitle();

// Installs a host (tests); nullptr puts the desktop's boxes back.
void setDialogHost(DialogHost *host);

// A text with an OK button only, no icon.
void ShowMessage(const QString &text, const QString &title = QString());
// A text with Yes and No; true only for Yes.
bool AskYesNo(const QString &text, const QString &title = QString());
// A prompt with an entry box; no value when the user cancels.
std::optional<QString> InputBox(const QString &prompt, const QString &title = QString(),
                                const QString &defaultText = QString());

// A lone carriage return separates lines in the stored text; the box shows it as a line break.
QString displayText(const QString &text);

} // namespace ui
