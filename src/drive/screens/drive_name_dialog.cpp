/*
 * Builds the form in its constructor and sends both ways of confirming, the button and the Return
 * key, through one handler that checks the field first.
 */
#include "drive/screens/drive_name_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::drive {

DriveNameDialog::DriveNameDialog(const QString &title, const QString &hint, QWidget *parent)
    : FormDialog(title, parent)
{
    m_field = new QLineEdit(panel());
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(hint);
    m_field->setMinimumWidth(300);
    contentLayout()->addWidget(m_field);
    addButton(QStringLiteral("Cancel"));
    m_create = addButton(QStringLiteral("Create"), true);
    connect(m_create, &QPushButton::clicked, this, [this]() {
        if (m_field->text().isEmpty()) {
            // The name typed next goes where the user still looks: the field, with its hint.
            m_field->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The name goes out before accept(), so directly connected slots run before the dialog is
        // accepted.
        Q_EMIT created(m_field->text());
        accept();
    });
    // Return goes through click(), so it meets the same empty check as the mouse.
    connect(m_field, &QLineEdit::returnPressed, m_create, &QPushButton::click);
    m_field->setFocus();
}

} // namespace pelorin::drive
