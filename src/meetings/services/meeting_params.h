/*
 * Plain carriers for the arguments of calls that create, change, start or join something. The
 * caller fills a record and one loader passes its fields on to one service method; the records
 * check nothing themselves.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The parameter records of the meetings module's change holders. Each holder is keyed by a
// record's identity (platform::Identity), so every freshly made record runs its request once.

namespace pelorin::meetings {

struct CreateRoomParams
{
    QString name;
};

struct UpdateRoomSettingsParams
{
    QString roomId;
    QString name;
    bool autoRecord = false;
    bool requirePassword = false;
    // Sent only when requirePassword is set and a value is present.
    std::optional<QString> defaultPassword;
};

struct DeleteRoomParams
{
    QString roomId;
};

struct AddRoomMemberParams
{
    QString roomId;
    QString memberId;
    QString role;
};

struct RemoveRoomMemberParams
{
    QString roomId;
    QString memberId;
};

struct ChangeRoomMemberRoleParams
{
    QString roomId;
    QString memberId;
    QString newRole;
};

struct ScheduleParams
{
    QString title;
    QString description;
    QString roomId;
    // Converted to UTC when the request body is written.
    QDateTime start;
    bool recurring = false;
    // None is sent as an empty text.
    std::optional<QString> recurrenceRule;
};

// Holds no room, so an update cannot move the meeting to another one.
struct UpdateMeetingParams
{
    QString meetingId;
    QString title;
    QString description;
    QDateTime start;
    bool recurring = false;
    std::optional<QString> recurrenceRule;
};

struct StartInstantMeetingParams
{
    QString roomId;
    QString title;
    bool video = true;
    bool audio = true;
};

struct StartScheduledMeetingParams
{
    QString meetingId;
    bool video = true;
    bool audio = true;
};

struct JoinMeetingParams
{
    QString joinId;
    bool video = true;
    bool audio = true;
    std::optional<QString> password;
};

// Offers no video or audio choice, because the service sends both as false.
struct PublicJoinParams
{
    QString joinId;
    QString displayName;
    std::optional<QString> password;
};

} // namespace pelorin::meetings
