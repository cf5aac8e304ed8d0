/*
 * Builds a static page from the folder's name alone, a bar above a centred text, and hands the
 * wish to leave to its listeners.
 */
#include "drive/screens/folder_view.h"

#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::drive {

FolderView::FolderView(const QString &folderName, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(folderName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    m_back = global::makeIconToolButton(QStringLiteral("Back"), QStringLiteral("arrow-left"), bar);
    // Signal to signal: the page neither hides nor deletes itself, so a listener has to close it.
    connect(m_back, &QToolButton::clicked, this, &FolderView::backRequested);
    row->addWidget(m_back);
    m_title = global::makeLabel(folderName, bar);
    m_title->setFont(global::Theme::font(14, QFont::DemiBold));
    // Stretch 1 gives the title the bar's spare width, which keeps the back button at its own
    // size.
    row->addWidget(m_title, 1);
    layout->addWidget(bar);
    m_content =
        global::makeLabel(QStringLiteral("Folder Content for \"%1\"").arg(folderName), this, true);
    m_content->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_content, 1);
}

} // namespace pelorin::drive
