#include "rooms_section.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "meetings/screens/edit_room_settings_form.h"
#include "meetings/screens/room_access_dialog.h"
#include "meetings/screens/room_schedule_dialog.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/share_links.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_sheets.h"
#include "meetings/widgets/room_card_list.h"
#include "meetings/widgets/room_list_model.h"
#include "platform/state/provider_container.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

RoomsSection::RoomsSection(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("roomsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_error = makeStateMessage(QStringLiteral("roomsError"), this);
    column->addWidget(m_error);
    m_cards = new RoomCardList(this);
    column->addWidget(m_cards);
    connect(m_cards, &RoomCardList::meetRequested, this, [this](const MeetingRoom &chosen) {
        QCoro::Task<> sheet =
            showStartInstantMeetingSheet(this, m_container, chosen.id, chosen.name);
        Q_UNUSED(sheet);
    });
    connect(m_cards, &RoomCardList::copyRequested, this, &RoomsSection::copyLink);
    connect(m_cards, &RoomCardList::scheduleRequested, this, [this](const MeetingRoom &chosen) {
        RoomScheduleDialog::open(this, m_container, chosen);
    });
    connect(m_cards, &RoomCardList::accessRequested, this, [this](const MeetingRoom &chosen) {
        RoomAccessDialog::open(this, m_container, chosen);
    });
    connect(m_cards, &RoomCardList::settingsRequested, this, [this](const MeetingRoom &chosen) {
        EditRoomSettingsForm::open(this, m_container, chosen);
    });
    m_progress = makeLoadingBar(QStringLiteral("Loading rooms"), this);
    m_progress->setObjectName(QStringLiteral("roomsProgress"));
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_seeMore = new QPushButton(QStringLiteral("See More"), this);
    m_seeMore->setObjectName(QStringLiteral("roomsSeeMore"));
    m_seeMore->setAccessibleName(QStringLiteral("See More spaces"));
    Theme::setButtonVariant(m_seeMore, Theme::ButtonVariant::Text);
    column->addWidget(m_seeMore, 0, Qt::AlignHCenter);
    connect(m_seeMore, &QPushButton::clicked, this, [this] {
        QCoro::Task<> more = m_container.notifier(roomsProvider).loadMore();
        Q_UNUSED(more);
    });
    m_container.watch(roomsProvider, this, [this](const RoomsState &state) { render(state); });
}

void RoomsSection::render(const RoomsState &state)
{
    const bool failed = state.error.has_value();
    m_error->setText(failed ? QStringLiteral("Error loading rooms: ") + *state.error : QString());
    m_error->setVisible(failed);

    // The current room stays current through a reload (its settings saved): the list empties
    // for a moment, and the arrows would otherwise start again from the first room.
    RoomListModel *rooms = m_cards->rooms();
    if (const QModelIndex current = m_cards->currentIndex(); current.isValid())
        m_currentRoom = rooms->recordAt(current.row()).id;
    rooms->setRecords(failed ? QList<MeetingRoom>{} : state.rooms);
    if (const int row = rooms->rowOfId(m_currentRoom);
        !m_cards->currentIndex().isValid() && row >= 0)
        m_cards->setCurrentIndex(rooms->index(row));
    // A reload empties the list for a moment: one holding the focus (given back to it by a
    // dialog opened from it) stays in place meanwhile, so the focus stays on it.
    // The window's focus widget, not hasFocus(): the window may be inactive meanwhile.
    const bool keepsFocus = state.isLoading && m_cards->window()->focusWidget() == m_cards;
    m_cards->setVisible(!failed && (!state.rooms.isEmpty() || keepsFocus));
    m_progress->setVisible(!failed && state.isLoading);
    m_seeMore->setVisible(!failed && state.hasMore && !state.isLoading && !state.rooms.isEmpty());
}

void RoomsSection::copyLink(const MeetingRoom &room)
{
    // A room without an identifier has no link of its own: nothing is copied.
    if (!room.roomIdentifier || room.roomIdentifier->isEmpty()) {
        MeetingDialog::showMessage(this, QStringLiteral("This space has no meeting link"));
        return;
    }
    QGuiApplication::clipboard()->setText(shareLink(*room.roomIdentifier));
    MeetingDialog::showMessage(this, QStringLiteral("Instant meeting link copied"));
}

} // namespace pelorin::meetings
