#pragma once

#include <QApplication>
#include <QWidget>

namespace pelorin::testing {

/// The visible top-level window of type Dialog (a confirmation, a picker), or null.
template <typename Dialog>
Dialog *shownDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace pelorin::testing
