/*
 * Shows the loaded meetings through a filter and a limit on the number of cards. The provider's
 * notifier loads the pages; each state reaches takeState through the watch set up in the
 * constructor and ends in render. Changes to search, day or recording edit m_filter and pass
 * through resetShown to the same render, so they ask the provider for nothing. Coroutines that
 * touch the widget after a wait hold a QPointer to it, as it may be destroyed meanwhile.
 */
#include "meeting_history.h"

#include "global/utils/app_exception.h"
#include "global/widgets/confirm_dialog.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/push_button.h"
#include "global/widgets/theme.h"
#include "global/widgets/window_size_watch.h"
#include "meetings/screens/meeting_insights_page.h"
#include "meetings/screens/participant_list.h"
#include "meetings/screens/recording_list.h"
#include "meetings/services/meeting_providers.h"
#include "meetings/services/meeting_service.h"
#include "meetings/widgets/history_card_list.h"
#include "meetings/widgets/load_state_parts.h"
#include "meetings/widgets/meeting_dialog.h"
#include "meetings/widgets/meeting_history_list_model.h"
#include "platform/date_format/clock.h"
#include "platform/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::meetings {

using global::Theme;
using Recording = MeetingHistoryFilter::Recording;

namespace {

QToolButton *barButton(const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(tip);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(36, 36);
    return button;
}

QProgressBar *busyBar(const QString &name, QWidget *parent)
{
    auto *bar = makeLoadingBar(QStringLiteral("Loading meeting history"), parent);
    bar->setObjectName(name);
    return bar;
}

} // namespace

// Builds the wide arrangement, with the search field in the bar, to match m_narrow starting as
// false; the closing call of applyWindowWidth moves the field if the window is narrow.
MeetingHistory::MeetingHistory(platform::ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("meetingHistory"));
    const auto &colors = Theme::colors();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_bar = new QHBoxLayout;
    m_bar->setSpacing(4);
    m_searchToggle =
        barButton(QStringLiteral("historySearchToggle"), QStringLiteral("Search"), this);
    m_searchToggle->setIcon(
        global::IconFont::icon(QStringLiteral("magnify"), colors.onSurfaceVariant));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("historySearch"));
    m_search->setPlaceholderText(QStringLiteral("Search..."));
    m_search->setAccessibleName(QStringLiteral("Search meeting history"));
    m_search->setClearButtonEnabled(true);
    m_has = barButton(QStringLiteral("historyHasRecording"), QStringLiteral("Has Recording"), this);
    m_no = barButton(QStringLiteral("historyNoRecording"), QStringLiteral("No Recording"), this);
    m_searchToggle->setCheckable(true);
    m_has->setCheckable(true);
    m_no->setCheckable(true);
    m_date = global::makePushButton(QStringLiteral("Date"), Theme::ButtonVariant::Outlined, this);
    m_date->setObjectName(QStringLiteral("historyDate"));
    m_date->setIcon(global::IconFont::icon(QStringLiteral("calendar-blank"), colors.primary));
    m_clearDate = barButton(QStringLiteral("historyClearDate"), QStringLiteral("Clear date"), this);
    m_clearDate->setIcon(global::IconFont::icon(QStringLiteral("close"), colors.onSurfaceVariant));
    m_refresh = barButton(QStringLiteral("historyRefresh"), QStringLiteral("Refresh"), this);
    m_refresh->setIcon(global::IconFont::icon(QStringLiteral("refresh"), colors.onSurfaceVariant));
    m_bar->addWidget(m_searchToggle);
    m_bar->addWidget(m_search, 1);
    m_bar->addWidget(m_has);
    m_bar->addWidget(m_no);
    m_bar->addWidget(m_date);
    m_bar->addWidget(m_clearDate);
    m_bar->addWidget(m_refresh);
    m_column->addLayout(m_bar);
    m_column->addSpacing(12);

    m_progress = busyBar(QStringLiteral("historyProgress"), this);
    m_column->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_cards = new HistoryCardList(this);
    m_column->addWidget(m_cards);
    m_empty = global::makeLabel(QStringLiteral("No meeting history found"), this);
    m_empty->setObjectName(QStringLiteral("historyEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(48);
    global::setTextColor(m_empty, colors.onSurfaceVariant);
    m_column->addWidget(m_empty);
    m_moreProgress = busyBar(QStringLiteral("historyMoreProgress"), this);
    m_column->addWidget(m_moreProgress, 0, Qt::AlignHCenter);
    m_seeMore = new QPushButton(QStringLiteral("See More"), this);
    m_seeMore->setObjectName(QStringLiteral("historySeeMore"));
    m_seeMore->setAccessibleName(QStringLiteral("See More meetings"));
    Theme::setButtonVariant(m_seeMore, Theme::ButtonVariant::Text);
    m_column->addWidget(m_seeMore, 0, Qt::AlignHCenter);

    // textChanged also fires when code sets the text, so places that change the field without
    // meaning a new search block its signals first.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_filter.search = text;
        resetShown();
    });
    connect(
        m_searchToggle, &QToolButton::clicked, this, [this] { setSearchShown(!m_searchShown); });
    connect(m_has, &QToolButton::clicked, this, [this] { pressRecording(Recording::Has); });
    connect(m_no, &QToolButton::clicked, this, [this] { pressRecording(Recording::No); });
    connect(m_date, &QPushButton::clicked, this, [this] {
        // A QCoro coroutine starts at once and runs on without its Task object, so the task can be
        // dropped here and in the handlers below.
        QCoro::Task<> picking = pickDay();
        Q_UNUSED(picking);
    });
    connect(m_clearDate, &QToolButton::clicked, this, [this] { setDay(std::nullopt); });
    connect(m_refresh, &QToolButton::clicked, this, &MeetingHistory::refresh);
    connect(m_seeMore, &QPushButton::clicked, this, &MeetingHistory::showMore);

    connect(m_cards, &HistoryCardList::recordingRequested, this, [this](const auto &entry) {
        QCoro::Task<> sheet = showRecordingModal(this, m_container, entry.id);
        Q_UNUSED(sheet);
    });
    connect(m_cards, &HistoryCardList::participantsRequested, this, [this](const auto &entry) {
        QCoro::Task<> sheet = showParticipantsModal(this, m_container, entry.id);
        Q_UNUSED(sheet);
    });
    connect(m_cards, &HistoryCardList::insightsRequested, this, [this](const auto &entry) {
        MeetingInsightsPage::open(this, m_container, entry.id, entry.title);
    });
    connect(m_cards, &HistoryCardList::deleteRequested, this, [this](const auto &entry) {
        QCoro::Task<> deletion = confirmDeleteMeeting(entry);
        Q_UNUSED(deletion);
    });

    paintRecordingButtons();
    m_container.watch(meetingHistoryProvider, this, [this](const MeetingHistoryState &state) {
        takeState(state);
    });
    new global::WindowSizeWatch(this, [this] { applyWindowWidth(); });
    applyWindowWidth();
}

void MeetingHistory::takeState(const MeetingHistoryState &state)
{
    // The search texts are made once per loaded entry, not once per keystroke; a next page
    // adds the texts of its own entries only.
    const QList<MeetingHistoryModel> &next = state.meetings;
    // Keys belong to meetings by position, so the old ones may stay only if the new list begins
    // with the same ids in the same order. The size test comes first, as std::equal would read
    // past the end of a shorter list. With 20 entries held and 40 arriving that start with those
    // 20, only 20 keys are made; a new meeting on top makes all keys anew.
    const bool extends = next.size() >= m_state.meetings.size()
                         && m_keys.size() == m_state.meetings.size()
                         && std::equal(m_state.meetings.cbegin(),
                                       m_state.meetings.cend(),
                                       next.cbegin(),
                                       [](const MeetingHistoryModel &a,
                                          const MeetingHistoryModel &b) { return a.id == b.id; });
    if (!extends)
        m_keys.clear();
    m_keys.reserve(next.size());
    for (qsizetype i = m_keys.size(); i < next.size(); ++i)
        m_keys.append(MeetingHistoryFilter::keysOf(next.at(i)));
    // Stored only now, since the comparison above needs the previous list; render then reads a
    // list and keys of equal length.
    m_state = state;
    render();
}

void MeetingHistory::render()
{
    // The result holds positions in m_state.meetings, not records: with 12 matches and m_shown at
    // 5, the first five positions are turned into cards.
    const QList<int> rows = m_filter.apply(m_state.meetings, m_keys);
    QList<MeetingHistoryModel> shown;
    for (qsizetype i = 0; i < rows.size() && i < m_shown; ++i)
        shown.append(m_state.meetings.at(rows.at(i)));
    m_cards->entries()->setRecords(shown);

    // A first load shows just the bar, while a later load keeps the cards and shows the second bar
    // below them. The empty label stands both for no meetings and for filters that let none
    // through.
    const bool loading = m_state.isLoading;
    const bool anyLoaded = !m_state.meetings.isEmpty();
    m_progress->setVisible(loading && !anyLoaded);
    m_cards->setVisible(!(loading && !anyLoaded) && !shown.isEmpty());
    m_empty->setVisible(!(loading && !anyLoaded) && shown.isEmpty());
    m_moreProgress->setVisible(loading && anyLoaded);
    // Offered when matches are held back or the provider has a further page. With 7 matches and
    // m_shown at 5 it shows even without a next page; after a press m_shown is 10 and it goes.
    // While a next page loads, the bar takes its place.
    m_seeMore->setVisible(!(loading && anyLoaded)
                          && (rows.size() > m_shown || (m_state.hasMore && !loading)));

    m_date->setText(m_filter.day ? m_filter.day->toString(QStringLiteral("yyyy-MM-dd"))
                                 : QStringLiteral("Date"));
    m_date->setAccessibleName(m_filter.day ? QStringLiteral("Date: ") + m_date->text()
                                           : QStringLiteral("Date"));
    m_clearDate->setVisible(m_filter.day.has_value());
}

// Runs after each filter change and on refresh, so a list grown to 15 cards starts again with the
// first five matches.
void MeetingHistory::resetShown()
{
    m_shown = pageStep;
    render();
}

void MeetingHistory::setDay(std::optional<QDate> day)
{
    m_filter.day = day;
    resetShown();
}

void MeetingHistory::pressRecording(Recording value)
{
    // One value is in force at a time: with Has chosen, pressing No switches to No, and pressing
    // No again returns to All.
    m_filter.recording = m_filter.recording == value ? Recording::All : value;
    paintRecordingButtons();
    resetShown();
}

// Colour and check mark both come from the filter, so at most one button is lit. setChecked emits
// toggled but not clicked, so this does not lead back into pressRecording.
void MeetingHistory::paintRecordingButtons()
{
    const auto &colors = Theme::colors();
    const QColor grey = colors.onSurfaceVariant;
    const bool has = m_filter.recording == Recording::Has;
    const bool no = m_filter.recording == Recording::No;
    m_has->setIcon(global::IconFont::icon(QStringLiteral("video"), has ? colors.success : grey));
    m_no->setIcon(global::IconFont::icon(QStringLiteral("video-off"), no ? colors.error : grey));
    m_has->setChecked(has);
    m_no->setChecked(no);
}

QCoro::Task<> MeetingHistory::pickDay()
{
    QPointer<MeetingHistory> self(this);
    try {
        const QDate initial = m_filter.day.value_or(platform::Clock::current().now().date());
        const std::optional<QDate> picked = co_await global::DatePickerDialog::pick(
            this, initial, QDate(2020, 1, 1), QDate(2100, 1, 1));
        // No date picked leaves the day as it was; clearing it is left to the clear button.
        if (self && picked)
            self->setDay(*picked);
    } catch (...) {
        MeetingDialog::showMessage(self, global::currentShownFailureText());
    }
}

void MeetingHistory::showMore()
{
    // The loading test keeps a press during a load from asking for another page. Whenever the page
    // arrives through takeState, the raised m_shown lets its matches fill the new places.
    if (m_state.hasMore && !m_state.isLoading) {
        QCoro::Task<> page = m_container.notifier(meetingHistoryProvider).fetchPage();
        Q_UNUSED(page);
    }
    m_shown += pageStep;
    render();
}

void MeetingHistory::refresh()
{
    QCoro::Task<> reload = m_container.notifier(meetingHistoryProvider).reload();
    Q_UNUSED(reload);
    resetShown();
}

// Takes the entry by value, because the coroutine goes on after the signal that passed it has
// returned, and still needs the id once the question is answered.
QCoro::Task<> MeetingHistory::confirmDeleteMeeting(MeetingHistoryModel entry)
{
    QPointer<MeetingHistory> self(this);
    platform::ProviderContainer &container = m_container;
    try {
        const bool confirmed = co_await global::ConfirmDialog::ask(
            this,
            QStringLiteral("Delete \"") + entry.title + QStringLiteral("\"?"),
            QStringLiteral("Deleting this meeting will also delete all associated recordings, "
                           "analytics, and other data. This cannot be undone."));
        if (!confirmed || !self)
            co_return;
        const std::shared_ptr<MeetingService> service = container.read(meetingServiceProvider);
        co_await service->deleteMeeting(entry.id);
        if (!self)
            co_return;
        // Awaited, unlike in refresh, so the success message comes after the reload has finished.
        // m_shown is not reset, so a list grown by See More keeps its limit.
        co_await container.notifier(meetingHistoryProvider).reload();
        if (self)
            MeetingDialog::showMessage(self, QStringLiteral("Meeting deleted"));
    } catch (...) {
        MeetingDialog::showMessage(
            self, QStringLiteral("Delete failed: ") + global::currentShownFailureText());
    }
}

// The order matters in a narrow window: the field is emptied, made visible by applyWindowWidth and
// then given the focus. In a wide window the field is visible whatever shown says.
void MeetingHistory::setSearchShown(bool shown)
{
    m_searchShown = shown;
    if (shown && m_narrow) {
        // The field keeps no text of its own: it opens empty, the last search stays in force.
        const QSignalBlocker quiet(m_search);
        // Without the blocker this would empty m_filter.search through textChanged and drop the
        // search in force.
        m_search->clear();
    }
    applyWindowWidth();
    if (shown && m_narrow)
        m_search->setFocus();
}

void MeetingHistory::applyWindowWidth()
{
    // Measures the whole window, not this widget: 599 is narrow, 600 is wide. The field moves only
    // when that changes, but the visibility lines at the end run each time, as setSearchShown
    // relies on them.
    const bool narrow = window()->width() < wideFrom;
    if (narrow != m_narrow) {
        m_narrow = narrow;
        m_bar->removeWidget(m_search);
        m_column->removeWidget(m_search);
        if (narrow) {
            // Index 1 is directly under the bar, before the spacing.
            m_column->insertWidget(1, m_search);
        } else {
            m_bar->insertWidget(1, m_search, 1);
            const QSignalBlocker quiet(m_search);
            // The narrow field may have been opened empty while a search was in force, so its text
            // is brought back from the filter to match what the cards show.
            m_search->setText(m_filter.search);
        }
    }
    m_searchToggle->setVisible(m_narrow);
    m_searchToggle->setChecked(m_searchShown);
    m_search->setVisible(!m_narrow || m_searchShown);
    m_cards->setNarrow(m_narrow);
}

} // namespace pelorin::meetings
