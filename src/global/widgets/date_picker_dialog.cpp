/*
 * Lets the user choose one day from a restyled QCalendarWidget inside a FormDialog. The
 * constructor limits the calendar to the allowed range, clamps the opening date into it and fades
 * the days outside it again on every page turn. pick() runs the whole exchange: it opens the
 * dialog, copies the chosen date when accepted fires and hands it back once the dialog has closed.
 * The clamping and the calendar's naming and styling are static, so they also work on a calendar
 * that belongs to another dialog.
 */
#include "date_picker_dialog.h"

#include "icon_font.h"
#include "theme.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace pelorin::global {

namespace {

// Starts from the sizing forms use by default and changes only the greatest width.
PanelDialog::Sizing pickerSizing()
{
    PanelDialog::Sizing sizing = FormDialog::formSizing();
    sizing.maxWidth = 400;
    return sizing;
}

// The calendar's own controls, by the names the toolkit gives them.
void nameChild(QCalendarWidget *calendar, const char *objectName, const QString &name)
{
    // These are the toolkit's internal object names: a part that is not found is passed over,
    // leaving the calendar usable but that part unnamed.
    if (auto *child = calendar->findChild<QWidget *>(QLatin1String(objectName))) {
        child->setAccessibleName(name);
        child->setToolTip(name);
    }
}

// Draws the days outside the calendar's range on the shown page (six weeks round the month)
// faded, as days that cannot be picked: the toolkit draws them as every other day.
void fadeDaysOutOfRange(QCalendarWidget *calendar)
{
    const QDate month(calendar->yearShown(), calendar->monthShown(), 1);
    QTextCharFormat faded;
    faded.setForeground(Theme::withAlpha(Theme::colors().onSurface, 0.38));
    // The span covers whatever the page can show: at most 7 days before the first of the month,
    // and 14 after a 28-day month that starts the grid. For February 2026 it runs from 25 January
    // to 14 March. Formats stay with their dates, so turning back to a page just sets the same
    // ones again.
    for (QDate day = month.addDays(-7); day < month.addMonths(1).addDays(14);
         day = day.addDays(1)) {
        if (day < calendar->minimumDate() || day > calendar->maximumDate())
            calendar->setDateTextFormat(day, faded);
    }
}

} // namespace

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : FormDialog(QStringLiteral("Select date"), parent, pickerSizing())
{
    m_calendar = new QCalendarWidget(panel());
    m_calendar->setAccessibleName(QStringLiteral("Calendar"));
    m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setMinimumSize(300, 260);
    // The range must be set before the fading, which reads it back from the calendar. Selecting
    // the date also turns to its month, and that happens before currentPageChanged is connected,
    // so the first page needs the direct call.
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(clampToRange(initial, first, last));
    fadeDaysOutOfRange(m_calendar);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, m_calendar, [this] {
        fadeDaysOutOfRange(m_calendar);
    });
    nameParts(m_calendar);
    contentLayout()->addWidget(m_calendar);

    m_cancel = addButton(QStringLiteral("Cancel"));
    m_ok = addButton(QStringLiteral("OK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &FormDialog::accept);
    // Enter or a double click on a day picks it, as in a platform date picker.
    connect(m_calendar, &QCalendarWidget::activated, this, &FormDialog::accept);
}

QDate DatePickerDialog::clampToRange(QDate initial, QDate first, QDate last)
{
    // With a range of 10 to 20 May, 25 May gives 20 May and an invalid date gives 10 May.
    // std::clamp requires its bounds in order, so a last before first is raised to first, and
    // every date then gives first.
    if (!initial.isValid())
        return first;
    return std::clamp(initial, first, std::max(first, last));
}

// Call this after the calendar has its accessible name, which is copied to the grid once. Later
// changes of the selected day are followed through selectionChanged.
void DatePickerDialog::nameParts(QCalendarWidget *calendar)
{
    nameChild(calendar, "qt_calendar_prevmonth", QStringLiteral("Previous month"));
    nameChild(calendar, "qt_calendar_nextmonth", QStringLiteral("Next month"));
    dressParts(calendar);
    nameChild(calendar, "qt_calendar_monthbutton", QStringLiteral("Month"));
    nameChild(calendar, "qt_calendar_yearbutton", QStringLiteral("Year"));
    nameChild(calendar, "qt_calendar_yearedit", QStringLiteral("Year"));
    auto *grid =
        calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!grid)
        return;
    grid->setAccessibleName(calendar->accessibleName());
    // A day cell is read as its number: the grid says which day of which month is chosen.
    const auto describe = [calendar, grid] {
        grid->setAccessibleDescription(calendar->locale().toString(
            calendar->selectedDate(), QStringLiteral("dddd, MMMM d, yyyy")));
    };
    // The signal reports only changes, so the day already selected is described here. With the
    // grid as context, the connection ends when the grid is destroyed.
    describe();
    connect(calendar, &QCalendarWidget::selectionChanged, grid, describe);
}

void DatePickerDialog::dressParts(QCalendarWidget *calendar)
{
    const Theme::Colors &colors = Theme::colors();
    // The month bar in the panel's own colours with the kit's chevrons, not the toolkit's
    // highlight band and its arrows.
    const std::pair<const char *, const char *> arrows[] = {
        {"qt_calendar_prevmonth", "chevron-left"},
        {"qt_calendar_nextmonth", "chevron-right"},
    };
    for (const auto &[objectName, icon] : arrows) {
        if (auto *button = calendar->findChild<QToolButton *>(QLatin1String(objectName))) {
            button->setIcon(IconFont::icon(QLatin1String(icon), colors.onSurfaceVariant, 22));
            button->setIconSize(QSize(22, 22));
        }
    }
    // The colours are written in as fixed values, so they are those of the theme at this call.
    // name() gives #rrggbb, which carries no alpha.
    calendar->setStyleSheet(
        QStringLiteral("QWidget#qt_calendar_navigationbar { background: %1; }"
                       "QCalendarWidget QToolButton { color: %2; background: transparent;"
                       " border: none; border-radius: 8px; padding: 4px 8px; font-weight: 600; }"
                       "QCalendarWidget QToolButton:hover { background: %3; }"
                       "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }"
                       "QCalendarWidget QAbstractItemView { selection-background-color: %4;"
                       " selection-color: %5; }")
            .arg(colors.surface.name(),
                 colors.onSurface.name(),
                 colors.surfaceContainerHigh.name(),
                 colors.primary.name(),
                 colors.onPrimary.name()));
    // Weekends in the text colour of the other days.
    QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Saturday);
    // The toolkit shows weekends in red by default. One copy of Saturday's format, with only the
    // text colour changed, serves both days.
    weekend.setForeground(colors.onSurface);
    calendar->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar->setWeekdayTextFormat(Qt::Sunday, weekend);
}

QDate DatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

QCoro::Task<std::optional<QDate>>
DatePickerDialog::pick(QWidget *parent, QDate initial, QDate first, QDate last)
{
    auto *dialog = new DatePickerDialog(initial, first, last, parent);
    // Filled while the dialog and its calendar still exist, and read after the wait, when they may
    // not. It stays empty unless accepted fires, which is how the caller tells a cancelled picker
    // from a picked date.
    auto picked = std::make_shared<std::optional<QDate>>();
    const auto keep = [dialog, picked] {
        *picked = dialog->selectedDate();
    };
    connect(dialog, &FormDialog::accepted, dialog, keep);
    dialog->open();
    // The keys go to the calendar first, not to the default button, so the arrow keys move the day
    // at once.
    dialog->calendar()->setFocus(Qt::PopupFocusReason);
    co_await dialog->untilClosed();
    co_return *picked;
}

} // namespace pelorin::global
