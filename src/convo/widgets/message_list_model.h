#pragma once

#include "convo/widgets/conversation_row.h"
#include "global/models/record_list_model.h"

#include <QList>

namespace pelorin::convo {

/// The rows of the conversation's message list: the grouped day labels and messages, led by
/// "Load earlier messages" while older pages exist and followed by a progress row while one
/// loads. Only the newest rows are offered at first (a window over the grouped list), and the
/// window grows towards older rows as the reader scrolls up and towards newer ones as they scroll
/// down, so opening a long channel lays out only what the reader can reach soon. Past
/// `windowLimit` rows the window gives up those at its end away from the reader, so a long
/// history read back page by page, or a burst of new messages, lays out no more rows than that.
/// Changes arrive as row inserts, removes and updates.
class MessageListModel : public global::RecordListModel<ConversationRow>
{
    Q_OBJECT

public:
    enum Role { KindRole = Qt::UserRole + 1, IdRole, ShowHeaderRole };

    /// How many grouped rows the window starts with and grows by.
    static constexpr int windowStep = 120;
    /// The most grouped rows the window offers after a change.
    static constexpr int windowLimit = 5 * windowStep;

    explicit MessageListModel(QObject *parent = nullptr);

    /// Applies a new grouped list and the page's paging flags. A window that reached the oldest
    /// row keeps reaching it (older pages show at the top); another keeps its oldest row. A
    /// window that reached the newest row keeps reaching it; another keeps its newest. Past the
    /// limit, rows are given up at the oldest end when followNewest (the reader is at the newest
    /// row) and the window reaches the newest, else at the newest end.
    void setRows(const QList<ConversationRow> &grouped,
                 bool hasMore,
                 bool isLoadingMore,
                 bool followNewest = true);
    /// Offers up to count more of the older grouped rows; false when all are offered.
    bool extendWindow(int count = windowStep);
    /// Offers up to count more of the newer grouped rows; false when all are offered.
    bool extendWindowDown(int count = windowStep);
    /// Offers the newest rows, as the window does at first, when it does not reach them.
    void showNewest();
    /// The index in the grouped list of the oldest row offered.
    int windowStart() const { return m_windowStart; }
    /// The index in the grouped list past the newest row offered.
    int windowEnd() const { return m_windowEnd; }
    /// Whether the newest grouped row is offered.
    bool reachesNewest() const { return m_windowEnd >= m_grouped.size(); }
    /// The whole grouped list.
    const QList<ConversationRow> &groupedRows() const { return m_grouped; }

    /// A row's text for screen readers: the sender, the time, the text, the files, the
    /// reactions and the marks.
    static QString describe(const ConversationRow &row);

protected:
    QVariant recordData(const ConversationRow &row, int role) const override;

private:
    QList<ConversationRow> visibleRows() const;

    QList<ConversationRow> m_grouped;
    int m_windowStart = 0;
    int m_windowEnd = 0;
    bool m_hasMore = false;
    bool m_isLoadingMore = false;
};

} // namespace pelorin::convo
