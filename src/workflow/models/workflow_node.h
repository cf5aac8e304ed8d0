#pragma once

#include "node_type.h"

#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace pelorin::workflow {

/// One node of the graph, immutable: a card of a kind placed on the canvas by its top-left corner.
class WorkflowNode
{
public:
    /// Width and height of a node's card in canvas units.
    static constexpr qreal cardWidth = 240;
    static constexpr qreal cardHeight = 150;

    WorkflowNode(QString id, QString title, NodeType type, QPointF position, QVariantMap data = {});

    const QString &id() const { return m_id; }
    const QString &title() const { return m_title; }
    NodeType type() const { return m_type; }
    QPointF position() const { return m_position; }
    const QVariantMap &data() const { return m_data; }

    /// The same node at position, under newId when one is given.
    WorkflowNode copyWith(QPointF position, std::optional<QString> newId = std::nullopt) const;

    /// The output ports of the node's kind: "if" and "else" for a condition, else "default".
    static QStringList portsOf(NodeType type);

    friend bool operator==(const WorkflowNode &, const WorkflowNode &) = default;

private:
    QString m_id;
    QString m_title;
    NodeType m_type;
    QPointF m_position;
    QVariantMap m_data;
};

/// Nodes are shared between snapshots; an unchanged node is the same object in both.
using NodePtr = std::shared_ptr<const WorkflowNode>;

} // namespace pelorin::workflow
