#include "ui_common/phone_entry_advance.h"

#include "ui_common/length_limits.h"

#include <QLineEdit>

namespace ui {

void PhoneEntryAdvance(QLineEdit *box, int capacity, QWidget *next)
{
    if (characterCount(box->text()) == capacity) next->setFocus();
}

} // namespace ui
