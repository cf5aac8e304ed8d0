/*
 * Gives screen readers a table with at most one child, the cell under the keyboard cursor. install
 * registers gridFactory, which wraps a CalendarGridView in a GridFace; its CursorCell reads slot,
 * text and rectangle from the grid at the time of the call, so nothing here needs updating when
 * the cursor moves.
 */
#include "calendar_grid_face.h"

#include "calendar_grid_view.h"
#include "global/widgets/accessible_drawn_item.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace pelorin::calendar::CalendarGridFace {

namespace {

/// The slot the keyboard stands on, drawn by the grid.
class CursorCell : public global::AccessibleDrawnItem
{
public:
    explicit CursorCell(CalendarGridView *grid)
        : AccessibleDrawnItem(grid)
        , m_grid(grid)
    {}

    // m_grid turns null when the grid is destroyed. text, rect and state test this first, so a
    // reader that still holds the cell gets empty answers.
    bool isValid() const override { return m_grid && m_grid->currentSlot() >= 0; }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_grid->cursorText() : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Readers expect screen coordinates, so the viewport rectangle is mapped to global ones;
        // its size needs no mapping.
        const QRect slot = m_grid->slotViewportRect(m_grid->currentSlot());
        return QRect(m_grid->viewport()->mapToGlobal(slot.topLeft()), slot.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.focused = m_grid->hasFocus();
        state.selectable = true;
        state.selected = true;
        if (!m_grid->isVisible())
            state.invisible = true;
        return state;
    }

private:
    QPointer<CalendarGridView> m_grid;
};

/// The grid, holding the one cell.
class GridFace : public QAccessibleWidget
{
public:
    explicit GridFace(CalendarGridView *grid)
        : QAccessibleWidget(grid, QAccessible::Table)
        , m_cell(QAccessible::registerAccessibleInterface(new CursorCell(grid)))
    {}
    ~GridFace() override { QAccessible::deleteAccessibleInterface(m_cell); }

    int childCount() const override { return cell()->isValid() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && cell()->isValid() ? cell() : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == cell() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return cell()->isValid() && cell()->rect().contains(x, y) ? cell() : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        return widget()->hasFocus() && cell()->isValid() ? cell() : nullptr;
    }

private:
    QAccessibleInterface *cell() const { return QAccessible::accessibleInterface(m_cell); }

    // Qt's accessibility cache owns the registered cell; only its id is kept here, and the
    // destructor deletes the cell through it.
    QAccessible::Id m_cell;
};

QAccessibleInterface *gridFactory(const QString &, QObject *object)
{
    auto *grid = qobject_cast<CalendarGridView *>(object);
    // Qt asks the factory about other objects too; null lets it go on looking for an interface
    // elsewhere.
    return grid ? new GridFace(grid) : nullptr;
}

} // namespace

void install()
{
    // A static initialiser runs once, so the factory is registered a single time however many
    // grids call this.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pelorin::calendar::CalendarGridFace
