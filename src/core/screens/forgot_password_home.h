#pragma once

#include "core/screens/auth_form_page.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;

/// The page of "/forgot-password": asks the backend to e-mail a password-reset link.
class ForgotPasswordHome : public AuthFormPage
{
    Q_OBJECT

public:
    explicit ForgotPasswordHome(platform::ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void submit() override { sendResetLink(); }

private:
    QCoro::Task<> sendResetLink();

    platform::ProviderContainer &m_container;
    AuthInputField *m_email = nullptr;
};

} // namespace pelorin::core
