#pragma once

#include "global/models/notification_state.h"

#include <QFrame>
#include <QHash>
#include <QList>

namespace pelorin::shell {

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
    /// The entries from top to bottom, dividers left out.
    QList<NotificationMenuItem *> entries() const { return m_entries; }
    /// The entry whose text is text, or null.
    NotificationMenuItem *entry(const QString &text) const;

    /// The glyph name for a verb: the first of "comment", "added", "deadline"/"due" it
    /// contains picks its glyph, else a bell.
    static QString glyphForVerb(const QString &verb);

Q_SIGNALS:
    /// Emitted once, when the popup closes for any reason.
    void finished();

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    NotificationMenuItem *addEntry(const QString &text, const Choice &choice);
    void addTextEntry(const QString &text, bool bold, const Choice &choice);
    void addNotificationEntry(const global::NotificationModel &notification);
    void addDivider();
    void choose(NotificationMenuItem *item);

    QWidget *m_list = nullptr;
    QList<NotificationMenuItem *> m_entries;
    QHash<NotificationMenuItem *, Choice> m_choices;
    Choice m_choice;
    bool m_finished = false;
};

} // namespace pelorin::shell
