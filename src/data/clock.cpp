/*
 * Gives the current date and time, either the system clock or one fixed by setFixed, and formats a
 * date and time as the regional short date plus the long time without its time zone.
 */
#include "data/clock.h"

#include "data/money.h"

#include <QLocale>

namespace data::clock {

namespace {
QDateTime &fixedTime()
{
    // Starts invalid, so now() follows the system clock until setFixed stores a valid time.
    static QDateTime when;
    return when;
}
} // namespace

QDateTime now()
{
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime();
}
QDate today()
{
    return now().date();
}
void setFixed(const QDateTime &when)
{
    fixedTime() = when;
}

namespace {

// A time format without its time-zone field ("t") and the blank that led to it; quoted text is
// kept as it stands.
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char('t')) {
            out += c;
            continue;
        }
        // Drops the blanks before a "t": "h:mm:ss AP t" becomes "h:mm:ss AP"; a leading "t" also
        // skips the blanks after it.
        while (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
        if (out.isEmpty())
            while (i + 1 < format.size() && format[i + 1].isSpace())
                ++i;
    }
    return out;
}

} // namespace

QString generalDateText(const QDateTime &when)
{
    const QLocale locale = regionalSettings();
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    // Exactly midnight counts as a date alone, so no time is appended.
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') +
           locale.toString(when.time(), withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace data::clock
