#pragma once

#include "global/widgets/form_dialog.h"

#include <QCoro/QCoroTask>
#include <QTime>

#include <optional>

class QPushButton;
class QTimeEdit;

namespace pelorin::meetings {

/// A picker for an hour and a minute in the window's dialog frame, with "Cancel" and "OK".
class TimePickerDialog : public global::FormDialog
{
    Q_OBJECT

public:
    /// A picker over parent's window that closes with parent.
    TimePickerDialog(QTime initial, QWidget *parent);

    /// Opens the picker over parent's window and gives the picked time, or nothing when it is
    /// cancelled, closed or destroyed with its parent.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *parent, QTime initial);

    QTimeEdit *editor() const { return m_editor; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QTimeEdit *m_editor = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::meetings
