#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace pelorin::testing {

// QCoro::waitFor never returns when the awaited task throws, so a test of an error path would
// hang until the test timeout. waitForTask catches inside the coroutine and rethrows outside.

template <typename T>
struct TaskOutcome
{
    std::optional<T> value;
    std::exception_ptr error;
};

template <>
struct TaskOutcome<void>
{
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<TaskOutcome<T>> settle(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            T value = co_await std::move(task);
            outcome.value.emplace(std::move(value));
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

/// Runs the task to its end in a nested event loop; returns its value or rethrows its exception.
template <typename T>
T waitForTask(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome = QCoro::waitFor(settle(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

} // namespace pelorin::testing
