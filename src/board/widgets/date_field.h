#pragma once

#include <QDate>
#include <QPushButton>

#include <optional>

namespace pelorin::board {

/// A date of a board form shown as a field: the date as "MMM dd, yyyy", or "Select date" in
/// the hint colour; pressing it asks for a date (the form opens the picker).
class DateField : public QPushButton
{
    Q_OBJECT

public:
    explicit DateField(const QString &name, QWidget *parent = nullptr);

    std::optional<QDate> date() const { return m_date; }
    void setDate(std::optional<QDate> date);

private:
    std::optional<QDate> m_date;
    QString m_name;
};

} // namespace pelorin::board
