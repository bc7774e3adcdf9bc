#pragma once

#include "store/costs.h"

#include <QDate>
#include <QList>
#include <QString>

// The expense ledger of one phone: its user actions and what it shows. Its lines and this year's
// total, which the user summary shows as well, are store::costs::ledgerLineText and yearTotal.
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

// The ledger's monthly average for the year of `today`: the year's amounts summed and divided by
// the month's number, to two decimals with a tie to the even cent; "$", the figure, " For ", the
// year ("$14.17 For 2026").
QString monthlyAverageText(const QList<store::costs::LedgerLine> &lines, const QDate &today);

// The details box of one charge; lines are separated by two lone carriage returns.
QString chargeDetailsText(const store::costs::Row &row);

} // namespace monthly
