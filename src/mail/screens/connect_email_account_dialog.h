#pragma once

#include "global/widgets/form_dialog.h"
#include "mail/models/email_account.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace pelorin::global {
class PlainLabel;
}

namespace pelorin::mail {

/// The dialog that connects a new account from a name and an address, drawn in the window's
/// dialog frame. Its password field only has to be filled: the password is never logged, kept or
/// sent, and the field is cleared when the dialog closes. Fields are checked when "Connect" is
/// pressed.
class ConnectEmailAccountDialog : public global::FormDialog
{
    Q_OBJECT

public:
    /// The texts shown under the fields; empty where a field passes.
    struct Errors
    {
        QString name;
        QString email;
        QString password;

        bool isEmpty() const { return name.isEmpty() && email.isEmpty() && password.isEmpty(); }
        friend bool operator==(const Errors &, const Errors &) = default;
    };

    /// A dialog over parent's window that closes with parent.
    ConnectEmailAccountDialog(std::function<void(const EmailAccount &)> onConnect, QWidget *parent);

    /// Checks the three texts as typed.
    static Errors validate(const QString &name, const QString &email, const QString &password);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *cancelButton() const { return m_cancel; }
    /// The texts shown under the three fields now.
    Errors shownErrors() const;

private:
    void connectAccount();
    void showErrors(const Errors &errors);

    std::function<void(const EmailAccount &)> m_onConnect;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    global::PlainLabel *m_nameError = nullptr;
    global::PlainLabel *m_emailError = nullptr;
    global::PlainLabel *m_passwordError = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::mail
