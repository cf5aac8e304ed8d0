/*
 * Turns each comment's JSON object into what a thread's row shows: an author name, a time, a plain
 * message and an accessible text. The constructor gives the base model two functions, one for a
 * row's key and one to tell whether two comments are equal. The static helpers take one object and
 * keep no state, so code outside the model can call them too. Missing or wrongly typed fields fall
 * back to a default instead of failing.
 */
#include "comment_list_model.h"

#include "global/widgets/rich_text_view.h"
#include "platform/date_format/iso8601.h"
#include "platform/delta/delta.h"
#include "platform/json/json_text.h"

#include <QLocale>

namespace pelorin::board {

CommentListModel::CommentListModel(QObject *parent)
    : RecordListModel(
        [](const QJsonObject &comment) {
            return platform::textOfValue(comment.value(QLatin1String("id")));
        },
        parent)
{
    // Compares whole objects, so a changed message under the same id counts as a difference.
    setSame([](const QJsonObject &a, const QJsonObject &b) { return a == b; });
}

QString CommentListModel::authorName(const QJsonObject &comment)
{
    // A "user_detail" that is not an object reads as an empty one, so the name is then undefined
    // and the fallback applies.
    const QJsonValue name =
        comment.value(QLatin1String("user_detail")).toObject().value(QLatin1String("name"));
    const QString text = name.isString() ? name.toString() : QString();
    return text.isEmpty() ? QStringLiteral("User") : text;
}

QString CommentListModel::timeText(const QJsonObject &comment)
{
    const std::optional<QDateTime> time = platform::Iso8601::parse(
        comment.value(QLatin1String("created_at")).toString(), platform::Iso8601::KeepZone);
    if (!time)
        return {};
    // The English locale keeps month names and AM/PM in English whatever the system language:
    // 14:07 on 5 March gives "Mar 5, 2:07 PM".
    return QLocale(QLocale::English).toString(*time, QStringLiteral("MMM d, h:mm AP"));
}

QString CommentListModel::plainMessage(const QJsonObject &comment)
{
    return platform::Delta::load(comment.value(QLatin1String("message")).toString())
        .plainText()
        .trimmed();
}

bool CommentListModel::isOwn(const QJsonObject &comment, const std::optional<QString> &userId)
{
    const QJsonValue detail = comment.value(QLatin1String("user_detail"));
    if (!userId || !detail.isObject())
        return false;
    const QJsonValue id = detail.toObject().value(QLatin1String("id"));
    // A comment without an author id belongs to nobody, so it is turned away before the ids are
    // compared as text.
    if (id.isUndefined() || id.isNull())
        return false;
    return platform::textOfValue(id) == *userId;
}

QVariant CommentListModel::recordData(const QJsonObject &comment, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return plainMessage(comment);
    case Qt::AccessibleTextRole: {
        // Named as shown: the beginning of a long message only.
        const platform::Delta message =
            platform::Delta::load(comment.value(QLatin1String("message")).toString());
        // Where no beginning is given, the whole message is read out.
        const std::optional<platform::Delta> beginning =
            message.beginning(global::RichTextView::maxShownChars);
        return authorName(comment) + QStringLiteral(", ") + timeText(comment) + QStringLiteral(": ")
               + (beginning ? *beginning : message).plainText().trimmed();
    }
    default:
        return {};
    }
}

} // namespace pelorin::board
