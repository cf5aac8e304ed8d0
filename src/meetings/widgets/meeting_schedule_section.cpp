/*
 * Shows one day's meetings as cards and moves between days. The arrows and the picker both end in
 * showDay, which stores the day, marks its provider entry stale and watches it; what arrives goes
 * to render, which cuts the list to m_visible for the cards. "See More" raises that count and
 * renders the container's value again. The picker and the edit dialog run as coroutines that
 * outlast the click that began them, so each guards the section with a QPointer and shows its own
 * failures. A new width goes through applyWidth alone and touches no data.
 */
#include "meeting_schedule_section.h"

#include "global/utils/app_exception.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "meetings/screens/schedule_meeting_form.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/share_links.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_card_list.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_sheets.h"
#include "platform/date_format/clock.h"
#include "platform/date_format/date_format.h"
#include "platform/state/provider_container.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::meetings {

using global::Theme;

MeetingScheduleSection::MeetingScheduleSection(platform::ProviderContainer &container,
                                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("meetingScheduleSection"));
    const auto &colors = Theme::colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *dayRow = new QHBoxLayout;
    dayRow->setSpacing(4);
    // The tip doubles as the accessible name because the button carries an icon and no text.
    auto arrow = [this, &colors](const QString &icon, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setIcon(global::IconFont::icon(icon, colors.onSurface));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    m_previous = arrow(QStringLiteral("chevron-left"), QStringLiteral("Previous day"));
    m_previous->setObjectName(QStringLiteral("previousDayButton"));
    m_date = new QPushButton(this);
    m_date->setObjectName(QStringLiteral("shownDayButton"));
    m_date->setIcon(global::IconFont::icon(QStringLiteral("calendar"), colors.primary));
    m_date->setIconSize(QSize(18, 18));
    Theme::setButtonVariant(m_date, Theme::ButtonVariant::Text);
    m_next = arrow(QStringLiteral("chevron-right"), QStringLiteral("Next day"));
    m_next->setObjectName(QStringLiteral("nextDayButton"));
    dayRow->addWidget(m_previous);
    dayRow->addWidget(m_date);
    dayRow->addWidget(m_next);
    dayRow->addStretch(1);
    column->addLayout(dayRow);

    m_progress = makeLoadingBar(QStringLiteral("Loading meetings"), this);
    m_progress->setObjectName(QStringLiteral("upcomingProgress"));
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_message = makeStateMessage(QStringLiteral("upcomingMessage"), this);
    m_message->setContentsMargins(0, 12, 0, 12);
    column->addWidget(m_message);
    m_cards = new MeetingCardList(MeetingListModel::Style::Day, true, this);
    m_cards->setAccessibleName(QStringLiteral("Upcoming meetings"));
    column->addWidget(m_cards);
    m_seeMore =
        global::makePushButton(QStringLiteral("See More"), Theme::ButtonVariant::Text, this);
    m_seeMore->setObjectName(QStringLiteral("upcomingSeeMore"));
    column->addWidget(m_seeMore, 0, Qt::AlignHCenter);

    connect(m_previous, &QToolButton::clicked, this, [this] { stepDay(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { stepDay(1); });
    connect(m_date, &QPushButton::clicked, this, [this] { openPicker(); });
    connect(m_seeMore, &QPushButton::clicked, this, [this] {
        // render reads the raised count, so it must change first. showDay leaves it alone: after
        // one tap, six cards are allowed on the next day too.
        m_visible += firstCount;
        render(m_container.read(upcomingMeetingsProvider(m_shown.date())));
    });
    connect(m_cards, &MeetingCardList::joinRequested, this, [this](const Meeting &meeting) {
        // Dropping the task does not stop it: a QCoro coroutine runs on without its Task, so the
        // sheet stays open after this handler returns.
        QCoro::Task<> sheet = showJoinScheduledSheet(this, m_container, meeting);
        Q_UNUSED(sheet);
    });
    connect(m_cards, &MeetingCardList::editRequested, this, [this](const Meeting &meeting) {
        editMeeting(meeting);
    });
    connect(m_cards, &MeetingCardList::copyRequested, this, &MeetingScheduleSection::copyLink);

    // Has to come after all the widgets exist, since showDay writes to the date button and render
    // to the cards. The first day keeps the current time of day, not midnight, which pickDate
    // relies on telling apart.
    m_shown = platform::Clock::current().now();
    showDay(m_shown);
    applyWidth();
}

QDateTime MeetingScheduleSection::steppedDay(const QDateTime &shown, int days)
{
    // Counts in calendar dates, not in 24-hour steps. On a 25-hour day, 00:30 plus 24 hours would
    // be 23:30 of the same date, and the arrow would seem stuck.
    return QDateTime(shown.date().addDays(days), shown.time(), Qt::LocalTime);
}

QDate MeetingScheduleSection::pickerFirst(const QDateTime &now)
{
    // For a now of 10 March 2025 the range runs from 10 March 2024 to 10 March 2026.
    return now.date().addDays(-pickerReachDays);
}

QDate MeetingScheduleSection::pickerLast(const QDateTime &now)
{
    return now.date().addDays(pickerReachDays);
}

QDate MeetingScheduleSection::pickerInitial(const QDateTime &shown, const QDateTime &now)
{
    // The arrows have no limit, so the shown day can lie outside the picker's range: 400 days
    // ahead opens on the last date offered.
    return global::DatePickerDialog::clampToRange(shown.date(), pickerFirst(now), pickerLast(now));
}

int MeetingScheduleSection::cardWidthFor(int width)
{
    // The card minimum of 260 decides more than the 600 does: three to a row needs 3 * 260 + 48 =
    // 828. A width of 900 gives (900 - 48) / 3 = 284 per card, while 800 would give 250 and so
    // falls to a single column. The lower bound of 1 keeps the width positive when the section is
    // narrower than the gap.
    if (perRowFor(width) == 3)
        return std::max(1, (width - 48) / 3);
    return std::max(1, width - MeetingCardList::gap);
}

void MeetingScheduleSection::stepDay(int days)
{
    showDay(steppedDay(m_shown, days));
}

void MeetingScheduleSection::pickDate(QDate date)
{
    const QDateTime midnight(date, QTime(0, 0), Qt::LocalTime);
    // Compares the time as well as the date. Picking today while the section still shows today at
    // 14:30 goes on to showDay and fetches again; picking a date already shown at midnight does
    // nothing.
    if (midnight == m_shown)
        return;
    showDay(midnight);
}

void MeetingScheduleSection::showDay(const QDateTime &day)
{
    m_shown = day;
    m_date->setText(platform::DateFormat::formatSkeleton(day, QStringLiteral("yMMMMd")));
    m_date->setAccessibleName(QStringLiteral("Pick a date, shown: ") + m_date->text());
    // The former day's watch ends before anything is marked stale, so its values can no longer
    // reach render under the new date.
    m_watch.cancel();
    // Stale first, so that a held list is fetched again when it is watched below.
    const auto entry = upcomingMeetingsProvider(day.date());
    m_container.invalidate(entry);
    m_watch = m_container.watch(
        entry, this, [this](const platform::AsyncValue<QList<Meeting>> &value) { render(value); });
}

void MeetingScheduleSection::render(const platform::AsyncValue<QList<Meeting>> &value)
{
    // The callback keeps the whole list in m_meetings for the test below and returns its first
    // m_visible entries; mid copes with a shorter list. With 7 meetings, a count of 3 or 6 leaves
    // "See More" visible, and 9 shows all 7 and hides it.
    const QList<Meeting> shown = m_cards->showState(
        m_progress, m_message, value, [this](const QList<Meeting> &meetings, QString &text) {
            m_meetings = meetings;
            text = QStringLiteral("No meetings scheduled for this date");
            return meetings.mid(0, m_visible);
        });
    m_seeMore->setVisible(!shown.isEmpty() && m_visible < m_meetings.size());
}

void MeetingScheduleSection::applyWidth()
{
    const int available = width();
    // Both values come from the same width, so the card size always fits the number of cards per
    // row.
    m_cards->setCardLayout(cardWidthFor(available), perRowFor(available));
}

void MeetingScheduleSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

QCoro::Task<> MeetingScheduleSection::openPicker()
{
    // The section may be destroyed while the picker is open, so after the co_await members are
    // reached through self, never through this.
    QPointer<MeetingScheduleSection> self(this);
    try {
        // Read once, so that the range and the initial date agree even if midnight passes between
        // the calls.
        const QDateTime now = platform::Clock::current().now();
        const QDate initial = pickerInitial(m_shown, now);
        QCoro::Task<std::optional<QDate>> picking =
            global::DatePickerDialog::pick(this, initial, pickerFirst(now), pickerLast(now));
        const std::optional<QDate> picked = co_await std::move(picking);
        // A picker closed without a choice gives no date, and the shown day stays as it is.
        if (self && picked)
            self->pickDate(*picked);
    } catch (...) {
        if (self)
            MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

// Takes the meeting by value: the coroutine keeps its own copy, while the signal's reference may
// end at the first suspension.
QCoro::Task<> MeetingScheduleSection::editMeeting(Meeting meeting)
{
    QPointer<MeetingScheduleSection> self(this);
    try {
        QPointer<MeetingDialog> dialog = ScheduleMeetingForm::open(this, m_container, meeting);
        // With no dialog there is nothing to wait for, and the code goes straight on to the
        // refresh. That refresh uses the day shown when the dialog closes, which may differ from
        // the one shown when it opened.
        if (dialog)
            co_await dialog->untilClosed();
        // Saved or cancelled, the shown day is fetched again.
        if (self)
            self->m_container.invalidate(upcomingMeetingsProvider(self->m_shown.date()));
    } catch (...) {
        if (self)
            MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

void MeetingScheduleSection::copyLink(const Meeting &meeting)
{
    QGuiApplication::clipboard()->setText(shareLink(meeting.meetingId));
    // The clipboard write has completed when setText returns.
    MeetingDialog::showMessage(this, QStringLiteral("Invite link copied"));
}

} // namespace pelorin::meetings
