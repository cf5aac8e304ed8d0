#pragma once

#include "global/models/record_list_model.h"
#include "meetings/models/participant_model.h"

namespace pelorin::meetings {

/// The participants of a meeting in the reply's order.
class ParticipantListModel : public global::RecordListModel<ParticipantModel>
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        /// The role, when they joined and when they left ("Present" while still there).
        SubtitleRole,
        /// The first character of the name, or the empty text.
        InitialRole,
    };

    explicit ParticipantListModel(QObject *parent = nullptr);

    static QString subtitle(const ParticipantModel &participant);

protected:
    QVariant recordData(const ParticipantModel &participant, int role) const override;
};

} // namespace pelorin::meetings
