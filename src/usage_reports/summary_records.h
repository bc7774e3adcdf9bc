#pragma once

#include "store/costs.h"
#include "store/features.h"
#include "store/phones.h"
#include "store/problems.h"
#include "store/usage.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace data {
class Connection;
}

// The individual user summary of one phone: what it reads, the figures it shows, and its two
// edits (the service features and the plan).
namespace usage_reports::summary {

// What a value of the summary shows until the load fills it, and where there is nothing to show.
inline const QString Placeholder = QStringLiteral("------");

// A problem as the summary lists it: "month/year - description - solved", each as stored.
QString problemLine(const store::problems::Row &row);
// A month of usage as the date column shows it: "month-year".
QString usageDate(const store::usage::Row &row);

// The figures of a phone's months of usage, the rows in the order listed.
struct UsageFigures
{
    // The averages of the three columns, in whole minutes.
    QString avgPeak, avgOffPeak, avgM2m;
    // The highest and lowest peak entries, as stored; on a tie the one nearest the end stays.
    QString highest, lowest;
    // The average peak as shown against the allotment: "NA", or the figure to one decimal and "%".
    QString percentage;
    bool overAllotment = false; // the percentage is above 100
};
// None when the phone has no usage. `pkmins` is the phone's own allotment, as stored.
std::optional<UsageFigures> usageFigures(const QList<store::usage::Row> &rows, const QString &pkmins);

// This year's charges: their total and the monthly average over the months so far, as "$" texts.
struct ChargeFigures
{
    QString total, monthlyAverage;
};
ChargeFigures chargeFigures(const QList<store::costs::LedgerLine> &lines, const QDate &today);

// Everything the summary shows of one phone, read in the order of its load.
struct Summary
{
    store::phones::Details phone;
    std::optional<QString> company; // none: the company row is gone
    std::optional<QString> account; // the phone's own account; none: its row is gone
    QList<store::problems::Row> problems;
    QList<store::usage::Row> usage;
    std::optional<UsageFigures> usageFigures;
    std::optional<store::features::Flags> features; // none: the phone has no Feature row
    QList<store::costs::LedgerLine> charges;
    ChargeFigures chargeFigures;
};
// The summary of a phone (its key compared as a number) on the caller's connection, the year
// and month taken from `today`; none when the phone's row is gone.
std::optional<Summary> readSummary(data::Connection &c, const QString &phoneId, const QDate &today);

// The detail text of a listed problem as it stands now: not yet repaired while its cost key is
// "NA", else its fix and the amount of its cost row. None when the problem's row is gone.
std::optional<QString> problemDetails(data::Connection &c, const QString &repairId);

enum class SaveOutcome { Stored, RowGone };
// Stores the eight flags in the phone's Feature row. RowGone, with nothing stored, when the phone
// or its Feature row is gone; a missing Feature row is never added.
SaveOutcome saveFeatures(const QString &phoneId, const store::features::Flags &flags);
// Stores the plan texts exactly as given in the phone's row; RowGone when it is gone.
SaveOutcome savePlan(const QString &phoneId, const store::phones::Plan &plan);

} // namespace usage_reports::summary
