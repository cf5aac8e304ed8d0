#pragma once

#include "node_type.h"

#include <QList>
#include <QString>

namespace pelorin::workflow {

/// One entry of the builder's palette: what a node made from it is called and its kind.
struct ConnectorItem
{
    QString title;
    QString iconName;
    NodeType type;
};

/// One section of the palette with its entries.
struct ConnectorCategory
{
    QString title;
    QString iconName;
    QList<ConnectorItem> items;

    /// The palette: Triggers, Actions and Conditions with three entries each.
    static QList<ConnectorCategory> palette();
    /// The icon of a node kind's section, shown in the node's header.
    static QString iconNameOf(NodeType type);
};

} // namespace pelorin::workflow
