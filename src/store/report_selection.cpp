#include "store/report_selection.h"

#include <QStringList>

namespace store {

QString scopeListText(ScopeKind kind)
{
    static const QStringList texts{QStringLiteral("All"), QStringLiteral("Company"),
                                   QStringLiteral("Account")};
    return texts.value(int(kind)); // a user has none
}

ReportScope pickedScope(ScopeKind kind, const QString &coId, const QString &company, const QString &accId,
                        const QString &account)
{
    switch (kind) {
    case ScopeKind::Company:
        return {kind, coId, company};
    case ScopeKind::Account:
        return {kind, accId, account};
    default:
        return {ScopeKind::All, QStringLiteral("0"), QStringLiteral("All")};
    }
}

QString shownScopeTitle(const ReportScope &scope, QStringView accountPrefix)
{
    if (scope.kind == ScopeKind::Account) return accountPrefix.toString() + scope.title;
    return scope.title;
}

} // namespace store
