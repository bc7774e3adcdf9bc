/*
 * Keeps a phone's eight service flags in table Feature, pairing each name in Columns with the
 * Flags entry at the same position; reads and rewrites use only the phone's row with the lowest
 * featureseq.
 */
#include "store/features.h"

#include "data/database.h"

namespace store {

namespace features {

namespace {
// Columns and Flags both hold eight entries, so index i names the column and the flag alike; a
// true flag is written "1", a false one "0".
data::Fields flagFields(const Flags &flags)
{
    data::Fields fields;
    for (int i = 0; i < Columns.size(); ++i)
        fields.append({Columns.at(i), flags.at(i) ? QStringLiteral("1") : QStringLiteral("0")});
    return fields;
}
} // namespace

void addAllOff(data::Connection &c, const QString &phoneId)
{
    data::AddRowAndReadId(c, QStringLiteral("Feature"),
                          {{"phoneid", phoneId},
                           {"voicemail", "0"},
                           {"callerid", "0"},
                           {"roaming", "0"},
                           {"insurance", "0"},
                           {"web", "0"},
                           {"textmessaging", "0"},
                           {"roadsideassist", "0"},
                           {"callrestrictions", "0"}});
}

std::optional<Flags> forPhone(data::Connection &c, const QString &phoneId)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1 FROM Feature WHERE phoneid = ? ORDER BY featureseq")
                             .arg(Columns.join(QLatin1String(", "))),
                         {phoneId});
    // Only the first row is read; further rows of the same phone are ignored.
    if (!q.next()) return std::nullopt;
    Flags flags{};
    for (int i = 0; i < Columns.size(); ++i)
        flags.at(i) = data::text(q, Columns.at(i)) == QLatin1String("1");
    return flags;
}

bool update(data::Connection &c, const QString &phoneId, const Flags &flags)
{
    const QString first = c.scalar(
        QStringLiteral("SELECT featureseq FROM Feature WHERE phoneid = ? ORDER BY featureseq"), {phoneId});
    // An empty featureseq is taken as the phone having no row, so nothing is written.
    if (first.isEmpty()) return false;
    // The row is addressed by its featureseq, so only that first row changes when a phone has
    // several.
    data::UpdateRow(c, QStringLiteral("Feature"), flagFields(flags), QStringLiteral("featureseq"), first);
    return true;
}

void removeFor(data::Connection &c, const phones::Selection &phones)
{
    // refersTo rather than where, because Feature's phoneid holds the phone's key as text.
    c.exec(QStringLiteral("DELETE FROM Feature WHERE ") + phones.refersTo(), {phones.bind()});
}

} // namespace features

} // namespace store
