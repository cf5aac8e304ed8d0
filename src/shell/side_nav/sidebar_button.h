#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace pelorin::shell {

/// A square icon button of the dark side bars (the app sidebar, the Corvale switcher): a light
/// 20-pixel icon, tip as its tooltip and accessible name, the pointing cursor, Enter presses it.
QToolButton *makeSidebarButton(const QString &icon, const QString &tip, int side, QWidget *parent);

} // namespace pelorin::shell
