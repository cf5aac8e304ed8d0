/*
 * Turns the records of a meeting's participants into the values a list view asks for by role.
 * RecordListModel gets a function that makes a key for each participant, and recordData() answers
 * one role for one participant. subtitle() builds the line under the name, and the accessible text
 * reuses it, so what a screen reader says matches what is drawn.
 */
#include "participant_list_model.h"

#include "platform/date_format/date_format.h"

namespace pelorin::meetings {

ParticipantListModel::ParticipantListModel(QObject *parent)
    : RecordListModel<ParticipantModel>(
        // A participant has no id of its own: who, as what and since when tells them apart.
        [](const ParticipantModel &p) {
            // The line breaks keep the parts from running together, so that "ab" + "c" and "a" +
            // "bc" give different keys.
            return p.name + QLatin1Char('\n') + p.role + QLatin1Char('\n')
                   + p.joinedAt.toString(Qt::ISODateWithMs);
        },
        parent)
{}

QString ParticipantListModel::subtitle(const ParticipantModel &participant)
{
    using platform::DateFormat;
    const QString joined = DateFormat::formatSkeleton(participant.joinedAt, QStringLiteral("yMd"))
                           + QLatin1Char(' ')
                           + DateFormat::formatSkeleton(participant.joinedAt, QStringLiteral("jm"));
    const QString left = participant.leftAt
                             ? DateFormat::formatSkeleton(*participant.leftAt, QStringLiteral("jm"))
                             : QStringLiteral("Present");
    return participant.role + QStringLiteral(" • Joined: ") + joined + QStringLiteral(" • Left: ")
           + left;
}

QVariant ParticipantListModel::recordData(const ParticipantModel &participant, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return participant.name;
    case Qt::AccessibleTextRole:
        return participant.name + QStringLiteral(", ") + subtitle(participant);
    case SubtitleRole:
        return subtitle(participant);
    case InitialRole:
        return participant.name.isEmpty() ? QString() : participant.name.left(1);
    default:
        return {};
    }
}

} // namespace pelorin::meetings
