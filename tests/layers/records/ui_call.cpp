// stops with: undefined reference to `ui::ShowMessage(QString const&, QString const&)'
// The call reached by a path the include guard does not see, such as a declaration of its own.
#include <QString>

namespace ui {
void ShowMessage(const QString &text, const QString &title);
}

void probeShowMessage()
{
    ui::ShowMessage(QStringLiteral("Saved..."), QString());
}
