#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace data {
class Connection;
}
namespace store {
enum class ScopeKind;
namespace phones {
class Selection;
}
} // namespace store

// Table Cost: every charge booked to a phone (monthly service, ledger expenses and credits,
// repairs, accessory orders). Amounts are stored in AmountText's form, credits as negatives.
namespace store::costs {

// The cost types; a reader that sorts by type matches these words exactly.
namespace types {
inline const QString Accessory = QStringLiteral("Accessory");
inline const QString Phone = QStringLiteral("Phone");
inline const QString Repair = QStringLiteral("Repair");
inline const QString Service = QStringLiteral("Service");
inline const QString Other = QStringLiteral("Other");
// In the order the expense ledger offers them.
inline QStringList all()
{
    return {Accessory, Phone, Repair, Service, Other};
}
} // namespace types

struct Row
{
    QString phoneid, companyid, accountid, month, year, amount, type, description;
};

// Stores one charge and returns its key.
QString add(data::Connection &c, const Row &row);
// Rewrites the charge whose key is `kept`, or, when there is none (or no key), stores a new one;
// returns the key now holding the charge.
QString put(data::Connection &c, const QString &kept, const Row &row);
// Whether all (true) or none (false) of the charges are stored under their keys exactly as given:
// a read back of what a transaction wrote; a data::Error when only some are.
bool allStored(data::Connection &c, const QStringList &keys, const QList<Row> &rows);
// One charge by its key (compared as a number); none when it is gone.
std::optional<Row> byId(data::Connection &c, const QString &costId);
// The amount of one charge; none when it is gone.
std::optional<QString> amountOf(data::Connection &c, const QString &costId);

// A phone's charges as the ledger lists them: latest year first, then latest month, both
// compared as text (within a year 9 comes before 12, 10 before 1).
struct LedgerLine
{
    QString costid, month, year, type, amount;
};
QList<LedgerLine> forPhone(data::Connection &c, const QString &phoneId);
// A line as the ledger and the user summary list it: "month/year", the type and the amount, four
// blanks apart, each as stored.
QString ledgerLineText(const LedgerLine &line);
// The amounts of the lines whose year reads as `year`, summed; a line without an amount adds
// nothing. The ledger and the user summary count this year's charges with it.
double yearTotal(const QList<LedgerLine> &lines, int year);

void remove(data::Connection &c, const QString &costId);
// Deletes the rows of the selected phones.
void removeFor(data::Connection &c, const phones::Selection &phones);

// One charge as the expense reports read it.
struct Charge
{
    QString phoneid, month, year, amount, type;
};
// Every charge of one phone (phoneid compared as text), as stored.
QList<Charge> ofPhone(data::Connection &c, const QString &phoneId);
// The text of a year figure that is a plain four-digit year ("2026" for 2026), which of every
// stored year text only that very text reads as; none for any other figure.
std::optional<QString> plainYearText(double year);
// What the share chart reads of the charges of the phones of a scope (every charge for All, else
// those whose phoneid refers to a phone of the company or account) that may fall in the year
// `year`: the phone and the amount, the month only when `withMonth`, and the year text only where
// it is not the year's own plain text (`year` is then that text itself, shared). Of the rows
// whose year is a plain four-digit text, only those of that text are read; every other row,
// which only the caller's own reading can place, is read too (every charge of the scope when the
// figure is no plain year).
QList<Charge> ofScopeMaybeInYear(data::Connection &c, ScopeKind kind, const QString &id, double year,
                                 bool withMonth);
// The charges of one of the five types of one year (and month, when given), compared as text,
// whose own companyid, accountid or phoneid (a user's scope) is `id`; every charge for All.
QList<Charge> ofTypesInPeriod(data::Connection &c, ScopeKind kind, const QString &id, const QString &year,
                              const std::optional<QString> &month);
// The same charges of a whole year, latest month first (as text).
QList<Charge> ofTypesInYear(data::Connection &c, ScopeKind kind, const QString &id, const QString &year);

} // namespace store::costs
