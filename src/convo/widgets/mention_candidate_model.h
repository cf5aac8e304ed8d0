#pragma once

#include "global/models/record_list_model.h"

#include <QMap>
#include <QString>

namespace pelorin::convo {

/// A mention candidate: "id" (the member's e-mail), "display" (the text shown and inserted)
/// and, from a search, "name".
using MentionCandidate = QMap<QString, QString>;

/// The candidates the mention popup lists.
class MentionCandidateModel : public global::RecordListModel<MentionCandidate>
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit MentionCandidateModel(QObject *parent = nullptr);

protected:
    QVariant recordData(const MentionCandidate &candidate, int role) const override;
};

} // namespace pelorin::convo
