/*
 * Holds the graph's two lists and finds nodes by a linear search on their id. Copying a snapshot
 * copies pointers, not nodes, so an edit costs little even on a large graph.
 */
#include "workflow_builder_state.h"

namespace pelorin::workflow {

WorkflowBuilderState::WorkflowBuilderState(NodeList nodes, ConnectionList connections)
    : m_nodes(std::move(nodes))
    , m_connections(std::move(connections))
{}

WorkflowBuilderState WorkflowBuilderState::copyWith(std::optional<NodeList> nodes,
                                                    std::optional<ConnectionList> connections) const
{
    // An empty optional keeps the current list, whereas a given but empty list clears it.
    return WorkflowBuilderState(nodes ? std::move(*nodes) : m_nodes,
                                connections ? std::move(*connections) : m_connections);
}

NodePtr WorkflowBuilderState::findNode(const QString &id) const
{
    const qsizetype index = indexOfNode(id);
    // at() needs a valid index, so the -1 of an unknown id is turned into null first.
    return index < 0 ? nullptr : m_nodes.at(index);
}

qsizetype WorkflowBuilderState::indexOfNode(const QString &id) const
{
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes.at(i)->id() == id)
            return i;
    }
    return -1;
}

} // namespace pelorin::workflow
