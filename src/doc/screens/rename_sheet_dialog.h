#pragma once

#include "global/widgets/form_dialog.h"

class QLineEdit;

namespace pelorin::doc {

/// "Rename Sheet": the field "Sheet name" filled with the name and focused; Rename reports
/// the field's text as it stands.
class RenameSheetDialog : public global::FormDialog
{
    Q_OBJECT

public:
    explicit RenameSheetDialog(const QString &name, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }

Q_SIGNALS:
    void renamed(const QString &name);

private:
    QLineEdit *m_field = nullptr;
};

} // namespace pelorin::doc
