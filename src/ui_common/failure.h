#pragma once

#include "data/errors.h"

#include <QString>

namespace ui {

// The window edge of a failure: logs its own words (see data::logFailure) and shows the window's
// one sentence instead.
void ShowFailure(const data::Error &e, const QString &sentence, const QString &title = QString());

// What a window says when the working database could not be used: alone, or ending the sentence
// of what was therefore not done ("Message Not Sent").
QString workingDatabaseFailedText();
QString workingDatabaseFailedText(const QString &notDone);

} // namespace ui
