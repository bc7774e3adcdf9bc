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

void addCosts(data::Connection &local, const Order &order)
{
    const QDate today = data::clock::today();
    for (const CartLine &line : order.lines)
        store::costs::add(local, {line.phoneId, order.coId, order.accId, QString::number(today.month()),
                                  QString::number(today.year()), data::AmountText(line.price),
                                  store::costs::types::Accessory, costDescription(line)});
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
    bool sent = false;
    try {
        data::Transaction t(*local);
        addCosts(*local, order);
        r.dealer = data::onDealer("accessory order, dealer",
                                  [&] { store::dealer_database::send(*dealer.dealer, item); });
        if (!r.dealer.ok()) return r; // rolled back: no cost for an order the dealer may not have
        sent = true;
        t.commit();
    } catch (const data::Error &e) {
        data::logFailure(e, sent ? "accessory order, storing its costs after sending"
                                 : "accessory order, working database");
        if (!sent) {
            r.outcome = OrderOutcome::LocalFailed;
            return r;
        }
        // The dealer has the order: its costs once more, in a new transaction.
        try {
            data::Connection again = data::Connection::local();
            data::Transaction t(again);
            addCosts(again, order);
            t.commit();
        } catch (const data::Error &e) {
            data::logFailure(e, "accessory order, storing its costs again");
            r.outcome = OrderOutcome::SentNotStored;
            return r;
        }
    }
    r.outcome = OrderOutcome::Placed;
    return r;
}

QString unstoredCostsText(const QList<CartLine> &lines)
{
    QStringList costs;
    for (const CartLine &l : lines)
        costs << l.alias + QLatin1String(", ") + costDescription(l) + QLatin1String(", $") +
                     data::AmountText(l.price);
    return costs.join(QLatin1String("; "));
}

} // namespace dealer_link
