#pragma once

#include "global/widgets/painted_row_delegate.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;

namespace pelorin::board {

/// Paints one comment as a rounded tile: the author's avatar (picture or initial), name and
/// time, the message as read-only rich text, and for the user's own comment an edit and a
/// delete button under it. Each message's document is kept per comment and width.
class CommentDelegate : public global::PaintedRowDelegate
{
    Q_OBJECT

public:
    /// userId tells the signed-in user on every paint; resolve turns a picture path into an
    /// address (relative paths against the base URL).
    CommentDelegate(QAbstractItemView *view,
                    std::function<std::optional<QString>()> userId,
                    std::function<QUrl(const QString &)> resolve);

    /// Where the edit and delete buttons of a row drawn in rowRect with a message of
    /// messageHeight lie.
    static QRect editButtonRect(const QRect &rowRect, int messageHeight);
    static QRect deleteButtonRect(const QRect &rowRect, int messageHeight);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    /// The row's height at a width, as sizeHint gives it.
    int rowHeight(const QModelIndex &index, int width) const;
    /// Whether the row's message is shown cut, with "Show more" under it.
    bool isCut(const QModelIndex &index) const;
    /// Where "Show more" lies in a row drawn in rowRect with a message of messageHeight.
    static QRect showMoreRect(const QRect &rowRect, int messageHeight);

Q_SIGNALS:
    void editRequested(int row);
    void deleteRequested(int row);
    /// "Show more" under a cut message was clicked.
    void showMoreRequested(int row);

protected:
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    struct Cached
    {
        QString message;
        int width = 0;
        bool cut = false;
        std::shared_ptr<QTextDocument> document;
    };
    QTextDocument *document(const QJsonObject &comment, int width, bool *cut = nullptr) const;
    /// The height the message takes, "Show more" included.
    int messageHeight(const QJsonObject &comment, int width) const;
    bool isOwn(const QJsonObject &comment) const;
    QImage avatar(const QString &address) const;

    QPointer<QAbstractItemView> m_view;
    std::function<std::optional<QString>()> m_userId;
    std::function<QUrl(const QString &)> m_resolve;
    mutable QHash<QString, Cached> m_documents;
    mutable QHash<QString, QImage> m_avatars;
};

} // namespace pelorin::board
