#pragma once

#include <QString>

// The hand-over of an e-mail address to the desktop's mail program. Windows call ComposeMailTo;
// the host behind it is the desktop (QDesktopServices), or the test host that the test fixture
// installs, which keeps each text handed over.
namespace ui {

class MailHost
{
public:
    virtual ~MailHost() = default;
    // Hands the "mailto:" text to the mail program; false when the desktop could not take it.
    virtual bool openMailto(const QString &mailto) = 0;
};

// Installs a host (tests); nullptr puts the desktop back.
void setMailHost(MailHost *host);

// Asks the mail program for a new message to `address`: hands it "mailto:" followed by the
// address exactly as given, not encoded. An empty address hands over nothing (false); so does
// one that cannot form an address. False as well when the desktop could not take it.
bool ComposeMailTo(const QString &address);

} // namespace ui
