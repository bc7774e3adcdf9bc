#pragma once

class QWidget;

namespace ui {

// Locks or unlocks an entry field (a line edit, or an editable combo box's edit field): a locked
// one takes no typing and looks read-only, its background the window's colour rather than the
// entry colour (Qt's Fusion style draws a read-only box as an editable one), and unlocking brings
// back the look it had. A locked combo box's list is the window's to keep shut.
void lockField(QWidget *field, bool locked);

} // namespace ui
