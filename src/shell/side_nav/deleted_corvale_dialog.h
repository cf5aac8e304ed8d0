#pragma once

#include "corvale_entry.h"
#include "global/widgets/form_dialog.h"

class QPushButton;

namespace pelorin::shell {

/// The notice of a Corvale whose deletion is pending: who asked for it, when, and the days
/// left; an admin may cancel the deletion from here.
class DeletedCorvaleDialog : public global::FormDialog
{
    Q_OBJECT

public:
    /// now is the time the days left are counted to; the notice closes with parent.
    DeletedCorvaleDialog(const CorvaleEntry &entry, const QDateTime &now, QWidget *parent);

    /// The lines of the notice, top to bottom.
    QStringList lines() const { return m_lines; }
    /// "Cancel Deletion", or null when the user is no admin.
    QPushButton *cancelDeletionButton() const { return m_cancelDeletion; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    /// The admin asked to cancel the deletion; the dialog is already closing.
    void cancelDeletionRequested();

private:
    QStringList m_lines;
    QPushButton *m_close = nullptr;
    QPushButton *m_cancelDeletion = nullptr;
};

} // namespace pelorin::shell
