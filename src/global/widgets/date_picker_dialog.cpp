#include "date_picker_dialog.h"

#include "dialog_backdrop.h"
#include "global/utils/signal_waiter.h"
#include "theme.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace pelorin::global {

DatePickerDialog::DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select date"));
    setAccessibleName(QStringLiteral("Select date"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setAccessibleName(QStringLiteral("Calendar"));
    m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setMinimumSize(320, 260);
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(clampToRange(initial, first, last));
    layout->addWidget(m_calendar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    Theme::setButtonVariant(m_cancel, Theme::ButtonVariant::Text);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setAccessibleName(QStringLiteral("OK"));
    Theme::setButtonVariant(m_ok, Theme::ButtonVariant::Text);
    m_ok->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter or a double click on a day picks it, as in a platform date picker.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

QDate DatePickerDialog::clampToRange(QDate initial, QDate first, QDate last)
{
    if (!initial.isValid())
        return first;
    return std::clamp(initial, first, std::max(first, last));
}

QDate DatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

QCoro::Task<std::optional<QDate>>
DatePickerDialog::pick(QWidget *parent, QDate initial, QDate first, QDate last)
{
    QWidget *window = parent ? parent->window() : nullptr;
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(initial, first, last, window);
    DialogBackdrop::attach(dialog);
    dialog->open();
    dialog->calendar()->setFocus();
    const bool finished = co_await SignalWaiter(dialog.data(), &QDialog::finished);
    if (!finished || !dialog)
        co_return std::nullopt;
    const bool accepted = dialog->result() == QDialog::Accepted;
    const QDate picked = dialog->selectedDate();
    dialog->deleteLater();
    if (!accepted)
        co_return std::nullopt;
    co_return picked;
}

} // namespace pelorin::global
