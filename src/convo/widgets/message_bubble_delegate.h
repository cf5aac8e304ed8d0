#pragma once

#include "convo/widgets/conversation_row.h"
#include "convo/widgets/message_bubble.h"
#include "global/widgets/painted_row_delegate.h"

#include <QCache>
#include <QHash>
#include <QSet>

#include <optional>

namespace pelorin::convo {

class MessageImageStore;
class MessageListModel;

/// Paints the rows of the conversation's message list: day pills, "Load earlier messages", the
/// progress row and each message through MessageBubble. Row heights are kept per row id and
/// width, so a relayout costs a look-up per row; the layouts of painted rows are kept in a
/// small cache.
class MessageBubbleDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    MessageBubbleDelegate(MessageListModel *model,
                          MessageImageStore *images,
                          QObject *parent = nullptr);

    /// The width rows are laid out at (the viewport's).
    void setRowWidth(int width);
    int rowWidth() const { return m_width; }
    /// Who reads: own messages, mention colours and reaction highlights; drops every cached
    /// layout when it changes.
    void setReader(const QString &userId,
                   const std::optional<QString> &userEmail,
                   const QString &baseUrl);
    QString userId() const { return m_userId; }
    /// The ids drawn as selected (selection mode).
    void setSelectedIds(const QSet<QString> &ids) { m_selected = ids; }
    /// Drops what is kept for these row ids.
    void forget(const QStringList &ids);
    /// Drops everything kept.
    void forgetAll();

    /// The layout of a message row at the current width (from the cache when kept).
    MessageBubble::Layout bubbleLayout(int row) const;
    /// Measures the heights of message rows not shown yet (older rows the window will take in
    /// next), for about budgetMs; true when every one of them is measured.
    bool prepareHeights(const QList<ConversationRow> &rows, int budgetMs) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    static constexpr int dayLabelHeight = 40;
    static constexpr int extraRowHeight = 48;

private:
    MessageBubble::Input inputOf(int row) const;
    MessageBubble::Input inputOf(const ConversationRow &record) const;

    MessageListModel *m_model;
    MessageImageStore *m_images;
    int m_width = 400;
    QString m_userId;
    std::optional<QString> m_userEmail;
    QString m_baseUrl;
    QSet<QString> m_selected;
    mutable QHash<QString, QPair<int, int>> m_heights;
    mutable QCache<QString, MessageBubble::Layout> m_layouts{300};
};

} // namespace pelorin::convo
