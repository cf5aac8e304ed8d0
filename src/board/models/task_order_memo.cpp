#include "task_order_memo.h"

#include <vector>

namespace pelorin::board {

QList<int>
TaskOrderMemo::sortedRows(const QList<Task> &tasks, TaskSort::Field field, bool ascending)
{
    // Date keys are whole numbers: sorting them is quicker than looking their ranks up.
    if (field == TaskSort::Field::DueDate)
        return TaskSort::sortedRows(tasks, field, ascending);

    if (field == m_field && ascending == m_ascending && !m_ranked.isEmpty()) {
        // Ranked at the first list that may use them, so that a new key or direction costs
        // no more than its sort.
        if (m_ranks.isEmpty()) {
            m_ranks.reserve(m_ranked.size());
            for (qsizetype place = 0; place < m_order.size(); ++place)
                m_ranks.insert(m_ranked.at(m_order.at(place)).recordAddress(), m_runs.at(place));
        }
        std::vector<int> ranks;
        ranks.reserve(size_t(tasks.size()));
        for (const Task &task : tasks) {
            const auto found = m_ranks.constFind(task.recordAddress());
            if (found == m_ranks.constEnd())
                break;
            ranks.push_back(*found);
        }
        if (qsizetype(ranks.size()) == tasks.size()) {
            // A counting sort by rank: stable, so ties come in the new list's order.
            std::vector<int> starts(size_t(m_ranked.size()) + 1, 0);
            for (int rank : ranks)
                ++starts[size_t(rank) + 1];
            for (size_t i = 1; i < starts.size(); ++i)
                starts[i] += starts[i - 1];
            QList<int> rows(tasks.size());
            for (int row = 0; row < int(ranks.size()); ++row)
                rows[starts[size_t(ranks[size_t(row)])]++] = row;
            return rows;
        }
    }

    m_order = TaskSort::sortedRows(tasks, field, ascending, &m_runs);
    m_ranked = tasks;
    m_field = field;
    m_ascending = ascending;
    m_ranks.clear();
    return m_order;
}

} // namespace pelorin::board
