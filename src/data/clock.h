#pragma once

#include <QDateTime>

// The current date and time, in one place so that tests can fix it.
namespace data::clock {

QDateTime now();
QDate today();
// Fixes the clock (tests); an invalid value sets it free again.
void setFixed(const QDateTime &when);

} // namespace data::clock
