#pragma once

#include "dealer_link/accessory_records.h"
#include "store/accessories.h"
#include "store/phones.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class FrmAccessories;
}

// The accessory cart: lines of a quantity of one catalogue accessory for one user of the account,
// then the order, which charges each line to its phone and hands the whole cart to the dealer.
// It takes the main window's current company and account once, when it is created (holders
// AccID, CoID), and the dealer's id (DlrID); opened again while open it only comes to the front.
class FrmAccessories : public QMainWindow
{
    Q_OBJECT

public:
    explicit FrmAccessories(QWidget *parent = nullptr);
    ~FrmAccessories() override;

    const QList<dealer_link::CartLine> &cart() const { return m_lines; }

private slots:
    void Combo2_Click(int index);
    void Combo2_Change(const QString &text);
    void Text1_Change(const QString &text);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command3_Click();
    void Close_Click();

private:
    void Form_Load();
    void showFigures();

    std::unique_ptr<Ui::FrmAccessories> ui;
    QString m_accId, m_coId;
    std::optional<QString> m_dealerId;          // none without a Dealer row
    QList<store::phones::UserListed> m_users;   // Combo1's items after "User"
    QList<store::accessories::Row> m_catalogue; // Combo2's items after "Accessory Item..."
    double m_linePrice = 0;                     // what Label9 shows
    QList<dealer_link::CartLine> m_lines;       // the cart, line i at row i of every column
    double m_shipping = 0;
};
