#pragma once

#include "press_button.h"

namespace pelorin::slot {

/// The 100-pixel-wide press button in a given colour of the event settings dialog.
class LitSaveBtn : public PressButton
{
    Q_OBJECT

public:
    LitSaveBtn(const QString &label,
               std::function<void()> action,
               const QColor &fill,
               QWidget *parent = nullptr);
};

} // namespace pelorin::slot
