/*
 * Implements the flat table model behind the monthly update's eight lists. Every column reads the
 * same MonthRow. setRows swaps the whole set inside a model reset. setEntries and clearEntries
 * change values in place and signal only the Peak to UsageId columns, because Text and PhoneId
 * never change there.
 */
#include "monthly/month_rows_model.h"

namespace monthly {

int MonthRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MonthRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant MonthRowsModel::data(const QModelIndex &index, int role) const
{
    // Only the display and edit roles carry values; any other role, or a row past the end, gives
    // an empty variant.
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const MonthRow &r = m_rows.at(index.row());
    switch (Column(index.column())) {
    case Text: return r.text;
    case Peak: return r.peak;
    case OffPeak: return r.offpeak;
    case M2m: return r.m2m;
    case Cost: return r.cost;
    case PhoneId: return r.phoneid;
    case CostId: return r.kept.costid;
    case UsageId: return r.kept.usageid;
    case Columns: break;
    }
    return {};
}

void MonthRowsModel::setRows(QList<MonthRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void MonthRowsModel::setEntries(int row, const MonthRow &entries)
{
    // row must lie in 0 to rowCount() - 1.
    MonthRow &r = m_rows[row];
    r.peak = entries.peak;
    r.offpeak = entries.offpeak;
    r.m2m = entries.m2m;
    r.cost = entries.cost;
    r.kept = entries.kept;
    // Peak through UsageId are contiguous in Column, so one range covers every changed column.
    emit dataChanged(index(row, Peak), index(row, UsageId));
}

void MonthRowsModel::clearEntries()
{
    // An empty model returns here because the range below would end at row -1.
    if (m_rows.isEmpty()) return;
    for (MonthRow &r : m_rows)
        r = MonthRow{.text = r.text, .phoneid = r.phoneid, .peak = {}, .offpeak = {}, .m2m = {}, .cost = {}, .kept = {}};
    emit dataChanged(index(0, Peak), index(int(m_rows.size()) - 1, UsageId));
}

} // namespace monthly
