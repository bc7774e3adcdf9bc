#include "ui_common/phone_entry_advance.h"

#include <QLineEdit>

namespace ui {

void PhoneEntryAdvance(QLineEdit *box, int capacity, QWidget *next)
{
    if (box->text().size() == capacity) next->setFocus();
}

} // namespace ui
