#include "ui_common/typed_combo.h"

#include <QComboBox>
#include <QLineEdit>

namespace ui {

void keepTypingAsTyped(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // The combo box takes the end of typing as a choice of the item with the text typed (even in
    // another letter case); here that is typing, not a choice.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
}

} // namespace ui
