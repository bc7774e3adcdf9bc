#pragma once

#include <QString>

// What the tables share.
namespace store {

// A text field that holds no value: stored for an optional field left empty, and in a reference
// that points nowhere yet (an open problem's fix and cost row).
inline const QString NA = QStringLiteral("NA");

} // namespace store
