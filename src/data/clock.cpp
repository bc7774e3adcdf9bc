#include "data/clock.h"

namespace data::clock {

namespace {
QDateTime &fixedTime()
{
    static QDateTime when;
    return when;
}
} // namespace

QDateTime now() { return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixed(const QDateTime &when) { fixedTime() = when; }

} // namespace data::clock
