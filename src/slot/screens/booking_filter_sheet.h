#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace pelorin::global {
class Chip;
}

namespace pelorin::slot {

/// The content of the booking history's filter sheet: status chips with "All" always the
/// selected one, "From" and "To" text fields that nothing reads, "Reset", which closes the
/// sheet, and "Apply", which does nothing.
class BookingFilterSheet : public QWidget
{
    Q_OBJECT

public:
    explicit BookingFilterSheet(QWidget *parent = nullptr);

    QList<global::Chip *> statusChips() const { return m_chips; }
    QLineEdit *fromField() const { return m_from; }
    QLineEdit *toField() const { return m_to; }
    QPushButton *resetButton() const { return m_reset; }
    QPushButton *applyButton() const { return m_apply; }

private:
    QList<global::Chip *> m_chips;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace pelorin::slot
