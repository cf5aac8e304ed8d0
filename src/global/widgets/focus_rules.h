#pragma once

#include <QList>
#include <QRect>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace pelorin::global {

/// Keyboard rules shared by pages and dialogs: where the focus starts and how Tab stays inside
/// a modal piece of a window.
namespace FocusRules {

/// The widgets inside container that Tab stops at, in the window's Tab order: visible, enabled,
/// taking Tab focus and not handing it to a proxy.
QList<QWidget *> tabStops(QWidget *container);
/// Moves the focus to the next (or previous) Tab stop inside container, wrapping round at the
/// ends, and scrolls it into view inside container; false when container holds none.
bool moveFocusWithin(QWidget *container, bool next);
/// The first text field inside container, else its default button, else its first Tab stop;
/// null when there is none of them.
QWidget *firstField(QWidget *container);
/// Focuses firstField(container); false when there is none. For a dialog, a sheet or a form; a
/// page's focus lands through FocusLanding.
bool focusFirstField(QWidget *container);
/// Makes button the one Enter in a single-line field clicks, for buttons other than push buttons
/// (a push button's own default flag counts as well).
void setDefault(QAbstractButton *button);
/// The enabled, visible default button inside container, or null.
QAbstractButton *defaultButton(QWidget *container);
/// Clicks the default button inside container; false when there is none (Enter in a dialog's
/// single-line field).
bool clickDefaultButton(QWidget *container);

/// A Tab stop and where it lies.
struct Place
{
    QWidget *widget;
    QRect rect;
};
/// Where widget lies in top as laid out: a part scrolled inside top (a scroll area of its own)
/// counts from its start, whatever part of it shows.
QRect laidOutIn(QWidget *widget, QWidget *top);
/// The places in reading order: line by line from the top (a control whose middle lies within
/// a line's height joins it), each line from its start.
QList<QWidget *> readingOrder(QList<Place> places);
/// page's Tab stops in reading order, its floating buttons (property "floatingButton") last and
/// the controls its lists' rows draw left to their rows.
QList<QWidget *> stopsInReadingOrder(QWidget *page);
/// Keeps Tab through page in reading order, whatever order its controls were made in (parts
/// built as they load or come into view): before each Tab the page's stops are put in that
/// order where the page's first stop stands, its floating buttons (property "floatingButton")
/// last.
void keepReadingOrder(QWidget *page);

} // namespace FocusRules

} // namespace pelorin::global
