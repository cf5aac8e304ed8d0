#include "focus_ring.h"

#include "theme.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace pelorin::global {

namespace {
constexpr int defaultGap = 3;
constexpr qreal penWidth = 2.0;

// The nearest widget that says which surface it is decides: a light card on a dark page is light.
bool onDarkSurface(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        const QVariant dark = at->property("darkSurface");
        if (dark.isValid())
            return dark.toBool();
        if (at->isWindow())
            break;
    }
    return false;
}
} // namespace

// Watches the whole application: key presses turn the keyboard mode on, mouse presses off, and
// the ring follows the focus while the mode is on.
class FocusRingTracker : public QObject
{
public:
    explicit FocusRingTracker(QObject *parent)
        : QObject(parent)
    {}

    QPointer<FocusRing> ring;
    bool keyboardMode = false;

    void refresh()
    {
        QWidget *focus = QApplication::focusWidget();
        if (!keyboardMode || !focus || !FocusRing::wantsRing(focus) || !focus->isVisible()) {
            if (ring)
                ring->follow(nullptr);
            return;
        }
        if (!ring)
            ring = new FocusRing;
        ring->follow(focus);
    }

private:
    // A menu opened from the keyboard opens with its first item current, so Enter or Space right
    // after acts on it, as in a menu bar's menu; one opened by the mouse opens with none.
    static void startOnFirstItem(QMenu *menu)
    {
        const QPointer<QMenu> shown(menu);
        // After the menu's own showing, which leaves it with no item current.
        QMetaObject::invokeMethod(
            menu,
            [shown] {
                if (!shown || !shown->isVisible() || shown->activeAction())
                    return;
                for (QAction *action : shown->actions()) {
                    if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                        shown->setActiveAction(action);
                        return;
                    }
                }
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control
                                      || key == Qt::Key_Alt || key == Qt::Key_Meta;
            if (!keyboardMode && !modifierOnly && watched->isWidgetType()) {
                keyboardMode = true;
                refresh();
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (keyboardMode) {
                keyboardMode = false;
                refresh();
            }
            break;
        case QEvent::FocusIn:
            if (watched == QApplication::focusWidget())
                refresh();
            break;
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(watched); menu && keyboardMode)
                startOnFirstItem(menu);
            break;
        default:
            break;
        }
        return false;
    }
};

namespace {
QPointer<FocusRingTracker> tracker;
} // namespace

FocusRing::FocusRing(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusRing::install(QApplication *app)
{
    if (tracker || !app)
        return;
    tracker = new FocusRingTracker(app);
    app->installEventFilter(tracker);
    // Focus changes without an event the filter sees (a widget hidden under the focus).
    connect(app, &QApplication::focusChanged, tracker, [] {
        if (tracker)
            tracker->refresh();
    });
}

QWidget *FocusRing::currentTarget()
{
    if (!tracker || !tracker->ring || !tracker->ring->isVisible())
        return nullptr;
    return tracker->ring->m_target;
}

bool FocusRing::wantsRing(const QWidget *widget)
{
    if (!widget || !(widget->focusPolicy() & Qt::TabFocus) || widget->isWindow())
        return false;
    const QVariant asked = widget->property("focusRing");
    if (asked.isValid())
        return asked.toBool();
    if (qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return false;
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return !combo->isEditable();
    return true;
}

namespace {
// The ring may be drawn in an ancestor when the target's parent is too small for it, but never
// outside a scroll area's viewport (it would be drawn over the area's frame and neighbours) and
// never as a splitter's child (a splitter takes every child widget for a pane).
bool mayClimbFrom(const QWidget *host)
{
    const QWidget *up = host->parentWidget();
    if (!up || host->isWindow() || qobject_cast<const QSplitter *>(up))
        return false;
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up))
        return area->viewport() != host;
    return true;
}
} // namespace

void FocusRing::follow(QWidget *target)
{
    for (const QPointer<QWidget> &watched : std::as_const(m_chain)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_chain.clear();
    m_target = target;
    if (!target || !target->parentWidget()) {
        hide();
        return;
    }
    m_onDark = onDarkSurface(target);
    const QVariant gap = target->property("focusRingGap");
    m_gap = gap.isValid() ? gap.toInt() : defaultGap;
    const QVariant radius = target->property("focusRingRadius");
    if (radius.isValid()) {
        m_radius = radius.toReal();
    } else if (qobject_cast<QPushButton *>(target) || qobject_cast<QToolButton *>(target)) {
        m_radius = std::min(target->height(), target->width()) / 2.0;
    } else {
        m_radius = std::min(8.0, target->height() / 2.0);
    }
    m_inside = qobject_cast<QSplitter *>(target->parentWidget()) != nullptr;
    QWidget *host = m_inside ? target : target->parentWidget();
    m_chain.append(target);
    if (!m_inside) {
        QRect wanted = target->geometry().adjusted(-m_gap, -m_gap, m_gap, m_gap);
        while (!host->rect().contains(wanted) && mayClimbFrom(host)) {
            m_chain.append(host);
            wanted.translate(host->pos());
            host = host->parentWidget();
        }
    }
    // Moves and resizes of the target or of any widget between it and the host move the ring.
    for (const QPointer<QWidget> &watched : std::as_const(m_chain))
        watched->installEventFilter(this);
    if (parentWidget() != host)
        setParent(host);
    place();
    show();
    raise();
}

void FocusRing::place()
{
    if (!m_target || !parentWidget())
        return;
    setGeometry(m_inside ? m_target->rect() : ringRect().intersected(parentWidget()->rect()));
    update();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    const bool isTarget = watched == m_target;
    const bool inChain = std::any_of(m_chain.cbegin(), m_chain.cend(), [watched](const auto &at) {
        return at.data() == watched;
    });
    if (inChain) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            place();
            break;
        case QEvent::Hide:
            if (isTarget)
                hide();
            break;
        case QEvent::ParentChange:
            follow(m_target);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QRect FocusRing::ringRect() const
{
    if (m_inside)
        return m_target->rect();
    const QRect inHost(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
    return inHost.adjusted(-m_gap, -m_gap, m_gap, m_gap);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_onDark ? QColor(Qt::white) : Theme::colors().primary;
    painter.setPen(QPen(ink, penWidth));
    painter.setBrush(Qt::NoBrush);
    // The ring keeps the target's shape even where the parent's edge cut the ring's widget.
    const QRectF ring = QRectF(ringRect())
                            .translated(-QPointF(pos()))
                            .adjusted(penWidth / 2, penWidth / 2, -penWidth / 2, -penWidth / 2);
    const qreal radius = std::max(0.0, m_radius + (m_inside ? 0 : m_gap) - penWidth / 2);
    painter.drawRoundedRect(ring, radius, radius);
}

} // namespace pelorin::global
