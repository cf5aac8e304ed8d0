#pragma once

// What a screen reader reaches from a widget: its accessible interface's children, walked down
// through child() as a reader walks them.
#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace pelorin::testing {

/// The names of the direct children of widget's accessible interface, in order.
inline QStringList accessibleChildNames(QWidget *widget)
{
    QStringList names;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    for (int i = 0; face && i < face->childCount(); ++i) {
        QAccessibleInterface *child = face->child(i);
        names.append(child ? child->text(QAccessible::Name) : QStringLiteral("(none)"));
    }
    return names;
}

/// The first interface under root (root itself left out), depth first, that found accepts; null
/// when none does. Goes no deeper than depth levels.
inline QAccessibleInterface *
findAccessible(QAccessibleInterface *root,
               const std::function<bool(QAccessibleInterface *)> &found,
               int depth = 8)
{
    if (!root || depth <= 0)
        return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child)
            continue;
        if (found(child))
            return child;
        if (QAccessibleInterface *inner = findAccessible(child, found, depth - 1))
            return inner;
    }
    return nullptr;
}

/// The first interface under widget's, depth first, of role and named name.
inline QAccessibleInterface *
findAccessible(QWidget *widget, QAccessible::Role role, const QString &name, int depth = 8)
{
    return findAccessible(
        QAccessible::queryAccessibleInterface(widget),
        [&](QAccessibleInterface *face) {
            return face->role() == role && face->text(QAccessible::Name) == name;
        },
        depth);
}

} // namespace pelorin::testing
