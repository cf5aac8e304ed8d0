/*
 * Shows one room's schedule as cards and runs what the cards ask for. The container pushes each
 * state of the room's schedule into render, and the past switch sends the currently held state
 * through the same method, so both paths share one filter. Joining and editing are coroutines that
 * may outlast the dialog, so after a suspension they touch it only through a guarded pointer. An
 * edit ends by invalidating the provider key being watched here, which is how the cards come to
 * show the change.
 */
#include "room_schedule_dialog.h"

#include "global/utils/app_exception.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/toggle_switch.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/share_links.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_card_delegate.h"
#include "meetings/widgets/meeting_card_list.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_sheets.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace pelorin::meetings {

// The widgets that render uses exist before watch is called at the end, so a value delivered
// during registration already has somewhere to go.
RoomScheduleDialog::RoomScheduleDialog(platform::ProviderContainer &container,
                                       MeetingRoom room,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_room(std::move(room))
{
    setObjectName(QStringLiteral("roomScheduleDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(8);
    m_past = new global::ToggleSwitch(0.8, this);
    m_past->setObjectName(QStringLiteral("showPastSwitch"));
    auto *switchRow =
        global::ToggleSwitch::labelledRow(QStringLiteral("Show past meetings"), m_past, this);
    switchRow->setContentsMargins(8, 0, 8, 0);
    column->addWidget(switchRow);

    m_progress = makeLoadingBar(QStringLiteral("Loading meetings"), this);
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    m_message = makeStateMessage(QStringLiteral("roomScheduleMessage"), this);
    column->addWidget(m_message, 1);
    m_cards = new MeetingCardList(MeetingListModel::Style::Room, false, this);
    m_cards->setAccessibleName(QStringLiteral("Meetings of ") + m_room.name);
    // Message and cards have the same stretch, so whichever of them is visible alone takes the
    // height left below the switch.
    column->addWidget(m_cards, 1);

    // The switch is not part of the provider's key: flipping it filters the same schedule again
    // rather than asking for a different one.
    connect(m_past, &global::ToggleSwitch::toggled, this, [this] {
        render(m_container.read(schedulesByRoomProvider(m_room.id)));
    });
    // The returned task is dropped. A QCoro task runs on without its Task object, but nobody
    // awaits it, so join and edit have to catch their own failures.
    connect(m_cards, &MeetingCardList::joinRequested, this, [this](const Meeting &meeting) {
        join(meeting);
    });
    connect(m_cards, &MeetingCardList::editRequested, this, [this](const Meeting &meeting) {
        edit(meeting);
    });
    connect(m_cards, &MeetingCardList::copyRequested, this, &RoomScheduleDialog::copyLink);
    m_container.watch(schedulesByRoomProvider(m_room.id),
                      this,
                      [this](const platform::AsyncValue<QList<Meeting>> &value) { render(value); });
}

MeetingDialog *
RoomScheduleDialog::open(QWidget *origin, platform::ProviderContainer &container, MeetingRoom room)
{
    // The title must be built first, because the next statement moves room away.
    const QString title = QStringLiteral("Schedule for ") + room.name;
    auto *content = new RoomScheduleDialog(container, std::move(room));
    return MeetingDialog::open(origin, title, content, 0.85, MeetingDialog::Height::Fill);
}

// Notes the start and index of each meeting to keep, then builds the result in the cheapest way
// that fits. With now at 100 and starts 50, 120 and 150, indexes 1 and 2 are kept, and the result
// is the slice mid(1, 2).
QList<Meeting> RoomScheduleDialog::visibleMeetings(const QList<Meeting> &meetings,
                                                   bool showPast,
                                                   const QDateTime &now)
{
    const qint64 moment = now.toMSecsSinceEpoch();
    std::vector<std::pair<qint64, qsizetype>> kept;
    kept.reserve(size_t(meetings.size()));
    for (qsizetype i = 0; i < meetings.size(); ++i) {
        const qint64 start = meetings.at(i).startTime.toMSecsSinceEpoch();
        // A meeting that starts at exactly this millisecond still counts as upcoming.
        if (showPast || start >= moment)
            kept.emplace_back(start, i);
    }
    // A schedule is held earliest first, so what is kept is usually one stretch already in
    // order: it is handed over as a slice, and whole without a copy.
    if (kept.empty())
        return {};
    // A slice needs both conditions: starts in order and indexes without a gap. With now at 100
    // and starts 50, 120, 80 and 150, indexes 1 and 3 are kept; they are in order, but 3 - 1 + 1
    // is 3 and not 2, so a slice would bring the past meeting along.
    if (std::is_sorted(kept.begin(),
                       kept.end(),
                       [](const auto &a, const auto &b) { return a.first < b.first; })
        && kept.back().second - kept.front().second + 1 == qsizetype(kept.size())) {
        const qsizetype first = kept.front().second;
        return first == 0 && qsizetype(kept.size()) == meetings.size()
                   ? meetings
                   : meetings.mid(first, qsizetype(kept.size()));
    }
    QList<Meeting> result;
    result.reserve(qsizetype(kept.size()));
    for (const auto &[start, index] : kept)
        result.append(meetings.at(index));
    // Reached when the kept meetings have gaps between them or are out of order, for example
    // starts 150 and 120, which leave here as 120 and 150.
    Meeting::sortByStart(result);
    return result;
}

QString RoomScheduleDialog::emptyText(bool showPast)
{
    return showPast ? QStringLiteral("No meetings at all") : QStringLiteral("No upcoming meetings");
}

void RoomScheduleDialog::render(const platform::AsyncValue<QList<Meeting>> &value)
{
    // The callback returns the cards to list and hands back the empty text through its reference
    // parameter; both depend on the same reading of the switch.
    m_cards->showState(
        m_progress, m_message, value, [this](const QList<Meeting> &meetings, QString &text) {
            const bool showPast = m_past->isChecked();
            text = emptyText(showPast);
            // The moment is taken once for this drawing.
            return visibleMeetings(meetings, showPast, platform::Clock::current().now());
        });
}

// The meeting is taken by value: a coroutine keeps its parameters in its frame, while the
// reference delivered by the signal need not last beyond the first suspension.
QCoro::Task<> RoomScheduleDialog::join(Meeting meeting)
{
    QPointer<RoomScheduleDialog> self(this);
    try {
        QCoro::Task<> sheet = showJoinScheduledSheet(this, m_container, meeting);
        co_await std::move(sheet);
        // The dialog may have been destroyed while the sheet was open. If it is still there it
        // closes however the sheet ended; only an exception skips this.
        if (self) {
            if (MeetingDialog *dialog = MeetingDialog::of(self))
                dialog->dismiss();
        }
    } catch (...) {
        MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

QCoro::Task<> RoomScheduleDialog::edit(Meeting meeting)
{
    QPointer<RoomScheduleDialog> self(this);
    // The container and the room's id are held in locals because the dialog, and its members with
    // it, may be gone once the form closes.
    platform::ProviderContainer &container = m_container;
    const QString roomId = m_room.id;
    try {
        QPointer<MeetingDialog> form = ScheduleMeetingForm::open(this, container, meeting);
        // Without a form there is nothing to wait for and the list is invalidated at once. It is
        // also invalidated after a cancelled form, as the outcome is not known here.
        if (form)
            co_await form->untilClosed();
        // An edited meeting never shows as it was.
        container.invalidate(schedulesByRoomProvider(roomId));
    } catch (...) {
        MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

void RoomScheduleDialog::copyLink(const Meeting &meeting)
{
    // The link is made from meetingId, a different field from the id that an update request
    // carries.
    QGuiApplication::clipboard()->setText(shareLink(meeting.meetingId));
    MeetingDialog::showMessage(this, QStringLiteral("Invite link copied"));
}

} // namespace pelorin::meetings
