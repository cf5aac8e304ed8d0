#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QPushButton;

namespace pelorin::global {

/// A modal month calendar for picking one date between a first and a last date, with "Cancel"
/// and "OK". An initial date outside the range opens clamped to the range.
class DatePickerDialog : public QDialog
{
    Q_OBJECT

public:
    DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent = nullptr);

    /// Opens the picker modal over parent's window (no nested loop) and returns the picked date,
    /// or nothing when it is cancelled, closed or destroyed with its parent.
    static QCoro::Task<std::optional<QDate>>
    pick(QWidget *parent, QDate initial, QDate first, QDate last);

    /// initial moved into [first, last] (an invalid initial gives first).
    static QDate clampToRange(QDate initial, QDate first, QDate last);

    /// The date chosen in the calendar now.
    QDate selectedDate() const;
    /// The month calendar.
    QCalendarWidget *calendar() const { return m_calendar; }
    /// The button that accepts the chosen date.
    QPushButton *okButton() const { return m_ok; }
    /// The button that closes without a date.
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::global
