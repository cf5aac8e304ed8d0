/*
 * Shows the pending choice as a button and lets the user pick another from a pop-up menu. A click
 * runs openMenu, which creates the menu, has fillMenu add one action per entry and returns without
 * waiting. The picked id travels through a shared optional: the action writes it, and a call
 * queued when the menu hides reads it and emits chosen. m_menu is non-null only while the menu is
 * open, and setEntries uses that to refill it in place.
 */
#include "choice_cell_editor.h"

#include "board/widgets/task_cell_delegate.h"
#include "global/widgets/accessible_roles.h"
#include "global/widgets/menu_entry_widget.h"
#include "global/widgets/popup_placement.h"
#include "global/widgets/theme.h"

#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace pelorin::board {

namespace {

// A menu entry drawn as the column draws it, a chip or a plain name, in the kit's menu row.
class EntryWidget : public global::MenuEntryWidget
{
public:
    EntryWidget(TaskCellEditors::Face face, QAction *action, int height, QWidget *parent)
        : global::MenuEntryWidget(action, height, parent)
        , m_face(std::move(face))
    {}

protected:
    void paintContent(QPainter &painter, const QRect &rect, const QColor &ink) override
    {
        // A chip brings its own colour, so ink, which the menu row supplies, applies to plain
        // names only.
        if (m_face.isChip) {
            TaskCellDelegate::paintChip(&painter, rect, m_face.text, m_face.color);
            return;
        }
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(rect,
                         Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_face.text, Qt::ElideRight, rect.width()));
    }

private:
    TaskCellEditors::Face m_face;
};

} // namespace

ChoiceCellEditor::ChoiceCellEditor(TaskCellEditors::Face face,
                                   QList<TaskCellEditors::Face> entries,
                                   QWidget *parent)
    : QAbstractButton(parent)
    , m_face(std::move(face))
    , m_entries(std::move(entries))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // m_face is already set here, so the button has an accessible name from the start.
    updateName();
    setAccessibleDescription(QStringLiteral("Choose from the list"));
    global::AccessibleRoles::markButton(this);
    setAutoFillBackground(true);
    connect(this, &QAbstractButton::clicked, this, &ChoiceCellEditor::openMenu);
}

void ChoiceCellEditor::setEntries(TaskCellEditors::Face face, QList<TaskCellEditors::Face> entries)
{
    m_face = std::move(face);
    m_entries = std::move(entries);
    updateName();
    update();
    // Clearing deletes the old actions, which the menu owns. The new ones write to the same
    // m_chosenId, so a choice made after the refill still reaches the handler set up in openMenu.
    if (m_menu) {
        m_menu->clear();
        fillMenu();
    }
}

void ChoiceCellEditor::setCaption(const QString &caption)
{
    m_caption = caption;
    updateName();
}

void ChoiceCellEditor::updateName()
{
    // With the caption "Sprint" and the choice "Alpha" this reads "Sprint: Alpha". It has to run
    // after every change to either part.
    setAccessibleName(m_caption.isEmpty() ? m_face.text
                                          : m_caption + QStringLiteral(": ") + m_face.text);
}

void ChoiceCellEditor::openMenu()
{
    if (m_menu)
        return;
    m_menu = new QMenu(this);
    m_menu->setAccessibleName(QStringLiteral("Choices"));
    // A fresh, empty optional for each opening, so an earlier choice cannot be reported again.
    m_chosenId = std::make_shared<std::optional<QString>>();
    fillMenu();
    // Told once the menu has closed, whichever way it closed.
    connect(m_menu, &QMenu::aboutToHide, this, [this, chosenId = m_chosenId] {
        // m_menu is reset at once so that openMenu can open a new menu. The old one is still
        // emitting its signal, so it may only be deleted later.
        QMenu *menu = m_menu;
        m_menu = nullptr;
        menu->deleteLater();
        // QMenu hides before it triggers the picked action, so at this point the id is not written
        // yet. The queued call runs after that; if the optional is still empty then, the menu
        // closed without a choice. The lambda holds its own reference, so a menu opened meanwhile
        // cannot swap the value.
        QMetaObject::invokeMethod(
            this, [this, chosenId] { emit chosen(*chosenId); }, Qt::QueuedConnection);
    });
    global::keepMenuInsideWindow(m_menu);
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void ChoiceCellEditor::fillMenu()
{
    for (const TaskCellEditors::Face &entry : std::as_const(m_entries)) {
        // The menu is the parent, so the action goes when the menu is cleared or deleted.
        auto *action = new QWidgetAction(m_menu);
        action->setText(entry.text);
        action->setCheckable(true);
        action->setChecked(entry.id == m_face.id);
        action->setDefaultWidget(new EntryWidget(entry, action, m_entryHeight, m_menu));
        const QString id = entry.id;
        connect(action, &QAction::triggered, this, [chosenId = m_chosenId, id] { *chosenId = id; });
        m_menu->addAction(action);
    }
}

QSize ChoiceCellEditor::sizeHint() const
{
    return {120, 28};
}

void ChoiceCellEditor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &colors = global::Theme::colors();
    painter.fillRect(rect(), colors.surfaceContainerLow);
    const QRect inner = rect().adjusted(8, 4, -8, -4);
    if (m_face.isChip) {
        TaskCellDelegate::paintChip(&painter, inner, m_face.text, m_face.color);
    } else {
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.setPen(colors.primary);
        painter.drawText(
            inner,
            Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(underlined).elidedText(m_face.text, Qt::ElideRight, inner.width()));
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.primary, 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn 1 pixel inside the edge so that the 2 pixel pen is not cut off by the widget's
        // border.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

} // namespace pelorin::board
