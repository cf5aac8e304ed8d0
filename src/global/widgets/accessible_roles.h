#pragma once

class QWidget;

namespace pelorin::global {

/// Roles for screen readers that a plain widget does not report by itself. A marked widget open
/// as an editor on a cell of an item view reads as the view's child.
namespace AccessibleRoles {

/// Screen readers see widget as a dialog. Call before the widget is first shown.
void markDialog(QWidget *widget);
/// Screen readers see widget as a push button; their press action (and the toggle action of a
/// checkable button) calls the widget's "click" slot. Call before the widget is first shown.
void markButton(QWidget *widget);
/// Screen readers see widget as a group of the controls inside it, named by its accessible
/// name. Call before the widget is first shown.
void markGroup(QWidget *widget);

} // namespace AccessibleRoles

} // namespace pelorin::global
