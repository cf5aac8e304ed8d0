#pragma once

#include "workflow_builder_state.h"

#include <QUndoCommand>

namespace pelorin::workflow {

class WorkflowGraphStore;

/// One undo step of the builder: the snapshot before and the snapshot after the change. Undo
/// keeps the snapshot it leaves as the one to redo, and redo keeps the one it leaves as the one
/// to undo, so a change made outside the stack (a node brought to the front) is not lost.
/// The moves of one node drag carry the same drag number and merge into one step.
class SnapshotCommand : public QUndoCommand
{
public:
    /// Command id shared by drag moves; other edits never merge.
    static constexpr int dragMoveId = 1;

    SnapshotCommand(WorkflowGraphStore *store,
                    StatePtr before,
                    StatePtr after,
                    const QString &text,
                    int dragNumber = 0);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    WorkflowGraphStore *m_store;
    StatePtr m_before;
    StatePtr m_after;
    int m_dragNumber;
    bool m_isFirstRedo = true;
};

} // namespace pelorin::workflow
