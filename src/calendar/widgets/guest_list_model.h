#pragma once

#include "calendar/models/guest.h"

#include <QAbstractListModel>
#include <QList>

namespace pelorin::calendar {

/// The editor's guests as an item model; the chip list draws it.
class GuestListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit GuestListModel(QObject *parent = nullptr);

    /// A guest's chip text: the name, " (", the address and ")".
    static QString chipText(const Guest &guest);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    /// Replaces the whole list (when the editor opens).
    void setGuests(const QList<Guest> &guests);
    /// Appends a guest.
    void appendGuest(const Guest &guest);
    /// Removes the guest at row; a row out of range changes nothing.
    void removeGuest(int row);
    const QList<Guest> &guests() const { return m_guests; }

private:
    QList<Guest> m_guests;
};

} // namespace pelorin::calendar
