#pragma once

// The user entry panel that the phone step and the user window share: the same boxes with the
// same names, the same checks in the same order, the same defaults and the same wiring.

#include "data/phone_numbers.h"
#include "setup/phone_records.h"
#include "store/common.h"
#include "ui_common/dialogs.h"
#include "ui_common/phone_entry_advance.h"

#include <QComboBox>
#include <QLineEdit>

namespace setup::entry {

// An empty box (no characters at all) takes its default; blanks count as typed.
inline void defaultIfEmpty(QLineEdit *box, const QString &value)
{
    if (box->text().isEmpty()) box->setText(value);
}

inline void defaultIfEmpty(QComboBox *box, const QString &value)
{
    if (box->currentText().isEmpty()) box->setEditText(value);
}

// The panel's own events: a letter picked in Combo3, Combo4 or Combo5 replaces the peak,
// off-peak or mobile-to-mobile minutes, and a full part of the phone number passes the focus on.
template <class Form> void wire(Form &f, QObject *window)
{
    const std::pair<QComboBox *, QLineEdit *> letters[] = {
        {f.Combo3, f.Pk}, {f.Combo4, f.OPk}, {f.Combo5, f.M2M}};
    for (const auto &[combo, box] : letters)
        QObject::connect(combo, &QComboBox::activated, window,
                         [combo, box](int index) { box->setText(combo->itemText(index)); });
    ui::PhoneEntryAdvance(f.pharea, 3, f.phpre);
    ui::PhoneEntryAdvance(f.phpre, 3, f.phfour);
    ui::PhoneEntryAdvance(f.phfour, 4, f.email);
}

// Shows the first check that fails; true when the entry was refused.
template <class Form> bool refused(const Form &f)
{
    const std::optional<QString> refusal = entryRefusal({.alias = f.Alias->text(),
                                                         .area = f.pharea->text(),
                                                         .prefix = f.phpre->text(),
                                                         .line = f.phfour->text(),
                                                         .peak = f.Pk->text()});
    if (refusal) ui::ShowMessage(*refusal);
    return refusal.has_value();
}

// The defaults, written into the boxes so that the window goes on showing them.
template <class Form> void writeDefaults(Form &f)
{
    defaultIfEmpty(f.Model, store::NA);
    defaultIfEmpty(f.ESN, store::NA);
    defaultIfEmpty(f.PlanName, store::NA);
    defaultIfEmpty(f.OPk, QStringLiteral("0"));
    defaultIfEmpty(f.M2M, QStringLiteral("0"));
    defaultIfEmpty(f.email, store::NA);
    defaultIfEmpty(f.Text4, store::NA);
}

// The Phone row the boxes describe, for the given company, account and place in a group.
template <class Form>
store::phones::Details details(const Form &f, const QString &companyId, const QString &accountId,
                               const store::GroupSlot::Stored &group)
{
    return store::phones::Details{
        .companyId = companyId,
        .accountId = accountId,
        .alias = f.Alias->text(),
        .phonenumber = data::JoinPhoneNumber(f.pharea->text(), f.phpre->text(), f.phfour->text()),
        .esn = f.ESN->text(),
        .model = f.Model->text(),
        .planname = f.PlanName->text(),
        .email = f.email->text(),
        .dcid = f.Text4->text(),
        .pkmins = f.Pk->text(),
        .opkmins = f.OPk->text(),
        .m2mins = f.M2M->text(),
        .groupid = group.groupid,
        .subphoneid = group.subphoneid};
}

// The place in a group that the two pickers show.
template <class Form> store::GroupSlot groupSlot(const Form &f)
{
    return store::GroupSlot::fromPickers(f.GroupID->value(), f.SubPhoneID->value());
}

// Ready for the next phone: the boxes that differ from phone to phone are emptied.
template <class Form> void clearForNextPhone(Form &f)
{
    for (QLineEdit *box : {f.Alias, f.Model, f.ESN, f.phfour, f.Text4, f.email})
        box->clear();
}

} // namespace setup::entry
