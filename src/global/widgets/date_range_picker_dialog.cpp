/*
 * Lets the user choose a start and an end day in two calendars that keep each other in order.
 * Whichever calendar changes, its handler moves the other one if the end would fall before the
 * start, then rewrites the summary line. The calendars themselves hold the range: the summary and
 * the result are both read from them through selectedRange(). pick() opens the dialog, stores the
 * range on acceptance and returns it after closing.
 */
#include "date_range_picker_dialog.h"

#include "date_picker_dialog.h"
#include "plain_label.h"
#include "theme.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace pelorin::global {

namespace {

PanelDialog::Sizing pickerSizing()
{
    // Room for the two month calendars side by side.
    PanelDialog::Sizing sizing = FormDialog::formSizing();
    sizing.maxWidth = 680;
    return sizing;
}

QCalendarWidget *makeCalendar(const QString &name, QDate first, QDate last, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setAccessibleName(name);
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    calendar->setMinimumSize(280, 240);
    calendar->setDateRange(first, last);
    // Comes after the name is set, since the grid copies it. The date selected later by the
    // constructor reaches the grid's description through selectionChanged.
    DatePickerDialog::nameParts(calendar);
    return calendar;
}

// The calendar must already have a parent, which the label shares. The returned column has no
// owner until the caller adds it to another layout.
QVBoxLayout *titled(const QString &title, QWidget *calendar)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    auto *label = makeLabel(title, calendar->parentWidget());
    label->setFont(Theme::font(10.5, QFont::DemiBold));
    column->addWidget(label);
    column->addWidget(calendar);
    return column;
}

} // namespace

DateRangePickerDialog::DateRangePickerDialog(Range initial,
                                             QDate first,
                                             QDate last,
                                             QWidget *parent)
    : FormDialog(QStringLiteral("Select date range"), parent, pickerSizing())
{
    m_start = makeCalendar(QStringLiteral("Start date"), first, last, panel());
    m_end = makeCalendar(QStringLiteral("End date"), first, last, panel());
    // Both ends are clamped on their own, then the end is raised to the start if needed. With 1 to
    // 31 May allowed, an initial 12 May to 8 May opens as 12 May to 12 May.
    const QDate start = DatePickerDialog::clampToRange(initial.first, first, last);
    m_start->setSelectedDate(start);
    m_end->setSelectedDate(
        std::max(start, DatePickerDialog::clampToRange(initial.second, first, last)));
    auto *calendars = new QHBoxLayout;
    calendars->setSpacing(16);
    calendars->addLayout(titled(QStringLiteral("Start"), m_start));
    calendars->addLayout(titled(QStringLiteral("End"), m_end));
    contentLayout()->addLayout(calendars);

    m_summary = makeLabel(QString(), panel());
    m_summary->setAccessibleName(QStringLiteral("Chosen range"));
    contentLayout()->addWidget(m_summary);

    m_cancel = addButton(QStringLiteral("Cancel"));
    m_save = addButton(QStringLiteral("Save"));
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &FormDialog::accept);
    // Enter or a double click on a day confirms the range, as in the single date picker.
    connect(m_start, &QCalendarWidget::activated, this, &FormDialog::accept);
    connect(m_end, &QCalendarWidget::activated, this, &FormDialog::accept);
    // With 10 to 15 May chosen, moving the start to 20 May sets the end to 20 May. That runs the
    // end's handler inside this one, but the dates are now equal, so it moves nothing and the
    // exchange stops there.
    connect(m_start, &QCalendarWidget::selectionChanged, this, [this] {
        // The end follows a start moved past it.
        if (m_end->selectedDate() < m_start->selectedDate())
            m_end->setSelectedDate(m_start->selectedDate());
        syncRange();
    });
    // The mirror case: with 10 to 15 May chosen, an end moved to 5 May pulls the start back to 5
    // May.
    connect(m_end, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_end->selectedDate() < m_start->selectedDate())
            m_start->setSelectedDate(m_end->selectedDate());
        syncRange();
    });
    // The opening dates were selected before the handlers were connected, so the summary is filled
    // here for the first time.
    syncRange();
}

void DateRangePickerDialog::syncRange()
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const Range range = selectedRange();
    m_summary->setText(locale.toString(range.first, QStringLiteral("MMM d, yyyy"))
                       + QStringLiteral(" – ")
                       + locale.toString(range.second, QStringLiteral("MMM d, yyyy")));
}

DateRangePickerDialog::Range DateRangePickerDialog::selectedRange() const
{
    return {m_start->selectedDate(), m_end->selectedDate()};
}

QCoro::Task<std::optional<DateRangePickerDialog::Range>>
DateRangePickerDialog::pick(QWidget *parent, Range initial, QDate first, QDate last)
{
    auto *dialog = new DateRangePickerDialog(std::move(initial), first, last, parent);
    // Outlives the dialog, so the range copied on acceptance can be read after the wait; it stays
    // empty when the dialog closes any other way.
    auto picked = std::make_shared<std::optional<Range>>();
    const auto keep = [dialog, picked] {
        *picked = dialog->selectedRange();
    };
    connect(dialog, &FormDialog::accepted, dialog, keep);
    dialog->open();
    dialog->startCalendar()->setFocus(Qt::PopupFocusReason);
    co_await dialog->untilClosed();
    co_return *picked;
}

} // namespace pelorin::global
