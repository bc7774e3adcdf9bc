#pragma once

#include "data/dealer_opening.h"

#include <QList>
#include <QString>

#include <optional>

// The accessory cart's figures and its order: widget-free, so that they are tested without the
// window.
namespace dealer_link {

// A quantity the cart takes: a whole number from 1, written with 1 to 9 digits and nothing else
// (no sign, point, blank, grouping or exponent).
bool isCartQuantity(const QString &typed);

// A figure to the cent, as the cart shows and stores it (a half away from zero).
double toCents(double value);
// The price of a line: the typed quantity's leading number times the unit price text's, to the
// cent.
double linePrice(const QString &quantity, const QString &unitPrice);

// One line of the cart, as the window lists it. Name and type are the catalogue row's own.
struct CartLine
{
    QString quantity; // as typed
    QString alias;
    QString name;
    QString type;
    double price = 0;  // to the cent
    QString priceText; // as the window showed it when the line was added
    QString phoneId;
};

// Shipping: one currency unit per item. An add puts the new line's quantity, rounded to a whole
// number (a half up), on the shipping shown before it; a delete sums the remaining lines'
// quantities unrounded.
double shippingAfterAdd(double shownBefore, const QString &quantity);
double shippingOf(const QList<CartLine> &lines);
// The sum of the line prices (shipping not included).
double totalOf(const QList<CartLine> &lines);

// A line's Cost description: "2 x CLA - A".
QString costDescription(const CartLine &line);
// The order text before stripping: quantity,name,type,model; for each line, in cart order.
QString orderText(const QList<CartLine> &lines, const QList<QString> &models);

struct Order
{
    QString coId, accId, dealerId; // as the cart took them when it was created
    QList<CartLine> lines;
};

enum class OrderOutcome {
    Placed,
    PhoneGone,     // a line's phone was removed: nothing written (`alias` names it)
    NotPlaced,     // the working database or the dealer failed: no Cost row, nothing sent
    DealerRefused, // the dealer could not be opened as set up: nothing written
    PasswordUnreadable,
    SentNotStored, // the dealer has the order, the costs could not be committed
};
struct OrderResult
{
    OrderOutcome outcome = OrderOutcome::NotPlaced;
    QString alias;   // PhoneGone
    QString refusal; // DealerRefused: the sentence naming the setting
};

// Places an order: every line's Cost row and the dealer's "A" row, all or nothing. The Cost rows
// are written in one transaction on the working database, committed only once the dealer took its
// row, so that placing an order again after a failure never charges a phone twice.
OrderResult PlaceOrder(const Order &order);

} // namespace dealer_link
