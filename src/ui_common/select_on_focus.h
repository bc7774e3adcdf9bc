#pragma once

class QLineEdit;

namespace ui {

// A box whose whole text is selected whenever it takes the focus (by Tab, by the program, or by a
// click that gives it the focus; a drag keeps what it selects), so that typing replaces the text.
// Its text is selected now as well: the box that a window opens with keeps the selection when the
// window gives it the focus.
void selectWholeOnFocus(QLineEdit *box);

} // namespace ui
