#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace pelorin::platform {

/// The text of an exception: what() of a std::exception, else "Unknown error".
QString exceptionMessage(const std::exception_ptr &error);

/// State of an asynchronous value: loading, data or error. While a holder reloads after an
/// invalidation or refresh it is loading and still carries the previous data or error.
template <typename T>
class AsyncValue
{
public:
    /// A first load in progress: no data, no error.
    AsyncValue() = default;

    /// A first load in progress: no data, no error.
    static AsyncValue loading() { return AsyncValue(); }

    /// Loaded data.
    static AsyncValue data(T value)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_value.emplace(std::move(value));
        return result;
    }

    /// A failure; the message is the exception's what().
    static AsyncValue error(std::exception_ptr error)
    {
        return AsyncValue::error(error, exceptionMessage(error));
    }

    /// A failure with the given message text.
    static AsyncValue error(std::exception_ptr error, QString message)
    {
        AsyncValue result;
        result.m_loading = false;
        result.m_error = std::move(error);
        result.m_message = std::move(message);
        return result;
    }

    /// This value marked as loading again, keeping its data or error visible.
    AsyncValue reloading() const
    {
        AsyncValue result = *this;
        result.m_loading = true;
        return result;
    }

    /// Whether a computation is running (a first load or a reload).
    bool isLoading() const { return m_loading; }
    /// Whether a computation is running while the previous data or error stays visible.
    bool isReloading() const { return m_loading && (m_value.has_value() || m_error); }
    /// Whether data is available (also while reloading).
    bool hasValue() const { return m_value.has_value(); }
    /// Whether the last computation failed (also while reloading after that failure).
    bool hasError() const { return static_cast<bool>(m_error); }

    /// The data; rethrows the error, or throws std::logic_error while nothing is loaded.
    const T &value() const
    {
        if (m_value)
            return *m_value;
        if (m_error)
            std::rethrow_exception(m_error);
        throw std::logic_error("The value is still loading");
    }

    /// The data, or fallback when there is none.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    /// The failure, or a null pointer.
    std::exception_ptr exception() const { return m_error; }
    /// The failure's message text, or the empty text.
    QString errorMessage() const { return m_message; }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    QString m_message;
    bool m_loading = true;
};

} // namespace pelorin::platform
