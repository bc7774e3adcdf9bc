#include "app/main_window_records.h"

#include "data/values.h"
#include "store/problems.h"

#include <QHash>

#include <cmath>

namespace app {

QString averagePeakText(long double peakSum, int months)
{
    if (months == 0) return QStringLiteral("NA");
    const double average = double(peakSum / months);
    if (!std::isfinite(average)) return QStringLiteral("NA");
    return data::NumberText(data::NearestEven(average, 1));
}

QList<UserRow> userRows(const QList<store::phones::UserListed> &phones,
                        const QList<store::usage::Peak> &peaks, const QSet<QString> &withOpenProblem)
{
    struct Sum
    {
        long double peak = 0; // the widest sum: peaks near the largest double stay finite
        int months = 0;
    };
    QHash<QString, Sum> sums;
    for (const store::usage::Peak &p : peaks) {
        Sum &s = sums[p.phoneid];
        s.peak += data::LeadingNumber(p.peak);
        ++s.months;
    }
    QList<UserRow> out;
    out.reserve(phones.size());
    for (const store::phones::UserListed &p : phones) {
        const Sum s = sums.value(p.phoneId);
        out << UserRow{p.phoneId,
                       p.alias,
                       p.phonenumber,
                       p.dcid,
                       store::GroupSlot::mark(p.groupid, p.subphoneid),
                       withOpenProblem.contains(p.phoneId) ? QStringLiteral("X") : QStringLiteral(" "),
                       averagePeakText(s.peak, s.months)};
    }
    return out;
}

QList<UserRow> readUserRows(data::Connection &c, const QString &accountId, store::phones::Order order)
{
    const auto phones = store::phones::Selection::ofAccount(accountId);
    const QList<store::usage::Peak> peaks = store::usage::peaks(c, phones);
    const QSet<QString> open = store::problems::phonesWithOpenProblem(c, phones);
    return userRows(store::phones::forAccount(c, accountId, order), peaks, open);
}

} // namespace app
