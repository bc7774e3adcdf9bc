#include "data/database.h"
#include "data/secret_box.h"
#include "data/settings.h"
#include "dealer_link/update_info_records.h"
#include "store/accessories.h"
#include "support/fixture_test.h"

#include <QSqlRecord>
#include <QtTest>

using namespace dealer_link;

// The information update's saves and the catalogue refresh, on the working database and the
// dealer test server.
class tst_update_info_records : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void defaultsAndStripping();
    void companySavedLocallyAsGivenAndStrippedAtTheDealer();
    void companyNotSavedWhenTheDealerCannotBeReached();
    void dealerUpdateFailingAfterTheLocalSave_data();
    void dealerUpdateFailingAfterTheLocalSave();
    void dealerWithoutTheCompanysCopy();
    void companyGoneStoresNothing();
    void accountStoredStrippedWithThePasswordAsTyped();
    void accountGoneStoresNothing();
    void catalogueReplacedByTheDealersRowsForTheId();
    void catalogueEmptiedByADealerWithoutRows();
    void catalogueKeptWhenTheDealerFails_data();
    void catalogueKeptWhenTheDealerFails();
    void catalogueKeptWhenALocalInsertFails();
    void catalogueUntouchedWithoutADealer();

private:
    // Routes the code under test to the dealer test server when the fixture can; otherwise it
    // prints the fixture's reason as a warning and returns false, so the caller can QSKIP instead
    // of failing.
    bool dealerServer();
    void addDealerCompany(const QString &companyId);
    void addDealerAccessory(int dealerId, const QString &name, const QString &price = "4.50");
    // Reads the generated accessoryid as well, so two snapshots that match prove no row was
    // deleted and inserted again under a new key.
    QList<QStringList> catalogue()
    {
        return fx->rows("SELECT accessoryid, name, description, price, type FROM Accessory");
    }

    const store::companies::Details typed{"Bob's Phones", "1 Main St", "Suite 'B'",
                                          "314-555-0100", "O'Hara",    "St. Louis",
                                          "MO",           "63101",     "bob@example.com"};
};

bool tst_update_info_records::dealerServer()
{
    QString why;
    if (fx->useDealerServer(&why)) return true;
    qWarning("%s", qPrintable(why));
    return false;
}

void tst_update_info_records::addDealerCompany(const QString &companyId)
{
    data::Connection dealer = fx->dealerDirect();
    // Every text column is 'Old' and recieved is 'Yes', so any field a save rewrites, including
    // recieved turning to 'No', stands out against an untouched row.
    dealer.exec(
        "INSERT INTO Company (companyid, companyname, address1, address2, city, state, zip, phone, contact, "
        "email, recieved) VALUES (?, 'Old', 'Old', 'Old', 'Old', 'Old', 'Old', 'Old', 'Old', 'Old', 'Yes')",
        {companyId});
}

void tst_update_info_records::addDealerAccessory(int dealerId, const QString &name, const QString &price)
{
    data::Connection dealer = fx->dealerDirect();
    // Description is the name plus " described" and type is always 'A', so 'Holster' comes back as
    // 'Holster described' with type 'A'; the price goes in as text and may carry blanks.
    dealer.exec("INSERT INTO Accessory (DealerID, name, description, price, type) VALUES (?, ?, ?, ?, 'A')",
                {qlonglong(dealerId), name, name + " described", price});
}

void tst_update_info_records::defaultsAndStripping()
{
    // "NA" in every empty company box but the city; a blank is not empty
    const store::companies::Details empty{" ", "", "", "", "", "", "", "", ""};
    const store::companies::Details filled = companyWithDefaults(empty);
    QCOMPARE(QStringList({filled.companyname, filled.addressline1, filled.addressline2, filled.phonenumber,
                          filled.contactname, filled.city, filled.state, filled.zip, filled.email}),
             QStringList({" ", "NA", "NA", "NA", "NA", "", "NA", "NA", "NA"}));
    // dealerCopy removes apostrophes only: "Bob's Phones" becomes "Bobs Phones" and "Suite 'B'"
    // becomes "Suite B", while the period and blank in "St. Louis" stay.
    const store::companies::Details copy = dealerCopy(typed);
    QCOMPARE(QStringList({copy.companyname, copy.addressline2, copy.contactname, copy.city}),
             QStringList({"Bobs Phones", "Suite B", "OHara", "St. Louis"}));

    const store::accounts::Details none = accountWithDefaults({"", "", "", ""});
    QCOMPARE(QStringList({none.account, none.password, none.service, none.billcycle}),
             QStringList({"NA", "NA", "NA", "NA"}));
    // accountAsStored strips apostrophes from account, service and bill cycle ("12'34" to "1234",
    // "1'5" to "15") but leaves the password exactly as typed.
    const store::accounts::Details stored = accountAsStored({"12'34", "it's me", "T-Mobile'", "1'5"});
    QCOMPARE(QStringList({stored.account, stored.password, stored.service, stored.billcycle}),
             QStringList({"1234", "it's me", "T-Mobile", "15"}));
}

void tst_update_info_records::companySavedLocallyAsGivenAndStrippedAtTheDealer()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    const QString co = fx->addCompany("Bob");
    const QString other = fx->addCompany("Other");
    addDealerCompany(co);
    addDealerCompany(other);
    store::companies::Details withEmpties = typed;
    withEmpties.city.clear();
    withEmpties = companyWithDefaults(withEmpties);

    // Locally the values are stored as given, apostrophes included; at the dealer the same record
    // arrives stripped with recieved set to 'No', and the other company's 'Old' row shows the
    // update reached only the row with this companyid.
    const CompanySave save = saveCompany(co, withEmpties);
    QCOMPARE(save.outcome, CompanySaveOutcome::Saved);
    QCOMPARE(fx->rows("SELECT companyname, addressline1, addressline2, city, state, zip, phonenumber, "
                      "contactname, email FROM Company WHERE companyid = ?",
                      {data::key(co)}),
             (QList<QStringList>{{"Bob's Phones", "1 Main St", "Suite 'B'", "", "MO", "63101", "314-555-0100",
                                  "O'Hara", "bob@example.com"}}));
    QCOMPARE(
        fx->dealerRows("SELECT companyid, companyname, address1, address2, city, state, zip, phone, contact, "
                       "email, recieved FROM Company ORDER BY companyid"),
        (QList<QStringList>{{co, "Bobs Phones", "1 Main St", "Suite B", "", "MO", "63101", "314-555-0100",
                             "OHara", "bob@example.com", "No"},
                            {other, "Old", "Old", "Old", "Old", "Old", "Old", "Old", "Old", "Old", "Yes"}}));

    // saved again (nothing changed), the dealer's copy is marked unread again
    data::Connection dealer = fx->dealerDirect();
    // Marking every dealer row read and saving identical data shows the save rewrites recieved
    // even when no field changes, and again only for this company.
    dealer.exec("UPDATE Company SET recieved = 'Yes'");
    QCOMPARE(saveCompany(co, withEmpties).outcome, CompanySaveOutcome::Saved);
    QCOMPARE(fx->dealerRows("SELECT recieved FROM Company ORDER BY companyid"),
             (QList<QStringList>{{"No"}, {"Yes"}}));
}

void tst_update_info_records::companyNotSavedWhenTheDealerCannotBeReached()
{
    const QString co = fx->addCompany("Bob");
    // Runs without the test server: with a dead dealer the outcome is DealerNotReached and the
    // local row keeps the values addCompany gave it, so the local save does not go ahead.
    fx->useDeadDealerServer();
    const CompanySave save = saveCompany(co, typed);
    QCOMPARE(save.outcome, CompanySaveOutcome::DealerNotReached);
    QCOMPARE(save.dealer.failure, data::DealerFailure::NotReached);
    QCOMPARE(fx->rows("SELECT companyname, city FROM Company"), (QList<QStringList>{{"Bob", "NA"}}));

    // a dealer setting its driver cannot be given is refused by name, before anything is stored
    fx->useStandInDealer(1, "FreeTDS");
    data::settings::setValue("Dealer/Database", "a;b}");
    const CompanySave refused = saveCompany(co, typed);
    QCOMPARE(refused.outcome, CompanySaveOutcome::DealerNotReached);
    QCOMPARE(refused.dealer.failure, data::DealerFailure::SettingRefused);
    QVERIFY(refused.dealer.refusal.contains("Dealer/Database"));
    QCOMPARE(fx->rows("SELECT companyname FROM Company"), (QList<QStringList>{{"Bob"}}));
}

void tst_update_info_records::dealerUpdateFailingAfterTheLocalSave_data()
{
    // Each row holds a trigger body; both make the dealer's Company update fail, one by ending the
    // dealer's own session and one by raising an error.
    QTest::addColumn<QString>("trigger");
    // the dealer's server goes away just as the update reaches it
    QTest::newRow("dealer stopped") << "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW;";
    QTest::newRow("dealer refuses") << "RAISE EXCEPTION 'refused'; RETURN NEW;";
}

void tst_update_info_records::dealerUpdateFailingAfterTheLocalSave()
{
    QFETCH(QString, trigger);
    if (!dealerServer()) QSKIP("no dealer test server");
    const QString co = fx->addCompany("Bob");
    addDealerCompany(co);
    {
        data::Connection dealer = fx->dealerDirect();
        // A row-level BEFORE UPDATE trigger fails only the dealer's update, leaving the reads and
        // the inserts made above unaffected.
        dealer.exec("CREATE FUNCTION fail_update() RETURNS trigger AS $body$ BEGIN " + trigger +
                    " END $body$ LANGUAGE plpgsql");
        dealer.exec("CREATE TRIGGER fail_update BEFORE UPDATE ON Company FOR EACH ROW EXECUTE FUNCTION "
                    "fail_update()");
    }
    // The outcome is DealerNotUpdated while the local row already holds the typed values with
    // apostrophes, so a dealer failure at this point does not undo the local save.
    QCOMPARE(saveCompany(co, typed).outcome, CompanySaveOutcome::DealerNotUpdated);
    QCOMPARE(fx->rows("SELECT companyname, contactname FROM Company"),
             (QList<QStringList>{{"Bob's Phones", "O'Hara"}}));
    {
        data::Connection dealer = fx->dealerDirect();
        dealer.exec("DROP TRIGGER fail_update ON Company");
        dealer.exec("DROP FUNCTION fail_update()");
    }
    // The dealer row still reads 'Old' and 'Yes', so the failed update left no partial change.
    QCOMPARE(fx->dealerRows("SELECT companyname, recieved FROM Company"),
             (QList<QStringList>{{"Old", "Yes"}}));
}

void tst_update_info_records::dealerWithoutTheCompanysCopy()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    const QString co = fx->addCompany("Bob");
    addDealerCompany(co + "0"); // another company's copy, whose key begins with this one's
    // DealerHasNoRecord shows the dealer row is matched on the whole key, not on a prefix of it;
    // the local save still went through.
    QCOMPARE(saveCompany(co, typed).outcome, CompanySaveOutcome::DealerHasNoRecord);
    QCOMPARE(fx->rows("SELECT companyname FROM Company"), (QList<QStringList>{{"Bob's Phones"}}));
    QCOMPARE(fx->dealerRows("SELECT companyname, recieved FROM Company"),
             (QList<QStringList>{{"Old", "Yes"}}));

    // a value the dealer's connection would cut short is not sent at all; the local row stands
    addDealerCompany(co);
    store::companies::Details withNul = typed;
    withNul.contactname = QString("Ann") + QChar(u'\0') + "Lee";
    QCOMPARE(saveCompany(co, withNul).outcome, CompanySaveOutcome::DealerNotUpdated);
    data::Connection c = data::Connection::local();
    // Reading back through store::companies::byId compares the whole QString, so the characters
    // after the NUL are checked too; both dealer rows stay 'Old' and 'Yes'.
    QCOMPARE(store::companies::byId(c, co)->contactname, withNul.contactname);
    QCOMPARE(fx->dealerRows("SELECT companyname, recieved FROM Company ORDER BY companyid"),
             (QList<QStringList>{{"Old", "Yes"}, {"Old", "Yes"}}));
}

void tst_update_info_records::companyGoneStoresNothing()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    const QString co = fx->addCompany("Bob");
    addDealerCompany(co);
    // Removing the local company after its dealer copy exists gives CompanyGone; no local row is
    // recreated and the dealer copy keeps 'Old'.
    fx->run("DELETE FROM Company");
    QCOMPARE(saveCompany(co, typed).outcome, CompanySaveOutcome::CompanyGone);
    QCOMPARE(fx->count("Company"), 0);
    QCOMPARE(fx->dealerRows("SELECT companyname FROM Company"), (QList<QStringList>{{"Old"}}));
}

void tst_update_info_records::accountStoredStrippedWithThePasswordAsTyped()
{
    const QString co = fx->addCompany("Bob");
    // The account starts with a password protected by secret_box, and a second account of the same
    // company shows the update touches one accountid only.
    const QString acc = fx->addAccount(co, "111", "Verizon", "15", data::secret_box::protect("old"));
    const QString other = fx->addAccount(co, "222");
    // The password is given with blanks at both ends and an apostrophe, to show it is neither
    // stripped nor trimmed.
    QCOMPARE(saveAccount(acc, {"12'34", " it's me ", "Sprint' PCS", "3'1"}), AccountSaveOutcome::Saved);
    QCOMPARE(fx->rows("SELECT companyid, account, service, billcycle FROM Account WHERE accountid = ?",
                      {data::key(acc)}),
             (QList<QStringList>{{co, "1234", "Sprint PCS", "31"}}));
    const QString stored =
        fx->rows("SELECT password FROM Account WHERE accountid = ?", {data::key(acc)})[0][0];
    // The raw column holds the protected form, not the plain text, while reading through
    // store::accounts::byId gives back " it's me " unchanged.
    QVERIFY2(data::secret_box::isProtected(stored), "kept protected at rest");
    QVERIFY(!stored.contains("me"));
    data::Connection c = data::Connection::local();
    QCOMPARE(store::accounts::byId(c, acc)->password, QString(" it's me "));
    QCOMPARE(fx->rows("SELECT account, password FROM Account WHERE accountid = ?", {data::key(other)}),
             (QList<QStringList>{{"222", "NA"}}));
}

void tst_update_info_records::accountGoneStoresNothing()
{
    const QString co = fx->addCompany("Bob");
    const QString acc = fx->addAccount(co, "111");
    fx->run("DELETE FROM Account");
    // With the row deleted the save reports AccountGone and the count stays 0, so no row is
    // inserted in its place.
    QCOMPARE(saveAccount(acc, {"1", "2", "3", "4"}), AccountSaveOutcome::AccountGone);
    QCOMPARE(fx->count("Account"), 0);
}

void tst_update_info_records::catalogueReplacedByTheDealersRowsForTheId()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    {
        data::Connection c = data::Connection::local();
        // Two starter rows go in first, so the refresh can be seen replacing them rather than
        // adding to them.
        store::accessories::addStarterRows(c);
    }
    addDealerAccessory(7, "Holster", "12.5");
    addDealerAccessory(1, "Other dealer's", "1");
    addDealerAccessory(7, "Bob's Charger", "19.99 ");
    {
        data::Connection dealer = fx->dealerDirect();
        dealer.exec(
            "INSERT INTO Accessory (DealerID, name) VALUES (7, 'Bare')"); // NULL description, price, type
    }
    const CatalogueRefresh refresh = refreshCatalogue("7");
    QCOMPARE(refresh.outcome, CatalogueOutcome::Updated);
    // Three rows, Holster, Bob's Charger and Bare; the dealer 1 row is left out and the starter
    // rows are gone.
    QCOMPARE(refresh.rows, 3);
    data::Connection c = data::Connection::local();
    QList<QStringList> shown;
    for (const store::accessories::Row &row : store::accessories::all(c))
        shown << QStringList{row.name, row.description, row.price, row.type};
    // as they come, apostrophes and blanks kept, in the dealer's order
    QCOMPARE(shown, (QList<QStringList>{{"Holster", "Holster described", "12.5", "A"},
                                        {"Bob's Charger", "Bob's Charger described", "19.99 ", "A"},
                                        {"Bare", "", "", ""}}));
    const QList<QStringList> rows = catalogue();
    // Keys above 2 that rise in dealer order show the rows were inserted afresh in that order
    // instead of taking over the starter rows' keys.
    QVERIFY(rows[0][0].toInt() > 2 && rows[1][0].toInt() > rows[0][0].toInt()); // new generated keys
    // The dealer's NULL description, price and type are stored as empty text, so no NULL
    // description reaches the local table.
    QCOMPARE(fx->rows("SELECT COUNT(*) FROM Accessory WHERE description IS NULL"),
             (QList<QStringList>{{"0"}}));
}

void tst_update_info_records::catalogueEmptiedByADealerWithoutRows()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    {
        data::Connection c = data::Connection::local();
        store::accessories::addStarterRows(c);
    }
    addDealerAccessory(2, "Someone else's");
    // The dealer holds rows only for dealer 2, so the refresh for "1" gets none; an empty answer
    // still counts as Updated and empties the local catalogue.
    const CatalogueRefresh refresh = refreshCatalogue("1");
    QCOMPARE(refresh.outcome, CatalogueOutcome::Updated);
    QCOMPARE(refresh.rows, 0);
    QCOMPARE(fx->count("Accessory"), 0);
}

void tst_update_info_records::catalogueKeptWhenTheDealerFails_data()
{
    // reachable chooses how the dealer fails: false points at a dead server, true reaches the test
    // server after its Accessory table is dropped.
    QTest::addColumn<bool>("reachable");
    QTest::newRow("dealer down") << false;
    QTest::newRow("catalogue read failing") << true;
}

void tst_update_info_records::catalogueKeptWhenTheDealerFails()
{
    QFETCH(bool, reachable);
    {
        data::Connection c = data::Connection::local();
        store::accessories::addStarterRows(c);
    }
    // The snapshot with keys is taken before the dealer is broken, so the final comparison proves
    // nothing was deleted or inserted again.
    const QList<QStringList> before = catalogue();
    if (reachable) {
        if (!dealerServer()) QSKIP("no dealer test server");
        data::Connection dealer = fx->dealerDirect();
        dealer.exec("DROP TABLE Accessory");
    } else {
        fx->useDeadDealerServer();
    }
    const CatalogueRefresh refresh = refreshCatalogue("1");
    QCOMPARE(refresh.outcome, CatalogueOutcome::DealerFailed);
    // A dealer without the table refused the read; one down was not reached.
    QCOMPARE(refresh.dealer.failure,
             reachable ? data::DealerFailure::StatementRefused : data::DealerFailure::NotReached);
    QCOMPARE(catalogue(), before);
}

void tst_update_info_records::catalogueKeptWhenALocalInsertFails()
{
    if (!dealerServer()) QSKIP("no dealer test server");
    {
        data::Connection c = data::Connection::local();
        store::accessories::addStarterRows(c);
    }
    const QList<QStringList> before = catalogue();
    for (const char *name : {"First", "Refused", "Third"})
        addDealerAccessory(1, name);
    // SQLite trigger that aborts only the insert of 'Refused', the second of the dealer's three
    // rows, after 'First' has already gone in.
    fx->run("CREATE TRIGGER refuse_one BEFORE INSERT ON Accessory WHEN NEW.name = 'Refused' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QCOMPARE(refreshCatalogue("1").outcome, CatalogueOutcome::LocalFailed);
    // The catalogue equals the snapshot, so the removed starter rows and the 'First' insert were
    // rolled back along with the failed insert.
    QCOMPARE(catalogue(), before);
}

void tst_update_info_records::catalogueUntouchedWithoutADealer()
{
    {
        data::Connection c = data::Connection::local();
        store::accessories::addStarterRows(c);
    }
    fx->useDeadDealerServer();
    // An empty dealer id gives NoDealer even though a dead server is set, and both starter rows
    // remain.
    QCOMPARE(refreshCatalogue("").outcome, CatalogueOutcome::NoDealer);
    QCOMPARE(fx->count("Accessory"), 2);
}

QTEST_MAIN(tst_update_info_records)
#include "tst_update_info_records.moc"
