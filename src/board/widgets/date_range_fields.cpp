/*
 * Keeps an optional start and end date and mirrors them in two fields placed side by side. A click
 * on a field runs pickDate, whose result goes through setDate, where the dates are stored and both
 * fields refreshed. check is separate and reads the stored dates only.
 */
#include "date_range_fields.h"

#include "board/widgets/date_field.h"
#include "board/widgets/form_field.h"
#include "global/widgets/date_picker_dialog.h"

#include <QBoxLayout>
#include <QPointer>

namespace pelorin::board {

DateRangeFields::DateRangeFields(std::optional<QDate> start,
                                 std::optional<QDate> end,
                                 QWidget *parent)
    : QWidget(parent)
    , m_start(start)
    , m_end(end)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_startField = new DateField(QStringLiteral("Start Date"), this);
    m_startField->setDate(m_start);
    connect(m_startField, &QPushButton::clicked, this, [this] { pickDate(true); });
    row->addWidget(new FormField(QStringLiteral("Start Date"), m_startField, this), 1);
    m_endField = new DateField(QStringLiteral("End Date"), this);
    m_endField->setDate(m_end);
    connect(m_endField, &QPushButton::clicked, this, [this] { pickDate(false); });
    row->addWidget(new FormField(QStringLiteral("End Date"), m_endField, this), 1);
}

// Both fields are refreshed because a new start can also clear the end: with an end of 8 March, a
// start of 10 March empties it, while a start of 8 March keeps it.
void DateRangeFields::setDate(bool start, QDate date)
{
    if (start) {
        m_start = date;
        if (m_end && *m_end < date)
            m_end.reset();
    } else {
        m_end = date;
    }
    m_startField->setDate(m_start);
    m_endField->setDate(m_end);
}

QCoro::Task<> DateRangeFields::pickDate(bool start)
{
    // The widget may be destroyed while the picker is open, so self is tested before the result is
    // stored.
    QPointer<DateRangeFields> self(this);
    try {
        const QDate today = QDate::currentDate();
        const QDate initial =
            start ? m_start.value_or(today) : m_end.value_or(m_start.value_or(today));
        // During 2025 the bounds are 1 January 2015 and 1 January 2035.
        const std::optional<QDate> picked = co_await global::DatePickerDialog::pick(
            this, initial, QDate(today.year() - 10, 1, 1), QDate(today.year() + 10, 1, 1));
        if (picked && self)
            self->setDate(start, *picked);
    } catch (...) {
        // A picker that fails to open leaves the dates as they were.
    }
}

QString DateRangeFields::check() const
{
    if (!m_start || !m_end)
        return QStringLiteral("Please select both start and end dates");
    // Equal dates pass, so a range of one day is allowed.
    if (*m_end < *m_start)
        return QStringLiteral("End date cannot be before start date");
    return {};
}

} // namespace pelorin::board
