#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace pelorin::platform {

class OrderedJsonArray;
class OrderedJsonObject;

/// One value already written as compact JSON; the ordered builders take any of these.
class JsonFragment
{
public:
    JsonFragment(std::nullptr_t);
    JsonFragment(bool value);
    template <typename T>
    requires std::integral<T> &&(!std::same_as<T, bool>)JsonFragment(T value)
        : m_text(QByteArray::number(value))
    {}
    template <std::floating_point T>
    JsonFragment(T value)
        : JsonFragment(static_cast<double>(value), Floating{})
    {}
    JsonFragment(const QString &text);
    JsonFragment(QLatin1StringView text);
    JsonFragment(const char *utf8);
    JsonFragment(const QStringList &texts);
    JsonFragment(const QJsonValue &value);
    JsonFragment(const QJsonObject &object);
    JsonFragment(const QJsonArray &array);
    JsonFragment(const OrderedJsonObject &object);
    JsonFragment(const OrderedJsonArray &array);
    /// An absent optional value is written as null.
    template <typename T>
    JsonFragment(const std::optional<T> &value)
        : m_text(value ? JsonFragment(*value).m_text : QByteArrayLiteral("null"))
    {}

    /// The compact JSON text of the value.
    const QByteArray &text() const { return m_text; }

private:
    struct Floating
    {};
    JsonFragment(double value, Floating);

    QByteArray m_text;
};

} // namespace pelorin::platform
