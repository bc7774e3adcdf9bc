#pragma once

#include <QDateTime>
#include <QString>

// The current date and time, in one place so that tests can fix it.
namespace data::clock {

QDateTime now();
QDate today();
// Fixes the clock (tests); an invalid value sets it free again.
void setFixed(const QDateTime &when);

// A date and time as text in the system's general form (its short date and time), as the rows
// sent to the dealer carry it.
QString generalDateText(const QDateTime &when);

} // namespace data::clock
