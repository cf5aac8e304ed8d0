#pragma once

#include "global/widgets/form_dialog.h"

#include <QCoro/QCoroTask>

class QPushButton;

namespace pelorin::global {

/// A small question in the window's dialog frame with a confirm and a cancel button; the confirm
/// button carries the destructive look, since the program asks only before removals.
class ConfirmDialog : public FormDialog
{
    Q_OBJECT

public:
    /// A question over parent's window that closes with parent.
    ConfirmDialog(const QString &title,
                  const QString &message,
                  const QString &confirmText,
                  const QString &cancelText,
                  QWidget *parent);

    /// Opens the dialog over parent's window (no nested loop) and returns true when the user
    /// confirms; false on cancel, Escape, a tap outside, the close control, or when the dialog is
    /// destroyed with its parent.
    static QCoro::Task<bool> ask(QWidget *parent,
                                 QString title,
                                 QString message,
                                 QString confirmText = QStringLiteral("Delete"),
                                 QString cancelText = QStringLiteral("Cancel"));

    /// The button that accepts.
    QPushButton *confirmButton() const { return m_confirm; }
    /// The button that rejects.
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace pelorin::global
