#pragma once

#include <QAbstractListModel>
#include <QPointer>

namespace pelorin::mail {

class UnifiedMailState;

/// The messages the inbox list shows (the state's filteredEmails()), one row each, kept in step
/// with the state by row inserts, removes and changes.
class EmailListModel : public QAbstractListModel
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

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Position in the state's message list of the message at row.
    int emailIndexAt(int row) const { return m_rows.at(row); }

private:
    void followFilter();
    void followEmail(int emailIndex);

    QPointer<UnifiedMailState> m_state;
    QList<int> m_rows;
};

} // namespace pelorin::mail
