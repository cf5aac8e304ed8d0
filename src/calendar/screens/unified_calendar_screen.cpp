/*
 * Ties the calendar together: header signals change m_state, and applyState then pushes the date,
 * the chosen calendar and the view out to the header, the filter and the three grids. Events sit
 * in m_events and reach the grids through m_filtered, while edits and drops are written to
 * m_events directly. The grids' requests come back through connectView, where they open the editor
 * sheet or move an event. A change to m_state shows nothing until applyState runs, so the handlers
 * that change it call both in that order.
 */
#include "unified_calendar_screen.h"

#include "calendar/models/calendar_demo_data.h"
#include "calendar/models/calendar_navigation.h"
#include "calendar/widgets/calendar_event_model.h"
#include "calendar/widgets/calendar_filter_model.h"
#include "calendar/widgets/hour_grid_view.h"
#include "calendar/widgets/month_grid_view.h"
#include "calendar_header.h"
#include "event_modal.h"
#include "global/utils/app_exception.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/date_picker_dialog.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/theme.h"
#include "platform/date_format/clock.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>

namespace pelorin::calendar {

namespace {
Q_LOGGING_CATEGORY(lcCalendar, "pelorin.calendar")
}

UnifiedCalendarScreen::UnifiedCalendarScreen(const platform::Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_state(clock.now())
{
    setObjectName(QStringLiteral("unifiedCalendarScreen"));
    setAccessibleName(QStringLiteral("Calendar"));
    global::setFillColor(this, QColor(global::Theme::Shade::grey100));

    // The demonstration events are made from the day the clock gives at construction; going to
    // another day later does not rebuild them.
    CalendarDemoData demo = CalendarDemoData::create(m_state.selectedDate().date());
    m_calendars = demo.calendars;
    m_events = new CalendarEventModel(std::move(demo.events), this);
    m_filtered = new CalendarFilterModel(this);
    m_filtered->setSourceModel(m_events);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new CalendarHeader(this);
    m_header->setCalendars(m_calendars);
    layout->addWidget(m_header);

    m_stack = new QStackedWidget(this);
    m_monthView = new MonthGridView(clock, m_stack);
    m_weekView = new HourGridView(HourGridView::Mode::Week, clock, m_stack);
    m_dayView = new HourGridView(HourGridView::Mode::Day, clock, m_stack);
    // Stack order follows CalendarView: month, week, day.
    for (CalendarGridView *view :
         std::initializer_list<CalendarGridView *>{m_monthView, m_weekView, m_dayView}) {
        connectView(view);
        m_stack->addWidget(view);
    }
    layout->addWidget(m_stack, 1);

    connect(m_header, &CalendarHeader::previousRequested, this, [this]() {
        m_state.goToPrevious();
        applyState();
    });
    connect(m_header, &CalendarHeader::nextRequested, this, [this]() {
        m_state.goToNext();
        applyState();
    });
    connect(m_header, &CalendarHeader::viewRequested, this, [this](CalendarView view) {
        m_state.setCurrentView(view);
        applyState();
    });
    connect(m_header, &CalendarHeader::calendarChosen, this, [this](const QString &value) {
        m_state.setSelectedCalendar(value);
        applyState();
    });
    connect(m_header, &CalendarHeader::pickDateRequested, this, [this]() { showDatePicker(); });
    connect(m_header, &CalendarHeader::todayRequested, this, [this]() {
        m_state.goToToday(m_clock.now());
        applyState();
    });
    // Brings the widgets into line with the initial state, now that all of them exist.
    applyState();
}

UnifiedCalendarScreen::~UnifiedCalendarScreen() = default;

void UnifiedCalendarScreen::connectView(CalendarGridView *view)
{
    // The grids read the filtered proxy, so rows hidden by the calendar choice appear in none of
    // them.
    view->setModel(m_filtered);
    view->setCalendars(m_calendars);
    connect(view, &CalendarGridView::newEventRequested, this, [this](const QDateTime &slot) {
        showEventModal(std::nullopt, slot);
    });
    connect(view, &CalendarGridView::eventActivated, this, [this](const CalendarEvent &event) {
        showEventModal(event);
    });
    connect(view, &CalendarGridView::eventDropped, this, &UnifiedCalendarScreen::onEventDropped);
}

CalendarGridView *UnifiedCalendarScreen::currentGridView() const
{
    return qobject_cast<CalendarGridView *>(m_stack->currentWidget());
}

// Pushes the whole of m_state, whichever part changed. Going to another date in the same view does
// not scroll to the opening hour again once the screen has opened; only a view switch does.
void UnifiedCalendarScreen::applyState()
{
    m_header->setSelectedDate(m_state.selectedDate());
    m_header->setSelectedCalendar(m_state.selectedCalendar());
    m_filtered->setSelectedCalendar(m_state.selectedCalendar());
    for (CalendarGridView *view :
         std::initializer_list<CalendarGridView *>{m_monthView, m_weekView, m_dayView})
        view->setSelectedDate(m_state.selectedDate());
    // Compared before setCurrentIndex runs; afterwards the two would be equal and a switch would
    // go unseen.
    const bool switched = m_stack->currentIndex() != int(m_state.currentView());
    m_stack->setCurrentIndex(int(m_state.currentView()));
    // A day or week view opens on the working day (or its first event), not at midnight.
    if (switched || !m_openedOnce) {
        if (auto *hours = qobject_cast<HourGridView *>(m_stack->currentWidget())) {
            hours->scrollToOpeningHour();
            // While the screen is hidden this stays false, so showEvent repeats the scroll when
            // the screen appears.
            m_openedOnce = isVisible();
        }
    }
}

void UnifiedCalendarScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_openedOnce) {
        if (auto *hours = qobject_cast<HourGridView *>(m_stack->currentWidget()))
            hours->scrollToOpeningHour();
        // Set for the month view too: a later switch to week or day scrolls through the switched
        // test in applyState.
        m_openedOnce = true;
    }
}

void UnifiedCalendarScreen::onEventDropped(const QString &eventId, const QDateTime &slot)
{
    m_events->moveEvent(eventId, slot);
}

// Returns nullptr when the screen sits in no AppFrame, so callers must check before using the
// editor.
EventModal *UnifiedCalendarScreen::showEventModal(const std::optional<CalendarEvent> &event,
                                                  const std::optional<QDateTime> &prefill)
{
    global::AppFrame *frame = global::AppFrame::of(this);
    if (!frame) {
        qCWarning(lcCalendar) << "No application frame to open the event editor in";
        return nullptr;
    }
    auto *modal = new EventModal(event, prefill, m_calendars, m_events->ids(), m_clock);
    // Copied into the lambda below, because event is the caller's reference and may be gone when
    // the user saves.
    const std::optional<QString> editedId =
        event ? std::optional<QString>(event->id) : std::nullopt;
    connect(modal, &EventModal::saved, this, [this, editedId](const CalendarEvent &saved) {
        onEventSaved(editedId, saved);
    });
    frame->showBottomSheet(modal, this);
    return modal;
}

// Looks up the row by the id the event had when the editor opened. If that event is no longer in
// the list, replaceEvent returns false and the saved one is appended, just as a new one is, so the
// save is not lost.
void UnifiedCalendarScreen::onEventSaved(const std::optional<QString> &editedId,
                                         const CalendarEvent &event)
{
    if (editedId && m_events->replaceEvent(*editedId, event))
        return;
    m_events->appendEvent(event);
}

// The header's handler drops the returned task, so nobody would receive an exception; the catch
// block logs it instead.
QCoro::Task<> UnifiedCalendarScreen::showDatePicker()
{
    // The screen can be destroyed while the dialog is open. After co_await the members are reached
    // only through self, which is null in that case.
    QPointer<UnifiedCalendarScreen> self(this);
    try {
        const std::optional<QDate> picked =
            co_await global::DatePickerDialog::pick(this,
                                                    m_state.selectedDate().date(),
                                                    CalendarNavigation::firstPickableDate(),
                                                    CalendarNavigation::lastPickableDate());
        if (!self || !picked)
            co_return;
        self->m_state.pickDate(*picked);
        self->applyState();
    } catch (...) {
        qCWarning(lcCalendar) << "Date picker failed:" << global::currentExceptionText();
    }
}

} // namespace pelorin::calendar
