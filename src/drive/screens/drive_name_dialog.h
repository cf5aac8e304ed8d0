#pragma once

#include "global/widgets/form_dialog.h"

class QLineEdit;
class QPushButton;

namespace pelorin::drive {

/// "Create New Folder" or "Create New File": one field with its hint, "Cancel" and "Create".
/// "Create" with an empty field only puts the focus back in the field; otherwise it reports the
/// text as typed and closes.
class DriveNameDialog : public global::FormDialog
{
    Q_OBJECT

public:
    DriveNameDialog(const QString &title, const QString &hint, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    QPushButton *createButton() const { return m_create; }

Q_SIGNALS:
    void created(const QString &name);

private:
    QLineEdit *m_field = nullptr;
    QPushButton *m_create = nullptr;
};

} // namespace pelorin::drive
