#pragma once

class QComboBox;

namespace ui {

// An editable combo box whose typing stays exactly as typed and runs nothing: no completion, no
// jump to an item whose text matches when the box loses the focus. Only a choice from its list
// changes the item and is activated.
void keepTypingAsTyped(QComboBox *combo);

} // namespace ui
