/*
 * Lays out the meeting start page as one scrolling column and connects its buttons to the sheets
 * and forms they open. The upcoming, rooms and history sections receive the provider container and
 * are only placed here. The page itself uses the rooms state alone, to find the personal room when
 * an instant meeting is started. A watch on the window's size switches the three action buttons
 * between their compact and full forms.
 */
#include "meetings_home.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "global/widgets/window_size_watch.h"
#include "meetings/screens/meeting_history.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/widgets/create_room_sheet.h"
#include "meetings/widgets/meeting_action_button.h"
#include "meetings/widgets/meeting_schedule_section.h"
#include "meetings/widgets/meeting_sheet.h"
#include "meetings/widgets/meeting_sheets.h"
#include "meetings/widgets/rooms_section.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelorin::meetings {

namespace {

QWidget *sectionHeader(const QString &title, QWidget *parent)
{
    auto *label = global::makeLabel(title, parent);
    label->setObjectName(QStringLiteral("sectionHeader"));
    label->setFont(global::Theme::font(13, QFont::Bold));
    label->setAccessibleName(title);
    return label;
}

} // namespace

MeetingsHome::MeetingsHome(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("meetingsHome"));
    setAccessibleName(QStringLiteral("Meet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // The page scrolls with the wheel and follows the focus; it is no Tab stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The resizable content follows the viewport's width, so the column is meant to scroll
    // vertically only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);

    auto *actions = new QWidget(content);
    actions->setObjectName(QStringLiteral("meetingActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    m_new = new MeetingActionButton(QStringLiteral("video"), QStringLiteral("New"), actions);
    m_new->setObjectName(QStringLiteral("newMeetingButton"));
    m_new->setToolTip(QStringLiteral("Start an instant meeting in your personal room"));
    m_join = new MeetingActionButton(QStringLiteral("login"), QStringLiteral("Join"), actions);
    m_join->setObjectName(QStringLiteral("joinMeetingButton"));
    m_join->setToolTip(QStringLiteral("Join a meeting by its ID"));
    m_schedule = new MeetingActionButton(
        QStringLiteral("calendar-plus"), QStringLiteral("Schedule"), actions);
    m_schedule->setObjectName(QStringLiteral("scheduleMeetingButton"));
    m_schedule->setToolTip(QStringLiteral("Schedule a meeting"));
    // Spread evenly across the width.
    row->addStretch(1);
    // Four equal stretches surround the three buttons, so the gaps at the edges match those
    // between them.
    row->addWidget(m_new);
    row->addStretch(1);
    row->addWidget(m_join);
    row->addStretch(1);
    row->addWidget(m_schedule);
    row->addStretch(1);
    column->addWidget(actions);

    column->addWidget(sectionHeader(QStringLiteral("Upcoming Meetings"), content));
    m_upcoming = new MeetingScheduleSection(m_container, content);
    column->addWidget(m_upcoming);

    auto *spaces = new QHBoxLayout;
    spaces->addWidget(sectionHeader(QStringLiteral("Spaces"), content), 1);
    m_newRoom = new QPushButton(QStringLiteral("New"), content);
    m_newRoom->setObjectName(QStringLiteral("newRoomButton"));
    m_newRoom->setAccessibleName(QStringLiteral("New space"));
    m_newRoom->setIcon(global::IconFont::icon(QStringLiteral("plus"), Qt::white));
    applyMeetingAccent(m_newRoom);
    spaces->addWidget(m_newRoom);
    column->addLayout(spaces);
    m_rooms = new RoomsSection(m_container, content);
    column->addWidget(m_rooms);

    column->addWidget(sectionHeader(QStringLiteral("Meeting History"), content));
    m_history = new MeetingHistory(m_container, content);
    column->addWidget(m_history);
    column->addStretch(1);
    // Set once the content has its layout, as QScrollArea requires; the scroll area then owns the
    // content.
    scroll->setWidget(content);

    connect(m_new, &QAbstractButton::clicked, this, [this] { startInPersonalRoom(); });
    connect(m_schedule, &QAbstractButton::clicked, this, [this] {
        // nullopt opens the form without a meeting to start from.
        ScheduleMeetingForm::open(this, m_container, std::nullopt);
    });
    connect(m_newRoom, &QPushButton::clicked, this, [this] {
        // The task is not awaited: a QCoro coroutine starts at once and runs on after its Task
        // object is gone, so the click handler returns while the sheet is still open. The join and
        // instant-meeting sheets are started the same way.
        QCoro::Task<> sheet = CreateRoomSheet::show(this, m_container);
        Q_UNUSED(sheet);
    });
    connect(m_join, &QAbstractButton::clicked, this, [this] {
        QCoro::Task<> sheet = showJoinByIdSheet(this, m_container);
        Q_UNUSED(sheet);
    });

    // Watching keeps the rooms loading while the page is shown; "New" reads them when pressed.
    m_container.watch(roomsProvider, this, [](const RoomsState &) {});
    new global::WindowSizeWatch(this, [this] { applyWindowWidth(); });
    // Sets the initial form of the buttons, without waiting for the first change of size.
    applyWindowWidth();
}

// Reads the rooms as they stand at the click and does not wait for a load. An empty list therefore
// ends in the same message as a list without a default room.
void MeetingsHome::startInPersonalRoom()
{
    const RoomsState &rooms = m_container.read(roomsProvider);
    for (const MeetingRoom &room : rooms.rooms) {
        // The first room marked as default wins, and the return keeps a second marked room from
        // opening another sheet.
        if (room.defaultRoom) {
            QCoro::Task<> sheet =
                showStartInstantMeetingSheet(this, m_container, room.id, room.name);
            Q_UNUSED(sheet);
            return;
        }
    }
    // Without a root frame there is nowhere to show the message, and the click has no visible
    // effect.
    if (global::AppFrame *frame = MeetingSheet::rootFrame(this))
        frame->showMessage(QStringLiteral("No personal room found"));
}

// Below the medium breakpoint all three buttons turn compact together, so the row keeps one style.
// While the page has no parent, window() is the page itself, and a later call has to correct the
// result.
void MeetingsHome::applyWindowWidth()
{
    // The window's width decides, not the page's.
    const bool compact =
        !global::Breakpoints::isAtLeast(window()->width(), global::Breakpoints::medium);
    m_new->setCompact(compact);
    m_join->setCompact(compact);
    m_schedule->setCompact(compact);
}

} // namespace pelorin::meetings
