#pragma once

#include "global/widgets/growing_list_view.h"

#include <QPointer>

class QMenu;

namespace pelorin::core {

class CorvaleMemberDelegate;
class CorvaleMemberListModel;

/// The members of the manage dialog: one painted row per member, as tall as its rows (the
/// dialog scrolls, not the list). The arrows move between members; Enter, Space or a click on
/// the selector opens the role menu of a row the user may change, Delete or the red button
/// asks to remove it.
class CorvaleMemberListView : public global::GrowingListView
{
    Q_OBJECT

public:
    explicit CorvaleMemberListView(QWidget *parent = nullptr);

    CorvaleMemberListModel *memberModel() const { return m_model; }
    CorvaleMemberDelegate *memberDelegate() const { return m_delegate; }

    /// Opens the role menu of row under its selector and returns it, or null for a row the user
    /// may not change. Choosing another role than the member's emits roleChosen.
    QMenu *openRoleMenu(int row);
    /// Asks for the removal of row when the user may remove it.
    void requestRemoval(int row);

Q_SIGNALS:
    void roleChosen(const QString &membershipId, const QString &role, const QString &name);
    void removalRequested(const QString &membershipId, const QString &name);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    int rowsHeight(int width) const override;

private:
    CorvaleMemberListModel *m_model = nullptr;
    CorvaleMemberDelegate *m_delegate = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace pelorin::core
