/*
 * Stacks flat buttons in a column and wires each so that a click dismisses the enclosing bottom
 * sheet, if there is one, before the entry's action runs.
 */
#include "action_sheet_list.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace pelorin::convo {

ActionSheetList::ActionSheetList(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(8, 4, 8, 12);
    m_layout->setSpacing(2);
}

QPushButton *ActionSheetList::addEntry(const QString &iconName,
                                       const QString &title,
                                       std::function<void()> action,
                                       const QColor &color)
{
    // A default-made QColor is invalid, so a call without a colour gets the theme's onSurface. The
    // same ink goes to the icon and, by its name, to the style sheet.
    const QColor ink = color.isValid() ? color : global::Theme::colors().onSurface;
    auto *entry = new QPushButton(global::IconFont::icon(iconName, ink, 22), title, this);
    entry->setAccessibleName(title);
    entry->setIconSize(QSize(22, 22));
    entry->setCursor(Qt::PointingHandCursor);
    entry->setMinimumHeight(48);
    entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 16px;"
                                        " border: none; border-radius: 8px; color: %1;"
                                        " background: transparent; font-size: 11pt; }"
                                        "QPushButton:hover, QPushButton:focus {"
                                        " background: rgba(0,0,0,18); }")
                             .arg(ink.name()));
    m_layout->addWidget(entry);
    // The sheet is looked up at the click, not when the entry is added, so the list may be put
    // into its sheet after its entries are made.
    connect(entry, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (global::BottomSheet *sheet = global::BottomSheet::of(this))
            sheet->dismiss();
        action();
    });
    return entry;
}

} // namespace pelorin::convo
