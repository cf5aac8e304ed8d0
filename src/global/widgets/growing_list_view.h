#pragma once

#include <QListView>

namespace pelorin::global {

/// A list view as tall as its rows, for a list that lies in a page that scrolls: no scroll bars
/// and no background of its own, one current row that the arrows move, the keyboard focus
/// taken by Tab and clicks. It follows the rows' height as rows come, go or change.
class GrowingListView : public QListView
{
    Q_OBJECT

public:
    explicit GrowingListView(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    /// The rows' total height for a viewport of that width.
    virtual int rowsHeight(int width) const = 0;
    /// Sets model and follows its rows' height from now on.
    void setRowsModel(QAbstractItemModel *model);
    /// Takes the rows' height again; for a change the model does not announce.
    void fitHeight();
    /// The left button was released over row, drawn in rowRect, at position (viewport
    /// coordinates): for the buttons a delegate paints.
    virtual void rowClicked(int row, const QRect &rowRect, QPoint position);
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int contentHeight() const;
};

} // namespace pelorin::global
