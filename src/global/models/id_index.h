#pragma once

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace pelorin::global {

/// Finds the place of an id in a list of ids in one probe or two. It holds places only: the
/// ids stay in the list it is asked with, which must be the list it was filled from.
///
/// Qt's own string hash is a keyed cryptographic one, and hashing every id twice per list was
/// most of the cost of applying a long list; this one mixes eight bytes a step, keyed per run
/// so that ids from outside cannot be chosen to collide.
class IdIndex
{
public:
    static quint64 hashOf(QStringView id);

    /// Makes room for count ids without growing.
    void reserve(qsizetype count);
    void clear();
    qsizetype size() const { return m_size; }

    /// The place in ids of id, whose hash is hash, or -1.
    qsizetype find(const QStringList &ids, QStringView id, quint64 hash) const;
    qsizetype find(const QStringList &ids, QStringView id) const
    {
        return find(ids, id, hashOf(id));
    }
    /// Records that the id with hash stands at place; the index must not hold that id yet.
    void add(quint64 hash, qsizetype place);
    /// Fills the index from ids, each at its place; ids repeated keep their first place.
    void build(const QStringList &ids);

private:
    struct Slot
    {
        // The hash's high half: it chooses the slot and skips most wrong places unread.
        quint32 check = 0;
        qint32 place = -1;
    };
    std::vector<Slot> m_slots;
    qsizetype m_size = 0;
};

} // namespace pelorin::global
