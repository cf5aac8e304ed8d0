#pragma once

#include <QString>

class QProgressBar;
class QWidget;

namespace pelorin::global {

/// A progress bar that shows work of unknown length, without a percentage, under the accessible
/// name that says what is loading; its size is the caller's.
QProgressBar *makeBusyBar(const QString &accessibleName, QWidget *parent = nullptr);

} // namespace pelorin::global
