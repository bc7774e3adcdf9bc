#pragma once

#include <QString>
#include <QStringView>

// What a report wizard or period picker hands to its report window, and what every report's
// figures take: a value without widgets. A window turns its lists' positions into these enums
// once, at its edge, and writes its hidden holders from them. Months and years stay the texts
// picked or typed: each report compares them its own way (as text or as numbers), and titles
// repeat them as typed.
namespace store {

// The scopes of the wizards' scope lists, at their positions ("All", "Company", "Account"), and
// the one user of a user report.
enum class ScopeKind { All = 0, Company = 1, Account = 2, User = 3 };

// The scope list's text of a scope ("All", "Company", "Account"); empty for a user.
QString scopeListText(ScopeKind kind);

// A report's scope: its kind, its id ("0" for All; else the company's, the account's or the
// phone's key, as text) and its title ("All", the company's name, the account number alone, or
// the user's alias).
struct ReportScope
{
    ScopeKind kind = ScopeKind::Account;
    QString id;
    QString title;
};

// The scope a wizard's scope list picks: All ("0", "All"), or the company's or the account's key
// with the company's name or the account's number.
ReportScope pickedScope(ScopeKind kind, const QString &coId, const QString &company, const QString &accId,
                        const QString &account);

// The scope's title as a report shows it: an account's number after the report's own prefix
// ("Acc. #", "Acc. #: "); any other title as it is.
QString shownScopeTitle(const ReportScope &scope, QStringView accountPrefix);

// The periods lists offer, at their positions ("Month", "Year"), and a range of months.
enum class PeriodKind { Month = 0, Year = 1, Range = 2 };

// The month text of a whole year: a year's reports show month "0", and a month report on month
// "0" covers every month of its year.
inline const QString WholeYearMonth = QStringLiteral("0");
bool isWholeYear(const QString &monthText);

struct ReportPeriod
{
    PeriodKind kind = PeriodKind::Month;
    // Month and Year: the month and year texts the lists show (a year keeps the month list's
    // text, which no figure uses). Range: the start month and year.
    QString month, year;
    // Range: the end month and year.
    QString endMonth, endYear;
};

// The minutes a usage report shows, at their positions in the reports' lists; the allotment they
// are set against is always the peak one.
enum class MinuteType { Peak = 0, OffPeak = 1, M2M = 2 };
// The group activity grid's topic: the minutes it shows.
using Topic = MinuteType;

// An expense report's subject and report type, at their positions in the wizards' lists.
enum class Subject { Monthly = 0, TypePercent = 1 };
enum class ReportType { Chart = 0, Data = 1 };

struct ReportSelection
{
    ReportScope scope;
    ReportPeriod period;
    MinuteType minutes = MinuteType::Peak;  // usage reports: the minute type or topic
    Subject subject = Subject::TypePercent; // expense reports
    ReportType reportType = ReportType::Chart;
};

} // namespace store
