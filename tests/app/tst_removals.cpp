#include "app/removal_records.h"
#include "data/database.h"
#include "support/fixture.h"

#include <QtTest>

#include <functional>

using testsupport::Fixture;

namespace {

// Every table of the working database with its key column.
const QList<QPair<QString, QString>> kTables = {
    {"Company", "companyid"},  {"Account", "accountid"}, {"Phone", "phoneid"},        {"Groups", "groupseq"},
    {"Feature", "featureseq"}, {"Usage", "usageid"},     {"Cost", "costid"},          {"Problem", "repairid"},
    {"Dealer", "dealerseq"},   {"Message", "messageid"}, {"Accessory", "accessoryid"}};

using Snapshot = QMap<QString, QList<QStringList>>; // table -> full rows, key first, by key

Snapshot snapshot(Fixture &fx)
{
    Snapshot s;
    for (const auto &[table, key] : kTables)
        s[table] = fx.rows(QStringLiteral("SELECT %1, * FROM %2 ORDER BY %1").arg(key, table));
    return s;
}

// Two companies with accounts, phones and every kind of row that refers to a phone. Each phone's
// own rows are recorded as they are made, so the expected result never comes from a query.
struct World
{
    QMap<QString, QString> id;                           // "coA", "accA1", "pool", ... -> key
    QMap<QString, QMap<QString, QStringList>> phoneRows; // phone name -> table -> keys it owns

    explicit World(Fixture &fx)
    {
        id["coA"] = fx.addCompany("Alpha");
        id["coB"] = fx.addCompany("Beta");
        id["accA1"] = fx.addAccount(id["coA"], "A-1");
        id["accA2"] = fx.addAccount(id["coA"], "A-2");
        id["accA3"] = fx.addAccount(id["coA"], "A-3"); // holds no phone
        id["accB1"] = fx.addAccount(id["coB"], "B-1"); // Beta's only account

        addPhone(fx, "pool", "coA", "accA1", "3", "0"); // holds group 3's pool
        addPhone(fx, "member", "coA", "accA1", "3", "1");
        addPhone(fx, "solo", "coA", "accA2", "0", "0");
        addPhone(fx, "beta", "coB", "accB1", "0", "0");
        addPhone(fx, "stray", "coB", "accA2", "0", "0");   // Beta's phone on an Alpha account
        addPhone(fx, "visitor", "coA", "accB1", "0", "0"); // Alpha's phone on Beta's account
        fx.addGroup("3", id["coA"], id["accA1"], "1000");

        // Rows whose reference reads as a phone's key as a number but is other text, and rows of
        // no phone: no removal touches them.
        const QString pool = id["pool"];
        fx.addCost("0" + pool, id["coA"], id["accA1"], "5", "2026", "5.00");
        fx.addUsage(pool + ".0", id["coA"], "5", "2026", "10");
        fx.addProblem(" " + pool, id["coA"], "5", "2026", "Padded");
        fx.addCost("", id["coA"], id["accA1"], "5", "2026", "9.00", "Accessory");
        fx.addDealer("1", "Dealer");
        data::Connection c = data::Connection::local();
        data::AddRowAndReadId(c, "Message", {{"header", "Hi"}, {"OMsg", "m"}, {"RMsg", "NA"}});
        data::AddRowAndReadId(c, "Accessory", {{"name", "Case"}, {"price", "9.99"}});
    }

    void addPhone(Fixture &fx, const QString &name, const QString &co, const QString &acc,
                  const QString &group, const QString &sub)
    {
        Fixture::PhoneRow row;
        row.companyId = id[co];
        row.accountId = id[acc];
        row.alias = name;
        row.groupid = group;
        row.subphoneid = sub;
        const QString p = fx.addPhone(row);
        id[name] = p;
        auto &own = phoneRows[name];
        own["Phone"] << p;
        own["Feature"] << fx.rows("SELECT MAX(featureseq) FROM Feature").first().first();
        // Costs of every type, a credit, and one stamped with the other company and account.
        const QString other = co == "coA" ? id["coB"] : id["coA"];
        int month = 1;
        for (const auto &[amount, type] : QList<QPair<QString, QString>>{{"40.00", "Service"},
                                                                         {"75.00", "Repair"},
                                                                         {"19.99", "Accessory"},
                                                                         {"-25", "Other"},
                                                                         {"199.00", "Phone"},
                                                                         {"3.00", "Roaming fee"}}) {
            const QString m = QString::number(month++);
            const QString cost =
                fx.addCost(p, type == "Phone" ? other : id[co], id["accA3"], m, "2026", amount, type);
            own["Cost"] << cost;
            if (type == "Service") own["Usage"] << fx.addUsage(p, id[co], m, "2026", "250", "10", "5", cost);
        }
        own["Usage"] << fx.addUsage(p, other, "2", "2026", "x"); // found by phone whatever its company
        own["Problem"] << fx.addProblem(p, id[co], "3", "2026", "Cracked screen");
        own["Problem"] << fx.addProblem(p, id[co], "1", "2026", "Billing", "Yes", "Credited", own["Cost"][1]);
    }
};

Snapshot without(Snapshot s, const World &w, const QStringList &phones, const QStringList &companies,
                 const QStringList &accounts)
{
    QMap<QString, QSet<QString>> gone;
    for (const QString &p : phones)
        for (auto it = w.phoneRows[p].cbegin(); it != w.phoneRows[p].cend(); ++it)
            for (const QString &k : it.value())
                gone[it.key()].insert(k);
    for (const QString &c : companies)
        gone["Company"].insert(w.id[c]);
    for (const QString &a : accounts)
        gone["Account"].insert(w.id[a]);
    for (auto it = s.begin(); it != s.end(); ++it)
        it.value().removeIf(
            [&](const QStringList &row) { return gone.value(it.key()).contains(row.first()); });
    return s;
}

void compareTables(const Snapshot &actual, const Snapshot &expected)
{
    for (const auto &[table, key] : kTables)
        QVERIFY2(actual[table] == expected[table], qPrintable(table + " differs from what should remain"));
}

} // namespace

class tst_removals : public QObject
{
    Q_OBJECT
private slots:
    void removesExactlyItsRows_data();
    void removesExactlyItsRows();
    void failurePartWayDeletesNothing_data();
    void failurePartWayDeletesNothing();
};

using Removal = std::function<void(const World &)>;
Q_DECLARE_METATYPE(Removal)

void tst_removals::removesExactlyItsRows_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<Removal>("removal");
    QTest::addColumn<QStringList>("phones");
    QTest::addColumn<QStringList>("companies");
    QTest::addColumn<QStringList>("accounts");

    struct Case
    {
        const char *name;
        Removal removal;
        QStringList phones, companies, accounts;
    };
    const QList<Case> cases = {
        // The pool's holder goes; the Groups row and the other member stay.
        {"user holding a pool", [](const World &w) { app::removeUser(w.id["pool"]); }, {"pool"}, {}, {}},
        {"user", [](const World &w) { app::removeUser(w.id["beta"]); }, {"beta"}, {}, {}},
        // Phones by their company reference, across its accounts, and its account without phones;
        // not Beta's phone on an Alpha account.
        {"company",
         [](const World &w) { app::removeCompany(w.id["coA"]); },
         {"pool", "member", "solo", "visitor"},
         {"coA"},
         {"accA1", "accA2", "accA3"}},
        {"other company",
         [](const World &w) { app::removeCompany(w.id["coB"]); },
         {"beta", "stray"},
         {"coB"},
         {"accB1"}},
        {"account",
         [](const World &w) { app::removeAccount(w.id["accA1"]); },
         {"pool", "member"},
         {},
         {"accA1"}},
        // Phones by their account reference, whatever their company.
        {"account with another company's phone",
         [](const World &w) { app::removeAccount(w.id["accA2"]); },
         {"solo", "stray"},
         {},
         {"accA2"}},
        // A company's only account goes; the company stays.
        {"only account",
         [](const World &w) { app::removeAccount(w.id["accB1"]); },
         {"beta", "visitor"},
         {},
         {"accB1"}},
        {"account without phones",
         [](const World &w) { app::removeAccount(w.id["accA3"]); },
         {},
         {},
         {"accA3"}},
        {"both companies",
         [](const World &w) {
             app::removeCompany(w.id["coA"]);
             app::removeCompany(w.id["coB"]);
         },
         {"pool", "member", "solo", "visitor", "beta", "stray"},
         {"coA", "coB"},
         {"accA1", "accA2", "accA3", "accB1"}},
    };
    for (const auto &[backendName, backend] : testsupport::backends())
        for (const Case &c : cases)
            QTest::addRow("%s: %s", backendName, c.name)
                << int(backend) << c.removal << c.phones << c.companies << c.accounts;
}

void tst_removals::removesExactlyItsRows()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    QFETCH(Removal, removal);
    QFETCH(QStringList, phones);
    QFETCH(QStringList, companies);
    QFETCH(QStringList, accounts);
    Fixture fx{Fixture::Backend(backend)};
    const World w(fx);
    const Snapshot before = snapshot(fx);

    removal(w);

    compareTables(snapshot(fx), without(before, w, phones, companies, accounts));
    FIXTURE_VERIFY(fx);
}

void tst_removals::failurePartWayDeletesNothing_data()
{
    QTest::addColumn<int>("backend");
    QTest::addColumn<Removal>("removal");
    const QList<QPair<const char *, Removal>> cases = {
        {"user", [](const World &w) { app::removeUser(w.id["pool"]); }},
        {"company", [](const World &w) { app::removeCompany(w.id["coA"]); }},
        {"account", [](const World &w) { app::removeAccount(w.id["accA1"]); }},
    };
    for (const auto &[backendName, backend] : testsupport::backends())
        for (const auto &[name, removal] : cases)
            QTest::addRow("%s: %s", backendName, name) << int(backend) << removal;
}

void tst_removals::failurePartWayDeletesNothing()
{
    QFETCH(int, backend);
    SKIP_UNLESS_AVAILABLE(Fixture::Backend(backend));
    QFETCH(Removal, removal);
    Fixture fx{Fixture::Backend(backend)};
    const World w(fx);
    // Usage comes after the phone's other rows in every removal: the failure is part-way.
    fx.failStatements("DELETE", "Usage");
    const Snapshot before = snapshot(fx);

    QVERIFY_THROWS_EXCEPTION(data::DbError, removal(w));

    compareTables(snapshot(fx), before);
    FIXTURE_VERIFY(fx);
}

QTEST_MAIN(tst_removals)
#include "tst_removals.moc"
