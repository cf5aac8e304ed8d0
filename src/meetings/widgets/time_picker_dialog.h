#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QTime>

#include <optional>

class QPushButton;
class QTimeEdit;

namespace pelorin::meetings {

/// A modal picker for an hour and a minute, with "Cancel" and "OK".
class TimePickerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TimePickerDialog(QTime initial, QWidget *parent = nullptr);

    /// Opens the picker over parent's window (no nested loop) and gives the picked time, or
    /// nothing when it is cancelled, closed or destroyed with its parent.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *parent, QTime initial);

    QTimeEdit *editor() const { return m_editor; }
    QPushButton *okButton() const { return m_ok; }

private:
    QTimeEdit *m_editor = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace pelorin::meetings
