/*
 * Builds nodes, copies them with a new place or id, and names their output ports.
 */
#include "workflow_node.h"

#include <QStringList>

namespace pelorin::workflow {

WorkflowNode::WorkflowNode(
    QString id, QString title, NodeType type, QPointF position, QVariantMap data)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_type(type)
    , m_position(position)
    , m_data(std::move(data))
{}

WorkflowNode WorkflowNode::copyWith(QPointF position, std::optional<QString> newId) const
{
    // Without newId the id stays, so connections, which refer to nodes by id, still belong to the
    // copy; title, type and data are carried over.
    return WorkflowNode(newId.value_or(m_id), m_title, m_type, position, m_data);
}

QStringList WorkflowNode::portsOf(NodeType type)
{
    if (type == NodeType::Condition)
        return {QStringLiteral("if"), QStringLiteral("else")};
    return {QStringLiteral("default")};
}

} // namespace pelorin::workflow
