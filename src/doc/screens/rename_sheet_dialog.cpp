/*
 * Hands the captioned field and the name to finish, then selects the text so that typing replaces
 * it.
 */
#include "doc/screens/rename_sheet_dialog.h"

#include <QLineEdit>

namespace pelorin::doc {

RenameSheetDialog::RenameSheetDialog(const QString &name, QWidget *parent)
    : RenameDialog(QStringLiteral("Rename Sheet"), parent)
{
    QLineEdit *field = addField(QStringLiteral("Sheet name"));
    field->setMinimumWidth(280);
    finish(field, name, QStringLiteral("Rename"), false);
    field->selectAll();
}

} // namespace pelorin::doc
