/*
 * Makes push buttons whose accessible name is their initial text and whose look comes from the
 * theme.
 */
#include "push_button.h"

#include <QPushButton>

namespace pelorin::global {

QPushButton *makePushButton(const QString &text, Theme::ButtonVariant variant, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    Theme::setButtonVariant(button, variant);
    return button;
}

} // namespace pelorin::global
