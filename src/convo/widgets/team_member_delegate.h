#pragma once

#include "global/widgets/fixed_height_row_delegate.h"

namespace pelorin::convo {

/// Paints a member row: a circle with the name's first character, the name, and below it
/// either "Role: " and the role with a role button and a red remove button at the end (the
/// members dialog), or the e-mail with the coloured role at the end when shown (the profile).
class TeamMemberDelegate : public global::FixedHeightRowDelegate
{
    Q_OBJECT

public:
    enum class Mode { Manage, Profile };
    static constexpr int rowHeight = 56;

    explicit TeamMemberDelegate(Mode mode, QObject *parent = nullptr);

    /// Whether the profile rows show the role (edit rights).
    void setShowsRoles(bool shows) { m_showsRoles = shows; }
    /// The places of the role button and the remove button in a row (Manage mode).
    static QRect roleRect(const QRect &row);
    static QRect removeRect(const QRect &row);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    Mode m_mode;
    bool m_showsRoles = false;
};

} // namespace pelorin::convo
