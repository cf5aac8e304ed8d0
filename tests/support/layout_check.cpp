#include "layout_check.h"

#include "global/widgets/bottom_room.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/dialog_backdrop.h"
#include "global/widgets/overlay_frame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>

#include <algorithm>

namespace pelorin::testing {

namespace {

constexpr int tolerance = 2;

QString describe(const QWidget *widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char('#') + widget->objectName();
    QString name = widget->accessibleName();
    if (name.isEmpty()) {
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            name = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            name = label->text();
    }
    if (!name.isEmpty())
        text += QStringLiteral(" \"") + name.left(40) + QLatin1Char('"');
    // The nearest ancestor with a name says where the control is.
    for (const QWidget *at = widget->parentWidget(); at; at = at->parentWidget()) {
        const QString where = !at->objectName().isEmpty() ? at->objectName() : at->accessibleName();
        if (!where.isEmpty()) {
            text += QStringLiteral(" in ") + where;
            break;
        }
    }
    return text;
}

// Covers that are not part of the page's layout: the focus ring, scrims and shadows.
bool isDecoration(const QWidget *widget)
{
    return widget->testAttribute(Qt::WA_TransparentForMouseEvents)
           || widget->objectName() == QLatin1String("focusRing");
}

bool isControl(const QWidget *widget)
{
    if (isDecoration(widget))
        return false;
    if (widget->focusPolicy() & Qt::TabFocus)
        return true;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton *>(widget) != nullptr;
}

bool isViewport(const QWidget *widget)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
    return area && area->viewport() == widget;
}

// The container that cuts widget off without a way to scroll to the rest, or null.
const QWidget *cutBy(const QWidget *widget, const QWidget *window)
{
    QRect rect = widget->rect();
    const QWidget *at = widget;
    while (at != window && at->parentWidget()) {
        rect.translate(at->pos());
        const QWidget *parent = at->parentWidget();
        // Inside a scroll area the rest is reached by scrolling, unless its bar is turned off.
        if (isViewport(parent)) {
            const auto *area = static_cast<const QAbstractScrollArea *>(parent->parentWidget());
            const bool wider =
                rect.right() > parent->width() + tolerance || rect.left() < -tolerance;
            const bool taller =
                rect.bottom() > parent->height() + tolerance || rect.top() < -tolerance;
            const bool scrolls = qobject_cast<const QScrollArea *>(area)
                                 && static_cast<const QScrollArea *>(area)->widget() == at;
            if (scrolls
                && ((wider && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                    || (taller && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)))
                return area;
            return nullptr;
        }
        if (!parent->rect().adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(rect))
            return parent;
        at = parent;
    }
    return nullptr;
}

bool textDoesNotFit(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return false;
        const int needed =
            label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin();
        return label->textFormat() == Qt::PlainText && !label->text().contains(QLatin1Char('\n'))
               && needed > label->contentsRect().width() + tolerance;
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (button->text().isEmpty())
            return false;
        return button->width() + tolerance < button->minimumSizeHint().width()
               || button->width() + tolerance < button->sizeHint().width();
    }
    return false;
}

QString accessibleNameOf(QWidget *widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget))
        return face->text(QAccessible::Name);
    return {};
}

// The part of widget the window shows, in window coordinates: cut by every ancestor.
QRect shownRect(const QWidget *widget, const QWidget *window)
{
    QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *at = widget->parentWidget(); at && at != window; at = at->parentWidget())
        rect &= QRect(at->mapTo(window, QPoint(0, 0)), at->size());
    return rect & window->rect();
}

bool overlaps(const QRect &a, const QRect &b)
{
    const QRect both = a & b;
    return both.width() > tolerance * 2 && both.height() > tolerance * 2;
}

// Something a user presses: a control taking the focus or a button (a label is only read).
bool isPressable(const QWidget *widget)
{
    return !isDecoration(widget)
           && ((widget->focusPolicy() & Qt::TabFocus)
               || qobject_cast<const QAbstractButton *>(widget));
}

// A piece laid by hand over its siblings (a floating add button, a bar pinned to the bottom):
// no layout of its parent places it, it holds a control, and it does not cover the whole of its
// parent as a dialog's scrim does on purpose.
bool floatsOverSiblings(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow() || isDecoration(widget) || isViewport(widget)
        || qobject_cast<const QAbstractScrollArea *>(parent)
        || qobject_cast<const QStackedWidget *>(parent)
        || qobject_cast<const global::DialogBackdrop *>(widget)
        || qobject_cast<const global::BottomSheet *>(widget))
        return false;
    if (const QLayout *layout = parent->layout();
        layout && layout->indexOf(const_cast<QWidget *>(widget)) >= 0)
        return false;
    if (widget->geometry()
            .adjusted(-tolerance, -tolerance, tolerance, tolerance)
            .contains(parent->rect()))
        return false;
    if (isPressable(widget))
        return true;
    const QList<QWidget *> inside = widget->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(), [widget](const QWidget *child) {
        return child->isVisibleTo(widget) && isPressable(child);
    });
}

// True when the scroll area around what lies at cover keeps room enough below its content to
// scroll it out from under cover (global::BottomRoom), in window coordinates.
bool scrollsOutFromUnder(const QAbstractScrollArea *area, const QRect &cover, const QWidget *window)
{
    const QRect viewport = shownRect(area->viewport(), window);
    return global::BottomRoom::of(area) + tolerance >= viewport.bottom() + 1 - cover.top();
}

// True when a scroll area holding widget, up to top, scrolls it out from under cover: a list
// inside a scrolling page (a group's table among the groups) goes with the page's room.
bool anyAreaScrollsOut(const QWidget *widget,
                       const QWidget *top,
                       const QRect &cover,
                       const QWidget *window)
{
    for (const QWidget *at = widget; at && at != top->parentWidget(); at = at->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(at);
        if (area && scrollsOutFromUnder(area, cover, window))
            return true;
    }
    return false;
}

// The rows (cells) a painted list or table draws under cover, named by their first one.
QString paintedRowUnder(const QAbstractItemView *view, const QRect &cover, const QWidget *window)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    const QRect shown = shownRect(view->viewport(), window) & cover;
    if (shown.isEmpty())
        return {};
    const QPoint origin = view->viewport()->mapTo(window, QPoint(0, 0));
    const int rows = std::min(model->rowCount(view->rootIndex()), 2000);
    const int columns = std::min(model->columnCount(view->rootIndex()), 64);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect cell = view->visualRect(index).translated(origin);
            if (cell.isValid() && overlaps(cell, shown))
                return QStringLiteral("row %1, column %2").arg(row).arg(column);
        }
    }
    return {};
}

// Controls and painted rows that a floating or pinned piece lies over, in the siblings drawn
// before it and everything they hold, unless their list scrolls them out from under it.
QStringList coveredBy(const QWidget *cover, const QWidget *window)
{
    QStringList found;
    const QRect over = shownRect(cover, window);
    if (over.isEmpty())
        return found;
    const QWidget *parent = cover->parentWidget();
    const QObjectList &siblings = parent->children();
    const qsizetype own = siblings.indexOf(const_cast<QWidget *>(cover));
    for (qsizetype i = 0; i < own; ++i) {
        auto *sibling = qobject_cast<QWidget *>(siblings.at(i));
        if (!sibling || !sibling->isVisibleTo(window) || sibling->isWindow()
            || !overlaps(shownRect(sibling, window), over))
            continue;
        QList<QWidget *> under = sibling->findChildren<QWidget *>();
        under.prepend(sibling);
        for (const QWidget *widget : std::as_const(under)) {
            if (!widget->isVisibleTo(window) || widget->isWindow() || isViewport(widget))
                continue;
            const QRect shown = shownRect(widget, window);
            if (!overlaps(shown, over))
                continue;
            if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
                if (anyAreaScrollsOut(view, sibling, over, window))
                    continue;
                const QString row = paintedRowUnder(view, over, window);
                if (!row.isEmpty())
                    found.append(describe(widget) + QStringLiteral(" has ") + row
                                 + QStringLiteral(" under ") + describe(cover));
                continue;
            }
            if (!isPressable(widget) || qobject_cast<const QAbstractScrollArea *>(widget)
                || qobject_cast<const QAbstractItemView *>(widget->parentWidget()))
                continue;
            if (anyAreaScrollsOut(widget, sibling, over, window))
                continue;
            found.append(describe(widget) + QStringLiteral(" lies under ") + describe(cover));
        }
    }
    return found;
}

} // namespace

namespace {

// Where widget paints text (its "paintedText" rect, or a label's text), in window coordinates;
// an empty rect when it paints none.
QRect paintedTextIn(const QWidget *widget, const QWidget *window)
{
    QRect text = widget->property("paintedText").toRect();
    if (text.isEmpty()) {
        const auto *label = qobject_cast<const QLabel *>(widget);
        if (!label || label->text().isEmpty())
            return {};
        text = label->contentsRect();
    }
    return QRect(widget->mapTo(window, text.topLeft()), text.size());
}

// A badge a control paints ("paintedBadge", in its own coordinates) drawn over the text of
// another control.
QStringList badgesOverText(const QList<QWidget *> &widgets, const QWidget *window)
{
    QStringList found;
    for (const QWidget *owner : widgets) {
        const QRect badge = owner->property("paintedBadge").toRect();
        if (badge.isEmpty() || !owner->isVisibleTo(window))
            continue;
        const QRect drawn(owner->mapTo(window, badge.topLeft()), badge.size());
        for (const QWidget *other : widgets) {
            if (other == owner || !other->isVisibleTo(window))
                continue;
            const QRect text = paintedTextIn(other, window);
            if (text.isEmpty() || !text.intersects(drawn))
                continue;
            // The badge shows there, not under a dialog or page laid over it.
            const QWidget *top = window->childAt(text.intersected(drawn).center());
            if (top && (top == owner || owner->isAncestorOf(top)))
                found.append(describe(owner) + QStringLiteral(" paints its badge over the text of ")
                             + describe(other));
        }
    }
    return found;
}

} // namespace

QStringList LayoutCheck::faults(QWidget *window)
{
    QStringList found;
    if (!window)
        return found;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // Drawn once now, so the rects controls note as they paint are those of what shows.
    window->grab();
    found.append(badgesOverText(widgets, window));
    for (QWidget *widget : widgets) {
        if (widget->isVisibleTo(window) && floatsOverSiblings(widget))
            found.append(coveredBy(widget, window));
    }
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window) || widget->isWindow() || widget->width() <= 0
            || widget->height() <= 0 || !isControl(widget))
            continue;
        if (const QWidget *cutter = cutBy(widget, window))
            found.append(describe(widget) + QStringLiteral(" is cut off by ") + describe(cutter));
        if (textDoesNotFit(widget)) {
            found.append(describe(widget)
                         + QStringLiteral(" shows its text cut (%1 of %2 px)")
                               .arg(widget->width())
                               .arg(widget->sizeHint().width()));
        }
        // Buttons count without focus too: a field's icon is listed as a button of its own.
        const bool named = (widget->focusPolicy() & Qt::TabFocus)
                           || qobject_cast<QAbstractButton *>(widget) != nullptr;
        if (named && widget->isEnabled() && accessibleNameOf(widget).trimmed().isEmpty())
            found.append(describe(widget) + QStringLiteral(" has no accessible name"));
        // A sibling control drawn above this one and overlapping it.
        const QWidget *parent = widget->parentWidget();
        if (!parent || qobject_cast<const QStackedWidget *>(parent))
            continue;
        const QObjectList &siblings = parent->children();
        const qsizetype own = siblings.indexOf(widget);
        for (qsizetype i = own + 1; i < siblings.size(); ++i) {
            auto *other = qobject_cast<QWidget *>(siblings.at(i));
            // A sheet or dialog laid over the window covers what is under it on purpose.
            if (!other || !other->isVisibleTo(window) || other->isWindow() || !isControl(other)
                || qobject_cast<global::OverlayFrame *>(other)
                || qobject_cast<global::BottomSheet *>(other)
                || qobject_cast<QAbstractScrollArea *>(other)
                || qobject_cast<QAbstractScrollArea *>(widget))
                continue;
            const QRect overlap = widget->geometry().intersected(other->geometry());
            if (overlap.width() > tolerance * 2 && overlap.height() > tolerance * 2)
                found.append(describe(widget) + QStringLiteral(" lies under ") + describe(other));
        }
    }
    return found;
}

} // namespace pelorin::testing
