#pragma once

class QWidget;

namespace pelorin::global {

/// Roles for screen readers that a plain widget does not report by itself.
namespace AccessibleRoles {

/// Screen readers see widget as a dialog. Call before the widget is first shown.
void markDialog(QWidget *widget);
/// Screen readers see widget as a push button; their press action (and the toggle action of a
/// checkable button) calls the widget's "click" slot. Call before the widget is first shown.
void markButton(QWidget *widget);

} // namespace AccessibleRoles

} // namespace pelorin::global
