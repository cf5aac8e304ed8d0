#pragma once

#include <QColor>
#include <QString>

class QAction;
class QLineEdit;

namespace pelorin::global {

/// Puts icon (20 pixels, in color; left invalid, the theme's muted text colour) at the start of
/// field. The icon is named too: screen readers list it as a button of its own.
QAction *addLeadingIcon(QLineEdit *field,
                        const QString &icon,
                        const QString &name,
                        const QColor &color = QColor());

} // namespace pelorin::global
