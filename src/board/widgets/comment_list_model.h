#pragma once

#include "global/models/record_list_model.h"

#include <QJsonObject>

namespace pelorin::board {

/// The comments of a thread, one row per comment object, by its "id".
class CommentListModel : public global::RecordListModel<QJsonObject>
{
    Q_OBJECT

public:
    explicit CommentListModel(QObject *parent = nullptr);

    /// The author's name: "user_detail" "name", else "User".
    static QString authorName(const QJsonObject &comment);
    /// "created_at" as "MMM d, h:mm a": a time with a zone or offset shown in UTC, one without
    /// as written; the empty text when it is missing or unreadable.
    static QString timeText(const QJsonObject &comment);
    /// The comment's message without formatting.
    static QString plainMessage(const QJsonObject &comment);
    /// Whether the comment is the user's own: its author's id as text equals userId.
    static bool isOwn(const QJsonObject &comment, const std::optional<QString> &userId);

protected:
    QVariant recordData(const QJsonObject &comment, int role) const override;
};

} // namespace pelorin::board
