#pragma once

#include "doc/models/cloud_document.h"
#include "global/widgets/painted_row_delegate.h"

#include <QList>
#include <QRect>

namespace pelorin::doc {

/// Paints the documents home's entries as grid cards, table rows or details cards, with their
/// buttons, and reports a click on a button or on a card.
class DocumentDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    enum class Action { open, upload, copyLink, share, more };

    struct Button
    {
        Action action;
        QString name;
        QRect rect;
    };

    static constexpr int gridGap = 24;
    static constexpr int tableRowHeight = 56;
    static constexpr int detailsHeight = 148;

    explicit DocumentDelegate(QObject *parent = nullptr);

    void setViewMode(ViewMode mode) { m_mode = mode; }
    ViewMode viewMode() const { return m_mode; }
    /// The size of one grid cell, the card and the gap after it.
    void setGridCell(QSize cell) { m_gridCell = cell; }
    /// The grid cards' entrance scale, 0 to 1 and a little over.
    void setEntranceScale(qreal scale) { m_scale = scale; }

    /// The buttons of document's item in rect, in the view mode, left to right.
    QList<Button> buttons(const CloudDocument &document, const QRect &rect) const;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    /// A painted button's tool tip is its name; elsewhere the entry's.
    bool helpEvent(QHelpEvent *event,
                   QAbstractItemView *view,
                   const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    /// A button or the card (open, grid only) was clicked for the row.
    void actionTriggered(int row, pelorin::doc::DocumentDelegate::Action action);

private:
    QRect cardRect(const QRect &rect) const;
    void paintGridCard(QPainter *painter,
                       const QStyleOptionViewItem &option,
                       const CloudDocument &document) const;
    void paintTableRow(QPainter *painter,
                       const QStyleOptionViewItem &option,
                       const CloudDocument &document) const;
    void paintDetailsCard(QPainter *painter,
                          const QStyleOptionViewItem &option,
                          const CloudDocument &document) const;
    void paintButtons(QPainter *painter, const QList<Button> &buttons) const;

    ViewMode m_mode = ViewMode::grid;
    QSize m_gridCell{300, 353};
    qreal m_scale = 1.0;
};

} // namespace pelorin::doc
