#pragma once

// Amounts as users type them under three regional settings, for every window that takes money:
// the stored form, or "" where the window refuses the text as no number. A group separator counts
// only where it groups thousands, so the form a window shows ("12.50") is never read a hundredfold.

#include <QLocale>
#include <QString>
#include <QTest>

namespace testsupport {

// Adds the columns settings, typed and stored, and one row per case.
inline void regionalAmountRows()
{
    QTest::addColumn<QLocale>("settings");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale ch(QLocale::German, QLocale::Switzerland); // groups with a right single quote
    QTest::newRow("US thousands") << us << "1,250" << "1250.00";
    QTest::newRow("US cents") << us << "12.50" << "12.50";
    QTest::newRow("US comma before cents") << us << "12,50" << "";
    QTest::newRow("German thousands") << de << "1.250" << "1250.00";
    QTest::newRow("German point before cents") << de << "12.50" << "";
    QTest::newRow("German cents") << de << "12,50" << "12.50";
    QTest::newRow("Swiss thousands") << ch << QString::fromUtf8("1\u2019250") << "1250.00";
    QTest::newRow("Swiss cents") << ch << "12.50" << "12.50";
    QTest::newRow("Swiss quote before cents") << ch << QString::fromUtf8("12\u201950") << "";
}

} // namespace testsupport
