/*
 * Steps through history by swapping the store's whole snapshot, so no edit is replayed or reversed
 * piece by piece.
 */
#include "snapshot_command.h"

#include "workflow_graph_store.h"

namespace pelorin::workflow {

SnapshotCommand::SnapshotCommand(
    WorkflowGraphStore *store, StatePtr before, StatePtr after, const QString &text, int dragNumber)
    : QUndoCommand(text)
    , m_store(store)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_dragNumber(dragNumber)
{}

void SnapshotCommand::undo()
{
    m_after = m_store->current();
    m_store->setCurrent(m_before);
}

void SnapshotCommand::redo()
{
    // QUndoStack::push runs redo at once. That first run must keep the given m_before, which for a
    // drag is older than the current snapshot.
    if (!m_isFirstRedo)
        m_before = m_store->current();
    m_isFirstRedo = false;
    m_store->setCurrent(m_after);
}

int SnapshotCommand::id() const
{
    return m_dragNumber > 0 ? dragMoveId : -1;
}

bool SnapshotCommand::mergeWith(const QUndoCommand *other)
{
    const auto *move = static_cast<const SnapshotCommand *>(other);
    if (move->m_dragNumber != m_dragNumber)
        return false;
    // The stack has already run the newer move's redo, so only its end state has to be taken over.
    m_after = move->m_after;
    return true;
}

} // namespace pelorin::workflow
