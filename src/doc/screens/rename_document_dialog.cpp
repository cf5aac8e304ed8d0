#include "doc/screens/rename_document_dialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pelorin::doc {

RenameDocumentDialog::RenameDocumentDialog(const QString &name, QWidget *parent)
    : RenameDialog(QStringLiteral("Rename Document"), parent)
{
    auto *field = new QLineEdit(this);
    field->setPlaceholderText(QStringLiteral("Enter new name"));
    field->setAccessibleName(QStringLiteral("Enter new name"));
    field->setMinimumWidth(320);
    contentLayout()->addWidget(field);
    // Taken as typed, spaces included; an empty field keeps the old name.
    finish(field, name, QStringLiteral("Save"), true);
}

} // namespace pelorin::doc
