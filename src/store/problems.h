#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace data {
class Connection;
}
namespace store::phones {
class Selection;
}

// Table Problem: the repair and billing problems of the phones. A problem is open ("No") until it
// is fixed ("Yes"); its fix and cost row key hold "NA" until then.
namespace store::problems {

inline const QString Solved = QStringLiteral("Yes");
inline const QString Open = QStringLiteral("No");

struct Row
{
    QString repairid, phoneid, companyid, month, year, description, solved, fix, costid;
};

// A new open problem.
struct NewProblem
{
    QString phoneId, companyId, month, year, description;
};
void add(data::Connection &c, const NewProblem &p);
// Marks a problem fixed, with its fix text and the key of its "Repair" cost row.
void markFixed(data::Connection &c, const QString &repairId, const QString &fix, const QString &costId);

// A phone's problems (phoneid compared as text), in the order they were stored.
QList<Row> forPhoneAsStored(data::Connection &c, const QString &phoneId);
// A phone's problems (phoneid compared as text), newest first: year, then month, both descending
// and compared as text, so that within one year 9 comes before 12 and 10 before 1.
QList<Row> forPhone(data::Connection &c, const QString &phoneId);
// One problem by its key (compared as a number); none when the row is gone.
std::optional<Row> byId(data::Connection &c, const QString &repairId);
bool exists(data::Connection &c, const QString &repairId);
// The selected phones with at least one open problem (their keys as stored in Problem).
QSet<QString> phonesWithOpenProblem(data::Connection &c, const phones::Selection &phones);

void remove(data::Connection &c, const QString &repairId);
// Deletes the rows of the selected phones.
void removeFor(data::Connection &c, const phones::Selection &phones);

// How the detail text of a problem ends.
enum class DetailsEnding {
    Fixed,          // "Fix: ..." and "Cost: $..." ("Cost: NA" when the cost row is gone)
    Current,        // nothing after the description
    NotYetRepaired, // "Fix: Problem Not Yet Repaired."
};
// The detail text of one problem, as the repair log and the user summary show it; lines are
// separated by a lone carriage return. costAmount is used by the Fixed ending only.
QString RepairDetailsText(const Row &row, DetailsEnding ending,
                          const std::optional<QString> &costAmount = std::nullopt);

} // namespace store::problems
