#pragma once

#include <QFrame>

class QLabel;
class QListView;

namespace pelorin::doc {

class CommentListModel;

/// The comments panel floating over the grid: "Comments", then "No comments" or each comment
/// with its author and time. It takes no input and grows with the list up to its maximum
/// height.
class CommentOverlay : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kWidth = 300;

    explicit CommentOverlay(CommentListModel *comments, QWidget *parent = nullptr);

    /// The list of comments; null until the first comment comes.
    QListView *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    /// Sizes the panel for its list, at most maximumHeight high.
    void fitTo(int maximumHeight);

private:
    void makeList();
    void fitHeight(int listHeight, int maximumHeight);

    CommentListModel *m_comments = nullptr;
    QLabel *m_empty = nullptr;
    QListView *m_list = nullptr;
    int m_maximumHeight = 400;
};

} // namespace pelorin::doc
