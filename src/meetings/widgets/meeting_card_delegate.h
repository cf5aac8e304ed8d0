#pragma once

#include "global/widgets/painted_row_delegate.h"

namespace pelorin::meetings {

/// Paints a meeting as a raised card: the title with a pencil button ("Edit") and a "Join"
/// button on the first row, the start line, then the ID line with a copy button ("Copy invite
/// link"). A click on a button emits its signal with the card's row.
class MeetingCardDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    static constexpr int cardHeight = 116;

    explicit MeetingCardDelegate(QObject *parent = nullptr);

    /// The width every card is given.
    void setCardWidth(int width) { m_cardWidth = width; }
    int cardWidth() const { return m_cardWidth; }

    /// The title's place inside a card drawn in card: the first row's free width.
    static QRect titleRect(const QRect &card);
    /// The buttons' places inside a card drawn in card.
    static QRect editRect(const QRect &card);
    static QRect joinRect(const QRect &card);
    static QRect copyRect(const QRect &card);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event,
                   QAbstractItemView *view,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void joinClicked(int row);
    void editClicked(int row);
    void copyClicked(int row);

protected:
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    int m_cardWidth = 300;
};

} // namespace pelorin::meetings
