#include "global/widgets/row_controls.h"

#include "global/widgets/row_control_stops.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <utility>

namespace pelorin::global {

RowControls::RowControls(QAbstractItemView *view,
                         ClickHandler click,
                         KeyHandler key,
                         ControlAt controlAt)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_click(std::move(click))
    , m_key(std::move(key))
    , m_controlAt(std::move(controlAt))
{
    m_viewport->installEventFilter(this);
    view->installEventFilter(this);
}

bool RowControls::isMenuKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Menu
           || (key.key() == Qt::Key_F10 && key.modifiers() & Qt::ShiftModifier);
}

void RowControls::attach(QAbstractItemView *view, RowControlsOf controls)
{
    auto of = std::make_shared<const RowControlsOf>(std::move(controls));
    const auto controlsOf = [view, of](int row, const QRect &rowRect) {
        return (*of)(view->model()->index(row, 0, view->rootIndex()), rowRect);
    };
    const auto at = [controlsOf](int row, const QRect &rowRect, QPoint point) {
        const QList<RowControl> drawn = controlsOf(row, rowRect);
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            if (drawn.at(i).rect.contains(point))
                return int(i);
        }
        return -1;
    };
    new RowControls(
        view,
        [controlsOf, at](int row, const QRect &rowRect, QPoint point) {
            const int control = at(row, rowRect, point);
            if (control < 0)
                return false;
            const std::function<void()> press = controlsOf(row, rowRect).at(control).press;
            if (press)
                press();
            return true;
        },
        {},
        at);
    new RowControlStops(
        view, [of](const QModelIndex &row, const QRect &rowRect) { return (*of)(row, rowRect); });
}

QList<RowControl> RowControls::roleAndRemove(const QString &name,
                                             const QString &roleText,
                                             const QRect &picker,
                                             const QRect &cross,
                                             std::function<void()> pickRole,
                                             std::function<void()> remove)
{
    QList<RowControl> controls;
    if (!picker.isEmpty())
        controls.append(
            {QStringLiteral("Role of %1: %2").arg(name, roleText), picker, std::move(pickRole)});
    if (!cross.isEmpty())
        controls.append({QStringLiteral("Remove ") + name, cross, std::move(remove)});
    return controls;
}

void RowControls::disarm()
{
    m_pressedRow = QPersistentModelIndex();
    m_pressedControl = -1;
}

void RowControls::watchRemovals()
{
    QAbstractItemModel *model = m_view->model();
    if (model == m_watchedModel)
        return;
    if (m_watchedModel)
        disconnect(m_watchedModel, nullptr, this, nullptr);
    m_watchedModel = model;
    if (!model)
        return;
    // Rows gone while the button is down move others under the pointer: the release acts on
    // nothing until a fresh press.
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowControls::disarm);
    connect(model, &QAbstractItemModel::modelReset, this, &RowControls::disarm);
}

int RowControls::controlAt(int row, const QRect &rowRect, QPoint at) const
{
    return m_controlAt ? m_controlAt(row, rowRect, at) : 0;
}

bool RowControls::eventFilter(QObject *watched, QEvent *event)
{
    if (m_key && watched == m_view && event->type() == QEvent::FocusIn) {
        // Reached by Tab with no row current (none yet, or the rows were replaced since): the
        // first row is, so Enter and the menu key act at once, as they do after a click.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            && !m_view->currentIndex().isValid() && m_view->model()
            && m_view->model()->rowCount(m_view->rootIndex()) > 0)
            m_view->setCurrentIndex(m_view->model()->index(0, 0, m_view->rootIndex()));
        return false;
    }
    if (m_key && watched == m_view && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_view->currentIndex();
        return current.isValid()
               && m_key(
                   current.row(), m_view->visualRect(current), *static_cast<QKeyEvent *>(event));
    }
    if (!m_click || watched != m_viewport)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The second press of a double click: the first one's click has already acted, and
        // what lies under the pointer now (the next row, slid up under a removed one) was
        // never aimed at.
        disarm();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        watchRemovals();
        m_pressedRow = index;
        m_pressedControl =
            index.isValid() ? controlAt(index.row(), m_view->visualRect(index), at) : -1;
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPersistentModelIndex pressedRow = std::exchange(m_pressedRow, {});
        const int pressedControl = std::exchange(m_pressedControl, -1);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        // Let go over the record pressed: a row put in above or the pressed one taken away in
        // between leaves another record under the pointer, which takes no click.
        if (!index.isValid() || !pressedRow.isValid() || index.row() != pressedRow.row()
            || index.parent() != pressedRow.parent() || pressedControl < 0)
            return false;
        const QRect rowRect = m_view->visualRect(index);
        return controlAt(index.row(), rowRect, at) == pressedControl
               && m_click(index.row(), rowRect, at);
    }
    return false;
}

} // namespace pelorin::global
