#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QPushButton;

namespace pelorin::global {

/// A small modal question with a confirm and a cancel button; the confirm button carries the
/// destructive look, since the program asks only before removals.
class ConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    ConfirmDialog(const QString &title,
                  const QString &message,
                  const QString &confirmText,
                  const QString &cancelText,
                  QWidget *parent = nullptr);

    /// Opens the dialog (window-modal, no nested loop) and returns true when the user confirms;
    /// false on cancel, Escape, closing or when the dialog is destroyed with its parent.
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
