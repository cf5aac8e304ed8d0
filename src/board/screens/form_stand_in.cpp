/*
 * Shows a modal notice under a form's name and opens it without making the caller wait. The dialog
 * deletes itself when closed, so the pointer from openOver must not be used after that.
 */
#include "form_stand_in.h"

#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QPushButton>

namespace pelorin::board {

FormStandIn::FormStandIn(const QString &formName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(formName);
    setAccessibleName(formName);
    setModal(true);
    // Requires a dialog made with new, as openOver does; one on the stack would be deleted by its
    // own closing.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    auto *title = global::makeLabel(formName, this);
    title->setFont(global::Theme::font(13, QFont::DemiBold));
    layout->addWidget(title);
    layout->addWidget(
        global::makeLabel(QStringLiteral("This form comes in a later version."), this));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setDefault(true);
    global::Theme::setButtonVariant(close, global::Theme::ButtonVariant::Text);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

// The dialog belongs to the top-level window around parent, not to parent itself; a null parent
// gives a dialog without an owner.
FormStandIn *FormStandIn::openOver(QWidget *parent, const QString &formName)
{
    auto *dialog = new FormStandIn(formName, parent ? parent->window() : nullptr);
    dialog->open();
    return dialog;
}

} // namespace pelorin::board
