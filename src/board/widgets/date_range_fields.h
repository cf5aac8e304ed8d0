#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

namespace pelorin::board {

class DateField;

/// The start and end dates of a project or sprint form, side by side: each opens the date
/// picker (on its date, the end on the start when it has none, else today; ten years either
/// side of this year). A start picked after the end clears the end; an end before the start
/// stays for the form's check to refuse.
class DateRangeFields : public QWidget
{
    Q_OBJECT

public:
    DateRangeFields(std::optional<QDate> start,
                    std::optional<QDate> end,
                    QWidget *parent = nullptr);

    std::optional<QDate> start() const { return m_start; }
    std::optional<QDate> end() const { return m_end; }
    /// Sets a date as a picked one would be.
    void setDate(bool start, QDate date);
    /// Opens the picker for the start (true) or the end date.
    QCoro::Task<> pickDate(bool start);
    /// "Please select both start and end dates", "End date cannot be before start date", or
    /// the empty text when the dates pass.
    QString check() const;

    DateField *startField() const { return m_startField; }
    DateField *endField() const { return m_endField; }

private:
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    DateField *m_startField = nullptr;
    DateField *m_endField = nullptr;
};

} // namespace pelorin::board
