#pragma once

#include <QDateTime>
#include <QString>

// The current date and time, in one place so that tests can fix it.
namespace data::clock {

QDateTime now();
QDate today();
// Fixes the clock (tests); an invalid value sets it free again.
void setFixed(const QDateTime &when);

// A date and time as the regional settings' general date text, as every row sent to the dealer
// carries it: the short date, one blank and the long time without its time zone ("6/15/26
// 10:00:00 AM"); at exactly midnight the date alone.
QString generalDateText(const QDateTime &when);

} // namespace data::clock
