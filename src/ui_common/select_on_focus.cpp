#include "ui_common/select_on_focus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {

namespace {

class SelectOnFocus : public QObject
{
public:
    explicit SelectOnFocus(QLineEdit *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box) return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::MouseFocusReason:
                // The press that gives the focus places the caret after this: its release selects.
                m_clickedIn = true;
                break;
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break; // back from another window or a popup: what the user had selected stays
            default:
                m_box->selectAll();
                break;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_clickedIn && !m_box->hasSelectedText()) m_box->selectAll();
            m_clickedIn = false;
            break;
        case QEvent::FocusOut:
            m_clickedIn = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit *m_box;
    bool m_clickedIn = false;
};

} // namespace

void selectWholeOnFocus(QLineEdit *box)
{
    box->installEventFilter(new SelectOnFocus(box));
    box->selectAll();
}

} // namespace ui
