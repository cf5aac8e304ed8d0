#pragma once

#include <QHashFunctions>
#include <QPointF>
#include <QString>

#include <memory>

namespace pelorin::workflow {

/// One directed connection from a named output port of a node to another node, immutable.
class Connection
{
public:
    Connection(QString fromNodeId, QString toNodeId, QString port);

    const QString &fromNodeId() const { return m_fromNodeId; }
    const QString &toNodeId() const { return m_toNodeId; }
    const QString &port() const { return m_port; }

    /// Where the line leaves the source card, in canvas units, for a card whose top-left corner
    /// is sourcePosition: on its bottom edge, 72 in for "if", 168 for "else", the middle otherwise.
    QPointF startPoint(QPointF sourcePosition) const;
    /// Where the line meets a target card at targetPosition: the middle of its top edge.
    static QPointF endPoint(QPointF targetPosition);

    friend bool operator==(const Connection &, const Connection &) = default;

private:
    QString m_fromNodeId;
    QString m_toNodeId;
    QString m_port;
};

/// The exclusive-or of the three fields' hashes.
size_t qHash(const Connection &connection, size_t seed = 0) noexcept;

/// Connections are shared between snapshots like nodes.
using ConnectionPtr = std::shared_ptr<const Connection>;

} // namespace pelorin::workflow
