#pragma once

#include "global/models/record_list_model.h"

#include <QPointer>

namespace pelorin::mail {

class UnifiedMailState;

/// The messages the inbox list shows (the state's filteredEmails()), one row each, kept in step
/// with the state by row inserts, removes and changes. A row's record is its message's position
/// in the state's message list.
class EmailListModel : public global::RecordListModel<int>
{
    Q_OBJECT

public:
    enum Role {
        SenderRole = Qt::UserRole + 1,
        SubjectRole,
        PreviewRole,
        TimeRole,
        AccountRole,
        IsUnreadRole,
        IsStarredRole,
        /// Position of the row's message in the state's message list.
        EmailIndexRole,
    };

    explicit EmailListModel(UnifiedMailState *state, QObject *parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

    /// Position in the state's message list of the message at row.
    int emailIndexAt(int row) const { return recordAt(row); }

protected:
    QVariant recordData(const int &emailIndex, int role) const override;

private:
    void followFilter();
    void followEmail(int emailIndex);

    QPointer<UnifiedMailState> m_state;
};

} // namespace pelorin::mail
