#pragma once

#include "global/widgets/painted_row_delegate.h"

#include <QColor>
#include <QDateTime>

namespace pelorin::slot {

/// Paints one booking of a BookingListModel as a card: the status chip and the date, the
/// title, the duration and the participants, and the "View Details" and "Join" buttons, which
/// do nothing.
class BookingCard : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    /// gap: room below each card; sideMargin: room left and right of the cards.
    BookingCard(int gap, int sideMargin, QObject *parent = nullptr);

    /// The chip colour of a status: "Completed" green, "Confirmed" blue, "Pending" orange, any
    /// other text (compared exactly) grey.
    static QColor statusColor(const QString &status);
    /// The card's date: abbreviated month, two-digit day, comma, four-digit year.
    static QString dateText(const QDateTime &date);
    /// The participants joined with ", ", cut with an ellipsis to fit width.
    static QString
    participantsLine(const QStringList &participants, const QFontMetrics &metrics, int width);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int cardHeight() const;
    QRectF cardRect(const QRect &itemRect) const;

    int m_gap = 0;
    int m_sideMargin = 0;
};

} // namespace pelorin::slot
