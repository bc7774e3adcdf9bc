#pragma once

#include "store/costs.h"

#include <QDate>
#include <QList>
#include <QString>

// The expense ledger of one phone: its user actions and what it shows.
namespace monthly {

// The ledger's "Add": one charge of the phone, booked to the company its own row names (its key
// compared as written; empty when the phone is gone) and to the ledger's account. One
// connection; returns the new charge's key.
struct LedgerCharge
{
    QString phoneid, accountid, month, year, amount, type, description;
};
QString addLedgerCharge(const LedgerCharge &charge);

// The ledger's "Delete": the charge, whatever its type.
void deleteCharge(const QString &costId);

// The amounts of the lines whose year reads as `year`, summed; a line without an amount adds
// nothing. The ledger and the user summary count this year's charges with it.
double yearTotal(const QList<store::costs::LedgerLine> &lines, int year);

// The ledger's monthly average for the year of `today`: the year's amounts summed and divided by
// the month's number, to two decimals with a tie to the even cent; "$", the figure, " For ", the
// year ("$14.17 For 2026").
QString monthlyAverageText(const QList<store::costs::LedgerLine> &lines, const QDate &today);

// A ledger line as the list shows it (the user summary lists its charges alike): "month/year", the type and
// the amount, four blanks apart.
QString ledgerLineText(const store::costs::LedgerLine &line);

// The details box of one charge; lines are separated by two lone carriage returns.
QString chargeDetailsText(const store::costs::Row &row);

} // namespace monthly
