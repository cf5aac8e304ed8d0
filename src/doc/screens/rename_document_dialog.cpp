#include "doc/screens/rename_document_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::doc {

RenameDocumentDialog::RenameDocumentDialog(const QString &name, QWidget *parent)
    : FormDialog(QStringLiteral("Rename Document"), parent)
{
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(QStringLiteral("Enter new name"));
    m_field->setAccessibleName(QStringLiteral("Enter new name"));
    m_field->setText(name);
    m_field->setMinimumWidth(320);
    contentLayout()->addWidget(m_field);
    addButton(QStringLiteral("Cancel"));
    QPushButton *save = addButton(QStringLiteral("Save"), true);
    connect(save, &QPushButton::clicked, this, [this]() {
        // Taken as typed, spaces included; an empty field keeps the old name.
        if (!m_field->text().isEmpty())
            Q_EMIT renamed(m_field->text());
        accept();
    });
    connect(m_field, &QLineEdit::returnPressed, save, &QPushButton::click);
    m_field->setFocus();
}

} // namespace pelorin::doc
