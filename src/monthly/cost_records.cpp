/*
 * Carries out the expense ledger's actions on the working database and builds its shown texts. The
 * two actions each open their own local connection, and the two text builders use only the values
 * they are given.
 */
#include "monthly/cost_records.h"

#include "data/database.h"
#include "data/values.h"
#include "store/phones.h"

namespace monthly {

QString addLedgerCharge(const LedgerCharge &l)
{
    data::Connection c = data::Connection::local();
    // The company comes from the phone's own row, not from the caller, so the charge carries the
    // company the phone belongs to.
    const QString companyId = store::phones::companyIdAsWritten(c, l.phoneid);
    return store::costs::add(c, {.phoneid = l.phoneid,
                                 .companyid = companyId,
                                 .accountid = l.accountid,
                                 .month = l.month,
                                 .year = l.year,
                                 .amount = l.amount,
                                 .type = l.type,
                                 .description = l.description});
}

void deleteCharge(const QString &costId)
{
    data::Connection c = data::Connection::local();
    store::costs::remove(c, costId);
}

QString monthlyAverageText(const QList<store::costs::LedgerLine> &lines, const QDate &today)
{
    // today.month() runs from 1 to 12, so the divisor is never zero. Example: a year total of
    // 170.00 in month 3 gives 170.00 / 3 = 56.666..., rounded to 56.67.
    const double figure = data::NearestEven(store::costs::yearTotal(lines, today.year()) / today.month(), 2);
    return data::DollarText(figure) + QStringLiteral(" For ") + QString::number(today.year());
}

QString chargeDetailsText(const store::costs::Row &row)
{
    const QString gap = QStringLiteral("\r\r");
    return row.month + QLatin1Char('/') + row.year + gap + QStringLiteral("Type: ") + row.type + gap +
           QStringLiteral("Amount: $") + row.amount + gap + QStringLiteral("Expense Description: ") +
           row.description;
}

} // namespace monthly
