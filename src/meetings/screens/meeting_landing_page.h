#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace pelorin::global {
class DesktopActions;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

/// The public join page of a shared meeting link: a guest joins under a display name, with the
/// room's password when asked, and the conference opens in the web browser. It stores nothing
/// and touches no active meeting.
class MeetingLandingPage : public QWidget
{
    Q_OBJECT

public:
    MeetingLandingPage(platform::ProviderContainer &container,
                       QString meetingId,
                       std::optional<QString> password,
                       QWidget *parent = nullptr);
    ~MeetingLandingPage() override;

    /// The join ID: the first run of twelve digits of the trimmed text, else the trimmed text.
    static QString cleanMeetingId(const QString &meetingId);

    /// Opens addresses outside the program (the web browser by default).
    void setDesktopActions(std::shared_ptr<global::DesktopActions> actions);

    QString joinId() const { return m_joinId; }
    QLabel *idLabel() const { return m_id; }
    QLabel *startLabel() const { return m_start; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *joinButton() const { return m_join; }
    /// Shown in the join button while a join runs.
    QProgressBar *joinProgress() const { return m_joinProgress; }
    QToolButton *copyButton() const { return m_copy; }
    bool isJoining() const { return m_joining; }

    QCoro::Task<> join();

private:
    void setJoining(bool joining);

    platform::ProviderContainer &m_container;
    std::shared_ptr<global::DesktopActions> m_desktop;
    QString m_joinId;
    bool m_joining = false;
    QLabel *m_id = nullptr;
    QLabel *m_start = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_join = nullptr;
    QProgressBar *m_joinProgress = nullptr;
    QToolButton *m_copy = nullptr;
};

} // namespace pelorin::meetings
