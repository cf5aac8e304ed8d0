/*
 * Adds an action to a line edit, which becomes its parent, so the returned pointer is the caller's
 * to connect but lasts no longer than the field.
 */
#include "global/widgets/field_icon.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QAction>
#include <QLineEdit>

namespace pelorin::global {

QAction *
addLeadingIcon(QLineEdit *field, const QString &icon, const QString &name, const QColor &color)
{
    const QColor shown = color.isValid() ? color : Theme::colors().onSurfaceVariant;
    QAction *action = field->addAction(IconFont::icon(icon, shown, 20), QLineEdit::LeadingPosition);
    action->setText(name);
    return action;
}

} // namespace pelorin::global
