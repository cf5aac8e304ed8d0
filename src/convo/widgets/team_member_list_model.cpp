/*
 * Supplies the texts and colours for member rows: recordData() answers the display and accessible
 * roles, and the static helpers format roles and names for painting as well. Members are
 * identified by id, and a separate comparison covers the rest of what a row shows.
 */
#include "team_member_list_model.h"

#include "global/widgets/theme.h"

#include <QColor>

namespace pelorin::convo {

TeamMemberListModel::TeamMemberListModel(QObject *parent)
    : RecordListModel([](const Member &member) { return member.id(); }, parent)
{
    // Compares the shown fields without the id, which the key function above covers. A field newly
    // shown in a row belongs here too.
    setSame([](const Member &a, const Member &b) {
        return a.name() == b.name() && a.email() == b.email() && a.role() == b.role();
    });
}

QVariant TeamMemberListModel::recordData(const Member &member, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return member.name();
    case Qt::AccessibleTextRole:
        // A member named "Ana" with the role "admin" and no e-mail reads "Ana, Admin".
        return member.name() + QStringLiteral(", ") + capitalize(member.role())
               + (member.email() ? QStringLiteral(", ") + *member.email() : QString());
    default:
        return {};
    }
}

QString TeamMemberListModel::capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Only the first character changes: "teamLead" becomes "TeamLead".
    return text.left(1).toUpper() + text.mid(1);
}

QColor TeamMemberListModel::getRoleColor(const QString &role)
{
    const QString lower = role.toLower();
    if (lower == QLatin1String("admin"))
        return QColor(global::Theme::Shade::red600);
    if (lower == QLatin1String("moderator"))
        return QColor(global::Theme::Shade::blue600);
    return QColor(global::Theme::Shade::grey600);
}

QString TeamMemberListModel::initialOf(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("?") : name.left(1);
}

} // namespace pelorin::convo
