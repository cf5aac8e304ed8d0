#pragma once

#include "core/screens/auth_form_page.h"

#include <QCoro/QCoroTask>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;

/// The page of "/reset-password/:uid/:token": sets a new password with the link's uid and
/// token; on success the sign-in page replaces every page.
class SetPasswordScreen : public AuthFormPage
{
    Q_OBJECT

public:
    SetPasswordScreen(platform::ProviderContainer &container,
                      QString uid,
                      QString token,
                      QWidget *parent = nullptr);

protected:
    void submit() override { resetPassword(); }

private:
    QCoro::Task<> resetPassword();

    platform::ProviderContainer &m_container;
    QString m_uid;
    QString m_token;
    AuthInputField *m_password = nullptr;
    AuthInputField *m_confirm = nullptr;
};

} // namespace pelorin::core
