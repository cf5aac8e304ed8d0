/*
 * Completes a rename form around a field that the subclass supplies; until finish() has run,
 * field() returns null.
 */
#include "doc/widgets/rename_dialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace pelorin::doc {

RenameDialog::RenameDialog(const QString &title, QWidget *parent)
    : FormDialog(title, parent)
{}

void RenameDialog::finish(QLineEdit *field,
                          const QString &name,
                          const QString &acceptText,
                          bool emptyKeepsName)
{
    m_field = field;
    m_field->setText(name);
    addButton(QStringLiteral("Cancel"));
    QPushButton *accepting = addButton(acceptText, true);
    connect(accepting, &QPushButton::clicked, this, [this, emptyKeepsName]() {
        // An empty field under emptyKeepsName only skips the signal; the dialog is still accepted
        // and closes. Spaces count as text.
        if (!emptyKeepsName || !m_field->text().isEmpty())
            Q_EMIT renamed(m_field->text());
        accept();
    });
    connect(m_field, &QLineEdit::returnPressed, accepting, &QPushButton::click);
    m_field->setFocus();
}

} // namespace pelorin::doc
