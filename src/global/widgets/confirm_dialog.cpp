/*
 * Builds a two-button question on top of FormDialog and offers it as a coroutine. The constructor
 * puts the message and both buttons into the frame and routes their clicks to accept and reject.
 * ask() opens such a dialog without blocking, suspends until it has closed and returns a flag that
 * the accepted signal alone can set.
 */
#include "confirm_dialog.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pelorin::global {

ConfirmDialog::ConfirmDialog(const QString &title,
                             const QString &message,
                             const QString &confirmText,
                             const QString &cancelText,
                             QWidget *parent)
    : FormDialog(title, parent)
{
    setAccessibleName(title);

    auto *messageLabel = makeLabel(message, panel(), true);
    QPalette pal = messageLabel->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    messageLabel->setPalette(pal);
    contentLayout()->addWidget(messageLabel);

    m_cancel = new QPushButton(cancelText, panel());
    m_cancel->setAccessibleName(cancelText);
    Theme::setButtonVariant(m_cancel, Theme::ButtonVariant::Text);
    m_confirm = new QPushButton(confirmText, panel());
    m_confirm->setAccessibleName(confirmText);
    Theme::setButtonVariant(m_confirm, Theme::ButtonVariant::Danger);
    // The question opens on Cancel: Enter alone never removes; Enter on the red button does.
    m_confirm->setAutoDefault(false);
    m_cancel->setDefault(true);
    bottomBar()->addWidget(m_cancel);
    bottomBar()->addWidget(m_confirm);

    connect(m_confirm, &QPushButton::clicked, this, &FormDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &FormDialog::reject);
}

QCoro::Task<bool> ConfirmDialog::ask(
    QWidget *parent, QString title, QString message, QString confirmText, QString cancelText)
{
    auto *dialog = new ConfirmDialog(title, message, confirmText, cancelText, parent);
    // Shared between this coroutine and the slot, so it can still be read after the wait when the
    // dialog and its connections are gone. It starts false, so closing in any way but accept gives
    // false.
    auto confirmed = std::make_shared<bool>(false);
    const auto keep = [confirmed] {
        *confirmed = true;
    };
    connect(dialog, &FormDialog::accepted, dialog, keep);
    dialog->open();
    // Done after open(), so keyboard input starts on Cancel whatever the opening focused.
    dialog->cancelButton()->setFocus(Qt::PopupFocusReason);
    co_await dialog->untilClosed();
    co_return *confirmed;
}

} // namespace pelorin::global
