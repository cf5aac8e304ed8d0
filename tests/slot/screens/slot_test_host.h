#pragma once

#include "global/widgets/app_frame.h"
#include "slot/widgets/overlay_dialog.h"

#include <QTest>

namespace pelorin::testing {

/// A window frame showing one page of the booking module at a given size.
class SlotTestHost
{
public:
    explicit SlotTestHost(QWidget *page, QSize size = {1280, 720})
    {
        frame.setContent(page);
        frame.resize(size);
        frame.show();
        exposed = QTest::qWaitForWindowExposed(&frame);
    }

    /// The open (not closing) dialog of type T over the window, or null.
    template <typename T>
    T *openDialog()
    {
        for (T *dialog : frame.findChildren<T *>()) {
            if (!dialog->isClosing() && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    /// Clicks the dim area in the window's top left corner, outside any dialog panel.
    static void clickOutside(slot::OverlayDialog *dialog)
    {
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
    }

    global::AppFrame frame;
    /// Whether the window came on screen.
    bool exposed = false;
};

} // namespace pelorin::testing
