#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

#include <optional>

namespace pelorin::meetings {

/// Paints a recording row: the 56-pixel thumbnail (or a camera icon), the title over the
/// subtitle, and the play, download and red delete buttons at the right.
class RecordingRowDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 76;

    enum class Action { Play, Download, Delete };

    explicit RecordingRowDelegate(QObject *parent = nullptr)
        : FixedHeightRowDelegate(rowHeight, parent)
    {}

    static QRect actionRect(const QRect &row, Action action);
    static std::optional<Action> actionAt(const QRect &row, QPoint point);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event,
                   QAbstractItemView *view,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace pelorin::meetings
