#pragma once

#include <QWidget>

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingActionButton;

/// The Meet tab's page: the action row ("New" starts an instant meeting in the personal room,
/// "Join" joins by ID). Watches the rooms, so the personal room is loaded when "New" is pressed.
class MeetingsHome : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingsHome(platform::ProviderContainer &container, QWidget *parent = nullptr);

    MeetingActionButton *newButton() const { return m_new; }
    MeetingActionButton *joinButton() const { return m_join; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void startInPersonalRoom();
    void applyWindowWidth();

    platform::ProviderContainer &m_container;
    MeetingActionButton *m_new = nullptr;
    MeetingActionButton *m_join = nullptr;
};

} // namespace pelorin::meetings
