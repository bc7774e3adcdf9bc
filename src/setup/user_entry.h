#pragma once

// The user entry panel that the phone step and the user window share: the same boxes with the
// same names, the same checks in the same order and the same defaults.

#include "data/phone_numbers.h"
#include "setup/phone_records.h"
#include "ui_common/dialogs.h"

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

// Shows the first check that fails; true when the entry was refused.
template <class Form> bool refused(const Form &f)
{
    if (f.Alias->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Assign An Alias..."));
        return true;
    }
    if (f.pharea->text().isEmpty() || f.phpre->text().isEmpty() || f.phfour->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Assign A Phone Number..."));
        return true;
    }
    if (f.Pk->text().isEmpty()) {
        ui::ShowMessage(QStringLiteral("Please Enter Peak Minutes..."));
        return true;
    }
    return false;
}

// The defaults, written into the boxes so that the window goes on showing them.
template <class Form> void writeDefaults(Form &f)
{
    const QString na = QStringLiteral("NA");
    defaultIfEmpty(f.Model, na);
    defaultIfEmpty(f.ESN, na);
    defaultIfEmpty(f.PlanName, na);
    defaultIfEmpty(f.OPk, QStringLiteral("0"));
    defaultIfEmpty(f.M2M, QStringLiteral("0"));
    defaultIfEmpty(f.email, na);
    defaultIfEmpty(f.Text4, na);
}

// The Phone row the boxes describe, for the given company, account and group values.
template <class Form>
PhoneDetails details(const Form &f, const QString &companyId, const QString &accountId,
                     const QString &groupid, const QString &subphoneid)
{
    return PhoneDetails{companyId,
                        accountId,
                        f.Alias->text(),
                        data::JoinPhoneNumber(f.pharea->text(), f.phpre->text(), f.phfour->text()),
                        f.ESN->text(),
                        f.Model->text(),
                        f.PlanName->text(),
                        f.email->text(),
                        f.Text4->text(),
                        f.Pk->text(),
                        f.OPk->text(),
                        f.M2M->text(),
                        groupid,
                        subphoneid};
}

// Ready for the next phone: the boxes that differ from phone to phone are emptied.
template <class Form> void clearForNextPhone(Form &f)
{
    for (QLineEdit *box : {f.Alias, f.Model, f.ESN, f.phfour, f.Text4, f.email})
        box->clear();
}

} // namespace setup::entry
