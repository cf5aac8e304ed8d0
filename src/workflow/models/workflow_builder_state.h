#pragma once

#include "connection.h"
#include "workflow_node.h"

#include <QList>

#include <memory>
#include <optional>

namespace pelorin::workflow {

/// One snapshot of the graph, immutable: the nodes in drawing order (later ones above) and the
/// connections in the order they were made. Snapshots share the nodes and connections that an
/// edit did not touch.
class WorkflowBuilderState
{
public:
    using NodeList = QList<NodePtr>;
    using ConnectionList = QList<ConnectionPtr>;

    WorkflowBuilderState() = default;
    WorkflowBuilderState(NodeList nodes, ConnectionList connections);

    const NodeList &nodes() const { return m_nodes; }
    const ConnectionList &connections() const { return m_connections; }

    /// A snapshot with the given lists, keeping the current list for a value not given.
    WorkflowBuilderState copyWith(std::optional<NodeList> nodes,
                                  std::optional<ConnectionList> connections = std::nullopt) const;

    /// The first node with this id, or null.
    NodePtr findNode(const QString &id) const;
    /// The index of the first node with this id, or -1.
    qsizetype indexOfNode(const QString &id) const;

private:
    NodeList m_nodes;
    ConnectionList m_connections;
};

using StatePtr = std::shared_ptr<const WorkflowBuilderState>;

} // namespace pelorin::workflow
