/*
 * Maps a wizard's scope kind and picked ids to a ReportScope, names scope kinds as the scope list
 * shows them, and tests for the whole-year month text.
 */
#include "store/report_selection.h"

#include <QStringList>

namespace store {

QString scopeListText(ScopeKind kind)
{
    static const QStringList texts{QStringLiteral("All"), QStringLiteral("Company"),
                                   QStringLiteral("Account")};
    // QStringList::value returns an empty QString for index 3, which is past the three texts.
    return texts.value(int(kind)); // a user has none
}

ReportScope pickedScope(ScopeKind kind, const QString &coId, const QString &company, const QString &accId,
                        const QString &account)
{
    switch (kind) {
    case ScopeKind::Company:
        return {.kind = kind, .id = coId, .title = company};
    case ScopeKind::Account:
        return {.kind = kind, .id = accId, .title = account};
    default:
        // Any kind other than Company or Account, User included, comes back as All with id "0".
        return {.kind = ScopeKind::All, .id = QStringLiteral("0"), .title = QStringLiteral("All")};
    }
}

bool isWholeYear(const QString &monthText)
{
    return monthText == WholeYearMonth;
}

QString shownScopeTitle(const ReportScope &scope, QStringView accountPrefix)
{
    if (scope.kind == ScopeKind::Account) return accountPrefix.toString() + scope.title;
    return scope.title;
}

} // namespace store
