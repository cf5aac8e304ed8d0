#pragma once

#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace pelorin::meetings {

/// The 160 by 4 busy bar a meetings view shows in place of its content while it loads.
QProgressBar *makeLoadingBar(const QString &accessibleName, QWidget *parent);
/// The centred plain-text line, named objectName, that stands in place of a view's content
/// when it failed to load or has nothing to show.
QLabel *makeStateMessage(const QString &objectName, QWidget *parent);

} // namespace pelorin::meetings
