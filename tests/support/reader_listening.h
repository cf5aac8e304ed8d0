#pragma once

// Links Qt6::GuiPrivate: the platform's accessibility is switched on as an assistive tool does.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace pelorin::testing {

/// Qt sends its accessibility events (a view's focus, selection and model changes) while this
/// lives, as it does once an assistive tool has come.
class ReaderListening
{
public:
    ReaderListening() { listen(true); }
    ~ReaderListening() { listen(false); }
    ReaderListening(const ReaderListening &) = delete;
    ReaderListening &operator=(const ReaderListening &) = delete;

private:
    static void listen(bool on)
    {
        QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
        if (QPlatformAccessibility *accessibility = platform ? platform->accessibility() : nullptr)
            accessibility->setActive(on);
    }
};

} // namespace pelorin::testing
