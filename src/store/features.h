#pragma once

#include "store/phones.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace data {
class Connection;
}

// Table Feature: a phone's service flags, one row per phone.
namespace store {

namespace features {

// The eight service flags, in the order of their columns; each stored "1" (on) or "0" (off).
inline const QStringList Columns = {QStringLiteral("voicemail"),
                                    QStringLiteral("callerid"),
                                    QStringLiteral("roaming"),
                                    QStringLiteral("insurance"),
                                    QStringLiteral("web"),
                                    QStringLiteral("textmessaging"),
                                    QStringLiteral("roadsideassist"),
                                    QStringLiteral("callrestrictions")};
using Flags = std::array<bool, 8>;

// A new phone's row, every flag off.
void addAllOff(data::Connection &c, const QString &phoneId);
// The flags of a phone's first row (phoneid compared as text); a flag is on when it holds "1".
// None when the phone has no row.
std::optional<Flags> forPhone(data::Connection &c, const QString &phoneId);
// Rewrites the flags of a phone's first row; false, with nothing stored, when it has none.
bool update(data::Connection &c, const QString &phoneId, const Flags &flags);
void removeFor(data::Connection &c, const phones::Selection &phones);

} // namespace features

} // namespace store
