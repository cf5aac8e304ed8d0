#pragma once

#include "global/widgets/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QCalendarWidget;
class QPushButton;

namespace pelorin::global {

/// A month calendar in the window's dialog frame for picking one date between a first and a
/// last date, with "Cancel" and "OK". An initial date outside the range opens clamped to the
/// range.
class DatePickerDialog : public FormDialog
{
    Q_OBJECT

public:
    /// A picker over parent's window that closes with parent.
    DatePickerDialog(QDate initial, QDate first, QDate last, QWidget *parent);

    /// Opens the picker over parent's window and returns the picked date, or nothing when it is
    /// cancelled, closed or destroyed with its parent.
    static QCoro::Task<std::optional<QDate>>
    pick(QWidget *parent, QDate initial, QDate first, QDate last);

    /// initial moved into [first, last] (an invalid initial gives first).
    static QDate clampToRange(QDate initial, QDate first, QDate last);
    /// Names the calendar's month controls and its grid, and keeps the grid's description on the
    /// chosen day, for a screen reader; gives its month bar and days the kit's look.
    static void nameParts(QCalendarWidget *calendar);

    /// The date chosen in the calendar now.
    QDate selectedDate() const;
    /// The month calendar.
    QCalendarWidget *calendar() const { return m_calendar; }
    /// The button that accepts the chosen date.
    QPushButton *okButton() const { return m_ok; }
    /// The button that closes without a date.
    QPushButton *cancelButton() const { return m_cancel; }

private:
    /// Gives the calendar's month bar, days and weekends the kit's look.
    static void dressParts(QCalendarWidget *calendar);

    QCalendarWidget *m_calendar = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::global
