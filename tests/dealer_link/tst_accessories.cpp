#include "app/frmMain.h"
#include "data/database.h"
#include "data/money.h"
#include "data/settings.h"
#include "dealer_link/FrmAccessories.h"
#include "support/dealer_peers.h"
#include "support/fixture_test.h"
#include "support/gui.h"
#include "support/wait_watch.h"

#include <QGuiApplication>
#include <QSqlRecord>
#include <QtTest>

using namespace testsupport;

// The accessory cart driven as the user drives it, opened from the main window's menu.
class tst_accessories : public testsupport::FixtureTest
{
    Q_OBJECT
private slots:
    void opensWithTheContextAndBothPickers();
    void addToCartChecksInOrder_data();
    void addToCartChecksInOrder();
    void figuresAfterAddsAndDeletes();
    void moneyIsDollarsUnderAnySettings_data();
    void moneyIsDollarsUnderAnySettings();
    void typedQuantityReplacesTheShownOne();
    void placeOrderChargesEachLineAndSendsOneRow();
    void placeOrderRefusals();
    void orderFailuresKeepTheCart();
    void orderWaitsForASilentDealerAndWillNotClose();
    void orderPlacedWhileTheMainWindowClosesIsStoredAndTold();

private:
    void prepare() override;
    void finish() override
    {
        // Only the pointers are cleared; a test that saw a window destroyed has already set its
        // own pointer to nullptr.
        cart = nullptr;
        main = nullptr;
    }
    void openMain();
    void openCart();
    // Fills the entry and presses "Add To Cart".
    void add(const QString &quantity, int user, int accessory);
    // Returns every item of the named list in the cart, one item per cart line in the line
    // columns.
    QStringList column(const char *name) { return items(control<QListWidget>(cart, name)); }
    QString comboText(const char *name) { return control<QComboBox>(cart, name)->currentText(); }

    // Ids as the fixture returns them, in text, compared against the hidden columns and the stored
    // rows.
    QString co, acc, beta, betaAcc, ann, bob, cy;
    frmMain *main = nullptr;
    FrmAccessories *cart = nullptr;
};

void tst_accessories::prepare()
{
    co = fx->addCompany("Acme");
    acc = fx->addAccount(co, "555-1");
    ann = fx->addPhone({co, acc, "Ann", "555-123-4567", "E1", "V60"});
    bob = fx->addPhone({co, acc, "Bob O'Hara", "555-123-4568", "E2", "K9"});
    const QString other = fx->addAccount(co, "555-2");
    fx->addPhone({co, other, "Other account"});
    // Ann, Bob and Cy share Acme's account 555-1, so they are the three users the picker offers;
    // the phone on 555-2 and Dee under Beta must not appear.
    cy = fx->addPhone({co, acc, "Cy", "555-123-4569", "E3", "Razr"});
    beta = fx->addCompany("Beta");
    betaAcc = fx->addAccount(beta, "B-1");
    fx->addPhone({beta, betaAcc, "Dee"});
    // Two accessories share the price 6.99, and the others cost 1200.00 and 0.10. Kid''s doubles
    // the quote for SQL. "Case - Leather" holds a dash so that the cart must take name and type
    // from the catalogue row, not split the picker text.
    fx->run("INSERT INTO Accessory (name, description, price, type) VALUES ('CLA', 'Car Lighter Adapter', "
            "'6.99', 'A'), ('Leather Case', 'Leather Carrying Case', '6.99', 'A'), ('Case - Leather', 'x', "
            "'1200.00', 'OEM'), ('Kid''s Clip', 'y', '0.10', 'A')");
}

void tst_accessories::openMain()
{
    main = ui::openWindow<frmMain>();
    ui::bringToFront(main);
    // QTRY_COMPARE waits until the main window's list has filled with the three phones of account
    // 555-1.
    QTRY_COMPARE(control<QListWidget>(main, "List1")->count(), 3);
    QCOMPARE(main->accId(), acc);
}

void tst_accessories::openCart()
{
    trigger(main, "BuyAccessories");
    // The cart is found among the open windows, since the action returns nothing.
    cart = ui::findWindow<FrmAccessories>();
    QVERIFY(cart && cart->isVisible());
}

void tst_accessories::add(const QString &quantity, int user, int accessory)
{
    type(cart, "Text1", quantity);
    // A negative index leaves that picker alone, so its prompt or any typed text stays.
    if (user >= 0) choose(cart, "Combo1", user);
    if (accessory >= 0) choose(cart, "Combo2", accessory);
    click(cart, "Command1");
}

void tst_accessories::opensWithTheContextAndBothPickers()
{
    fx->addDealer("D-7", "First");
    fx->addDealer("D-8", "Second");
    openMain();
    openCart();
    QCOMPARE(cart->windowTitle(), QString("Accessories"));
    QCOMPARE(holderText(cart, "AccID"), acc);
    QCOMPARE(holderText(cart, "CoID"), co);
    // Of the two dealers, D-7 is the one the cart holds.
    QCOMPARE(holderText(cart, "DlrID"), QString("D-7"));
    QCOMPARE(items(control<QComboBox>(cart, "Combo1")), (QStringList{"User", "Ann", "Bob O'Hara", "Cy"}));
    // List7 holds the phone ids parallel to Combo1's items, with 0 for the prompt; List9 does the
    // same for prices.
    QCOMPARE(column("List7"), (QStringList{"0", ann, bob, cy}));
    // Each accessory reads as name, a dash and its type.
    QCOMPARE(items(control<QComboBox>(cart, "Combo2")),
             (QStringList{"Accessory Item...", "CLA - A", "Leather Case - A", "Case - Leather - OEM",
                          "Kid's Clip - A"}));
    QCOMPARE(column("List9"), (QStringList{"0", "6.99", "6.99", "1200.00", "0.10"}));
    QCOMPARE(comboText("Combo1"), QString("User"));
    QCOMPARE(comboText("Combo2"), QString("Accessory Item..."));
    QCOMPARE(control<QLineEdit>(cart, "Text1")->text(), QString("1"));
    for (const char *money : {"Label9", "Label14", "Label11"})
        QCOMPARE(labelText(cart, money), QString("$0.00"));
    QCOMPARE(
        labelText(cart, "Label12"),
        QString(
            "* Please talk to your dealer about shipping charges and tax rates that may or may not apply."));
    for (const char *hidden : {"AccID", "CoID", "DlrID", "List7", "List9", "List10"})
        QVERIFY2(!control<QWidget>(cart, hidden)->isVisible(), hidden);
    for (const char *shown :
         {"List6", "List5", "List1", "List2", "List3", "List4", "Command2", "Command3", "Command4"})
        QVERIFY2(control<QWidget>(cart, shown)->isVisible(), shown);

    // Opened again while open: the same cart, its lines and context kept.
    add("2", 1, 1);
    // Switching the main window to Beta must not reach the cart already open.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);
    trigger(main, "BuyAccessories");
    QCOMPARE(ui::findWindow<FrmAccessories>(), cart);
    QCOMPARE(column("List1"), QStringList{"Ann"});
    QCOMPARE(holderText(cart, "CoID"), co);
    QCOMPARE(items(control<QComboBox>(cart, "Combo1")).size(), 4);
}

// The quantity box's text is selected whenever it takes the focus, so that a quantity typed
// replaces the "1" it holds: on opening, by Shift+Tab from the user picker after an add, by a click.
void tst_accessories::typedQuantityReplacesTheShownOne()
{
    openMain();
    openCart();
    // The cart must be the active window for the focus checks and for typing at the focus to work.
    QApplication::setActiveWindow(cart);
    QVERIFY(QTest::qWaitForWindowActive(cart));
    auto *quantity = control<QLineEdit>(cart, "Text1");
    QCOMPARE(focused(), QString("Text1"));
    // typeAtFocus types wherever focus is, so "3" replacing "1" shows the text was selected when
    // the cart opened.
    typeAtFocus("3");
    QCOMPARE(quantity->text(), QString("3"));
    choose(cart, "Combo1", 1);
    choose(cart, "Combo2", 1);
    // Label9 shows the entry's price before it is added: 3 × 6.99 = $20.97.
    QCOMPARE(labelText(cart, "Label9"), QString("$20.97"));
    click(cart, "Command1");

    // After an add, focus goes to the user picker, so one backward tab step reaches the quantity.
    QCOMPARE(focused(), QString("Combo1"));
    QCOMPARE(tabWalk(1, true), QStringList{"Text1"});
    typeAtFocus("2");
    QCOMPARE(quantity->text(), QString("2"));
    choose(cart, "Combo1", 2);
    choose(cart, "Combo2", 2);
    click(cart, "Command1");

    QTest::mouseClick(quantity, Qt::LeftButton, {}, quantity->rect().center());
    QCOMPARE(focused(), QString("Text1"));
    typeAtFocus("4");
    QCOMPARE(quantity->text(), QString("4"));
    QCOMPARE(column("List5"), (QStringList{"3", "2"}));
    QCOMPARE(column("List4"), (QStringList{"$20.97", "$13.98"}));
    // Label14 follows the total quantity at $1 per item: 3 + 2 gives $5.00.
    QCOMPARE(labelText(cart, "Label14"), QString("$5.00"));
}

void tst_accessories::addToCartChecksInOrder_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<int>("accessory");
    QTest::addColumn<QString>("typedAccessory");
    QTest::addColumn<QString>("refusal");
    const QString q = "Quantity must be a numeric value...", u = "User is not valid...",
                  a = "Accessory is not valid";
    // Quantity is checked first, so a bad quantity is the refusal even while both pickers still
    // show their prompts.
    QTest::newRow("zero before the pickers") << "0" << -1 << "" << -1 << "" << q;
    QTest::newRow("negative") << "-2" << 1 << "" << 1 << "" << q;
    QTest::newRow("letters") << "two" << 1 << "" << 1 << "" << q;
    QTest::newRow("empty") << "" << 1 << "" << 1 << "" << q;
    // Grouped, fractional, lettered, empty, zero and negative quantities are all refused with the
    // same message.
    QTest::newRow("grouped") << "1,000" << 1 << "" << 1 << "" << q;
    QTest::newRow("fraction") << "1.5" << 1 << "" << 1 << "" << q;
    QTest::newRow("user prompt") << "2" << 0 << "" << 1 << "" << u;
    QTest::newRow("no user chosen") << "2" << -1 << "" << 1 << "" << u;
    // A typed user must match an item's whole text, and "Zed" matches none; likewise "CLA" is not
    // the item "CLA - A".
    QTest::newRow("typed user of no item") << "2" << 1 << "Zed" << 1 << "" << u;
    QTest::newRow("accessory prompt") << "2" << 1 << "" << 0 << "" << a;
    QTest::newRow("no accessory chosen") << "2" << 1 << "" << -1 << "" << a;
    QTest::newRow("typed accessory of no item") << "2" << 1 << "" << 1 << "CLA" << a;
    // Texts that match items in full are taken as if chosen: Cy and Leather Case, at 2 × 6.99 =
    // $13.98.
    QTest::newRow("typed items taken as such") << "2" << -1 << "Cy" << -1 << "Leather Case - A"
                                               << "";
}

void tst_accessories::addToCartChecksInOrder()
{
    QFETCH(QString, quantity);
    QFETCH(int, user);
    QFETCH(QString, typedUser);
    QFETCH(int, accessory);
    QFETCH(QString, typedAccessory);
    QFETCH(QString, refusal);
    fx->addDealer("1", "Dealer");
    openMain();
    openCart();
    type(cart, "Text1", quantity);
    if (user >= 0) choose(cart, "Combo1", user);
    if (!typedUser.isEmpty()) typeInCombo(cart, "Combo1", typedUser);
    if (accessory >= 0) choose(cart, "Combo2", accessory);
    if (!typedAccessory.isEmpty()) typeInCombo(cart, "Combo2", typedAccessory);
    click(cart, "Command1");
    if (refusal.isEmpty()) {
        // An accepted add shows no dialog.
        QVERIFY(fx->dialogs.takeTexts().isEmpty());
        QCOMPARE(column("List1"), QStringList{"Cy"});
        QCOMPARE(column("List10"), QStringList{cy});
        QCOMPARE(column("List2"), QStringList{"Leather Case"});
        QCOMPARE(column("List4"), QStringList{"$13.98"});
    } else {
        QCOMPARE(fx->dialogs.takeTexts(), QStringList{refusal});
        // A refusal shows exactly its one message and adds no line, so the total stays $0.00.
        QVERIFY(column("List6").isEmpty());
        QCOMPARE(labelText(cart, "Label11"), QString("$0.00"));
    }
}

void tst_accessories::moneyIsDollarsUnderAnySettings_data()
{
    QTest::addColumn<QLocale>("settings");
    QTest::addColumn<QStringList>("afterAdd"); // the line price, shipping and total
    // Under C settings the entry price resets to $0.00 after the add, shipping is $1 per item and
    // the total is 2 × 6.99.
    QTest::newRow("C") << QLocale::c() << QStringList{"$0.00", "$2.00", "$13.98"};
    const QString zero = "0,00\u00A0$"; // a no-break space before the symbol
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany)
                             << QStringList{zero, "2,00\u00A0$", "13,98\u00A0$"};
}

void tst_accessories::moneyIsDollarsUnderAnySettings()
{
    QFETCH(QLocale, settings);
    QFETCH(QStringList, afterAdd);
    // The settings change how later figures print; the German ones put a comma in the amount and
    // the symbol after it.
    data::setRegionalSettings(settings);
    fx->addDealer("1", "Dealer");
    openMain();
    openCart();
    auto figures = [this] {
        return QStringList{labelText(cart, "Label9"), labelText(cart, "Label14"), labelText(cart, "Label11")};
    };
    // The window opens on "$0.00" under any settings; what an add shows follows them.
    QCOMPARE(figures(), (QStringList{"$0.00", "$0.00", "$0.00"}));
    add("2", 1, 1);
    QCOMPARE(figures(), afterAdd);
    // With one line in the cart, that line's price equals the total.
    QCOMPARE(column("List4"), QStringList{afterAdd[2]});
}

void tst_accessories::figuresAfterAddsAndDeletes()
{
    fx->addDealer("1", "Dealer");
    openMain();
    openCart();
    type(cart, "Text1", "2");
    choose(cart, "Combo2", 1);
    // The entry price appears once quantity and accessory are set, before any user is chosen.
    QCOMPARE(labelText(cart, "Label9"), QString("$13.98"));
    choose(cart, "Combo1", 1);
    QCOMPARE(labelText(cart, "Label9"), QString("$13.98"));
    click(cart, "Command1");
    QCOMPARE(column("List6"), QStringList{"1"});
    QCOMPARE(column("List5"), QStringList{"2"});
    QCOMPARE(column("List1"), QStringList{"Ann"});
    QCOMPARE(column("List2"), QStringList{"CLA"});
    QCOMPARE(column("List3"), QStringList{"A"});
    QCOMPARE(column("List4"), QStringList{"$13.98"});
    QCOMPARE(column("List10"), QStringList{ann});
    // Shipping is $1 per item, so two items give $2.00; it is not added to the total.
    QCOMPARE(labelText(cart, "Label14"), QString("$2.00"));
    QCOMPARE(labelText(cart, "Label11"), QString("$13.98"));
    // The entry starts again.
    QCOMPARE(comboText("Combo1"), QString("User"));
    QCOMPARE(control<QLineEdit>(cart, "Text1")->text(), QString("1"));
    QCOMPARE(comboText("Combo2"), QString("Accessory Item..."));
    QCOMPARE(labelText(cart, "Label9"), QString("$0.00"));
    // The entry resets after the add and focus returns to the user picker for the next line.
    QCOMPARE(focused(), QString("Combo1"));

    // The catalogue row's own name and type, however the picker reads.
    add("1", 2, 3);
    QCOMPARE(column("List2"), (QStringList{"CLA", "Case - Leather"}));
    QCOMPARE(column("List3"), (QStringList{"A", "OEM"}));
    // 13.98 + 1200.00 gives $1,213.98, now printed with a group separator.
    QCOMPARE(labelText(cart, "Label11"), QString("$1,213.98"));
    add("1500", 3, 4);
    // 1500 × 0.10 = $150.00; shipping rises to 2 + 1 + 1500 = $1,503.00 and the total to 1,363.98.
    QCOMPARE(column("List4"), (QStringList{"$13.98", "$1,200.00", "$150.00"}));
    QCOMPARE(labelText(cart, "Label14"), QString("$1,503.00"));
    QCOMPARE(labelText(cart, "Label11"), QString("$1,363.98"));

    // Only a line chosen in the "Ordr" column is deleted.
    click(cart, "Command2");
    pickRow(cart, "List2", 1);
    click(cart, "Command2");
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{"Please select an order line...", "Please select an order line..."}));
    QCOMPARE(column("List6").size(), 3);
    pickRow(cart, "List6", 1);
    click(cart, "Command2");
    // Deleting the middle line renumbers the Ordr column to 1, 2 and removes that row from every
    // column; the Case's 1200 and its $1 leave the figures.
    QCOMPARE(column("List6"), (QStringList{"1", "2"}));
    QCOMPARE(column("List1"), (QStringList{"Ann", "Cy"}));
    QCOMPARE(column("List2"), (QStringList{"CLA", "Kid's Clip"}));
    QCOMPARE(column("List10"), (QStringList{ann, cy}));
    // No line stays chosen after a delete.
    QVERIFY(control<QListWidget>(cart, "List6")->selectedItems().isEmpty());
    QCOMPARE(labelText(cart, "Label14"), QString("$1,502.00"));
    QCOMPARE(labelText(cart, "Label11"), QString("$163.98"));
    // Deleting the first line twice empties the cart and zeroes both figures.
    for (int i = 0; i < 2; ++i) {
        pickRow(cart, "List6", 0);
        click(cart, "Command2");
    }
    QVERIFY(column("List5").isEmpty());
    QCOMPARE(labelText(cart, "Label14"), QString("$0.00"));
    QCOMPARE(labelText(cart, "Label11"), QString("$0.00"));
}

void tst_accessories::placeOrderChargesEachLineAndSendsOneRow()
{
    QString why;
    // Without a dealer server this test is skipped with the fixture's reason.
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->addDealer("D-7", "First");
    openMain();
    openCart();
    add("2", 1, 1);
    add("1", 2, 4);

    // A No to the internet question stores nothing and leaves the cart open.
    fx->dialogs.answerNo();
    click(cart, "Command4");
    QCOMPARE(fx->dialogs.take().value(0).title, QString("Internet Connected?"));
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(cart->isVisible());

    // The main window moves on; the order goes under the cart's company and account.
    choose(main, "Combo1", 1);
    QCOMPARE(main->coId(), beta);
    // The QPointer turns null once the cart is destroyed, which the QTRY below waits for.
    QPointer<FrmAccessories> open = cart;
    fx->dialogs.answerYes();
    click(cart, "Command4");
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{"WARNING: To continue you must be connected to the internet, "
                          "Continue?",
                          "Order Has Been Placed, Thank You..."}));
    QTRY_VERIFY(open.isNull());
    cart = nullptr;
    // There is one Cost row per line, under the cart's Acme context rather than Beta, with the
    // description given as quantity x name - type.
    QCOMPARE(
        fx->rows("SELECT phoneid, companyid, accountid, month, year, amount, type, description FROM Cost "
                 "ORDER BY costid"),
        (QList<QStringList>{{ann, co, acc, "6", "2026", "13.98", "Accessory", "2 x CLA - A"},
                            {bob, co, acc, "6", "2026", "0.10", "Accessory", "1 x Kid's Clip - A"}}));
    // The dealer gets one message. Its Omsg lists quantity, name, type and the last value given
    // for the phone in prepare, with each line ended by ';' and the quote stripped from Kid's.
    // RMsg and Rdate hold NA.
    QCOMPARE(
        fx->dealerRows("SELECT CompanyID, DealerID, Type, Header, Omsg, Odate, RMsg, Rdate FROM DLRMessage"),
        (QList<QStringList>{{co, "D-7", "A", "Accessory Order", "2,CLA,A,V60;1,Kids Clip,A,K9;",
                             "6/15/26 10:00:00 AM", "NA", "NA"}}));

    // The next cart starts empty under the context of its own opening.
    openCart();
    // The new cart takes Beta, which the main window now shows.
    QCOMPARE(holderText(cart, "CoID"), beta);
    QVERIFY(column("List6").isEmpty());
}

void tst_accessories::placeOrderRefusals()
{
    openMain();
    openCart(); // no Dealer row: the cart opens all the same
    QCOMPARE(holderText(cart, "DlrID"), QString());
    click(cart, "Command4");
    // An empty cart is refused before the dealer is looked up.
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"Your Cart Is Empty..."});
    add("1", 1, 1);
    click(cart, "Command4");
    QCOMPARE(fx->dialogs.takeTexts(), QStringList{"No Dealer Is Set Up..."});
    // With a line but no dealer, the order stops before any Cost row is written.
    QCOMPARE(fx->count("Cost"), 0);
}

void tst_accessories::orderFailuresKeepTheCart()
{
    fx->addDealer("1", "Dealer");
    openMain();
    openCart();
    add("1", 1, 1);
    add("3", 2, 2);

    // Bob is removed from the main window while the cart is open.
    fx->run("DELETE FROM Phone WHERE phoneid = ?", {bob.toLongLong()});
    fx->dialogs.answerYes();
    click(cart, "Command4");
    // Bob's deleted phone blocks the whole order; his message is the second text, after the
    // internet question.
    QCOMPARE(fx->dialogs.takeTexts().value(1),
             QString("User Bob O'Hara No Longer Exists, Please Delete That Line..."));

    pickRow(cart, "List6", 1);
    click(cart, "Command2");
    fx->useDeadDealerServer();
    fx->dialogs.answerYes();
    // With a dealer that cannot be reached, nothing is charged and the cart keeps its line.
    click(cart, "Command4");
    QCOMPARE(fx->dialogs.takeTexts().value(1),
             QString("The Order Could Not Be Placed, The Dealer Cannot Be Reached..."));
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(cart->isVisible());
    QCOMPARE(column("List1"), QStringList{"Ann"});

    // The dealer commits the row but its answer never comes: the order may be there, so no cost
    // is kept and the cart stays for the user to decide.
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    // The proxy sits in front of the dealer's port, and the setting is pointed at it. After COMMIT
    // passes, the proxy holds back the answer.
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    fx->shortenTimeBounds();
    proxy.stallAfter("COMMIT");
    fx->dialogs.answerYes();
    click(cart, "Command4");
    QCOMPARE(fx->dialogs.takeTexts().value(1),
             QString("The Dealer Stopped Answering, The Order May Still Have Reached It..."));
    // The wait cursor is gone once the stalled order has been given up.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(fx->count("Cost"), 0);
    QVERIFY(cart->isVisible());
    QCOMPARE(column("List1"), QStringList{"Ann"});
    proxy.release();
    // After release, the dealer holds exactly one A message: the order whose answer was lost.
    QTRY_COMPARE(fx->dealerRows("SELECT Type FROM DLRMessage"), (QList<QStringList>{{"A"}}));
}

void tst_accessories::orderWaitsForASilentDealerAndWillNotClose()
{
    fx->addDealer("D-7", "First");
    // A peer that accepts connections but never answers stands in for the dealer.
    TdsPeer peer(TdsPeer::Mode::Silent);
    fx->useStandInDealer(peer.port());
    fx->shortenTimeBounds();
    openMain();
    openCart();
    add("2", 1, 1);
    bool closed = true;
    // A second press would ask the question again, a box no answer waits for.
    const WaitWatch watch(cart, [&] { return peer.connections() > 0; }, [&] {
        QTest::mouseClick(control<QAbstractButton>(cart, "Command4"), Qt::LeftButton);
        closed = cart->close();
    });
    fx->dialogs.answerYes();
    click(cart, "Command4");
    QString why;
    QVERIFY2(watch.keptServing(&why), qPrintable(why));
    // The close during the wait was refused, and the second press showed the wait message instead
    // of asking again.
    QVERIFY(!closed);
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{"WARNING: To continue you must be connected to the internet, Continue?",
                          "Please Wait Until The Dealer Has Answered...",
                          "The Order Could Not Be Placed, The Dealer Cannot Be Reached..."}));
    QVERIFY(cart->isVisible());
    QCOMPARE(column("List1"), QStringList{"Ann"});
    QCOMPARE(fx->count("Cost"), 0);
    // No login reached the silent peer.
    QVERIFY(peer.logins().isEmpty());
    // Once the dealer has answered, the cart closes as ever.
    QVERIFY(cart->close());
    cart = nullptr;
}

void tst_accessories::orderPlacedWhileTheMainWindowClosesIsStoredAndTold()
{
    QString why;
    if (!fx->useDealerServer(&why)) QSKIP(qPrintable(why));
    fx->addDealer("D-7", "First");
    StallingProxy proxy(quint16(data::settings::dealerPort().toUInt()));
    data::settings::setValue("Dealer/Port", QString::number(proxy.port()));
    proxy.stall(); // the dealer is waited for from its first word
    openMain();
    openCart();
    add("2", 1, 1);
    QPointer<FrmAccessories> open = cart;
    QPointer<frmMain> mainOpen = main;
    bool closedWhileWaiting = false;
    // Once the wait cursor is up, the watch closes the main window mid-order and only then lets
    // the dealer answer.
    const WaitWatch watch(cart, [&] { return QGuiApplication::overrideCursor() != nullptr; }, [&] {
        closedWhileWaiting = main->close();
        proxy.release();
    });
    fx->dialogs.answerYes();
    click(cart, "Command4");
    // The main window accepted the close during the wait, yet the order still completed and both
    // windows went away.
    QVERIFY(closedWhileWaiting);
    QTRY_VERIFY(mainOpen.isNull());
    main = nullptr;
    QCOMPARE(fx->dialogs.takeTexts(),
             (QStringList{"WARNING: To continue you must be connected to the internet, Continue?",
                          "Order Has Been Placed, Thank You..."}));
    QTRY_VERIFY(open.isNull());
    cart = nullptr;
    // The Cost row is stored even though the main window had closed before the answer came.
    QCOMPARE(fx->rows("SELECT phoneid, companyid, accountid, amount, type FROM Cost"),
             (QList<QStringList>{{ann, co, acc, "13.98", "Accessory"}}));
    QCOMPARE(fx->dealerRows("SELECT CompanyID, Type FROM DLRMessage"), (QList<QStringList>{{co, "A"}}));
}

QTEST_MAIN(tst_accessories)
#include "tst_accessories.moc"
