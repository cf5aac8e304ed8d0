#pragma once

#include "meetings/models/meeting_room.h"
#include "meetings/services/rooms_state.h"

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::meetings {

class RoomCardList;

/// The user's rooms under "Spaces", five more per "See More": a list of painted room cards, an
/// error text in place of the list when a page failed, a progress indicator while a page loads.
class RoomsSection : public QWidget
{
    Q_OBJECT

public:
    explicit RoomsSection(platform::ProviderContainer &container, QWidget *parent = nullptr);

    RoomCardList *cards() const { return m_cards; }
    QLabel *errorLabel() const { return m_error; }
    QProgressBar *progress() const { return m_progress; }
    QPushButton *seeMoreButton() const { return m_seeMore; }

private:
    void render(const RoomsState &state);
    void copyLink(const MeetingRoom &room);

    platform::ProviderContainer &m_container;
    RoomCardList *m_cards = nullptr;
    QLabel *m_error = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_seeMore = nullptr;
    // The room last current in the list, made current again once a reload brings it back.
    QString m_currentRoom;
};

} // namespace pelorin::meetings
