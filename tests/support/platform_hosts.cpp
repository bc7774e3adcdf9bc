/*
 * Implements the recorders' draining and summaries. take() swaps the held list out, so the
 * recorder is empty afterwards. unseen() renders each document still held as "name: outline" text.
 * outline() turns each step into one short text.
 */
#include "platform_hosts.h"

namespace testsupport {

QList<ui::PrintDocument> PrintRecorder::take()
{
    QList<ui::PrintDocument> out;
    // The swap leaves m_documents empty, so pending() is false until the next print.
    out.swap(m_documents);
    return out;
}

QStringList PrintRecorder::unseen() const
{
    QStringList out;
    for (const ui::PrintDocument &d : m_documents)
        out << d.name + QStringLiteral(": ") + outline(d).join(QLatin1String(", "));
    return out;
}

QStringList outline(const ui::PrintDocument &document)
{
    QStringList out;
    for (const ui::PrintStep &s : document.steps) {
        if (s.kind == ui::PrintStep::Kind::Line)
            out << QStringLiteral("line \"%1\"").arg(s.text);
        else
            out << QStringLiteral("picture %1x%2 %3")
                       .arg(s.image.width())
                       .arg(s.image.height())
                       .arg(s.atPageCorner ? QStringLiteral("at corner") : QStringLiteral("below"));
    }
    return out;
}

QStringList MailRecorder::take()
{
    QStringList out;
    out.swap(m_texts);
    return out;
}

void MailRecorder::reset()
{
    m_texts.clear();
    // Resetting also restores the desktop's acceptance after desktopRefuses().
    m_desktopTakesThem = true;
}

} // namespace testsupport
