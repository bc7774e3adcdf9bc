#include "ui_common/phone_entry_advance.h"

#include "ui_common/length_limits.h"

#include <QLineEdit>

namespace ui {

void PhoneEntryAdvance(QLineEdit *box, int capacity, QLineEdit *next)
{
    // A box's length limit puts back the text a refused key would have changed, and the box
    // reports that as a change too: only a text other than the last one passes the focus on.
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box, capacity, next, last = box->text()](const QString &text) mutable {
                         const bool changed = text != last;
                         last = text;
                         if (!changed || characterCount(text) != capacity) return;
                         next->setFocus(Qt::TabFocusReason);
                         next->selectAll();
                     });
}

} // namespace ui
