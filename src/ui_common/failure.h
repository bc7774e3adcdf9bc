#pragma once

#include "data/errors.h"

#include <QString>

namespace ui {

// The window edge of a failure: logs its own words (see data::logFailure) and shows the window's
// one sentence instead.
void ShowFailure(const data::Error &e, const QString &sentence, const QString &title = QString());

} // namespace ui
