/*
 * Builds the main window's user list of one account from three reads: the peak text of every usage
 * month, the phones with an open problem, and the phones themselves. addPeak folds the months into
 * per-phone sums, userRows joins those sums and the problem set onto the phones, and
 * averagePeakText turns each sum into the figure shown.
 */
#include "app/main_window_records.h"

#include "data/values.h"
#include "store/problems.h"
#include "store/usage.h"

#include <QHash>

#include <cmath>

namespace app {

QString averagePeakText(long double peakSum, int months)
{
    if (months == 0) return QStringLiteral("NA");
    // The division is done in long double and then narrowed; the check that follows turns any
    // non-finite average into "NA". Example: a sum of 300.5 over 2 months gives 150.25, and the
    // tie at one decimal goes to the even digit, 150.2.
    const double average = double(peakSum / months);
    if (!std::isfinite(average)) return QStringLiteral("NA");
    return data::NumberText(data::NearestEven(average, 1));
}

void addPeak(PeakSums &sums, const QString &phoneid, const QString &peak)
{
    // operator[] inserts a zeroed PeakSum the first time a phone is seen, so its first month
    // starts from 0 peak and 0 months.
    PeakSum &s = sums[phoneid];
    s.peak += data::LeadingNumber(peak);
    ++s.months;
}

QList<UserRow> userRows(const QList<store::phones::UserListed> &phones, const PeakSums &peaks,
                        const QSet<QString> &withOpenProblem)
{
    QList<UserRow> out;
    out.reserve(phones.size());
    for (const store::phones::UserListed &p : phones) {
        // value() gives a default PeakSum for a phone with no usage month, and its zero months
        // make the column "NA".
        const PeakSum s = peaks.value(p.phoneId);
        out << UserRow{.phoneId = p.phoneId,
                       .alias = p.alias,
                       .phonenumber = p.phonenumber,
                       .dcid = p.dcid,
                       .group = store::GroupSlot::mark(p.groupid, p.subphoneid),
                       .repair =
                           withOpenProblem.contains(p.phoneId) ? QStringLiteral("X") : QStringLiteral(" "),
                       .avgPeak = averagePeakText(s.peak, s.months)};
    }
    return out;
}

QList<UserRow> readUserRows(data::Connection &c, const QString &accountId, store::phones::Order order)
{
    // One selection is shared by the peak read and the problem read, so both cover the same phones
    // of the account.
    const auto phones = store::phones::Selection::ofAccount(accountId);
    PeakSums peaks;
    store::usage::forEachPeak(
        c, phones, [&peaks](const QString &phoneid, const QString &peak) { addPeak(peaks, phoneid, peak); });
    const QSet<QString> open = store::problems::phonesWithOpenProblem(c, phones);
    return userRows(store::phones::forAccount(c, accountId, order), peaks, open);
}

} // namespace app
