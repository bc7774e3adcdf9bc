#pragma once

class QComboBox;
class QEvent;

namespace ui {

// An editable combo box whose typing stays exactly as typed and runs nothing: no completion, no
// jump to an item whose text matches when the box loses the focus. Only a choice from its list
// changes the item and is activated.
void keepTypingAsTyped(QComboBox *combo);

// Whether a locked combo box must swallow this event (from its event filter): keys, clicks and the
// wheel would choose an item; Tab and Shift+Tab still move the focus on.
bool lockedComboSwallows(const QEvent *event);

} // namespace ui
