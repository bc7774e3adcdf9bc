// stops with: layer_guard/records/ui_common/dialogs.h
// stops with: includes no header of a layer above its own
#include "ui_common/dialogs.h"

void probeShowMessage()
{
    ui::ShowMessage(QStringLiteral("Saved..."));
}
