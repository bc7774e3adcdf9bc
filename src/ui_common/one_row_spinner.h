#pragma once

#include <QSpinBox>
#include <QStringList>

// A picker that shows exactly one of its items and whose arrows step through them. Its value is
// the position of the shown item, counted from 0; only the shown item counts. It takes no typing.
class OneRowSpinner : public QSpinBox
{
    Q_OBJECT
public:
    explicit OneRowSpinner(QWidget *parent = nullptr);

    // Replaces the items and shows the first.
    void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    QString shownItem() const { return m_items.value(value()); }
    // Shows the item whose text equals `text`; false (and nothing changes) when there is none.
    bool showItem(const QString &text);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    QStringList m_items;
};
