#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;

namespace pelorin::global {
class RichTextBox;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

class CommentDelegate;
class CommentListModel;

/// The comment thread of a project or a task: the comments in a painted list, the user's own
/// with edit and delete, and a rich-text input with a send button.
class EntityComments : public QWidget
{
    Q_OBJECT

public:
    EntityComments(platform::ProviderContainer &container,
                   std::optional<QString> projectId,
                   std::optional<QString> taskId,
                   QWidget *parent = nullptr);

    /// The thread's key: the project id, "::", the task id (an absent id as the empty text).
    static QString threadKey(const std::optional<QString> &projectId,
                             const std::optional<QString> &taskId);

    /// Posts the input as a new comment unless it is empty or a post is under way.
    QCoro::Task<> addComment();
    /// Opens the "Edit Comment" dialog for a comment.
    QCoro::Task<> editComment(QJsonObject comment);
    /// The whole of a comment shown cut, in a dialog.
    void showWholeComment(const QJsonObject &comment);
    /// Asks, then deletes the comment with id.
    QCoro::Task<> deleteComment(QString commentId);

    QString key() const { return m_key; }
    bool isPosting() const { return m_posting; }
    /// "Error loading comments", "No comments yet." or empty while the list or loading shows.
    QString stateText() const;
    QListView *list() const { return m_list; }
    CommentListModel *model() const { return m_model; }
    CommentDelegate *delegate() const { return m_delegate; }
    global::RichTextBox *input() const { return m_input; }
    QToolButton *sendButton() const { return m_send; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showThread();
    void fitList();
    void setPosting(bool posting);
    void placeSendButton();

    platform::ProviderContainer &m_container;
    std::optional<QString> m_projectId;
    std::optional<QString> m_taskId;
    QString m_key;
    bool m_posting = false;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_state = nullptr;
    QListView *m_list = nullptr;
    CommentListModel *m_model = nullptr;
    CommentDelegate *m_delegate = nullptr;
    global::RichTextBox *m_input = nullptr;
    QToolButton *m_send = nullptr;
};

} // namespace pelorin::board
