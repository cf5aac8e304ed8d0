#pragma once

#include "meetings/models/meeting.h"
#include "meetings/models/meeting_room.h"
#include "platform/state/async_value.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace pelorin::global {
class ToggleSwitch;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class MeetingCardList;
class MeetingDialog;

/// The meetings of one room, upcoming ones unless "Show past meetings" is on, earliest first.
/// Each card joins (the dialog closes once the sheet has), edits (the room's list is fetched
/// again when the form closes) or copies its invite link.
class RoomScheduleDialog : public QWidget
{
    Q_OBJECT

public:
    RoomScheduleDialog(platform::ProviderContainer &container,
                       MeetingRoom room,
                       QWidget *parent = nullptr);

    /// Opens the dialog for room over origin's window ("Schedule for " and the room's name).
    static MeetingDialog *
    open(QWidget *origin, platform::ProviderContainer &container, MeetingRoom room);

    /// The meetings to list: all of them with showPast, else those starting at or after now;
    /// sorted by start, earliest first (meetings starting together keep their order).
    static QList<Meeting>
    visibleMeetings(const QList<Meeting> &meetings, bool showPast, const QDateTime &now);
    /// The text shown when nothing is left to list.
    static QString emptyText(bool showPast);

    global::ToggleSwitch *pastSwitch() const { return m_past; }
    MeetingCardList *cards() const { return m_cards; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *progress() const { return m_progress; }

private:
    void render(const platform::AsyncValue<QList<Meeting>> &value);
    QCoro::Task<> join(Meeting meeting);
    QCoro::Task<> edit(Meeting meeting);
    void copyLink(const Meeting &meeting);

    platform::ProviderContainer &m_container;
    MeetingRoom m_room;
    global::ToggleSwitch *m_past = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_message = nullptr;
    MeetingCardList *m_cards = nullptr;
};

} // namespace pelorin::meetings
