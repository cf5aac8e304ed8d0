/*
 * Draws one palette entry and turns mouse and key input into a tap or a drop. A left press sets
 * m_isPressed and m_pressPos; a move past the drag distance makes m_ghost, a picture of the tile
 * that follows the pointer. The release reports a drop if there is a ghost, else a tap if the
 * pointer is still on the tile. Return, Enter, Space and click() report a tap without touching the
 * press state.
 */
#include "connector_tile.h"

#include "global/widgets/accessible_roles.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "node_item.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace pelorin::workflow {

ConnectorTile::ConnectorTile(ConnectorItem item, QWidget *parent)
    : QWidget(parent)
    , m_item(std::move(item))
{
    // A reader meets a button that adds the node, as a tap does.
    global::AccessibleRoles::markButton(this);
    setAccessibleName(m_item.title);
    setAccessibleDescription(tr("Adds a node; drag it onto the canvas to place it"));
    setToolTip(m_item.title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ConnectorTile::click()
{
    Q_EMIT tapped(m_item);
}

QSize ConnectorTile::sizeHint() const
{
    return {180, 40};
}

void ConnectorTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from each edge puts a one-pixel outline on pixel centres, so antialiasing
    // does not smear it over two rows.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(hasFocus() ? QPen(NodeItem::colorOf(m_item.type), 1.5)
                              : QPen(QColor(global::Theme::Shade::grey300)));
    painter.setBrush(QColor(global::Theme::Shade::grey100));
    painter.drawRoundedRect(box, 8, 8);
    const int iconSize = 20;
    painter.drawPixmap(
        QPoint(10, (height() - iconSize) / 2),
        global::IconFont::pixmap(
            m_item.iconName, NodeItem::colorOf(m_item.type), iconSize, devicePixelRatioF()));
    painter.setPen(palette().color(QPalette::WindowText));
    // The text starts at 38: the icon's left edge at 10, its width of 20 and a gap of 8.
    const QRect textRect = rect().adjusted(38, 0, -8, 0);
    painter.drawText(textRect,
                     Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_item.title, Qt::ElideRight, textRect.width()));
}

void ConnectorTile::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_isPressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void ConnectorTile::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isPressed)
        return;
    const QPoint at = event->position().toPoint();
    // The distance counts only until the ghost exists, so a drag goes on when the pointer comes
    // back near the press point.
    if (!m_ghost && (at - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_ghost) {
        // A child of the window, not of the tile, so the scrolling palette does not clip it.
        m_ghost = new QLabel(window());
        m_ghost->setPixmap(grab());
        m_ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ghost->resize(size());
        m_ghost->show();
        m_ghost->raise();
        setCursor(Qt::ClosedHandCursor);
    }
    moveGhost(event->globalPosition().toPoint());
}

void ConnectorTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_isPressed || event->button() != Qt::LeftButton)
        return;
    m_isPressed = false;
    // Read before removeGhost clears m_ghost, since it decides between a drop and a tap.
    const bool wasDragged = m_ghost;
    removeGhost();
    setCursor(Qt::OpenHandCursor);
    // The press position is also the grab offset: pressed at (30, 12) and let go at global (500,
    // 300), the tile's corner is at (470, 288).
    if (wasDragged)
        Q_EMIT dropped(m_item,
                       event->globalPosition().toPoint(),
                       event->globalPosition().toPoint() - m_pressPos);
    else if (rect().contains(event->position().toPoint()))
        Q_EMIT tapped(m_item);
}

void ConnectorTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        Q_EMIT tapped(m_item);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConnectorTile::moveGhost(QPoint globalPos)
{
    if (m_ghost)
        m_ghost->move(m_ghost->parentWidget()->mapFromGlobal(globalPos - m_pressPos));
}

void ConnectorTile::removeGhost()
{
    // The QPointer turns null with the delete, so the next press starts without a ghost.
    delete m_ghost;
}

} // namespace pelorin::workflow
