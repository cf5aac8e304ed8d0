/*
 * Runs the life of a dialog drawn inside a window: showOnTop() sets up the input guard, places the
 * panel and raises the frame, and dismiss() takes it all down again. Outside presses, Escape and
 * the loss of the origin widget all go through dismiss(), whose closing flag makes them count
 * once. Subclasses supply panelPlace(), which layoutPanel() asks again on each resize.
 */
#include "overlay_frame.h"

#include "global/utils/signal_waiter.h"
#include "global/widgets/accessible_roles.h"
#include "global/widgets/focus_rules.h"
#include "global/widgets/modal_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>

#include <algorithm>

namespace pelorin::global {

OverlayFrame::OverlayFrame(QWidget *cover, QWidget *origin, const QColor &scrim)
    : DialogBackdrop(cover, scrim)
    , m_focusBefore(QApplication::focusWidget())
{
    setFocusPolicy(Qt::StrongFocus);
    AccessibleRoles::markDialog(this);
    m_panel = new QWidget(this);
    // The dialog belongs to the page it was opened from: losing the page closes it.
    if (origin)
        connect(origin, &QObject::destroyed, this, &OverlayFrame::dismiss);
}

QRect OverlayFrame::centredPanel(const QSize &window, const QSize &wish, const QMargins &margins)
{
    // A wish of 520 in a window of 400 with side margins of 24 gives 352. A window narrower than
    // its margins gives 0 rather than a negative width.
    const int width =
        std::max(0, std::min(wish.width(), window.width() - margins.left() - margins.right()));
    const int height =
        std::max(0, std::min(wish.height(), window.height() - margins.top() - margins.bottom()));
    return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

void OverlayFrame::dismiss()
{
    if (m_closing)
        return;
    // Set before anything is emitted, so a dismiss() called from a slot of closed() returns at
    // once.
    m_closing = true;
    // The guard's destructor gives the focus back only while the focus is still inside the frame
    // or nowhere. Hiding first could move it to another widget, and the guard would then leave it
    // there.
    delete m_guard;
    hide();
    Q_EMIT closed();
    // Deletion waits for the event loop, since the mouse and key handlers still use their event
    // after dismiss() returns.
    deleteLater();
}

QCoro::Task<> OverlayFrame::untilClosed()
{
    // closed() has already been emitted by now and will not come again, so there is nothing to
    // wait for.
    if (m_closing)
        co_return;
    const bool fired = co_await SignalWaiter(this, &OverlayFrame::closed);
    Q_UNUSED(fired);
}

void OverlayFrame::layoutPanel()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    const QRect place = panelPlace();
    m_panel->setGeometry(place);
    if (m_radius > 0) {
        QPainterPath path;
        // The mask is in the panel's own coordinates, hence the origin at 0, 0 instead of the
        // panel's place.
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(place.size())), m_radius, m_radius);
        m_panel->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    update();
}

void OverlayFrame::showOnTop()
{
    // A repeated call keeps the guard it has, and with it the focus to return to.
    if (!m_guard)
        m_guard = new ModalGuard(this, m_focusBefore);
    layoutPanel();
    show();
    raise();
}

void OverlayFrame::windowResized()
{
    layoutPanel();
}

void OverlayFrame::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
    // Accepted even inside the panel, so the press does not travel on to the widgets behind the
    // frame.
    event->accept();
}

void OverlayFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter left unused by a single-line field takes the default action.
        if (FocusRules::clickDefaultButton(m_panel)) {
            event->accept();
            return;
        }
    }
    DialogBackdrop::keyPressEvent(event);
}

bool OverlayFrame::focusNextPrevChild(bool next)
{
    return FocusRules::moveFocusWithin(m_panel, next) || QWidget::focusNextPrevChild(next);
}

} // namespace pelorin::global
