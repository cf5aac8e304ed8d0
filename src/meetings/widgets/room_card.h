#pragma once

#include "meetings/models/meeting_room.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace pelorin::meetings {

/// One room of the rooms list: a raised card with the name and the identifier line, and the
/// actions "Meet", copy link, "Access" (not on the personal room), "Schedule" and "Settings".
/// Below a width of 600 of its own it takes its narrow form ("Meet", copy and a menu in the
/// actions row); both rows follow the one decision, so exactly one "Meet" shows.
class RoomCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr int wideFrom = 600;
    static constexpr int smallBelow = 360;

    explicit RoomCard(const MeetingRoom &room, QWidget *parent = nullptr);

    /// "ID: " follows it: the identifier grouped in fours and trimmed; none gives the empty text.
    static QString spacedId(const std::optional<QString> &identifier);
    static bool isNarrowAt(int width) { return width < wideFrom; }
    static int namePixelsAt(int width) { return width < smallBelow ? 15 : 17; }
    static int idPixelsAt(int width) { return width < smallBelow ? 12 : 14; }
    /// The text cut to at most two lines of width, the last ending in an ellipsis when cut.
    static QString twoLines(const QString &text, const QFont &font, int width);

    const MeetingRoom &room() const { return m_room; }
    bool isNarrow() const { return m_narrow; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *idLabel() const { return m_id; }
    /// The "Meet" button of the heading row (wide form) and of the actions row (narrow form).
    QPushButton *wideMeetButton() const { return m_wideMeet; }
    QPushButton *narrowMeetButton() const { return m_narrowMeet; }
    /// The copy button of the form shown.
    QToolButton *copyButton() const { return m_narrow ? m_narrowCopy : m_copy; }
    /// Null on the personal room's card.
    QPushButton *accessButton() const { return m_access; }
    QPushButton *scheduleButton() const { return m_schedule; }
    QPushButton *settingsButton() const { return m_settings; }
    QToolButton *menuButton() const { return m_menuButton; }
    QMenu *menu() const { return m_menu; }

    /// Takes the form and sizes for a width (the card's own, on every resize).
    void applyWidth(int width);

Q_SIGNALS:
    void meetRequested(const pelorin::meetings::MeetingRoom &room);
    void copyRequested(const pelorin::meetings::MeetingRoom &room);
    void accessRequested(const pelorin::meetings::MeetingRoom &room);
    void scheduleRequested(const pelorin::meetings::MeetingRoom &room);
    void settingsRequested(const pelorin::meetings::MeetingRoom &room);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *makeMeetButton(QWidget *parent);
    QToolButton *makeCopyButton(QWidget *parent);
    void chooseEntry(const QString &value);

    MeetingRoom m_room;
    bool m_narrow = false;
    int m_width = -1;
    QLabel *m_name = nullptr;
    QLabel *m_id = nullptr;
    QPushButton *m_wideMeet = nullptr;
    QPushButton *m_narrowMeet = nullptr;
    QWidget *m_wideActions = nullptr;
    QWidget *m_narrowActions = nullptr;
    QToolButton *m_copy = nullptr;
    QToolButton *m_narrowCopy = nullptr;
    QHBoxLayout *m_wideRow = nullptr;
    QHBoxLayout *m_narrowRow = nullptr;
    QPushButton *m_access = nullptr;
    QPushButton *m_schedule = nullptr;
    QPushButton *m_settings = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace pelorin::meetings
