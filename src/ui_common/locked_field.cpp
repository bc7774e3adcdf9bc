#include "ui_common/locked_field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

namespace ui {

namespace {

// The palette a locked field had before it was locked: an empty one where it had none of its
// own, so that it inherits again once unlocked.
const char *const UnlockedPalette = "airstewardUnlockedPalette";

} // namespace

void lockField(QWidget *field, bool locked)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(field);
    if (auto *combo = qobject_cast<QComboBox *>(field)) edit = combo->lineEdit();
    if (edit) edit->setReadOnly(locked);

    const QVariant saved = field->property(UnlockedPalette);
    if (!locked) {
        if (!saved.isValid()) return;
        field->setPalette(saved.value<QPalette>());
        field->setProperty(UnlockedPalette, QVariant());
        return;
    }
    if (!saved.isValid())
        field->setProperty(
            UnlockedPalette,
            QVariant::fromValue(field->testAttribute(Qt::WA_SetPalette) ? field->palette() : QPalette()));
    QPalette look = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        look.setBrush(group, QPalette::Base, look.brush(group, QPalette::Window));
    field->setPalette(look);
}

} // namespace ui
