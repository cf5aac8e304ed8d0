#pragma once

#include "global/models/notification_state.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>

class QListView;

namespace pelorin::shell {

class NotificationListModel;
class NotificationMenuItem;

/// The popup list of the notification menu, built once from a state: the filters, "Mark all as
/// read" and the filtered notifications. Closes on a choice, a click outside or Escape, and
/// then emits finished() once; choice() tells what was chosen.
class NotificationMenuPopup : public QFrame
{
    Q_OBJECT

public:
    enum class ChoiceKind { Dismissed, Filter, MarkAllRead, Notification };

    struct Choice
    {
        ChoiceKind kind = ChoiceKind::Dismissed;
        global::NotificationFilter filter = global::NotificationFilter::all;
        global::NotificationModel notification;
    };

    static constexpr int menuWidth = 360;
    static constexpr int maximumMenuHeight = 480;

    explicit NotificationMenuPopup(const global::NotificationState &state,
                                   QWidget *parent = nullptr);

    /// Shows the popup under anchor, its right edge on the anchor's, kept on the screen.
    void showBelow(QWidget *anchor);

    /// What closed the popup; Dismissed until a choice was made.
    Choice choice() const { return m_choice; }
    /// The filter, "Mark all as read" and status entries from top to bottom.
    QList<NotificationMenuItem *> entries() const { return m_entries; }
    /// The entry whose text is text, or null.
    NotificationMenuItem *entry(const QString &text) const;
    /// The list of the filtered notifications (hidden when there are none).
    QListView *notificationList() const { return m_view; }
    NotificationListModel *notificationModel() const { return m_model; }
    /// The titles of the listed notifications, in order.
    QStringList notificationTitles() const;
    /// Chooses the notification at row, as a click or Enter on it does.
    void chooseNotification(int row);

    /// The glyph name for a verb: the first of "comment", "added", "deadline"/"due" it
    /// contains picks its glyph, else a bell.
    static QString glyphForVerb(const QString &verb);

Q_SIGNALS:
    /// Emitted once, when the popup closes for any reason.
    void finished();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NotificationMenuItem *addEntry(const QString &text, const Choice &choice);
    NotificationMenuItem *addTextEntry(const QString &text, bool bold, const Choice &choice);
    void addDivider();
    void choose(NotificationMenuItem *item);

    QWidget *m_list = nullptr;
    NotificationListModel *m_model = nullptr;
    QListView *m_view = nullptr;
    QPointer<NotificationMenuItem> m_currentFilter;
    QList<NotificationMenuItem *> m_entries;
    QHash<NotificationMenuItem *, Choice> m_choices;
    Choice m_choice;
    bool m_finished = false;
};

} // namespace pelorin::shell
