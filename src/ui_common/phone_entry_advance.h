#pragma once

class QLineEdit;
class QWidget;

namespace ui {

// The phone-number boxes pass the focus on once full: call it from each box's change event.
// A box holding exactly `capacity` characters gives the focus to `next`; a shorter one (an
// emptied box included) moves nothing.
void PhoneEntryAdvance(QLineEdit *box, int capacity, QWidget *next);

} // namespace ui
