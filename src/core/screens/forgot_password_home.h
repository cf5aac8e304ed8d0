#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;
class AuthScaffold;

/// The page of "/forgot-password": asks the backend to e-mail a password-reset link.
class ForgotPasswordHome : public QWidget
{
    Q_OBJECT

public:
    explicit ForgotPasswordHome(platform::ProviderContainer &container, QWidget *parent = nullptr);

private:
    QCoro::Task<> sendResetLink();
    void setSending(bool sending);
    void setWide(bool wide);

    platform::ProviderContainer &m_container;
    AuthScaffold *m_scaffold = nullptr;
    QWidget *m_card = nullptr;
    AuthInputField *m_email = nullptr;
    QPushButton *m_send = nullptr;
    bool m_sending = false;
};

} // namespace pelorin::core
