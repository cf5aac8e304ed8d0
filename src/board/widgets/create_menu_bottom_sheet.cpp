/*
 * Builds the create menu as a column of option buttons from a fixed table of titles, subtitles,
 * icons and form names. A click dismisses the enclosing bottom sheet, calls the openForm function
 * handed in by the creator, and then emits formOpened. The menu knows forms by name only, so
 * building them is left to that function.
 */
#include "create_menu_bottom_sheet.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/sheet_option_button.h"

#include <QBoxLayout>
#include <QPointer>

namespace pelorin::board {

namespace {

// One row of the menu; title also serves as the button's object name, and form is the text passed
// to openForm and formOpened.
struct Entry
{
    QString title;
    QString subtitle;
    QString icon;
    QString form;
};

} // namespace

CreateMenuBottomSheet::CreateMenuBottomSheet(OpenForm openForm, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Create"));
    QVBoxLayout *column = global::BottomSheet::pageLayout(this);
    const QList<Entry> entries{
        {QStringLiteral("New Task"),
         QStringLiteral("Create new task"),
         QStringLiteral("file-check"),
         QStringLiteral("TaskForm")},
        {QStringLiteral("New Project"),
         QStringLiteral("Create new project"),
         QStringLiteral("briefcase"),
         QStringLiteral("ProjectForm")},
        {QStringLiteral("New Sprint"),
         QStringLiteral("Create new sprint"),
         QStringLiteral("run"),
         QStringLiteral("SprintForm")},
        {QStringLiteral("New Board"),
         QStringLiteral("Create new board"),
         QStringLiteral("book-open-variant"),
         QStringLiteral("BoardForm")},
    };
    for (const Entry &entry : entries) {
        // The rows of every create sheet of the program.
        auto *row = new global::SheetOptionButton(entry.icon, entry.title, entry.subtitle, this);
        // row() finds the button by this name, so titles must differ from each other.
        row->setObjectName(entry.title);
        // Copied for the lambda, since entries is gone once the constructor returns.
        const QString form = entry.form;
        connect(row, &QAbstractButton::clicked, this, [this, form, openForm] {
            // The sheet closes first; the form opens over the frame's window.
            QPointer<QWidget> host = global::AppFrame::of(this);
            if (global::BottomSheet *sheet = global::BottomSheet::of(this))
                sheet->dismiss();
            // An empty openForm is allowed: no form opens then, but formOpened is still emitted.
            if (openForm)
                openForm(host ? host.data() : window(), form);
            emit formOpened(form);
        });
        column->addWidget(row);
    }
}

QAbstractButton *CreateMenuBottomSheet::row(const QString &title) const
{
    return findChild<QAbstractButton *>(title);
}

} // namespace pelorin::board
