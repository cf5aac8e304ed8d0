#include "doc/screens/rename_sheet_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace pelorin::doc {

RenameSheetDialog::RenameSheetDialog(const QString &name, QWidget *parent)
    : FormDialog(QStringLiteral("Rename Sheet"), parent)
{
    m_field = addField(QStringLiteral("Sheet name"));
    m_field->setText(name);
    m_field->setMinimumWidth(280);
    m_field->selectAll();
    addButton(QStringLiteral("Cancel"));
    QPushButton *rename = addButton(QStringLiteral("Rename"), true);
    connect(rename, &QPushButton::clicked, this, [this]() {
        Q_EMIT renamed(m_field->text());
        accept();
    });
    connect(m_field, &QLineEdit::returnPressed, rename, &QPushButton::click);
    m_field->setFocus();
}

} // namespace pelorin::doc
