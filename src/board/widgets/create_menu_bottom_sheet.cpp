#include "create_menu_bottom_sheet.h"

#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace pelorin::board {

namespace {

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
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 12);
    column->setSpacing(0);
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
    const auto &colors = global::Theme::colors();
    for (const Entry &entry : entries) {
        auto *row = new QPushButton(this);
        row->setObjectName(entry.title);
        row->setAccessibleName(entry.title);
        row->setAccessibleDescription(entry.subtitle);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setFixedHeight(64);
        row->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; border: none; "
                           "border-radius: 8px; padding: 0 16px; }"
                           "QPushButton:hover, QPushButton:focus { background: %1; }")
                .arg(colors.surfaceContainerHigh.name()));
        // Title and subtitle on two lines beside the icon.
        row->setText(entry.title + QLatin1Char('\n') + entry.subtitle);
        row->setIcon(global::IconFont::icon(entry.icon, colors.primary, 24));
        row->setIconSize(QSize(24, 24));
        const QString form = entry.form;
        connect(row, &QPushButton::clicked, this, [this, form, openForm] {
            // The sheet closes first; the form opens over the frame's window.
            QPointer<QWidget> host = global::AppFrame::of(this);
            if (global::BottomSheet *sheet = global::BottomSheet::of(this))
                sheet->dismiss();
            if (openForm)
                openForm(host ? host.data() : window(), form);
            emit formOpened(form);
        });
        column->addWidget(row);
    }
}

QPushButton *CreateMenuBottomSheet::row(const QString &title) const
{
    return findChild<QPushButton *>(title);
}

} // namespace pelorin::board
