/*
 * Fixes the press button's painted surface at 100 pixels wide: the widget itself is 108, which
 * leaves 4 on each side for the shadow.
 */
#include "lit_save_btn.h"

namespace pelorin::slot {

namespace {
constexpr int buttonWidth = 100;
} // namespace

LitSaveBtn::LitSaveBtn(const QString &label,
                       std::function<void()> action,
                       const QColor &fill,
                       QWidget *parent)
    : PressButton(label, std::move(action), fill, {8, 10, 8}, parent)
{
    setFixedWidth(buttonWidth + 2 * shadowRoom);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

} // namespace pelorin::slot
