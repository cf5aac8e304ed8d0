#pragma once

#include <QApplication>
#include <QWidget>

namespace pelorin::testing {

/// The visible dialog of type Dialog (a confirmation, a picker), a window of its own or drawn
/// inside a shown window, or null.
template <typename Dialog>
Dialog *shownDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto *dialog = qobject_cast<Dialog *>(window))
            return dialog;
        for (Dialog *dialog : window->findChildren<Dialog *>()) {
            if (dialog->isVisible())
                return dialog;
        }
    }
    return nullptr;
}

} // namespace pelorin::testing
