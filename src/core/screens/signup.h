#pragma once

#include "core/screens/auth_card_page.h"

#include <QCoro/QCoroTask>

class QGridLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class AuthInputField;
class LoadingButton;

/// Whether a (trimmed) password is at least 7 UTF-16 units long and holds an ASCII letter, an
/// ASCII digit and one of the twenty characters !@#$%^&*(),.?":{}|<>.
bool isPasswordStrong(const QString &password);

/// The page of "/signup": creates the account, signs the new user in, stores the user's details
/// and goes on to the onboarding questionnaire.
class Signup : public AuthCardPage
{
    Q_OBJECT

public:
    explicit Signup(platform::ProviderContainer &container, QWidget *parent = nullptr);

protected:
    /// Wide, the fields stand in pairs.
    void setWide(bool wide) override;

private:
    QCoro::Task<> handleSignup();
    void setLoading(bool loading);
    void goTo(const QString &location);

    platform::ProviderContainer &m_container;
    QGridLayout *m_fieldGrid = nullptr;
    AuthInputField *m_fullName = nullptr;
    AuthInputField *m_email = nullptr;
    AuthInputField *m_phone = nullptr;
    AuthInputField *m_password = nullptr;
    AuthInputField *m_confirm = nullptr;
    LoadingButton *m_create = nullptr;
    bool m_loading = false;
};

} // namespace pelorin::core
