#pragma once

#include <QHashFunctions>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace pelorin::platform::detail {

/// Type-erased family key: equality and hash of the caller's key.
class KeyBase
{
public:
    virtual ~KeyBase() = default;
    /// Whether other (of the same family, hence the same key type) holds an equal key.
    virtual bool equals(const KeyBase &other) const = 0;
    /// Hash of the key.
    virtual std::size_t hash() const = 0;
};

template <typename Key>
concept QtHashable = requires(const Key &key)
{
    {
        qHash(key, std::size_t{0})
        } -> std::convertible_to<std::size_t>;
};

template <typename Key>
std::size_t hashKey(const Key &key)
{
    if constexpr (QtHashable<Key>)
        return qHash(key, std::size_t{0});
    else
        return std::hash<Key>{}(key);
}

template <typename Key>
class KeyHolder final : public KeyBase
{
public:
    explicit KeyHolder(Key key)
        : m_key(std::move(key))
    {}

    bool equals(const KeyBase &other) const override
    {
        // Only keys of the same family are compared, so the type matches.
        return static_cast<const KeyHolder &>(other).m_key == m_key;
    }
    std::size_t hash() const override { return hashKey(m_key); }
    const Key &key() const { return m_key; }

private:
    Key m_key;
};

/// Identity of a holder: its declaration, plus the key for an entry of a family.
struct ProviderId
{
    const void *origin = nullptr;
    std::shared_ptr<const KeyBase> key;

    bool operator==(const ProviderId &other) const;
};

struct ProviderIdHash
{
    std::size_t operator()(const ProviderId &id) const;
};

} // namespace pelorin::platform::detail
