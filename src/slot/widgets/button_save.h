#pragma once

#include "press_button.h"

namespace pelorin::slot {

/// The full-width, 50-pixel-high blue press button of the booking dialogs ("Update", "Close").
class ButtonSave : public PressButton
{
    Q_OBJECT

public:
    ButtonSave(const QString &label, std::function<void()> action, QWidget *parent = nullptr);
};

} // namespace pelorin::slot
