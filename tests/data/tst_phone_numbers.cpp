/*
 * Data-driven Qt tests for joining three phone number parts with dashes and for splitting a stored
 * number back into three parts. Each _data slot fills a table whose columns the matching slot
 * fetches by name, so the names and types in the two must agree.
 */
#include "data/phone_numbers.h"

#include <QtTest>

class tst_phone_numbers : public QObject
{
    Q_OBJECT
private slots:
    void join_data();
    void join();
    void split_data();
    void split();
};

void tst_phone_numbers::join_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("joined");
    // Joining puts one dash between parts and changes nothing else, so a dash typed inside "4-5"
    // gives four dash-separated pieces.
    QTest::newRow("plain") << "123"
                           << "456"
                           << "7890"
                           << "123-456-7890";
    // Blanks at the edges of parts pass through untouched in the joined text.
    QTest::newRow("dash typed inside") << "123"
                                       << "4-5"
                                       << "6789"
                                       << "123-4-5-6789";
    QTest::newRow("blanks kept") << " 12"
                                 << "456"
                                 << "789 "
                                 << " 12-456-789 ";
}

void tst_phone_numbers::join()
{
    QFETCH(QString, area);
    QFETCH(QString, prefix);
    QFETCH(QString, line);
    QFETCH(QString, joined);
    QCOMPARE(data::JoinPhoneNumber(area, prefix, line), joined);
}

void tst_phone_numbers::split_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three parts") << "123-456-7890" << QStringList{"123", "456", "7890"};
    // A stored number with more than three dash pieces keeps only the first three, so "6789" after
    // "4" and "5" is lost.
    QTest::newRow("more parts: first three") << "123-4-5-6789" << QStringList{"123", "4", "5"};
    // Only "NA" exactly means no number and splits into three empty parts; the next row shows the
    // check is case-sensitive.
    QTest::newRow("no number") << "NA" << QStringList{"", "", ""};
    QTest::newRow("na in lower case is a number") << "na" << QStringList{"na", "", ""};
    QTest::newRow("missing parts empty") << "123-456" << QStringList{"123", "456", ""};
    QTest::newRow("empty parts kept") << "-456-" << QStringList{"", "456", ""};
    QTest::newRow("nothing trimmed") << " 1 - 2 - 3 " << QStringList{" 1 ", " 2 ", " 3 "};
}

void tst_phone_numbers::split()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, parts);
    const data::PhoneNumberParts p = data::SplitPhoneNumber(stored);
    // The extra parentheses keep the comma in the brace list from splitting the macro's arguments.
    QCOMPARE((QStringList{p.area, p.prefix, p.line}), parts);
}

QTEST_MAIN(tst_phone_numbers)
#include "tst_phone_numbers.moc"
