#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace pelorin::core {

/// Asks for one image file without a nested event loop and reads it.
class ImageFilePicker
{
public:
    /// The picked file's bytes; none when cancelled, empty or unreadable.
    static QCoro::Task<std::optional<QByteArray>> pick(QPointer<QWidget> parent);
};

} // namespace pelorin::core
