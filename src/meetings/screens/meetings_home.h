#pragma once

#include <QWidget>

class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingActionButton;
class MeetingHistory;
class MeetingScheduleSection;
class RoomsSection;

/// The Meet tab's page, one scrolling column: the action row ("New" starts an instant meeting
/// in the personal room, "Join" joins by ID, "Schedule" opens an empty schedule form), the
/// upcoming meetings of one day, the "Spaces" row with its "New" (create-room sheet) and the
/// rooms, and the meeting history under its header.
class MeetingsHome : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingsHome(platform::ProviderContainer &container, QWidget *parent = nullptr);

    MeetingActionButton *newButton() const { return m_new; }
    MeetingActionButton *joinButton() const { return m_join; }
    MeetingActionButton *scheduleButton() const { return m_schedule; }
    QPushButton *newRoomButton() const { return m_newRoom; }
    MeetingScheduleSection *scheduleSection() const { return m_upcoming; }
    RoomsSection *roomsSection() const { return m_rooms; }
    MeetingHistory *history() const { return m_history; }

private:
    void startInPersonalRoom();
    void applyWindowWidth();

    platform::ProviderContainer &m_container;
    MeetingActionButton *m_new = nullptr;
    MeetingActionButton *m_join = nullptr;
    MeetingActionButton *m_schedule = nullptr;
    QPushButton *m_newRoom = nullptr;
    MeetingScheduleSection *m_upcoming = nullptr;
    RoomsSection *m_rooms = nullptr;
    MeetingHistory *m_history = nullptr;
};

} // namespace pelorin::meetings
