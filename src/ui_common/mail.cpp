#include "ui_common/mail.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

namespace {

// The desktop opens the address itself (a portal, or its opener started without a shell).
class DesktopMail : public MailHost
{
public:
    bool openMailto(const QString &mailto) override
    {
        return QDesktopServices::openUrl(QUrl(mailto, QUrl::TolerantMode));
    }
};

MailHost *&currentHost()
{
    static MailHost *host = nullptr;
    return host;
}

MailHost &host()
{
    static DesktopMail desktop;
    return currentHost() ? *currentHost() : desktop;
}

} // namespace

void setMailHost(MailHost *h)
{
    currentHost() = h;
}

bool ComposeMailTo(const QString &address)
{
    if (address.isEmpty()) return false;
    const QString mailto = QStringLiteral("mailto:") + address;
    if (!QUrl(mailto, QUrl::TolerantMode).isValid()) return false;
    return host().openMailto(mailto);
}

} // namespace ui
