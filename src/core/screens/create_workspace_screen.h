#pragma once

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::core {

class CreateCorvaleForm;

/// The page of a signed-in user without a Corvale ("/new/corvale", and the shell in place of the
/// modules): the create form beside the Corvales the user is invited to, each with "Accept".
class CreateWorkspaceScreen : public QWidget
{
    Q_OBJECT

public:
    explicit CreateWorkspaceScreen(platform::ProviderContainer &container,
                                   QWidget *parent = nullptr);

    /// The invitations listed now.
    QJsonArray invitations() const { return m_invitations; }
    /// Whether the two-column layout is shown (at least 768 px wide).
    bool isWide() const { return m_wide; }
    CreateCorvaleForm *form() const { return m_form; }

Q_SIGNALS:
    /// Emitted after every fetch of the invitations that replaced the list.
    void invitationsChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    /// The first field takes the focus when the page shows.
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loadUserData();
    QCoro::Task<> fetchInvitedCorvales();
    QCoro::Task<> acceptInvite(QString corvaleId);
    QWidget *buildSidePanel();
    void showInvitations();
    void setWide(bool wide);

    platform::ProviderContainer &m_container;
    QJsonArray m_invitations;
    bool m_wide = false;
    bool m_laidOut = false;
    CreateCorvaleForm *m_form = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_panelCardLayout = nullptr;
    QWidget *m_invitationList = nullptr;
    QScrollArea *m_formScroll = nullptr;
    QScrollArea *m_panelScroll = nullptr;
    QScrollArea *m_singleScroll = nullptr;
};

} // namespace pelorin::core
