#include "ui_common/failure.h"

#include "ui_common/dialogs.h"

namespace ui {

void ShowFailure(const data::Error &e, const QString &sentence, const QString &title)
{
    data::logFailure(e, qPrintable(sentence));
    ShowMessage(sentence, title);
}

} // namespace ui
