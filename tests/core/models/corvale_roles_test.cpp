/*
 * Checks the rules that CorvaleRoles puts on roles: what a role may do, which roles it is offered
 * to hand out, when a member's role is locked, how admins are counted and how a status is shown.
 * The table tests come in pairs: Qt Test runs the function ending in _data first, then calls its
 * partner once per row, where QFETCH reads the columns by name. The class holds no fields, so no
 * row depends on an earlier one.
 */
#include "core/models/corvale_roles.h"

#include <QTest>

using namespace pelorin::core;

namespace {

/// Roles written as "id:role" pairs.
CorvaleRoles::MemberRoles rolesOf(const QStringList &pairs)
{
    CorvaleRoles::MemberRoles roles;
    // The split is at the first colon: "2:admin" becomes {"2", "admin"}. Order and repeated ids
    // are kept, and a pair without a colon would give an empty role.
    for (const QString &pair : pairs)
        roles.append({pair.section(QLatin1Char(':'), 0, 0), pair.section(QLatin1Char(':'), 1)});
    return roles;
}

} // namespace

class CorvaleRolesTest : public QObject
{
    Q_OBJECT

private slots:
    void rightsOfRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("deleter");
        QTest::addColumn<QStringList>("options");
        const QStringList all{"Admin", "Moderator", "Member"};
        QTest::newRow("owner") << "owner" << true << true << all;
        QTest::newRow("admin") << "admin" << true << true << all;
        // Moderator is the one role here whose options are cut down: it manages members but cannot
        // hand out Admin.
        QTest::newRow("moderator")
            << "moderator" << true << false << QStringList{"Moderator", "Member"};
        // The full list comes back for a role that manages nobody, so roleOptions does not tell
        // whether the viewer may change roles; isManager does.
        QTest::newRow("member") << "member" << false << false << all;
        QTest::newRow("notLoaded") << "" << false << false << all;
        // Roles are matched by exact case. "Admin" is the label shown, "admin" the stored value,
        // so the label gives no rights.
        QTest::newRow("upperCase") << "Admin" << false << false << all;
    }

    void rightsOfRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, manager);
        QFETCH(bool, deleter);
        QFETCH(QStringList, options);
        QCOMPARE(CorvaleRoles::isManager(role), manager);
        QCOMPARE(CorvaleRoles::canDeleteCorvale(role), deleter);
        QStringList labels;
        for (const auto &[label, value] : CorvaleRoles::roleOptions(role)) {
            labels.append(label);
            // The stored value is the label in lower case, for example "Moderator" and
            // "moderator".
            QCOMPARE(value, label.toLower());
        }
        QCOMPARE(labels, options);
    }

    void locks_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("lastAdmin");
        QTest::addColumn<bool>("protectedAdmin");
        QTest::addColumn<bool>("locked");
        const QStringList ownerAndAdmin{"1:owner", "2:admin"};
        const QStringList twoAdmins{"1:admin", "2:admin", "3:member"};
        // The owner does not count as an admin, so member 2 is the last one and stays locked even
        // for the owner.
        QTest::newRow("loneAdmin") << ownerAndAdmin << "owner"
                                   << "2" << true << false << true;
        QTest::newRow("ownerNeverLocked") << ownerAndAdmin << "admin"
                                          << "1" << false << false << false;
        QTest::newRow("twoAdmins") << twoAdmins << "admin"
                                   << "1" << false << false << false;
        // With two admins neither is the last, so this lock comes from the viewer's role alone.
        QTest::newRow("adminForModerator") << twoAdmins << "moderator"
                                           << "2" << false << true << true;
        QTest::newRow("memberForModerator") << twoAdmins << "moderator"
                                            << "3" << false << false << false;
        QTest::newRow("unknownMember") << twoAdmins << "admin"
                                       << "9" << false << false << false;
        // With no admins at all, a plain member must not be taken for the last admin.
        QTest::newRow("noAdmins") << QStringList{"1:owner", "2:member"} << "owner"
                                  << "2" << false << false << false;
    }

    void locks()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, viewer);
        QFETCH(QString, member);
        QFETCH(bool, lastAdmin);
        QFETCH(bool, protectedAdmin);
        QFETCH(bool, locked);
        const CorvaleRoles::MemberRoles memberRoles = rolesOf(roles);
        QCOMPARE(CorvaleRoles::isLastAdmin(memberRoles, member), lastAdmin);
        QCOMPARE(CorvaleRoles::isProtectedAdmin(memberRoles, member, viewer), protectedAdmin);
        QCOMPARE(CorvaleRoles::isLocked(memberRoles, member, viewer), locked);
    }

    void adminCountLeavesOwnersOut()
    {
        QCOMPARE(CorvaleRoles::adminCount(rolesOf({"1:owner", "2:admin", "3:admin", "4:member"})),
                 2);
        QCOMPARE(CorvaleRoles::adminCount({}), 0);
    }

    void formatStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("available") << "available"
                                   << "Available";
        // Just the first letter is upper case; the rest is lowered and the underscores stay.
        QTest::newRow("underscores") << "DO_NOT_DISTURB"
                                     << "Do_not_disturb";
    }

    void formatStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QCOMPARE(CorvaleRoles::formatStatus(status), shown);
    }
};

QTEST_GUILESS_MAIN(CorvaleRolesTest)
#include "corvale_roles_test.moc"
