#include "layout_check.h"

#include "global/widgets/bottom_sheet.h"
#include "global/widgets/overlay_frame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>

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

} // namespace

QStringList LayoutCheck::faults(QWidget *window)
{
    QStringList found;
    if (!window)
        return found;
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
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
