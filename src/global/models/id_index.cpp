/*
 * A hash table with open addressing and linear probing that leads from an id's hash to its place
 * in the caller's list. The hash's upper half picks the first slot and is stored there, which
 * spares most string comparisons. Entries are not removed singly, so an empty slot ends a search.
 */
#include "id_index.h"

#include <QRandomGenerator>

#include <bit>
#include <cstring>

namespace pelorin::global {

namespace {

// Drawn once per process, so hashes differ between runs and must not be stored.
const quint64 processKey = QRandomGenerator::system()->generate64() | 1;

inline quint64 mix(quint64 value)
{
    value ^= value >> 32;
    value *= 0xd6e8feb86659fd93ULL;
    value ^= value >> 32;
    return value;
}

} // namespace

quint64 IdIndex::hashOf(QStringView id)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(id.data());
    size_t left = size_t(id.size()) * sizeof(char16_t);
    quint64 hash = processKey ^ (quint64(left) * 0x9e3779b97f4a7c15ULL);
    while (left >= 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        hash = mix(hash ^ word) + 0x9e3779b97f4a7c15ULL;
        bytes += 8;
        left -= 8;
    }
    // The zero-padded rest: 5 characters are 10 bytes, one word and a tail of 2. The length mixed
    // in at the start tells padding from real zero characters.
    quint64 tail = 0;
    std::memcpy(&tail, bytes, left);
    return mix(mix(hash ^ tail) ^ processKey);
}

void IdIndex::reserve(qsizetype count)
{
    // At most half full, so a miss ends after a probe or two.
    const size_t wanted = std::bit_ceil(size_t(std::max<qsizetype>(count, 4)) * 2);
    if (wanted <= m_slots.size())
        return;
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(wanted, Slot{});
    const size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.place < 0)
            continue;
        // The stored half is enough to place an entry again, so growing reads no ids.
        size_t at = size_t(slot.check) & mask;
        while (m_slots[at].place >= 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void IdIndex::clear()
{
    m_slots.clear();
    m_size = 0;
}

qsizetype IdIndex::find(const QStringList &ids, QStringView id, quint64 hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    const auto check = quint32(hash >> 32);
    // Ends even on a miss, because add() keeps at least half the slots empty.
    for (size_t at = size_t(check) & mask;; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        if (slot.place < 0)
            return -1;
        if (slot.check == check && ids.at(slot.place) == id)
            return slot.place;
    }
}

void IdIndex::add(quint64 hash, qsizetype place)
{
    // The first id makes 16 slots; the ninth needs 18, and reserve(18) makes 64.
    if (size_t(m_size + 1) * 2 > m_slots.size())
        reserve(m_size + 1 > 8 ? (m_size + 1) * 2 : 8);
    const size_t mask = m_slots.size() - 1;
    const auto check = quint32(hash >> 32);
    size_t at = size_t(check) & mask;
    while (m_slots[at].place >= 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot{check, qint32(place)};
    ++m_size;
}

void IdIndex::build(const QStringList &ids)
{
    clear();
    reserve(ids.size());
    for (qsizetype place = 0; place < ids.size(); ++place) {
        const QString &id = ids.at(place);
        const quint64 hash = hashOf(id);
        if (find(ids, id, hash) < 0)
            add(hash, place);
    }
}

} // namespace pelorin::global
