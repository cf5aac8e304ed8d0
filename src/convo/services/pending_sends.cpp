/*
 * Keeps, per channel, which sends are under way and which of those are confirmed: expect opens an
 * entry, confirm marks it, and takeConfirmed ends it and tells the outcome.
 */
#include "pending_sends.h"

namespace pelorin::convo {

void PendingSends::expect(const QString &channelId, const QString &tempId)
{
    m_channels[channelId].underWay.insert(tempId);
}

bool PendingSends::takeConfirmed(const QString &channelId, const QString &tempId)
{
    const auto found = m_channels.find(channelId);
    if (found == m_channels.end())
        return false;
    found->underWay.remove(tempId);
    const bool confirmed = found->confirmed.remove(tempId);
    // No channel stays behind its last send.
    if (found->underWay.isEmpty() && found->confirmed.isEmpty())
        m_channels.erase(found);
    return confirmed;
}

void PendingSends::confirm(const QString &channelId, const QStringList &tempIds)
{
    if (tempIds.isEmpty())
        return;
    const auto found = m_channels.find(channelId);
    if (found != m_channels.end()) {
        for (const QString &tempId : tempIds) {
            if (found->underWay.contains(tempId))
                found->confirmed.insert(tempId);
        }
    }
    // Emitted after the sets are updated, so a slot that calls takeConfirmed finds the mark; found
    // is not used from here on, as such a slot may erase the channel.
    for (const QString &tempId : tempIds)
        emit confirmed(channelId, tempId);
}

} // namespace pelorin::convo
