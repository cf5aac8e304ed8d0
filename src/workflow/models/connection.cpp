/*
 * Holds the two node ids and the port of a connection and works out where its line joins each
 * card.
 */
#include "connection.h"

#include "workflow_node.h"

namespace pelorin::workflow {

Connection::Connection(QString fromNodeId, QString toNodeId, QString port)
    : m_fromNodeId(std::move(fromNodeId))
    , m_toNodeId(std::move(toNodeId))
    , m_port(std::move(port))
{}

QPointF Connection::startPoint(QPointF sourcePosition) const
{
    qreal x = WorkflowNode::cardWidth / 2;
    if (m_port == QLatin1String("if"))
        x = 72;
    else if (m_port == QLatin1String("else"))
        x = 168;
    return sourcePosition + QPointF(x, WorkflowNode::cardHeight);
}

QPointF Connection::endPoint(QPointF targetPosition)
{
    return targetPosition + QPointF(WorkflowNode::cardWidth / 2, 0);
}

size_t qHash(const Connection &connection, size_t seed) noexcept
{
    // Exclusive-or ignores order, so two connections with swapped ends and the same port hash
    // alike; operator== still tells them apart.
    return qHash(connection.fromNodeId(), seed) ^ qHash(connection.toNodeId(), seed)
           ^ qHash(connection.port(), seed);
}

} // namespace pelorin::workflow
