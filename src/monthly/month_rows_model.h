#pragma once

#include "monthly/usage_records.h"

#include <QAbstractTableModel>
#include <QList>

namespace monthly {

// A phone of the monthly update: its row text and key, what was saved for it this round, and the
// keys of its stored rows.
struct MonthRow
{
    QString text;
    QString phoneid;
    QString peak, offpeak, m2m, cost;
    MonthKeys kept;
};

// The monthly update's rows, a column for each of its lists (each list shows one column): a row is
// held once, not as an item in each of eight lists, so that a company of many phones fills at once.
class MonthRowsModel : public QAbstractTableModel
{
public:
    // In the order of the window's lists, List1 to List8.
    enum Column { Text, Peak, OffPeak, M2m, Cost, PhoneId, CostId, UsageId, Columns };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QList<MonthRow> &rows() const { return m_rows; }
    const MonthRow &row(int row) const { return m_rows.at(row); }
    void setRows(QList<MonthRow> rows);
    // A row's saved entries and kept keys; its text and phone stay.
    void setEntries(int row, const MonthRow &entries);
    // Every row back to not stored: no entries and no kept keys.
    void clearEntries();

private:
    QList<MonthRow> m_rows;
};

} // namespace monthly
