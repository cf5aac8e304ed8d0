#pragma once

#include "global/widgets/form_dialog.h"

class QLineEdit;

namespace pelorin::doc {

/// "Rename Document": one field filled with the name, hint "Enter new name", focused on
/// opening; "Save" reports the field's text as typed when it is not empty, then closes.
class RenameDocumentDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit RenameDocumentDialog(const QString &name, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

Q_SIGNALS:
    void renamed(const QString &name);

private:
    QLineEdit *m_field = nullptr;
};

} // namespace pelorin::doc
