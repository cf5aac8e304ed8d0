#pragma once

#include <QStyledItemDelegate>

#include <functional>
#include <optional>

namespace pelorin::global {

/// Base of the delegates that paint list rows themselves: the row's background (hover,
/// selection and the keyboard focus ring), elided plain text and the clicks on painted buttons.
/// Outside text is never read as markup here.
class PaintedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    /// Fills the row for hover and selection and outlines it while it has the keyboard focus.
    /// Without showSelection a selected row is drawn as any other (lists that never show one).
    static void paintRowBackground(QPainter *painter,
                                   const QStyleOptionViewItem &option,
                                   bool showSelection = true);
    /// The text on one line in rect, elided at the end when it does not fit.
    static void drawElidedText(QPainter *painter,
                               const QRect &rect,
                               const QString &text,
                               const QFont &font,
                               const QColor &color,
                               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    /// Where the left mouse button was released, for editorEvent(); none for any other event.
    static std::optional<QPoint> leftReleaseAt(const QEvent *event);
    /// For helpEvent(): shows the tip of a painted button when tipAt gives one for the point of
    /// a tool-tip event, else handles the event as the base class does.
    bool showButtonTip(QHelpEvent *event,
                       QAbstractItemView *view,
                       const QStyleOptionViewItem &option,
                       const QModelIndex &index,
                       const std::function<QString(QPoint)> &tipAt);
};

} // namespace pelorin::global
