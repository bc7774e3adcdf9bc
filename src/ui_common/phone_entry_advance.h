#pragma once

class QLineEdit;

namespace ui {

// A phone-number box passes the focus on once full: after the user changes its text, a box holding
// exactly `capacity` characters gives the focus to `next`; a shorter one (an emptied box included)
// moves nothing. Only the user's change counts: a key the full box refuses leaves its text as it
// was and the focus where it is, and a text the window sets (a stored number) moves nothing. `next` takes the focus as by Tab, its text selected, so that typing
// replaces what an earlier number left there.
void PhoneEntryAdvance(QLineEdit *box, int capacity, QLineEdit *next);

} // namespace ui
