#pragma once

// Driving the set-up windows' own controls in tests: typed combo boxes, the one-row pickers and
// the user entry panel that the phone step and the user window share.

#include "data/database.h"
#include "store/accounts.h"
#include "support/gui.h"
#include "ui_common/one_row_spinner.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace setuptest {

// One stored account, the password read back as typed.
inline std::optional<store::accounts::Row> readAccount(const QString &accountId)
{
    data::Connection c = data::Connection::local();
    return store::accounts::byId(c, accountId);
}

inline QString comboText(QWidget *window, const char *comboName)
{
    auto *combo = testsupport::control<QComboBox>(window, comboName);
    return combo ? combo->currentText() : QString();
}

inline QString boxText(QWidget *window, const char *boxName)
{
    auto *box = testsupport::control<QLineEdit>(window, boxName);
    return box ? box->text() : QString();
}

// Steps a picker to the item with this text, as its arrows would.
inline void pick(QWidget *window, const char *pickerName, const QString &item)
{
    auto *picker = testsupport::control<OneRowSpinner>(window, pickerName);
    QVERIFY(picker);
    const int at = int(picker->items().indexOf(item));
    QVERIFY2(at >= 0, qPrintable(item));
    while (picker->value() < at)
        picker->stepUp();
    while (picker->value() > at)
        picker->stepDown();
}

inline QString shown(QWidget *window, const char *pickerName)
{
    auto *picker = testsupport::control<OneRowSpinner>(window, pickerName);
    return picker ? picker->shownItem() : QString();
}

// One user's entries; empty texts leave their boxes empty.
struct User
{
    QString alias, area, prefix, line, email, ptt, model, esn, plan, pk, opk, m2m;
    QString group = "----", sub = "Ind";
};

inline void enter(QWidget *window, const User &u)
{
    using testsupport::type;
    const QList<QPair<const char *, QString>> boxes = {
        {"Alias", u.alias},   {"pharea", u.area}, {"phpre", u.prefix}, {"phfour", u.line},
        {"email", u.email},   {"Text4", u.ptt},   {"Model", u.model},  {"ESN", u.esn},
        {"PlanName", u.plan}, {"Pk", u.pk},       {"OPk", u.opk},      {"M2M", u.m2m}};
    for (const auto &[name, text] : boxes) {
        type(window, name, text);
        if (QTest::currentTestFailed()) return;
    }
    pick(window, "GroupID", u.group);
    pick(window, "SubPhoneID", u.sub);
}

inline QStringList entryBoxes(QWidget *window)
{
    QStringList out;
    for (const char *name : {"Alias", "pharea", "phpre", "phfour", "email", "Text4", "Model", "ESN",
                             "PlanName", "Pk", "OPk", "M2M"})
        out << boxText(window, name);
    return out;
}

} // namespace setuptest

Q_DECLARE_METATYPE(setuptest::User)
