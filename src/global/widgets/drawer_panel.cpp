#include "global/widgets/drawer_panel.h"

#include "global/widgets/focus_rules.h"

#include <QKeyEvent>

namespace pelorin::global {

DrawerPanel::DrawerPanel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

bool DrawerPanel::focusNextPrevChild(bool next)
{
    if (m_traps && isVisible() && FocusRules::moveFocusWithin(this, next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DrawerPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape left unused by the control that has the focus rises to here.
    if (m_traps && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pelorin::global
