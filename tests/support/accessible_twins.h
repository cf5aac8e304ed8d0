#pragma once

// What a screen reader gets from a list or table: the kit's interface against Qt's own on a twin
// view, and the events Qt sends as the view changes, read as a reader reads them when they come.
// Links Qt6::GuiPrivate (Qt sends its events only while a reader listens).
#include "global/widgets/accessible_item_views.h"
#include "reader_listening.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QList>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace pelorin::testing {

/// The states a reader hears, by name, focused left out.
inline QStringList statesButFocused(QAccessible::State state)
{
    QStringList names;
    const auto add = [&names](bool set, const char *name) {
        if (set)
            names.append(QLatin1String(name));
    };
    add(state.disabled, "disabled");
    add(state.selected, "selected");
    add(state.focusable, "focusable");
    add(state.pressed, "pressed");
    add(state.checkable, "checkable");
    add(state.checked, "checked");
    add(state.checkStateMixed, "mixed");
    add(state.readOnly, "readOnly");
    add(state.expandable, "expandable");
    add(state.expanded, "expanded");
    add(state.collapsed, "collapsed");
    add(state.invisible, "invisible");
    add(state.offscreen, "offscreen");
    add(state.selectable, "selectable");
    add(state.multiSelectable, "multiSelectable");
    add(state.extSelectable, "extSelectable");
    add(state.editable, "editable");
    add(state.hasPopup, "hasPopup");
    add(state.active, "active");
    add(state.invalid, "invalid");
    return names;
}

/// How a reader hears one child: its role, name, description, states but focused, actions and
/// place in the table.
inline QString readChild(QAccessibleInterface *child, bool withDescription)
{
    if (!child)
        return QStringLiteral("(none)");
    QStringList actions =
        child->actionInterface() ? child->actionInterface()->actionNames() : QStringList();
    QString place;
    if (QAccessibleTableCellInterface *cell = child->tableCellInterface())
        place = QStringLiteral(" at %1,%2").arg(cell->rowIndex()).arg(cell->columnIndex());
    return QStringLiteral("%1 \"%2\"%3 [%4] {%5}%6")
        .arg(qAccessibleRoleString(child->role()),
             child->text(QAccessible::Name),
             withDescription ? QStringLiteral(" (") + child->text(QAccessible::Description)
                                   + QStringLiteral(")")
                             : QString(),
             statesButFocused(child->state()).join(QLatin1Char(' ')),
             actions.join(QLatin1Char(' ')),
             place);
}

/// The first child where the kit's interface of view and Qt's own of twin differ for a reader,
/// or an empty text. A column header of the kit's also presses as a click on it does, and says
/// the sort it shows; the rest is Qt's.
inline QString firstDifference(QAbstractItemView *view, QAbstractItemView *twin)
{
    QAccessibleInterface *kit = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *qt = QAccessible::queryAccessibleInterface(twin);
    if (!kit || !qt)
        return QStringLiteral("no interface");
    if (kit->role() != qt->role())
        return QStringLiteral("role %1 against %2")
            .arg(qAccessibleRoleString(kit->role()), qAccessibleRoleString(qt->role()));
    if (kit->childCount() != qt->childCount())
        return QStringLiteral("%1 children against %2")
            .arg(kit->childCount())
            .arg(qt->childCount());
    QAccessibleTableInterface *kitTable = kit->tableInterface();
    QAccessibleTableInterface *qtTable = qt->tableInterface();
    if (!kitTable || !qtTable || kitTable->rowCount() != qtTable->rowCount()
        || kitTable->columnCount() != qtTable->columnCount())
        return QStringLiteral("the table's rows or columns");
    const auto *table = qobject_cast<QTableView *>(view);
    const bool sorted = table && table->horizontalHeader()->isSortIndicatorShown();
    for (int i = 0; i < kit->childCount(); ++i) {
        QAccessibleInterface *mine = kit->child(i);
        QAccessibleInterface *its = qt->child(i);
        if (!mine || !its)
            return QStringLiteral("child %1 missing").arg(i);
        const bool header = its->role() == QAccessible::ColumnHeader;
        QString read = readChild(mine, !(header && sorted));
        if (header)
            read.replace(QStringLiteral("{Press}"), QStringLiteral("{}"));
        const QString expected = readChild(its, !(header && sorted));
        if (read != expected)
            return QStringLiteral("child %1: %2 against Qt's %3").arg(i).arg(read, expected);
        if (kit->indexOfChild(mine) != i || mine->parent() != kit)
            return QStringLiteral("child %1 is not found back").arg(i);
    }
    return {};
}

/// The name Qt reads for the item at index: its accessible text, else its display text.
inline QString itemName(const QModelIndex &index)
{
    const QString text = index.data(Qt::AccessibleTextRole).toString();
    return text.isEmpty() ? index.data().toString() : text;
}

/// One Focus or Selection event as a reader takes it when it comes: the interface the event
/// names (a view's child by its number), what that reads then and where its parent lists it.
struct HeardEvent
{
    QAccessible::Event type = QAccessible::Focus;
    /// The object the event was sent for, and the number of the child it names (-1: itself).
    QObject *source = nullptr;
    int child = -1;
    /// The object of the interface named (null for a drawn item).
    QObject *object = nullptr;
    int row = -1;
    int column = -1;
    QString name;
    bool focused = false;
    bool showing = false;
    int place = -1;
};

/// Records the Focus and Selection events Qt sends while it lives.
class HeardEvents
{
public:
    HeardEvents()
    {
        current() = this;
        QAccessible::installUpdateHandler(&HeardEvents::heard);
    }
    ~HeardEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        current() = nullptr;
    }
    HeardEvents(const HeardEvents &) = delete;
    HeardEvents &operator=(const HeardEvents &) = delete;

    /// The events sent for source heard since the last take.
    QList<HeardEvent> take(const QObject *source)
    {
        QList<HeardEvent> taken;
        for (const HeardEvent &event : std::exchange(m_events, {})) {
            if (event.source == source)
                taken.append(event);
        }
        return taken;
    }
    /// The first of the events sent for view since the last take that does not name its current
    /// item (a list's items read as one column), or "nothing heard"; empty when all do.
    QString misheardCurrent(const QAbstractItemView *view, bool list = false)
    {
        const QModelIndex current = view->currentIndex();
        const QList<HeardEvent> events = take(view);
        if (events.isEmpty())
            return QStringLiteral("nothing heard");
        for (const HeardEvent &event : events) {
            if (event.row != current.row() || event.column != (list ? 0 : current.column())
                || event.name != itemName(current))
                return QStringLiteral("%1 on child %2 heard as \"%3\" at %4,%5, the current "
                                      "item is \"%6\"")
                    .arg(qAccessibleEventString(event.type))
                    .arg(event.child)
                    .arg(event.name)
                    .arg(event.row)
                    .arg(event.column)
                    .arg(itemName(current));
        }
        return {};
    }
    /// Whether a Focus event told of object reading focused and showing, at place in its
    /// parent.
    bool toldFocused(const QObject *object, int place) const
    {
        for (const HeardEvent &event : m_events) {
            if (event.type == QAccessible::Focus && event.object == object && event.focused
                && event.showing && event.place == place)
                return true;
        }
        return false;
    }

private:
    static HeardEvents *&current()
    {
        static HeardEvents *log = nullptr;
        return log;
    }
    static void heard(QAccessibleEvent *event)
    {
        const QAccessible::Event type = event->type();
        if (!current()
            || (type != QAccessible::Focus && type != QAccessible::Selection
                && type != QAccessible::SelectionAdd))
            return;
        HeardEvent heard;
        heard.type = type;
        heard.source = event->object();
        heard.child = event->child();
        // The event's interface is the child's it names, as a reader's bridge takes it.
        if (QAccessibleInterface *face = event->accessibleInterface()) {
            heard.object = face->object();
            heard.name = face->text(QAccessible::Name);
            heard.focused = face->state().focused;
            heard.showing = !face->state().invisible;
            QAccessibleInterface *parent = face->parent();
            heard.place = parent ? parent->indexOfChild(face) : -1;
            if (QAccessibleTableCellInterface *cell = face->tableCellInterface()) {
                heard.row = cell->rowIndex();
                heard.column = cell->columnIndex();
            }
        }
        current()->m_events.append(heard);
    }

    QList<HeardEvent> m_events;
};

} // namespace pelorin::testing
