#pragma once

#include "add_corvale_dialog.h"
#include "corvale_entry.h"
#include "deleted_corvale_dialog.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

class CorvaleBadge;

/// The Corvale switcher: a narrow strip listing the user's Corvales as round badges, with the
/// current one marked; a tap switches to it, or tells about a pending deletion.
class WorkspaceSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stripWidth = 50;

    /// settingsAction opens the manage dialog; closeAction hides the strip.
    WorkspaceSidebar(platform::ProviderContainer &container,
                     std::function<void()> settingsAction,
                     std::function<void()> closeAction,
                     QWidget *parent = nullptr);

    /// The badges, in list order.
    QList<CorvaleBadge *> badges() const;
    /// The open pending-deletion notice, or null.
    DeletedCorvaleDialog *deletedNotice() const { return m_notice; }
    /// The open add dialog, or null.
    AddCorvaleDialog *addDialog() const { return m_addDialog; }

    /// Opens the add-Corvale dialog.
    void showAddCorvaleDialog();
    /// Opens the notice of a pending deletion.
    void showDeletedCorvaleInfoDialog(const CorvaleEntry &entry);

private:
    void rebuild();
    void chooseFirstIfNone(const QJsonArray &items);
    void entryTapped(const CorvaleEntry &entry);
    QCoro::Task<> cancelDeletion(QString id);

    platform::ProviderContainer &m_container;
    std::function<void()> m_settingsAction;
    std::function<void()> m_closeAction;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QJsonArray m_items;
    QString m_currentId;
    bool m_firstCorvaleChosen = false;
    bool m_leaving = false;
    QPointer<DeletedCorvaleDialog> m_notice;
    QPointer<AddCorvaleDialog> m_addDialog;
};

} // namespace pelorin::shell
