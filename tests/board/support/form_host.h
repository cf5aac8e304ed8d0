#pragma once

#include "board/widgets/board_dialog.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/confirm_dialog.h"
#include "tests/support/shown_dialog.h"

#include <QApplication>
#include <QTest>

namespace pelorin::testing {

/// A window with a page to open board dialogs from; its frame shows their messages.
struct FormHost
{
    global::AppFrame frame;
    QWidget *page = new QWidget;

    explicit FormHost(int width = 1280, int height = 720)
    {
        frame.setContent(page);
        frame.resize(width, height);
        frame.show();
    }

    QString message() const { return frame.currentMessage(); }

    /// The confirmation dialog shown now, or null.
    static global::ConfirmDialog *confirmation() { return shownDialog<global::ConfirmDialog>(); }
};

} // namespace pelorin::testing
