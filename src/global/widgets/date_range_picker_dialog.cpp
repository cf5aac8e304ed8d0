#include "date_range_picker_dialog.h"

#include "date_picker_dialog.h"
#include "dialog_backdrop.h"
#include "global/utils/signal_waiter.h"
#include "theme.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace pelorin::global {

namespace {

QCalendarWidget *makeCalendar(const QString &name, QDate first, QDate last, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setAccessibleName(name);
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumSize(280, 240);
    calendar->setDateRange(first, last);
    DatePickerDialog::nameParts(calendar);
    return calendar;
}

QVBoxLayout *titled(const QString &title, QWidget *calendar)
{
    auto *column = new QVBoxLayout;
    auto *label = new QLabel(title);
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
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select date range"));
    setAccessibleName(QStringLiteral("Select date range"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);

    m_start = makeCalendar(QStringLiteral("Start date"), first, last, this);
    m_end = makeCalendar(QStringLiteral("End date"), first, last, this);
    const QDate start = DatePickerDialog::clampToRange(initial.first, first, last);
    m_start->setSelectedDate(start);
    m_end->setSelectedDate(
        std::max(start, DatePickerDialog::clampToRange(initial.second, first, last)));
    auto *calendars = new QHBoxLayout;
    calendars->setSpacing(16);
    calendars->addLayout(titled(QStringLiteral("Start"), m_start));
    calendars->addLayout(titled(QStringLiteral("End"), m_end));
    layout->addLayout(calendars);

    m_summary = new QLabel(this);
    m_summary->setAccessibleName(QStringLiteral("Chosen range"));
    layout->addWidget(m_summary);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    Theme::setButtonVariant(m_cancel, Theme::ButtonVariant::Text);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setAccessibleName(QStringLiteral("Save"));
    Theme::setButtonVariant(m_save, Theme::ButtonVariant::Text);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QCalendarWidget::selectionChanged, this, [this] {
        // The end follows a start moved past it.
        if (m_end->selectedDate() < m_start->selectedDate())
            m_end->setSelectedDate(m_start->selectedDate());
        syncRange();
    });
    connect(m_end, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_end->selectedDate() < m_start->selectedDate())
            m_start->setSelectedDate(m_end->selectedDate());
        syncRange();
    });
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
    QWidget *window = parent ? parent->window() : nullptr;
    QPointer<DateRangePickerDialog> dialog =
        new DateRangePickerDialog(std::move(initial), first, last, window);
    DialogBackdrop::attach(dialog);
    dialog->open();
    dialog->startCalendar()->setFocus();
    const bool finished = co_await SignalWaiter(dialog.data(), &QDialog::finished);
    if (!finished || !dialog)
        co_return std::nullopt;
    const bool accepted = dialog->result() == QDialog::Accepted;
    const Range picked = dialog->selectedRange();
    dialog->deleteLater();
    if (!accepted)
        co_return std::nullopt;
    co_return picked;
}

} // namespace pelorin::global
