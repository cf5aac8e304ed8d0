#pragma once

#include "global/widgets/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>
#include <utility>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace pelorin::global {

/// A picker in the window's dialog frame of a range of whole days between a first and a last
/// date: a start and an end month calendar side by side, with "Cancel" and "Save". The end
/// cannot precede the start. Dates outside the allowed range open on the nearest allowed date.
class DateRangePickerDialog : public FormDialog
{
    Q_OBJECT

public:
    using Range = std::pair<QDate, QDate>;

    /// A picker over parent's window that closes with parent.
    DateRangePickerDialog(Range initial, QDate first, QDate last, QWidget *parent);

    /// Opens the picker over parent's window and returns the confirmed range, or nothing when
    /// it is cancelled, closed or destroyed with its parent.
    static QCoro::Task<std::optional<Range>>
    pick(QWidget *parent, Range initial, QDate first, QDate last);

    /// The range chosen in the calendars now.
    Range selectedRange() const;
    QCalendarWidget *startCalendar() const { return m_start; }
    QCalendarWidget *endCalendar() const { return m_end; }
    /// The line telling the chosen range.
    QLabel *summaryLabel() const { return m_summary; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void syncRange();

    QCalendarWidget *m_start = nullptr;
    QCalendarWidget *m_end = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::global
