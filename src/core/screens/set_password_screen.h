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

/// The page of "/reset-password/:uid/:token": sets a new password with the link's uid and
/// token; on success the sign-in page replaces every page.
class SetPasswordScreen : public QWidget
{
    Q_OBJECT

public:
    SetPasswordScreen(platform::ProviderContainer &container,
                      QString uid,
                      QString token,
                      QWidget *parent = nullptr);

private:
    QCoro::Task<> resetPassword();
    void setResetting(bool resetting);
    void setWide(bool wide);

    platform::ProviderContainer &m_container;
    QString m_uid;
    QString m_token;
    AuthScaffold *m_scaffold = nullptr;
    QWidget *m_card = nullptr;
    AuthInputField *m_password = nullptr;
    AuthInputField *m_confirm = nullptr;
    QPushButton *m_reset = nullptr;
    bool m_resetting = false;
};

} // namespace pelorin::core
