#include "dealer_link/accessory_records.h"

#include "data/clock.h"
#include "data/database.h"
#include "data/decimal.h"
#include "data/money.h"
#include "data/values.h"
#include "store/costs.h"
#include "store/dealer_database.h"
#include "store/phones.h"

#include <QRegularExpression>

#include <cmath>

namespace dealer_link {

bool isCartQuantity(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(typed).hasMatch() && typed.toLongLong() >= 1;
}

double toCents(double value)
{
    return data::Decimal::of(value).rounded(2, data::Decimal::Tie::AwayFromZero).toDouble();
}

double linePrice(const QString &quantity, const QString &unitPrice)
{
    return toCents(data::LeadingNumber(quantity) * data::LeadingNumber(unitPrice));
}

double shippingAfterAdd(double shownBefore, const QString &quantity)
{
    return shownBefore + std::floor(data::LeadingNumber(quantity) + 0.5);
}

double shippingOf(const QList<CartLine> &lines)
{
    double sum = 0;
    for (const CartLine &l : lines)
        sum += data::LeadingNumber(l.quantity);
    return sum;
}

double totalOf(const QList<CartLine> &lines)
{
    double sum = 0;
    for (const CartLine &l : lines)
        sum += l.price;
    return toCents(sum);
}

QString costDescription(const CartLine &line)
{
    return line.quantity + QLatin1String(" x ") + line.name + QLatin1String(" - ") + line.type;
}

QString orderText(const QList<CartLine> &lines, const QList<QString> &models)
{
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        const CartLine &l = lines.at(i);
        text += QStringList{l.quantity, l.name, l.type, models.value(i)}.join(QLatin1Char(',')) +
                QLatin1Char(';');
    }
    return text;
}

namespace {

// The Cost rows of an order, one a line.
QList<store::costs::Row> costRows(const Order &order)
{
    const QDate today = data::clock::today();
    QList<store::costs::Row> rows;
    for (const CartLine &line : order.lines)
        rows << store::costs::Row{.phoneid = line.phoneId,
                                  .companyid = order.coId,
                                  .accountid = order.accId,
                                  .month = QString::number(today.month()),
                                  .year = QString::number(today.year()),
                                  .amount = data::AmountText(line.price),
                                  .type = store::costs::types::Accessory,
                                  .description = costDescription(line)};
    return rows;
}

// Takes an order's stored costs back, on a new connection; true once they are known to be gone.
bool takeBackCosts(const QStringList &keys, const QList<store::costs::Row> &rows)
{
    try {
        data::Connection local = data::Connection::local();
        data::Transaction t(local);
        for (const QString &key : keys)
            store::costs::remove(local, key);
        return t.commitFindingOut([&](data::Connection &fresh) { return !store::costs::allStored(fresh, keys, rows); }) ==
               data::CommitOutcome::Committed;
    } catch (const data::Error &e) {
        data::logFailure(e, "accessory order, taking its costs back");
    }
    return false;
}

} // namespace

OrderResult PlaceOrder(const Order &order)
{
    OrderResult r;
    std::optional<data::Connection> local = data::openLocal("accessory order, working database");
    if (!local) return r;
    QList<QString> models;
    try {
        // Every line's phone must still be there before anything is written.
        for (const CartLine &line : order.lines) {
            const auto phone = store::phones::byId(*local, line.phoneId);
            if (!phone) {
                r.outcome = OrderOutcome::PhoneGone;
                r.alias = line.alias;
                return r;
            }
            models << phone->model;
        }
    } catch (const data::Error &e) {
        data::logFailure(e, "accessory order, working database");
        return r;
    }
    const store::dealer_database::Item item = store::dealer_database::accessoryOrder(
        order.coId, order.dealerId, orderText(order.lines, models),
        data::clock::generalDateText(data::clock::now()));
    r.outcome = OrderOutcome::DealerFailed;
    r.dealer = data::onDealer("accessory order, its text", [&] { store::dealer_database::check(item); });
    if (!r.dealer.ok()) return r;

    data::DealerOpening dealer = data::openDealer("accessory order, dealer");
    if (!dealer.dealer) {
        r.dealer = dealer.outcome;
        return r;
    }
    // The dealer's row is held in a dealer transaction that commits only once the costs are
    // committed; the costs go back when the dealer's commit fails. One fault of either database
    // thus leaves both as they were, or both with the order.
    const QList<store::costs::Row> costs = costRows(order);
    QStringList keys;
    std::optional<data::Transaction> atDealer;
    data::CommitOutcome stored = data::CommitOutcome::NotCommitted;
    try {
        data::Transaction t(*local);
        for (const store::costs::Row &cost : costs)
            keys << store::costs::add(*local, cost);
        r.dealer = data::onDealer("accessory order, dealer", [&] {
            atDealer.emplace(*dealer.dealer);
            store::dealer_database::send(*dealer.dealer, item);
        });
        if (!r.dealer.ok()) return r; // both rolled back
        stored = t.commitFindingOut([&](data::Connection &fresh) { return store::costs::allStored(fresh, keys, costs); });
    } catch (const data::Error &e) {
        data::logFailure(e, "accessory order, working database");
    }
    local.reset();
    if (stored != data::CommitOutcome::Committed) {
        // The dealer's row is rolled back: the dealer never has the order.
        r.outcome = stored == data::CommitOutcome::Unknown ? OrderOutcome::CostsUncertain : OrderOutcome::LocalFailed;
        return r;
    }
    r.dealer = data::onDealer("accessory order, dealer's commit", [&] { atDealer->commit(); });
    if (r.dealer.ok()) {
        r.outcome = OrderOutcome::Placed;
        return r;
    }
    r.dealerMayHaveIt = r.dealer.failure == data::DealerFailure::OutcomeUnknown;
    // Refused, or its answer never came: costs are kept only for an order the dealer is known to
    // have, so that the cart stays for the user to decide.
    r.outcome = takeBackCosts(keys, costs) ? OrderOutcome::DealerFailed : OrderOutcome::CostsUncertain;
    return r;
}

} // namespace dealer_link
