#pragma once

#include "convo/models/member.h"
#include "global/models/record_list_model.h"

namespace pelorin::convo {

/// The members of a team conversation, for the members dialog and the member profile.
class TeamMemberListModel : public global::RecordListModel<Member>
{
    Q_OBJECT

public:
    explicit TeamMemberListModel(QObject *parent = nullptr);

    /// The role as shown: the first character upper-cased, the rest unchanged.
    static QString capitalize(const QString &text);
    /// "admin" red, "moderator" blue, anything else grey (compared in lower case).
    static QColor getRoleColor(const QString &role);
    /// The circle's character: the name's first ("?" for an empty name), as written.
    static QString initialOf(const QString &name);

protected:
    QVariant recordData(const Member &member, int role) const override;
};

} // namespace pelorin::convo
