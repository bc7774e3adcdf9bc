#include "ui_common/phone_entry_advance.h"

#include "ui_common/length_limits.h"

#include <QLineEdit>

#include <memory>

namespace ui {

void PhoneEntryAdvance(QLineEdit *box, int capacity, QLineEdit *next)
{
    // The text before the user's edit. A box's length limit puts back the text a refused key would
    // have changed, and the box reports that as an edit too: only a text other than the last one
    // passes the focus on. A text the window sets (a stored number filled in) is no edit: it moves
    // nothing, but it is the last text all the same.
    auto last = std::make_shared<QString>(box->text());
    QObject::connect(box, &QLineEdit::textEdited, box, [box, capacity, next, last](const QString &text) {
        const bool changed = text != *last;
        *last = text;
        if (!changed || characterCount(text) != capacity) return;
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    });
    QObject::connect(box, &QLineEdit::textChanged, box, [last](const QString &text) { *last = text; });
}

} // namespace ui
