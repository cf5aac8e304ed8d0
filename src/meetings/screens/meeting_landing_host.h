#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingDialog;
class MeetingLandingPage;

/// The public join page as a signed-in user meets it: the page in a page-high dialog of the
/// module, whose leading control, Escape or Alt+Left leave it for the workspace (the previous
/// page, else the start location).
class MeetingLandingHost : public QWidget
{
    Q_OBJECT

public:
    MeetingLandingHost(platform::ProviderContainer &container,
                       QString meetingId,
                       std::optional<QString> password,
                       QWidget *parent = nullptr);

    MeetingLandingPage *page() const;
    /// The dialog holding the page once shown, else null.
    MeetingDialog *dialog() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void leave();

    QPointer<MeetingLandingPage> m_page;
    QPointer<MeetingDialog> m_dialog;
};

} // namespace pelorin::meetings
