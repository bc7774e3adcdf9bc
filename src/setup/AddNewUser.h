#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class AddNewUser;
}

// Adds phones to one account one after another ("Add New User"), or changes one phone's record
// ("Edit User"). Holders: `AccID`, `CoID` and, in edit mode, `PhoneID`.
class AddNewUser : public QWidget
{
    Q_OBJECT
public:
    explicit AddNewUser(QWidget *parent = nullptr);
    ~AddNewUser() override;

    // Opens the window in add mode for an account. A window open in add mode keeps what was
    // typed and takes the new holders; one open in edit mode starts from its opening state.
    // An empty account or company is refused with "Please Select An Account...".
    static void openForAdd(const QString &accId, const QString &coId);
    // Opens the window in edit mode for one phone, from its opening state, filled from the
    // phone's row. When the row is gone the user is told, the main window reloads, the window
    // closes and false is returned.
    static bool openForEdit(const QString &accId, const QString &coId, const QString &phoneId);

private slots:
    void Command1_Click();

private:
    enum class Mode { Add, Edit };
    void setMode(Mode mode);
    void resetToOpeningState();
    // Writes a holder and the member it shows.
    void hold(QString &member, const char *holder, const QString &value);
    bool fillForEdit();
    void phoneGone();

    std::unique_ptr<Ui::AddNewUser> ui;
    Mode m_mode = Mode::Add;
    QString m_accId;
    QString m_coId;
    QString m_phoneId;
};
