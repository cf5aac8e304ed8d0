/*
 * Paints a workflow node as a card and turns mouse and keyboard input on it into calls on the
 * canvas. paint first draws the chrome through drawChrome, which normally copies an image from a
 * cache shared by the cards and has paintChrome draw that image when it is missing; the title and
 * description go on top. A header press, the moves and the release reach the canvas as pressNode,
 * dragNode and releaseNode. The card does not move itself during a drag: it takes its place from
 * the node given to setNode.
 */
#include "node_item.h"

#include "builder_canvas.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "port_item.h"
#include "workflow/models/connection_geometry.h"
#include "workflow/models/connector_item.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtMath>

namespace pelorin::workflow {

namespace {
constexpr qreal radius = 12;
constexpr qreal border = 2;
const QRectF cardRect(0, 0, WorkflowNode::cardWidth, WorkflowNode::cardHeight);
const QRectF
    headerRect(border, border, WorkflowNode::cardWidth - 2 * border, NodeItem::headerHeight);

// The header's fill: rounded at the top, square where it meets the body. The same for every
// card, so it is made once.
const QPainterPath &headerShape()
{
    static const QPainterPath shape = []() {
        QPainterPath rounded;
        // The rounded rectangle reaches 12 below the header, so the intersection cuts off its
        // lower corners and keeps the upper ones. Their radius is 12 - 2 = 10, to fit inside the
        // border.
        rounded.addRoundedRect(
            headerRect.adjusted(0, 0, 0, radius), radius - border, radius - border);
        QPainterPath square;
        square.addRect(headerRect);
        return rounded.intersected(square);
    }();
    return shape;
}

// What a card's chrome (all of it but its texts) depends on: its kind, focus and level of
// detail, the scale and where it falls within a pixel.
struct ChromeKey
{
    // Whatever paintChrome depends on must be a field here; otherwise a card is given an image
    // drawn for another state.
    NodeType type;
    bool focused;
    bool far;
    qreal scaleX;
    qreal scaleY;
    qreal phaseX;
    qreal phaseY;

    bool operator==(const ChromeKey &) const = default;
};

// Covers the same fields as operator==, as QHash needs equal keys to have equal hashes.
size_t qHash(const ChromeKey &key, size_t seed = 0)
{
    return qHashMulti(
        seed, int(key.type), key.focused, key.far, key.scaleX, key.scaleY, key.phaseX, key.phaseY);
}

struct Chrome
{
    QImage image;
    // Where the image's top-left pixel lies from the pixel of the card's origin.
    QPoint offset;
};

// Chromes drawn for the scales in use. A zoom leaves the old ones behind, so past a budget the
// cache starts again.
QHash<ChromeKey, Chrome> &chromeCache()
{
    static QHash<ChromeKey, Chrome> cache;
    return cache;
}

// Adds an image drawn after a failed lookup; inserting a key already present would count its bytes
// twice. The budget is 32 MiB: with 30 held, a 3 MiB image empties the cache and the count
// restarts at 3. Clearing comes before the insert, so the new image is there for the caller even
// if it alone exceeds the budget.
void keepChrome(const ChromeKey &key, const Chrome &chrome)
{
    constexpr qsizetype budget = 32 << 20;
    static qsizetype bytes = 0;
    QHash<ChromeKey, Chrome> &cache = chromeCache();
    if (bytes + chrome.image.sizeInBytes() > budget) {
        cache.clear();
        bytes = 0;
    }
    cache.insert(key, chrome);
    bytes += chrome.image.sizeInBytes();
}
} // namespace

// node must not be null. The ports are made here from the node's type and setNode does not rebuild
// them, so a later node must be of the same type.
NodeItem::NodeItem(BuilderCanvas *canvas, NodePtr node)
    : m_canvas(canvas)
    , m_node(std::move(node))
{
    setFlag(ItemIsFocusable);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    // Qt keeps the painted card as an image, so a move reuses it and a change of looks shows only
    // after update().
    setCacheMode(DeviceCoordinateCache);
    setPos(m_node->position());

    const QColor color = colorOf(m_node->type());
    const QStringList ports = WorkflowNode::portsOf(m_node->type());
    const qreal inner = WorkflowNode::cardWidth - 2 * border;
    // Ports spread evenly over the row; a condition's "if" sits 20 further left and its "else"
    // 20 further right.
    const qreal gap = (inner - ports.size() * PortItem::diameter) / (ports.size() + 1);
    const qreal centreY = WorkflowNode::cardHeight - border - portRowHeight / 2;
    for (int i = 0; i < ports.size(); ++i) {
        const QString &name = ports.at(i);
        qreal x = border + gap * (i + 1) + PortItem::diameter * i + PortItem::diameter / 2;
        QColor fill = color;
        if (name == QLatin1String("if")) {
            x -= 20;
            fill = ConnectionGeometry::colorOf(name);
        } else if (name == QLatin1String("else")) {
            x += 20;
            fill = ConnectionGeometry::colorOf(name);
        }
        // The card is the port's parent and deletes it; m_ports keeps the order of portsOf.
        auto *port = new PortItem(canvas, m_node->id(), name, fill, color, this);
        port->setPos(x, centreY);
        m_ports.append(port);
    }
}

void NodeItem::setNode(NodePtr node)
{
    if (node == m_node)
        return;
    // Compared before m_node is replaced. After the move below, node must not be read again.
    const bool looksChanged = node->title() != m_node->title() || node->data() != m_node->data();
    m_node = std::move(node);
    setPos(m_node->position());
    if (looksChanged)
        update();
}

// The painted icon, the click test and the place of a menu opened by key all use this rectangle,
// so they stay together.
QRectF NodeItem::menuButtonRect()
{
    return {WorkflowNode::cardWidth - 40, 10, 28, 28};
}

QColor NodeItem::colorOf(NodeType type)
{
    switch (type) {
    case NodeType::Trigger:
        return QColor(global::Theme::Shade::blue500);
    case NodeType::Action:
        return QColor(global::Theme::Shade::green500);
    case NodeType::Condition:
        return QColor(global::Theme::Shade::orange500);
    }
    return Qt::gray;
}

// Must hold all that is painted, since drawChrome also sizes its image from it. The wider shadow
// reaches 4 to the sides, 1 above and 8 below; the margins of 6, 4 and 10 leave a little room for
// antialiasing.
QRectF NodeItem::boundingRect() const
{
    return cardRect.adjusted(-6, -4, 6, 10);
}

// Leaves out the shadow, so a click there does not hit the card.
QPainterPath NodeItem::shape() const
{
    QPainterPath path;
    path.addRoundedRect(cardRect, radius, radius);
    return path;
}

void NodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Far out, text and shadows are too small to see; a plain card in its colours is drawn.
    const bool far = option->levelOfDetailFromTransform(painter->worldTransform()) < overviewDetail;
    drawChrome(painter, far);
    if (far)
        return;

    const QColor color = colorOf(m_node->type());
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    painter->setFont(titleFont);
    painter->setPen(color);
    const QRectF titleRect(42, headerRect.top(), menuButtonRect().left() - 46, headerRect.height());
    // Shortening a title means measuring it, so the result is kept until the title or font
    // changes. The width is the same for every card and needs no check. Capitals come first, as
    // they take a different width.
    if (m_elidedFrom != m_node->title() || m_elidedFont != titleFont) {
        m_elidedFrom = m_node->title();
        m_elidedFont = titleFont;
        m_elidedTitle = QFontMetricsF(titleFont).elidedText(
            m_node->title().toUpper(), Qt::ElideRight, titleRect.width());
    }
    painter->drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft, m_elidedTitle);

    const QString description = m_node->data().value(QStringLiteral("description")).toString();
    if (!description.isEmpty()) {
        QFont bodyFont = QApplication::font();
        bodyFont.setPixelSize(13);
        painter->setFont(bodyFont);
        painter->setPen(QColor(global::Theme::Shade::grey700));
        // The text box starts at 48 + 2 + 4 = 54 and ends 42 above the card's bottom, just where
        // the port row and border begin.
        painter->drawText(QRectF(14,
                                 headerHeight + border + 4,
                                 cardRect.width() - 28,
                                 cardRect.height() - headerHeight - portRowHeight - 8),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          description);
    }
}

void NodeItem::drawChrome(QPainter *painter, bool far)
{
    const QTransform world = painter->worldTransform();
    // The key holds only scale and position within a pixel, so a rotated or sheared card is drawn
    // directly.
    if (world.type() > QTransform::TxScale) {
        paintChrome(painter, far);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    const QTransform toDevice = world * QTransform::fromScale(ratio, ratio);
    const QPointF origin = toDevice.map(QPointF(0, 0));
    // At the normal scale a card is drawn where it stands, to the fraction of a pixel. Zoomed,
    // every card of a kind shares one drawing placed at the nearest pixel, so a zoom step draws
    // three instead of every card on screen.
    const bool exact = world.m11() == 1 && world.m22() == 1;
    // Rounding down keeps the phase from 0 up to 1 for negative positions too: -0.25 gives pixel
    // -1 and phase 0.75. When zoomed, 10.6 goes to pixel 11 with phase 0.
    const QPoint whole = exact ? QPoint(qFloor(origin.x()), qFloor(origin.y())) : origin.toPoint();
    const QPointF phase = exact ? origin - QPointF(whole) : QPointF();
    const ChromeKey key{
        m_node->type(), hasFocus(), far, toDevice.m11(), toDevice.m22(), phase.x(), phase.y()};
    const QHash<ChromeKey, Chrome> &cache = chromeCache();
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        // Scales first, then shifts by the phase, which is in device pixels and must not be scaled
        // itself.
        const QTransform local = QTransform::fromScale(toDevice.m11(), toDevice.m22())
                                 * QTransform::fromTranslate(phase.x(), phase.y());
        const QRect area = local.mapRect(boundingRect()).toAlignedRect();
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter chromePainter(&image);
        chromePainter.setRenderHints(painter->renderHints());
        chromePainter.setWorldTransform(local
                                        * QTransform::fromTranslate(-area.left(), -area.top()));
        paintChrome(&chromePainter, far);
        chromePainter.end();
        // Set only after painting, so that chromePainter worked in plain pixels; from here
        // drawImage maps one image pixel to one device pixel.
        image.setDevicePixelRatio(ratio);
        keepChrome(key, Chrome{image, area.topLeft()});
        // The insert may have cleared or rearranged the cache, so the earlier iterator cannot be
        // used.
        found = cache.constFind(key);
    }
    painter->save();
    painter->resetTransform();
    // Without a transform the painter counts in logical units, hence the division. At ratio 2,
    // pixel (101, 50) with offset (-12, -8) gives (89, 42), drawn at (44.5, 21).
    painter->drawImage(QPointF(whole + found->offset) / ratio, found->image);
    painter->restore();
}

// Draws in item coordinates, on the image's painter or directly on the caller's. The order
// matters: shadow, white body, header tint and glyphs, then the border over the edges of the
// fills, and the ports last.
void NodeItem::paintChrome(QPainter *painter, bool far) const
{
    const QColor color = colorOf(m_node->type());
    painter->setRenderHint(QPainter::Antialiasing);
    if (far) {
        painter->setPen(QPen(color, border));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(cardRect, radius, radius);
        QColor tint = color;
        tint.setAlphaF(0.35f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        // Starts at 12, below the rounded corners, so that a plain rectangle does not stick out of
        // them.
        painter->drawRect(
            QRectF(border, radius, cardRect.width() - 2 * border, headerHeight - radius));
        paintPorts(painter);
        return;
    }

    // A soft shadow of two faint layers; a blur effect would cost too much with many cards.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 10));
    painter->drawRoundedRect(cardRect.adjusted(-4, -1, 4, 8), radius + 4, radius + 4);
    painter->setBrush(QColor(0, 0, 0, 18));
    painter->drawRoundedRect(cardRect.adjusted(-1, 1, 1, 4), radius + 1, radius + 1);

    painter->setBrush(Qt::white);
    painter->drawRoundedRect(cardRect, radius, radius);

    QLinearGradient gradient(headerRect.topLeft(), headerRect.bottomRight());
    QColor tint = color;
    tint.setAlphaF(0.2f);
    gradient.setColorAt(0, tint);
    gradient.setColorAt(1, Qt::white);
    painter->setBrush(gradient);
    painter->drawPath(headerShape());

    // Glyphs of the icon font are drawn as text, so they stay sharp at every scale.
    painter->setFont(global::IconFont::font(20));
    painter->setPen(color);
    painter->drawText(QRectF(12, headerRect.top(), 24, headerRect.height()),
                      Qt::AlignCenter,
                      global::IconFont::glyph(ConnectorCategory::iconNameOf(m_node->type())));
    painter->setFont(global::IconFont::font(24));
    painter->setPen(QColor(global::Theme::Shade::grey600));
    painter->drawText(menuButtonRect(),
                      Qt::AlignCenter,
                      global::IconFont::glyph(QStringLiteral("dots-vertical")));

    painter->setBrush(Qt::NoBrush);
    // The darker border marks focus, which is why focus is part of ChromeKey and a focus change
    // calls update().
    painter->setPen(QPen(hasFocus() ? color.darker(140) : color, border));
    // Moved in by half the pen's width, so the whole stroke lies within cardRect.
    painter->drawRoundedRect(
        cardRect.adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);

    paintPorts(painter);
}

// Draws the ports into the chrome, moving the origin to each port and back again.
void NodeItem::paintPorts(QPainter *painter) const
{
    for (const PortItem *port : m_ports) {
        painter->translate(port->pos());
        port->paintPort(painter);
        painter->translate(-port->pos());
    }
}

void NodeItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A right press on a card belongs to the card: it never reaches the connection hit test.
    if (event->button() != Qt::LeftButton || event->pos().y() > border + headerHeight) {
        if (event->button() == Qt::RightButton)
            event->accept();
        else
            event->ignore();
        return;
    }
    event->accept();
    setFocus(Qt::MouseFocusReason);
    m_isPressed = true;
    m_hasMoved = false;
    m_lastScreenPos = event->screenPos();
    m_canvas->pressNode(nodeId());
}

void NodeItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_isPressed)
        return;
    // Measured on the screen, because positions within the card shift as the card itself moves.
    const QPointF delta = event->screenPos() - m_lastScreenPos;
    if (delta.isNull())
        return;
    m_lastScreenPos = event->screenPos();
    m_hasMoved = true;
    m_canvas->dragNode(nodeId(), delta, event->screenPos());
}

void NodeItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_isPressed)
        return;
    m_isPressed = false;
    // A copy, because nodeId() refers into m_node, which setNode can replace while the canvas
    // handles the release.
    const QString id = nodeId();
    m_canvas->releaseNode(id);
    // Any movement since the press rules out the menu, even if the pointer is back on the button.
    if (!m_hasMoved && menuButtonRect().contains(event->pos()))
        showMenu(event->screenPos());
}

void NodeItem::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier)
        || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
        || event->key() == Qt::Key_Space) {
        QPoint at;
        // Maps the button's lower left corner from item to scene, to the first view, to the
        // screen. Without a view the point stays (0, 0).
        if (scene() && !scene()->views().isEmpty()) {
            QGraphicsView *view = scene()->views().constFirst();
            at = view->viewport()->mapToGlobal(
                view->mapFromScene(mapToScene(menuButtonRect().bottomLeft())));
        }
        showMenu(at);
        event->accept();
        return;
    }
    QGraphicsObject::keyPressEvent(event);
}

void NodeItem::focusInEvent(QFocusEvent *event)
{
    QGraphicsObject::focusInEvent(event);
    update();
}

void NodeItem::focusOutEvent(QFocusEvent *event)
{
    QGraphicsObject::focusOutEvent(event);
    update();
}

// Closes a menu still open, then shows a new one that deletes itself on closing; m_menu is a
// QPointer and turns null with it. The canvas is the menu's parent, so deleting the card leaves
// the menu alone.
void NodeItem::showMenu(QPoint screenPos)
{
    if (m_menu)
        m_menu->close();
    auto *menu = new QMenu(m_canvas);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(tr("Node menu"));
    QAction *duplicate =
        menu->addAction(global::IconFont::icon(QStringLiteral("content-copy")), tr("Duplicate"));
    QAction *remove =
        menu->addAction(global::IconFont::icon(QStringLiteral("delete")), tr("Delete"));
    // The menu may outlive this card (a delete removes it), so the actions capture the id.
    const NodePtr node = m_node;
    // The actions capture this local and node instead of the card. With canvas as the context
    // object, the connections also end when the canvas is destroyed.
    BuilderCanvas *canvas = m_canvas;
    connect(duplicate, &QAction::triggered, canvas, [canvas, node]() {
        canvas->duplicateNode(node->id());
    });
    connect(
        remove, &QAction::triggered, canvas, [canvas, node]() { canvas->deleteNode(node->id()); });
    m_menu = menu;
    // popup returns at once, so the actions run after this method has ended.
    menu->popup(screenPos);
}

} // namespace pelorin::workflow
