#pragma once

#include "convo/models/huddle_call.h"
#include "global/models/record_list_model.h"

namespace pelorin::convo {

/// The entries of the huddle history.
class HuddleListModel : public global::RecordListModel<HuddleCall>
{
    Q_OBJECT

public:
    explicit HuddleListModel(QObject *parent = nullptr);

    /// Whether the entry's type is "missed", whatever its case.
    static bool isMissed(const HuddleCall &call);
    /// The type as received, " • " and the time in local time ("4:05 PM").
    static QString subtitleOf(const HuddleCall &call);

protected:
    QVariant recordData(const HuddleCall &call, int role) const override;
};

} // namespace pelorin::convo
