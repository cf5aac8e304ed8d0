#include "drive/screens/drive_name_dialog.h"

#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::drive {

DriveNameDialog::DriveNameDialog(const QString &title, const QString &hint, QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto *heading = global::makeLabel(title, this);
    heading->setFont(global::Theme::font(14, QFont::DemiBold));
    layout->addWidget(heading);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(hint);
    m_field->setAccessibleName(hint);
    m_field->setMinimumWidth(300);
    layout->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    global::Theme::setButtonVariant(cancel, global::Theme::ButtonVariant::Text);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_create = new QPushButton(QStringLiteral("Create"), this);
    m_create->setAutoDefault(false);
    global::Theme::setButtonVariant(m_create, global::Theme::ButtonVariant::Filled);
    connect(m_create, &QPushButton::clicked, this, [this]() {
        if (m_field->text().isEmpty()) {
            // The name typed next goes where the user still looks: the field, with its hint.
            m_field->setFocus(Qt::OtherFocusReason);
            return;
        }
        Q_EMIT created(m_field->text());
        accept();
    });
    connect(m_field, &QLineEdit::returnPressed, m_create, &QPushButton::click);
    buttons->addWidget(m_create);
    layout->addLayout(buttons);
    m_field->setFocus();
}

void DriveNameDialog::open()
{
    global::DialogBackdrop::attach(this);
    QDialog::open();
}

} // namespace pelorin::drive
