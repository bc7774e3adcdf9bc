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
    LocalFailed,   // the working database failed before anything was sent: nothing written
    DealerFailed,  // see `dealer`: no Cost row stored (OutcomeUnknown: the dealer may have it)
    // Costs that may be stored for an order the dealer does not have (or may not have): the
    // working database's commit, or the taking back of the costs, could not be found out.
    CostsUncertain,
};
struct OrderResult
{
    OrderOutcome outcome = OrderOutcome::LocalFailed;
    QString alias; // PhoneGone
    data::DealerOutcome dealer;
    // The dealer's commit went unanswered: the dealer may have the order. Any other failure before
    // that commit leaves the dealer without it.
    bool dealerMayHaveIt = false;
};

// Places an order: every line's Cost row and the dealer's "A" row. A text the dealer would not
// take whole refuses the order before anything is written. The Cost rows go in one transaction on
// the working database and the "A" row in one on the dealer's, committed after the costs; a local
// commit whose answer is lost is found out before the dealer's commit, and the costs are taken
// back when the dealer's commit fails or goes unanswered, so that an order the dealer refused or
// may not have is never charged, and none is charged twice.
OrderResult PlaceOrder(const Order &order);

} // namespace dealer_link
