#include "date_picker_dialog.h"

#include "theme.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pelorin::global {

namespace {

PanelDialog::Sizing pickerSizing()
{
    PanelDialog::Sizing sizing = FormDialog::formSizing();
    sizing.maxWidth = 400;
    return sizing;
}

// The calendar's own controls, by the names the toolkit gives them.
void nameChild(QCalendarWidget *calendar, const char *objectName, const QString &name)
{
    if (auto *child = calendar->findChild<QWidget *>(QLatin1String(objectName))) {
        child->setAccessibleName(name);
        child->setToolTip(name);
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
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(clampToRange(initial, first, last));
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
    if (!initial.isValid())
        return first;
    return std::clamp(initial, first, std::max(first, last));
}

void DatePickerDialog::nameParts(QCalendarWidget *calendar)
{
    nameChild(calendar, "qt_calendar_prevmonth", QStringLiteral("Previous month"));
    nameChild(calendar, "qt_calendar_nextmonth", QStringLiteral("Next month"));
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
    describe();
    connect(calendar, &QCalendarWidget::selectionChanged, grid, describe);
}

QDate DatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

QCoro::Task<std::optional<QDate>>
DatePickerDialog::pick(QWidget *parent, QDate initial, QDate first, QDate last)
{
    auto *dialog = new DatePickerDialog(initial, first, last, parent);
    auto picked = std::make_shared<std::optional<QDate>>();
    const auto keep = [dialog, picked] {
        *picked = dialog->selectedDate();
    };
    connect(dialog, &FormDialog::accepted, dialog, keep);
    dialog->open();
    dialog->calendar()->setFocus(Qt::PopupFocusReason);
    co_await dialog->untilClosed();
    co_return *picked;
}

} // namespace pelorin::global
