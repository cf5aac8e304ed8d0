#include "confirm_dialog.h"

#include "dialog_backdrop.h"
#include "global/utils/signal_waiter.h"
#include "plain_label.h"
#include "theme.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace pelorin::global {

ConfirmDialog::ConfirmDialog(const QString &title,
                             const QString &message,
                             const QString &confirmText,
                             const QString &cancelText,
                             QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setAccessibleName(title);
    setModal(true);
    setMinimumWidth(380);
    setMaximumWidth(560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(12);

    auto *titleLabel = makeLabel(title, this, true);
    titleLabel->setFont(Theme::font(14, QFont::DemiBold));
    layout->addWidget(titleLabel);

    auto *messageLabel = makeLabel(message, this, true);
    QPalette pal = messageLabel->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    messageLabel->setPalette(pal);
    layout->addWidget(messageLabel);
    layout->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new QPushButton(cancelText, this);
    m_cancel->setAccessibleName(cancelText);
    Theme::setButtonVariant(m_cancel, Theme::ButtonVariant::Text);
    m_confirm = new QPushButton(confirmText, this);
    m_confirm->setAccessibleName(confirmText);
    Theme::setButtonVariant(m_confirm, Theme::ButtonVariant::Danger);
    // Enter must not confirm a removal by accident.
    m_confirm->setAutoDefault(false);
    m_cancel->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QCoro::Task<bool> ConfirmDialog::ask(
    QWidget *parent, QString title, QString message, QString confirmText, QString cancelText)
{
    QPointer<ConfirmDialog> dialog =
        new ConfirmDialog(title, message, confirmText, cancelText, parent);
    DialogBackdrop::attach(dialog);
    dialog->open();
    dialog->cancelButton()->setFocus();
    const bool finished = co_await SignalWaiter(dialog.data(), &QDialog::finished);
    if (!finished || !dialog)
        co_return false;
    const bool confirmed = dialog->result() == QDialog::Accepted;
    dialog->deleteLater();
    co_return confirmed;
}

} // namespace pelorin::global
