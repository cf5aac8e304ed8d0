#pragma once

#include "convo/models/message.h"
#include "convo/widgets/message_bubble.h"

#include <QListView>
#include <QPoint>
#include <QSet>

class QPropertyAnimation;

namespace pelorin::global {
class LongPressDetector;
}

namespace pelorin::convo {

class MessageBubbleDelegate;
class MessageImageStore;
class MessageListModel;

/// The conversation's message list: a list view over MessageListModel painted by
/// MessageBubbleDelegate. It turns clicks on a row's chips, pictures, files and "Join Huddle"
/// into signals, opens a row's options on a long press (the mouse held 500 ms), a secondary
/// click or the menu key, grows the model's window as the reader nears the top or the end of a
/// window short of the newest row, and holds the reader's place when rows arrive above.
class MessageListView : public QListView
{
    Q_OBJECT

public:
    /// Where the reader is: the row at the top of the view and how far it stands from the top.
    struct Anchor
    {
        QString id;
        int offset = 0;
    };

    explicit MessageListView(QWidget *parent = nullptr);

    MessageListModel *listModel() const { return m_model; }
    MessageBubbleDelegate *bubbleDelegate() const { return m_delegate; }
    MessageImageStore *images() const { return m_images; }

    /// While on, a click on a message row toggles its selection.
    void setSelectionModeOn(bool on, const QSet<QString> &selected);
    /// Lays the rows out now, so the scroll range is current.
    void layoutNow();
    /// Lays the rows out again at the next turn (their heights may have changed).
    void relayout();
    /// The row at the top of the view.
    Anchor anchor() const;
    /// Scrolls so the anchor's row stands where it stood; does nothing when the row went.
    void restoreAnchor(const Anchor &anchor);
    /// Jumps to the end.
    void jumpToEnd();
    /// Scrolls to the end in 300 ms with an ease-out curve.
    void animateToEnd();
    /// Whether the list is on its way to the end (animateToEnd).
    bool isMovingToEnd() const;
    /// Offers more older rows when the reader is near the top; true when rows were added.
    bool growTowardsTop();
    /// Offers more newer rows when the reader is near the end of a window that does not reach
    /// the newest row; true when rows were added.
    bool growTowardsEnd();
    /// The message of a row, or none for another row.
    std::optional<Message> messageAt(int row) const;

Q_SIGNALS:
    void optionsRequested(const pelorin::convo::Message &message);
    void reactionClicked(const QString &messageId, const QString &emoji);
    void imageClicked(const QString &address);
    void fileClicked(const QString &address);
    void joinHuddleClicked(const pelorin::convo::Message &message);
    /// "Show more" under a text cut to its beginning.
    void showMoreClicked(const pelorin::convo::Message &message);
    void loadEarlierClicked();
    void selectionToggled(const QString &messageId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// Acts as a click at a point of the viewport.
    void activateAt(QPoint viewportPoint);
    void activateRow(int row, QPoint rowPoint);
    void scheduleGrowth();
    void scheduleGrowthDown();
    void schedulePreparing();
    void prepareAhead();

    MessageListModel *m_model;
    MessageImageStore *m_images;
    MessageBubbleDelegate *m_delegate;
    global::LongPressDetector *m_longPress;
    bool m_selectionOn = false;
    bool m_growthPending = false;
    bool m_growthDownPending = false;
    bool m_preparePending = false;
    bool m_keepBottom = false;
    QPropertyAnimation *m_animation = nullptr;
};

} // namespace pelorin::convo
