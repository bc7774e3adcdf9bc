/*
 * Logs a failure's error together with its sentence, then shows the user only the sentence.
 */
#include "ui_common/failure.h"

#include "ui_common/dialogs.h"

namespace ui {

void ShowFailure(const data::Error &e, const QString &sentence, const QString &title)
{
    data::logFailure(e, qPrintable(sentence));
    ShowMessage(sentence, title);
}

QString workingDatabaseFailedText()
{
    return QStringLiteral("The Working Database Could Not Be Used...");
}

QString workingDatabaseFailedText(const QString &notDone)
{
    // Adds a comma and a space after notDone, before the shared text.
    return notDone + QLatin1String(", ") + workingDatabaseFailedText();
}

} // namespace ui
