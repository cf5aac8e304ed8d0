#pragma once

#include "global/widgets/theme.h"

#include <QString>

class QPushButton;
class QWidget;

namespace pelorin::global {

/// A push button showing text, which is also its accessible name, in the kit's variant.
QPushButton *makePushButton(const QString &text, Theme::ButtonVariant variant, QWidget *parent);

} // namespace pelorin::global
