/*
 * Presets a PressButton with the booking dialogs' colour, a stretching width and a fixed height.
 */
#include "button_save.h"

#include "slot_look.h"

namespace pelorin::slot {

namespace {
constexpr int buttonHeight = 50;
} // namespace

ButtonSave::ButtonSave(const QString &label, std::function<void()> action, QWidget *parent)
    : PressButton(
        label, std::move(action), QColor::fromRgba(SlotLook::actionBlue), {8, 8, 15}, parent)
{
    // Room for the shadow is added above and below the 50-pixel button.
    setFixedHeight(buttonHeight + 2 * shadowRoom);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

} // namespace pelorin::slot
