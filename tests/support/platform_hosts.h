#pragma once

#include "ui_common/mail.h"
#include "ui_common/printing.h"

#include <QList>
#include <QStringList>

namespace testsupport {

// Keeps every document a window prints, in order, so that a test checks what would be printed
// without a printer. A document the test never took fails the test in Fixture::verify().
class PrintRecorder : public ui::PrintHost
{
public:
    void print(const ui::PrintDocument &document) override { m_documents << document; }

    // The documents printed since the last take, oldest first; taking them marks them as seen.
    QList<ui::PrintDocument> take();
    bool pending() const { return !m_documents.isEmpty(); }
    QStringList unseen() const;
    void reset() { m_documents.clear(); }

private:
    QList<ui::PrintDocument> m_documents;
};

// A document's steps in short, for one comparison: a line as `line "text"`, a picture as
// `picture WxH below` (below the lines before it) or `picture WxH at corner`.
QStringList outline(const ui::PrintDocument &document);

// Keeps every "mailto:" text handed to the desktop, and answers as the desktop would (it takes
// them, unless told otherwise). A text the test never took fails the test in Fixture::verify().
class MailRecorder : public ui::MailHost
{
public:
    bool openMailto(const QString &mailto) override
    {
        m_texts << mailto;
        return m_desktopTakesThem;
    }

    void desktopRefuses() { m_desktopTakesThem = false; }
    // The texts handed over since the last take, oldest first.
    QStringList take();
    bool pending() const { return !m_texts.isEmpty(); }
    QStringList unseen() const { return m_texts; }
    void reset();

private:
    QStringList m_texts;
    bool m_desktopTakesThem = true;
};

} // namespace testsupport
