#pragma once

#include "convo/models/chat.h"
#include "convo/models/member.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelorin::core {
class FlowLayout;
}

namespace pelorin::global {
class TypeAheadField;
}

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::convo {

/// The form that creates a team: a name and at least two picked members, each shown as a chip
/// with a role that only the chip shows. Closes its dialog with the created channel.
class TeamForm : public QWidget
{
    Q_OBJECT

public:
    explicit TeamForm(platform::ProviderContainer &container, QWidget *parent = nullptr);

    /// Opens the form in a dialog over origin's window; gives the created team or none.
    static QCoro::Task<std::optional<Chat>> open(QWidget *origin,
                                                 platform::ProviderContainer &container);

    /// Adds a member with the role "Member" unless one with that id is chosen already.
    void addMember(const QString &id, const QString &name);
    /// Removes every chosen member with that id.
    void removeMember(const QString &id);
    /// Sets the role shown on the chip of that member.
    void setRole(const QString &id, const QString &role);
    /// Opens the "Change Role" dialog of that member.
    void openRoleDialog(const QString &id);
    const QList<Member> &members() const { return m_members; }
    /// The chips' texts, in order.
    QStringList chipTexts() const;

    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    global::TypeAheadField *memberField() const { return m_picker; }
    QPushButton *createButton() const { return m_create; }

    /// Checks the name and the members, creates the team and closes the dialog with it.
    QCoro::Task<> submit();

private:
    QWidget *buildNameField();
    QWidget *buildMemberField();
    void showChips();

    platform::ProviderContainer &m_container;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    global::TypeAheadField *m_picker = nullptr;
    QWidget *m_chipBox = nullptr;
    core::FlowLayout *m_chips = nullptr;
    QPushButton *m_create = nullptr;
    QList<Member> m_members;
    bool m_submitting = false;
};

} // namespace pelorin::convo
