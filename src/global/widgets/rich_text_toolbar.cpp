/*
 * Turns button clicks into delta attributes on a QTextEdit and shows the attributes at its cursor
 * as check marks. A click becomes a key and a value, where a null value takes the attribute off;
 * DeltaDocument applies it to the selection, to the format for typing or to the touched lines, and
 * updateStates() reads the result back. The marks are therefore only a display, and the editor
 * holds the state. Layout and arrow keys both follow the order of m_items, in which the
 * constructor adds buttons and gaps. Buttons are looked up by accessible name, so the names in the
 * constructor and in updateStates() must agree.
 */
#include "rich_text_toolbar.h"

#include "global/widgets/accessible_roles.h"
#include "global/widgets/block_color_picker.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/popup_placement.h"
#include "global/widgets/theme.h"
#include "platform/delta/delta_document.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace pelorin::global {

namespace {

constexpr int buttonSize = 30;
// The whole distance between two groups, the usual spacing included: a button leaves 2 pixels
// after it and a gap adds 9 - 2 = 7.
constexpr int gapWidth = 9;
constexpr int spacing = 2;

using platform::DeltaDocument;

} // namespace

RichTextToolbar::RichTextToolbar(QTextEdit *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setAccessibleName(QStringLiteral("Formatting"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    connect(addButton(QStringLiteral("Undo"), QStringLiteral("undo"), false),
            &QToolButton::clicked,
            this,
            [this] { m_editor->undo(); });
    connect(addButton(QStringLiteral("Redo"), QStringLiteral("redo"), false),
            &QToolButton::clicked,
            this,
            [this] { m_editor->redo(); });
    addGap();
    // Each entry holds the button's name, then its icon and its delta key.
    const QList<QPair<QString, QPair<QString, QString>>> charToggles{
        {QStringLiteral("Bold"), {QStringLiteral("format-bold"), QStringLiteral("bold")}},
        {QStringLiteral("Italic"), {QStringLiteral("format-italic"), QStringLiteral("italic")}},
        {QStringLiteral("Underline"),
         {QStringLiteral("format-underline"), QStringLiteral("underline")}},
        {QStringLiteral("Strikethrough"),
         {QStringLiteral("format-strikethrough"), QStringLiteral("strike")}},
        {QStringLiteral("Inline code"), {QStringLiteral("code-tags"), QStringLiteral("code")}},
    };
    for (const auto &toggle : charToggles) {
        // Copied for the lambda, which outlives both the loop and the table.
        const QString key = toggle.second.second;
        connect(addButton(toggle.first, toggle.second.first, true),
                &QToolButton::clicked,
                this,
                [this, key] { toggleChar(key); });
    }
    addGap();
    QToolButton *color =
        addButton(QStringLiteral("Text color"), QStringLiteral("format-text"), false);
    connect(color, &QToolButton::clicked, this, [this, color] {
        pickColor(color, QStringLiteral("color"));
    });
    QToolButton *background =
        addButton(QStringLiteral("Background color"), QStringLiteral("format-color-fill"), false);
    connect(background, &QToolButton::clicked, this, [this, background] {
        pickColor(background, QStringLiteral("background"));
    });
    addGap();
    for (int level = 1; level <= 3; ++level) {
        connect(addButton(QStringLiteral("Heading %1").arg(level),
                          QStringLiteral("format-header-%1").arg(level),
                          true),
                &QToolButton::clicked,
                this,
                [this, level] { toggleLine(QStringLiteral("header"), level); });
    }
    addGap();
    // The third text is the value of the "list" attribute. A new checklist line starts as
    // "unchecked"; toggleLine() and updateStates() also take "checked" as a checklist.
    const QList<QPair<QString, QPair<QString, QString>>> lists{
        {QStringLiteral("Bulleted list"),
         {QStringLiteral("format-list-bulleted"), QStringLiteral("bullet")}},
        {QStringLiteral("Numbered list"),
         {QStringLiteral("format-list-numbers"), QStringLiteral("ordered")}},
        {QStringLiteral("Checklist"),
         {QStringLiteral("playlist-check"), QStringLiteral("unchecked")}},
    };
    for (const auto &list : lists) {
        const QString kind = list.second.second;
        connect(addButton(list.first, list.second.first, true),
                &QToolButton::clicked,
                this,
                [this, kind] { toggleLine(QStringLiteral("list"), kind); });
    }
    connect(addButton(QStringLiteral("Quote"), QStringLiteral("format-quote"), true),
            &QToolButton::clicked,
            this,
            [this] { toggleLine(QStringLiteral("blockquote"), true); });
    connect(addButton(QStringLiteral("Code block"), QStringLiteral("code-braces"), true),
            &QToolButton::clicked,
            this,
            [this] { toggleLine(QStringLiteral("code-block"), true); });
    addGap();
    // Left is the absence of the "align" attribute, so its entry has no value and its click
    // removes the attribute.
    const QList<QPair<QString, QPair<QString, QString>>> alignments{
        {QStringLiteral("Align left"), {QStringLiteral("format-align-left"), QString()}},
        {QStringLiteral("Align center"),
         {QStringLiteral("format-align-center"), QStringLiteral("center")}},
        {QStringLiteral("Align right"),
         {QStringLiteral("format-align-right"), QStringLiteral("right")}},
        {QStringLiteral("Justify"),
         {QStringLiteral("format-align-justify"), QStringLiteral("justify")}},
    };
    for (const auto &alignment : alignments) {
        const QString value = alignment.second.second;
        // These buttons set and don't toggle: a second click on Align center sets "center" again,
        // and updateStates() restores the mark that the click took off.
        connect(addButton(alignment.first, alignment.second.first, true),
                &QToolButton::clicked,
                this,
                [this, value] {
                    setLineAttribute(QStringLiteral("align"),
                                     value.isEmpty() ? QJsonValue() : QJsonValue(value));
                });
    }
    addGap();
    QToolButton *link = addButton(QStringLiteral("Link"), QStringLiteral("link-variant"), true);
    connect(link, &QToolButton::clicked, this, [this, link] { editLink(link); });
    connect(addButton(QStringLiteral("Clear formatting"), QStringLiteral("format-clear"), false),
            &QToolButton::clicked,
            this,
            [this] { clearFormatting(); });

    if (m_editor) {
        m_editor->installEventFilter(this);
        // Both signals are needed: the cursor can reach a line with other line attributes while
        // the character format stays the same, and the format for typing can change while the
        // cursor stays put.
        connect(m_editor, &QTextEdit::cursorPositionChanged, this, &RichTextToolbar::updateStates);
        connect(
            m_editor, &QTextEdit::currentCharFormatChanged, this, &RichTextToolbar::updateStates);
        connect(m_editor,
                &QTextEdit::undoAvailable,
                button(QStringLiteral("Undo")),
                &QWidget::setEnabled);
        connect(m_editor,
                &QTextEdit::redoAvailable,
                button(QStringLiteral("Redo")),
                &QWidget::setEnabled);
    }
    // The signals above tell only of changes, so the first state is set by hand, for an editor
    // that has nothing to undo or redo yet.
    button(QStringLiteral("Undo"))->setEnabled(false);
    button(QStringLiteral("Redo"))->setEnabled(false);
    updateStates();
}

// Connects its own click handler before the caller can connect one. Slots run in the order of
// connection, so the editor has the focus back before the button's action runs, and a menu opened
// by that action can then take it.
QToolButton *RichTextToolbar::addButton(const QString &name, const QString &icon, bool checkable)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCheckable(checkable);
    // A screen reader's toggle formats the text as a click does, not only the button's look.
    AccessibleRoles::markButton(button);
    button->setAutoRaise(true);
    button->setFixedSize(buttonSize, buttonSize);
    button->setIconSize(QSize(20, 20));
    button->setIcon(IconFont::icon(icon, Theme::colors().onSurfaceVariant, 20));
    // Tab goes from field to field: the buttons are reached by Alt+F10 from the text.
    button->setFocusPolicy(Qt::NoFocus);
    // Qt::NoFocus keeps Tab and clicks from focusing the button but not setFocus(), which
    // focusButton() uses; from then on the button's keys pass through eventFilter().
    button->installEventFilter(this);
    button->setCursor(Qt::PointingHandCursor);
    // Typing goes on in the editor after a button.
    connect(button, &QToolButton::clicked, this, [this] {
        if (m_editor)
            m_editor->setFocus(Qt::OtherFocusReason);
    });
    m_items.append(button);
    return button;
}

// Qt offers a key first as ShortcutOverride, then as KeyPress. Accepting the first keeps a
// shortcut elsewhere from taking the key, and the action itself waits for the KeyPress, so it
// happens once. Returning true ends the event here; false lets the watched widget have it.
bool RichTextToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Alt must be the only modifier: Alt+Shift+F10 stays with the editor.
    const bool toToolbar = key->key() == Qt::Key_F10 && key->modifiers() == Qt::AltModifier;
    if (watched == m_editor) {
        if (!toToolbar)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // With Undo and Redo disabled at indexes 0 and 1 and a gap at 2, the focus lands on Bold
        // at 3.
        focusButton(0, 1);
        return true;
    }
    auto *button = qobject_cast<QToolButton *>(watched);
    // The null test matters because m_items holds nulls: looking up a null button would find the
    // first gap instead of -1.
    const int at = button ? int(m_items.indexOf(button)) : -1;
    if (at < 0)
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Back to the text, where the typing goes on.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (m_editor)
            m_editor->setFocus(Qt::ShortcutFocusReason);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (event->type() == QEvent::KeyPress)
            focusButton(at - 1, -1);
        // The press is consumed even when there is no further button, or the tool button would
        // handle the arrow itself and move the focus its own way.
        return event->type() == QEvent::KeyPress;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (event->type() == QEvent::KeyPress)
            focusButton(at + 1, 1);
        return event->type() == QEvent::KeyPress;
    case Qt::Key_Home:
        if (event->type() == QEvent::KeyPress)
            focusButton(0, 1);
        return event->type() == QEvent::KeyPress;
    case Qt::Key_End:
        if (event->type() == QEvent::KeyPress)
            focusButton(int(m_items.size()) - 1, -1);
        return event->type() == QEvent::KeyPress;
    default:
        // Other keys stay with the button. Space, for one, clicks it, and the click handler from
        // addButton() returns the focus to the text.
        return false;
    }
}

// Gaps, hidden and disabled buttons are passed over. A start outside the list, such as -1 for Left
// on the first button, does nothing, so the focus stays where it is and doesn't wrap around. The
// step must not be 0, or the loop would stay on an entry it can't focus.
void RichTextToolbar::focusButton(int from, int step)
{
    for (int at = from; at >= 0 && at < m_items.size(); at += step) {
        QToolButton *item = m_items.at(at);
        if (item && item->isVisible() && item->isEnabled()) {
            item->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

void RichTextToolbar::addGap()
{
    // A gap takes an index as a button does, so code that walks m_items must test each entry for
    // null.
    m_items.append(nullptr);
}

// The name must match exactly. The constructor uses the results for Undo and Redo without a null
// test, so those names must stay the same in both places.
QToolButton *RichTextToolbar::button(const QString &name) const
{
    for (QToolButton *item : m_items) {
        if (item && item->accessibleName() == name)
            return item;
    }
    return nullptr;
}

void RichTextToolbar::setCharAttribute(const QString &key, const QJsonValue &value)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // The two cases can't share setCurrentCharFormat(): with a selection it puts one whole format
    // on all of the selected text, so bolding a half italic selection would make the italics
    // uniform too. Without a selection it only sets the format for typing and leaves the existing
    // text alone.
    if (cursor.hasSelection()) {
        DeltaDocument::setCharAttribute(cursor, key, value);
    } else {
        m_editor->setCurrentCharFormat(
            DeltaDocument::withCharAttribute(m_editor->currentCharFormat(),
                                             DeltaDocument::blockAttributes(cursor.block()),
                                             key,
                                             value));
    }
    // Called even if the editor signals no change, because the click has already flipped the
    // button's mark.
    updateStates();
}

void RichTextToolbar::setLineAttribute(const QString &key, const QJsonValue &value)
{
    if (!m_editor)
        return;
    DeltaDocument::setBlockAttribute(m_editor->textCursor(), key, value);
    // The next typed text takes the line's look.
    QTextCursor cursor = m_editor->textCursor();
    // With a selection this call would overwrite the character formats of the selected text.
    if (!cursor.hasSelection())
        m_editor->setCurrentCharFormat(cursor.charFormat());
    updateStates();
}

// Reads the state from the format at the cursor and not from the button, whose mark the click has
// already flipped. In a mixed selection that one format decides for all of it: if it is bold, the
// whole selection loses bold, else the whole selection gets it.
void RichTextToolbar::toggleChar(const QString &key)
{
    const bool on = DeltaDocument::charAttributes(m_editor->currentCharFormat()).contains(key);
    setCharAttribute(key, on ? QJsonValue() : QJsonValue(true));
}

// The cursor's line decides, and setLineAttribute() then changes all touched lines alike. On a
// line with header 2, Heading 2 matches and removes the attribute, while Heading 1 doesn't match
// and replaces the 2 with 1.
void RichTextToolbar::toggleLine(const QString &key, const QJsonValue &on)
{
    const QJsonObject line = DeltaDocument::blockAttributes(m_editor->textCursor().block());
    // A ticked item counts as a checklist line too; otherwise the click would only untick it
    // instead of ending the list.
    const bool isSet =
        line.value(key) == on
        || (key == QLatin1String("list") && on == QJsonValue(QStringLiteral("unchecked"))
            && line.value(key) == QJsonValue(QStringLiteral("checked")));
    setLineAttribute(key, isSet ? QJsonValue() : on);
}

void RichTextToolbar::pickColor(QToolButton *anchor, const QString &key)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(anchor->accessibleName());
    auto *content = new QWidget(menu);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    // Without the attribute the text is empty and gives an invalid QColor, which stands for no
    // present color.
    const QJsonObject attributes = DeltaDocument::charAttributes(m_editor->currentCharFormat());
    auto *picker = new BlockColorPicker(
        BlockColorPicker::standardSwatches(), QColor(attributes.value(key).toString()), 5, content);
    column->addWidget(picker);
    auto *none = new QPushButton(QStringLiteral("No color"), content);
    none->setAccessibleName(QStringLiteral("No color"));
    Theme::setButtonVariant(none, Theme::ButtonVariant::Text);
    column->addWidget(none);
    auto *action = new QWidgetAction(menu);
    // The action owns the content and the menu owns the action, so closing the menu disposes of
    // all of it.
    action->setDefaultWidget(content);
    menu->addAction(action);
    // The menu deletes itself once closed, so the handlers hold a pointer that turns null with it.
    QPointer<QMenu> guard(menu);
    connect(picker, &BlockColorPicker::colorChanged, this, [this, key, guard](const QColor &color) {
        // name() gives the form #rrggbb, so an alpha value is not kept.
        setCharAttribute(key, color.name());
        if (guard)
            guard->close();
    });
    connect(none, &QPushButton::clicked, this, [this, key, guard] {
        setCharAttribute(key, QJsonValue());
        if (guard)
            guard->close();
    });
    // Placed as it shows: installed after popup() it would miss the first and only showing.
    keepMenuInsideWindow(menu);
    // popup() returns at once, unlike exec(): the menu has to live on the heap, and the handlers
    // above do the work later.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void RichTextToolbar::editLink(QToolButton *anchor)
{
    // The click flipped the mark, but opening the menu changes no text. Without this the mark
    // would stay wrong when the menu is dismissed.
    anchor->setChecked(DeltaDocument::charAttributes(m_editor->currentCharFormat())
                           .contains(QLatin1String("link")));
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Link"));
    auto *content = new QWidget(menu);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(8, 8, 8, 8);
    auto *address = new QLineEdit(content);
    address->setAccessibleName(QStringLiteral("Link address"));
    address->setPlaceholderText(QStringLiteral("https://"));
    address->setMinimumWidth(240);
    address->setText(DeltaDocument::charAttributes(m_editor->currentCharFormat())
                         .value(QLatin1String("link"))
                         .toString());
    row->addWidget(address, 1);
    auto *apply = new QPushButton(QStringLiteral("Apply"), content);
    apply->setAccessibleName(QStringLiteral("Apply"));
    Theme::setButtonVariant(apply, Theme::ButtonVariant::Filled);
    row->addWidget(apply);
    auto *remove = new QPushButton(QStringLiteral("Remove"), content);
    remove->setAccessibleName(QStringLiteral("Remove"));
    Theme::setButtonVariant(remove, Theme::ButtonVariant::Text);
    row->addWidget(remove);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(content);
    menu->addAction(action);
    QPointer<QMenu> guard(menu);
    // Shared by the Apply button and the Enter key. An address of nothing but spaces trims to
    // empty and removes the link, as Remove does. The field may be held by plain pointer, since it
    // is destroyed together with the widgets whose signals call this.
    const auto applyLink = [this, address, guard] {
        const QString text = address->text().trimmed();
        setCharAttribute(QStringLiteral("link"), text.isEmpty() ? QJsonValue() : QJsonValue(text));
        if (guard)
            guard->close();
    };
    connect(apply, &QPushButton::clicked, this, applyLink);
    connect(address, &QLineEdit::returnPressed, this, applyLink);
    connect(remove, &QPushButton::clicked, this, [this, guard] {
        setCharAttribute(QStringLiteral("link"), QJsonValue());
        if (guard)
            guard->close();
    });
    keepMenuInsideWindow(menu);
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    // After popup(), so that the field gets the keyboard in the menu that is now open.
    address->setFocus();
}

// Takes off character attributes only: headings, lists, quotes, code blocks and alignment belong
// to the line and stay.
void RichTextToolbar::clearFormatting()
{
    if (!m_editor)
        return;
    const QJsonObject attributes = DeltaDocument::charAttributes(m_editor->currentCharFormat());
    QTextCursor cursor = m_editor->textCursor();
    QStringList keys = attributes.keys();
    // The format at the cursor describes one spot, while other parts of the selection may carry
    // more. A character attribute added to the toolbar has to be added to this list too, or a
    // selection may keep it. A key listed twice is simply removed twice.
    if (cursor.hasSelection()) {
        // Every known attribute, whatever the runs of the selection carry.
        keys << QStringLiteral("bold") << QStringLiteral("italic") << QStringLiteral("underline")
             << QStringLiteral("strike") << QStringLiteral("code") << QStringLiteral("color")
             << QStringLiteral("background") << QStringLiteral("link");
    }
    for (const QString &key : std::as_const(keys))
        setCharAttribute(key, QJsonValue());
}

// Marks are set with setChecked(), which emits toggled() but not clicked(), so the formatting
// handlers don't run in turn.
void RichTextToolbar::updateStates()
{
    if (!m_editor)
        return;
    const QJsonObject chars = DeltaDocument::charAttributes(m_editor->currentCharFormat());
    const QJsonObject line = DeltaDocument::blockAttributes(m_editor->textCursor().block());
    const auto check = [this](const QString &name, bool on) {
        if (QToolButton *item = button(name))
            item->setChecked(on);
    };
    check(QStringLiteral("Bold"), chars.contains(QLatin1String("bold")));
    check(QStringLiteral("Italic"), chars.contains(QLatin1String("italic")));
    check(QStringLiteral("Underline"), chars.contains(QLatin1String("underline")));
    check(QStringLiteral("Strikethrough"), chars.contains(QLatin1String("strike")));
    check(QStringLiteral("Inline code"), chars.contains(QLatin1String("code")));
    check(QStringLiteral("Link"), chars.contains(QLatin1String("link")));
    // A line without a header reads as 0, which matches none of the levels 1 to 3.
    const int header = line.value(QLatin1String("header")).toInt();
    for (int level = 1; level <= 3; ++level)
        check(QStringLiteral("Heading %1").arg(level), header == level);
    const QString list = line.value(QLatin1String("list")).toString();
    check(QStringLiteral("Bulleted list"), list == QLatin1String("bullet"));
    check(QStringLiteral("Numbered list"), list == QLatin1String("ordered"));
    check(QStringLiteral("Checklist"),
          list == QLatin1String("checked") || list == QLatin1String("unchecked"));
    check(QStringLiteral("Quote"), line.contains(QLatin1String("blockquote")));
    check(QStringLiteral("Code block"), line.contains(QLatin1String("code-block")));
    const QString align = line.value(QLatin1String("align")).toString();
    // No stored alignment shows as left, the counterpart of the button that removes the attribute.
    check(QStringLiteral("Align left"), align.isEmpty());
    check(QStringLiteral("Align center"), align == QLatin1String("center"));
    check(QStringLiteral("Align right"), align == QLatin1String("right"));
    check(QStringLiteral("Justify"), align == QLatin1String("justify"));
}

// Measuring and placing share this one walk, so the height told to the layout fits the rows that
// resizeEvent() places. At width 100, Undo is at 0 and Redo at 32; the gap moves x from 64 to 71,
// and Bold would end at 101, so it opens the row at y = 32.
int RichTextToolbar::arrange(int width, bool move) const
{
    int x = 0;
    int y = 0;
    for (QToolButton *item : m_items) {
        if (!item) {
            // A gap never starts a row: when the next button wraps, x goes back to 0 and the gap
            // is lost.
            if (x > 0)
                x += gapWidth - spacing;
            continue;
        }
        // The test for x > 0 keeps a button in its row when the width is less than one button;
        // otherwise the first row would stay empty.
        if (x > 0 && x + buttonSize > width) {
            x = 0;
            y += buttonSize + spacing;
        }
        if (move)
            item->setGeometry(x, y, buttonSize, buttonSize);
        x += buttonSize + spacing;
    }
    // The last row has no spacing below it: one row is 30 high, two are 62.
    return y + buttonSize;
}

int RichTextToolbar::heightForWidth(int width) const
{
    return arrange(width, false);
}

// The width of everything in one row: 23 buttons of 32 and 6 gaps of 7 make 778.
QSize RichTextToolbar::sizeHint() const
{
    int width = 0;
    for (QToolButton *item : m_items)
        width += item ? buttonSize + spacing : gapWidth - spacing;
    return {width, buttonSize};
}

// Far less than sizeHint(), so a narrow box can shrink the toolbar and make it wrap instead of
// being held wide.
QSize RichTextToolbar::minimumSizeHint() const
{
    return {buttonSize * 4, buttonSize};
}

void RichTextToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The buttons are in no QLayout, so this is where they get their places.
    arrange(width(), true);
}

} // namespace pelorin::global
