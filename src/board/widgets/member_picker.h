#pragma once

#include "core/models/user.h"

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>

namespace pelorin::global {
class TypeAheadField;
struct Suggestion;
} // namespace pelorin::global

namespace pelorin::board {

class ChipFlow;

/// Picks board or Corvale members: a type-ahead field ("Assign Members") that searches as the
/// user types (nothing is sent for a blank text), and under it a deletable chip per chosen user.
class MemberPicker : public QWidget
{
    Q_OBJECT

public:
    /// Looks users up by the text as typed; throws on failure.
    using Search = std::function<QCoro::Task<QList<QJsonObject>>(QString)>;

    explicit MemberPicker(Search search, QWidget *parent = nullptr);

    /// The chosen users in the order chosen.
    QList<core::User> users() const { return m_users; }
    /// The ids of the chosen users, in the same order.
    QStringList ids() const;
    /// Replaces the chosen users (no signal).
    void setUsers(QList<core::User> users);
    /// Adds user unless one with the same id is chosen; empties the search text.
    void addUser(const core::User &user);
    /// Removes every chosen user with id.
    void removeUser(const QString &id);

    global::TypeAheadField *field() const { return m_field; }
    ChipFlow *chipFlow() const { return m_chips; }

    /// The shown name of a user: the name, else the e-mail.
    static QString shownName(const core::User &user);
    /// A round avatar of the shown name's first character, upper-cased, for a chip.
    static QIcon initialIcon(const core::User &user);

Q_SIGNALS:
    /// Emitted after a user was added or removed.
    void usersChanged();

private:
    QCoro::Task<QList<global::Suggestion>> lookUp(QString text);
    void showChips();

    Search m_search;
    global::TypeAheadField *m_field = nullptr;
    ChipFlow *m_chips = nullptr;
    QList<core::User> m_users;
};

} // namespace pelorin::board
