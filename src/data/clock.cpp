#include "data/clock.h"

#include <QLocale>

namespace data::clock {

namespace {
QDateTime &fixedTime()
{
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

QString generalDateText(const QDateTime &when)
{
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

} // namespace data::clock
