#pragma once

class QApplication;

namespace pelorin::global {

/// The keys and the wheel as every control of the program takes them, beside the focus ring:
/// Enter on a focused button (not a check box or radio button, whose Enter is left to the dialog
/// round it) presses it as Space does, down on the press and a click on the release, wherever the
/// button is; a drop-down or spin box takes the wheel only while it has the focus, otherwise the
/// wheel scrolls what holds it, so turning the wheel over a form never changes a value in
/// passing. One filter on each such control, put on as the control is polished.
namespace ControlInput {

/// Starts the rules for the whole application; later calls do nothing.
void install(QApplication *app);

} // namespace ControlInput

} // namespace pelorin::global
