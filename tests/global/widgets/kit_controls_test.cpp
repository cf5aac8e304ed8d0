// The kit's shared behaviour of controls and dialogs: the keyboard focus ring, the page behind a
// modal piece, in-window popups, check lists, switches, sheets, a page that scrolls and the
// round send button.
#include "global/widgets/accessible_item_views.h"
#include "global/widgets/accessible_roles.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/bottom_sheet.h"
#include "global/widgets/check_list_delegate.h"
#include "global/widgets/chip.h"
#include "global/widgets/drawer_panel.h"
#include "global/widgets/focus_ring.h"
#include "global/widgets/icon_tab_bar.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/long_press_detector.h"
#include "global/widgets/modal_guard.h"
#include "global/widgets/page_scroll_area.h"
#include "global/widgets/popup_closer.h"
#include "global/widgets/rich_text_toolbar.h"
#include "global/widgets/row_control_stops.h"
#include "global/widgets/theme.h"
#include "global/widgets/toggle_switch.h"
#include "platform/delta/delta_document.h"
#include "tests/support/quiet.h"
#include "tests/support/user_input.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace pelorin::global;

namespace {

// Counts the mouse releases that reach it.
class ReleaseCounter : public QWidget
{
public:
    // Left at 0 when a filter on this widget swallows the release, so the long-press test can tell
    // an eaten release from one that was delivered.
    int releases = 0;

protected:
    // Runs just for a release that got past the event filters installed on the widget. The base
    // handler isn't called: it would ignore the event and let it go on to a parent.
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

} // namespace

// Each test slot builds its own window on the stack, waits until it is exposed or active, drives
// it with simulated mouse and key input, and then reads back the focus, signal counts, pixels or
// accessible faces. Qt Test runs initTestCase first and repeats a slot once for each row of its
// _data partner. The windows aren't shared, but the application, its focus and the pointer
// position are, so what one test leaves behind there can reach the next.
class KitControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The theme goes on the application before the first window is built, so the tests below
        // measure themed controls. The cast is needed because instance() is typed as the core
        // application, while styling needs the widget one.
        Theme::apply(qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    // Takes the ring through three states in one window: none while typing in a field, following
    // Tab from button to button, and gone again after the mouse. The order matters, as the last
    // step has to start with a ring showing on the second button.
    void focusRingFollowsTheKeyboardOnly()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Name"));
        auto *first = new QPushButton(QStringLiteral("First"), &window);
        auto *second = new QPushButton(QStringLiteral("Second"), &window);
        layout->addWidget(field);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // An application has a focus widget just while one of its windows is active. Without this
        // wait the focus checks below could read null.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // A text field marks its focus with its own border.
        QTest::keyClick(field, Qt::Key_A);
        // The field has the focus and the last input was a key, so a ring drawn for any keyboard
        // focus would fail here.
        QCOMPARE(FocusRing::currentTarget(), nullptr);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QTRY_COMPARE(FocusRing::currentTarget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_COMPARE(FocusRing::currentTarget(), second);
        // A click leaves no ring that could read as a second selection.
        QTest::mouseClick(first, Qt::LeftButton);
        // Names the mouse as the reason outright. On a platform where a click gives a button no
        // focus, this still moves it to the first button, so the empty target is checked with a
        // mouse-focused button and not with the second one still focused.
        first->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(FocusRing::currentTarget(), nullptr);
    }

    // A flat icon button shows the pointer over it as a round fill, as round as its focus ring:
    // the corners of its square stay as the page draws them, whatever its width (a wider one is
    // a pill).
    void iconButtonHoverIsRound_data()
    {
        // The rows place their buttons apart: the pointer one row leaves behind lies over nothing
        // of the next.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("left");
        // With the left edges at 20 and 120, the square button covers x 20 to 59 and the wide one
        // 120 to 171. The pointer left in the middle of the first, about x 39, is therefore
        // outside the second when its resting picture is taken.
        QTest::newRow("square") << 40 << 20;
        QTest::newRow("wide") << 52 << 120;
    }

    // Compares two pictures of the same button, at rest and under the pointer. Pixels near the
    // corners must be unchanged while one at the top edge must differ, which together tell a
    // rounded fill from a square one and from none.
    void iconButtonHoverIsRound()
    {
        QFETCH(int, width);
        QFETCH(int, left);
        QWidget window;
        window.resize(200, 120);
        QToolButton *button = pelorin::global::makeIconToolButton(
            QStringLiteral("Sync"), QStringLiteral("sync"), &window);
        button->setFixedWidth(width);
        button->move(left, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Has to be taken before the pointer moves in. A picture that already showed the hover
        // would never differ from the later ones, and the wait below would time out.
        const QImage before = button->grab().toImage();
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->underMouse());
        QImage after;
        // The assignment sits inside the condition on purpose: each poll grabs the button again,
        // and the picture that finally differs stays in the variable for the pixel checks.
        QTRY_VERIFY((after = button->grab().toImage()) != before);
        const int w = after.width();
        const int h = after.height();
        // Probes a point two pixels in from both edges at each corner. For a picture 40 wide the
        // columns are 2 and 37, since the last column is 39 and w - 3 mirrors 2.
        for (const QPoint corner :
             {QPoint(2, 2), QPoint(w - 3, 2), QPoint(2, h - 3), QPoint(w - 3, h - 3)})
            QCOMPARE(after.pixel(corner), before.pixel(corner));
        // The fill reaches the middle of the top edge.
        QVERIFY(after.pixel(w / 2, 3) != before.pixel(w / 2, 3));
    }

    // Tabs that share a wide bar draw each icon beside its label, the pair centred in the tab,
    // rather than the icon at the tab's edge far from a centred label.
    void iconTabsKeepTheIconBesideItsLabel()
    {
        // Measures the drawing itself: for each tab it finds the leftmost and rightmost pixels
        // that differ from the tab's ground, then checks how wide that span is and whether it is
        // centred. The window is far wider than three short tabs need, so an icon left at the edge
        // would stretch the span.
        QWidget window;
        window.resize(1100, 80);
        auto *tabs = new pelorin::global::IconTabBar(&window);
        tabs->addIconTab(QStringLiteral("message-text"), QStringLiteral("Messages"));
        tabs->addIconTab(QStringLiteral("file"), QStringLiteral("Media"));
        tabs->addIconTab(QStringLiteral("pin"), QStringLiteral("Pins"));
        tabs->setIconSize(QSize(18, 18));
        tabs->setGeometry(0, 0, 1100, tabs->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Media"));
        const QImage picture = tabs->grab().toImage();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            // Sampled afresh for each tab, just inside its corner, so a tab with a fill of its own
            // is compared with that fill and not with its neighbour's.
            const QRgb ground = picture.pixel(tab.left() + 2, tab.top() + 2);
            // The bounds start crossed over, first at the right edge and last at the left. A tab
            // in which nothing is drawn leaves them that way and fails the first < last check
            // instead of passing as a very narrow drawing.
            int first = tab.right();
            int last = tab.left();
            // Stops short of the tab's last four rows, so a line drawn along the bottom edge isn't
            // counted as part of the icon or label.
            for (int y = tab.top() + 2; y < tab.bottom() - 3; ++y) {
                for (int x = tab.left() + 1; x < tab.right(); ++x) {
                    if (picture.pixel(x, y) != ground) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
                }
            }
            QVERIFY2(first < last, qPrintable(tabs->tabText(i)));
            const int drawn = last - first + 1;
            // The 18 is the icon size set above, 6 is allowed between icon and label, and the rest
            // is the label's text width. A 40 px label gives 64, so up to 76 px passes. If the
            // tabs share the 1100 px evenly, each is about 366 wide, and an icon at the left edge
            // with that label centred would span about 200 px and fail.
            const int wanted = 18 + 6 + tabs->fontMetrics().horizontalAdvance(tabs->tabText(i));
            QVERIFY2(drawn <= wanted + 12,
                     qPrintable(QStringLiteral("%1: %2 px drawn for %3")
                                    .arg(tabs->tabText(i))
                                    .arg(drawn)
                                    .arg(wanted)));
            // Compares the empty space on both sides of the drawing. In a tab from 0 to 365 with
            // pixels drawn from 150 to 214, the margins are 150 and 151, well within the 6 px
            // allowed for rounding and for glyphs narrower than their advance.
            QVERIFY2(std::abs((first - tab.left()) - (tab.right() - last)) <= 6,
                     qPrintable(tabs->tabText(i)));
        }
    }

    // Sends the same mouse click to the outside button with the guard in place and again after it
    // is deleted, so the zero in the first half is shown to come from the guard and not from a
    // click that missed.
    void modalGuardHoldsThePageBehind()
    {
        QWidget window;
        window.resize(400, 300);
        auto *outside = new QPushButton(QStringLiteral("Outside"), &window);
        outside->setGeometry(10, 10, 100, 30);
        auto *modal = new QWidget(&window);
        modal->setGeometry(150, 100, 200, 150);
        auto *inside = new QPushButton(QStringLiteral("Inside"), modal);
        inside->setGeometry(10, 10, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy outsideClicks(outside, &QPushButton::clicked);
        QSignalSpy insideClicks(inside, &QPushButton::clicked);
        // The guard holds from its construction until it is deleted, with no separate call to
        // switch it on.
        auto *guard = new ModalGuard(modal);
        QTest::mouseClick(outside, Qt::LeftButton);
        // The blocked click can't be relied on to move the focus, so it is put on the outside
        // button directly. The Space that follows is then aimed at a focused control behind the
        // modal, the case where a key could slip through.
        outside->setFocus();
        QTest::keyClick(outside, Qt::Key_Space);
        // One count covers both attempts, the mouse click and the Space key.
        QCOMPARE(outsideClicks.size(), 0);
        // A key meant for the page behind brings the focus back inside.
        QVERIFY(modal->isAncestorOf(QApplication::focusWidget()));
        QTest::mouseClick(inside, Qt::LeftButton);
        QCOMPARE(insideClicks.size(), 1);
        // Deleting the guard releases the page. The modal widget itself is still visible, so the
        // click that now gets through depends on the guard alone.
        delete guard;
        QTest::mouseClick(outside, Qt::LeftButton);
        QCOMPARE(outsideClicks.size(), 1);
    }

    // Closed, a modal piece hands the focus back to the control that had it, not to whatever
    // follows the piece in the window; a focus moved elsewhere meanwhile stays.
    void closedModalGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("focusMovedOut");
        QTest::newRow("focusInside") << false;
        QTest::newRow("focusMovedOut") << true;
    }

    // The steps copy the life of a dialog: the opener has the focus, the guard is made, the focus
    // goes into the modal and perhaps out again, the guard is deleted and the modal is hidden. The
    // two rows differ just in whether the focus has left the modal before it closes.
    void closedModalGivesTheFocusBack()
    {
        QFETCH(bool, focusMovedOut);
        QWidget window;
        window.resize(400, 300);
        auto *opener = new QPushButton(QStringLiteral("Opener"), &window);
        opener->setGeometry(10, 10, 100, 30);
        auto *modal = new QWidget(&window);
        modal->setGeometry(150, 100, 200, 150);
        auto *field = new QLineEdit(modal);
        field->setGeometry(10, 10, 150, 30);
        // Created after the field, so it comes next in the window's focus chain. That makes it the
        // widget Qt would move to by itself when the focused field is hidden, and so the wrong
        // answer in the focusInside row.
        auto *after = new QPushButton(QStringLiteral("After"), &window);
        after->setGeometry(10, 250, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        opener->setFocus();
        // Built while the opener still has the focus. If the field were focused first, the control
        // to return to would already have lost it when the guard appeared.
        auto *guard = new ModalGuard(modal);
        field->setFocus();
        if (focusMovedOut)
            after->setFocus();
        // The guard goes before the modal is hidden. Hiding a widget that contains the focus makes
        // Qt pass it along the chain, so the wait below checks where the focus settles after both
        // steps.
        delete guard;
        modal->hide();
        QTRY_COMPARE(QApplication::focusWidget(), focusMovedOut ? after : opener);
    }

    void popupClosesOnEscapeAndPressOutside_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("closes");
        QTest::newRow("escapeInPanel") << "escape" << true;
        QTest::newRow("pressOutside") << "outside" << true;
        QTest::newRow("pressInPanel") << "panel" << false;
        // The owner counts as part of the popup: a press on it is left to the owner and must not
        // run the closing callback.
        QTest::newRow("pressOnOwner") << "owner" << false;
    }

    // Attaches the closer to a panel that is an ordinary child widget, not a window of its own,
    // then performs the row's one action and counts how often the closing callback ran.
    void popupClosesOnEscapeAndPressOutside()
    {
        QFETCH(QString, action);
        QFETCH(bool, closes);
        QWidget window;
        window.resize(400, 300);
        auto *owner = new QPushButton(QStringLiteral("Owner"), &window);
        owner->setGeometry(10, 10, 100, 30);
        auto *elsewhere = new QPushButton(QStringLiteral("Elsewhere"), &window);
        elsewhere->setGeometry(250, 250, 100, 30);
        auto *panel = new QWidget(&window);
        panel->setGeometry(10, 50, 200, 150);
        auto *search = new QLineEdit(panel);
        search->setGeometry(5, 5, 150, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int closings = 0;
        // The callback does the hiding, so the panel's disappearance is the caller's work; the
        // closer's part is deciding when to call it.
        PopupCloser::attach(panel, owner, [&closings, panel] {
            ++closings;
            panel->hide();
        });
        search->setFocus();
        if (action == QLatin1String("escape"))
            QTest::keyClick(search, Qt::Key_Escape);
        else if (action == QLatin1String("outside"))
            QTest::mouseClick(elsewhere, Qt::LeftButton);
        else if (action == QLatin1String("panel"))
            QTest::mouseClick(search, Qt::LeftButton);
        else
            QTest::mouseClick(owner, Qt::LeftButton);
        // Compares an exact count, not the panel's visibility. A click is a press and a release,
        // so a closer that answered both, or went on listening after the panel was hidden, would
        // give 2 and fail.
        QCOMPARE(closings, closes ? 1 : 0);
    }

    void checkListTicksOnAClickAnywhereInTheRow()
    {
        QStandardItemModel model;
        auto *item = new QStandardItem(QStringLiteral("Design"));
        item->setCheckable(true);
        model.appendRow(item);
        QListView list;
        // A view doesn't take ownership of its delegate, so the list is made its parent to have it
        // deleted with the list.
        list.setItemDelegate(new CheckListDelegate(&list));
        list.setModel(&model);
        list.resize(240, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The rectangle is in viewport coordinates, which is why the clicks below are sent to the
        // viewport and not to the list widget.
        const QRect row = list.visualRect(model.index(0, 0));
        QCOMPARE(row.height(), CheckListDelegate::rowHeight);
        // On the name, far from the box.
        const QPoint onName(row.left() + 120, row.center().y());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onName);
        QCOMPARE(item->checkState(), Qt::Checked);
        // The same point a second time must untick the item. This rules out a delegate that can
        // set the tick but not clear it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onName);
        QCOMPARE(item->checkState(), Qt::Unchecked);
    }

    // Flips the switch twice by different routes, on through a click on its text and off through
    // Enter, so each step has to change the state the other left.
    void switchRowFlipsOnItsTextAndCarriesItsName()
    {
        QWidget window;
        auto *toggle = new ToggleSwitch(1.0, &window);
        QWidget *row = ToggleSwitch::labelledRow(QStringLiteral("Enable Video"), toggle, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(row);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(toggle->accessibleName(), QStringLiteral("Enable Video"));
        auto *label = row->findChild<QLabel *>();
        // Checked before use, because findChild returns null when the row holds no label and the
        // click would then be sent to a null widget.
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Return);
        QVERIFY(!toggle->isChecked());
    }

    void pageScrollAreaFollowsTabAndNeverScrollsSideways()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Lives on the stack although the layout makes it a child of the window. Being declared
        // after the window it is destroyed first and leaves the parent's child list, so the window
        // doesn't delete it a second time.
        QLineEdit before;
        layout->addWidget(&before);
        QScrollArea *area = makePageScrollArea(&window);
        layout->addWidget(area);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        QList<QLineEdit *> fields;
        for (int i = 0; i < 30; ++i) {
            fields << new QLineEdit(page);
            // Twice the 300 px the window gets below, so the page wants to be wider than the area.
            // That is what makes the check on the hidden horizontal bar mean something.
            fields.last()->setMinimumWidth(600);
            column->addWidget(fields.last());
        }
        // The page has no parent until here; from now on the scroll area owns it and deletes it.
        area->setWidget(page);
        window.resize(300, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        before.setFocus();
        QTRY_VERIFY(before.hasFocus());

        // The area itself is no Tab stop: Tab goes from the field before it to its first field.
        QTest::keyClick(&before, Qt::Key_Tab);
        QTRY_VERIFY(fields.first()->hasFocus());
        // Starts at 1 because the first field already has the focus: 29 more Tabs lead to the last
        // of the 30 fields. Each key goes to whichever field has the focus at that moment.
        for (int i = 1; i < fields.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(fields.last()->hasFocus());
        QTRY_VERIFY(area->verticalScrollBar()->value() > 0);
        // Maps the last field into the viewport's coordinates, which already include the
        // scrolling. Left unscrolled, it would lie below the viewport's rectangle; showing some
        // part of it is enough to pass.
        QVERIFY(area->viewport()->rect().intersects(
            QRect(fields.last()->mapTo(area->viewport(), QPoint()), fields.last()->size())));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(area->frameShape(), QFrame::NoFrame);
    }

    void roundSendButtonIsFilledWithThePrimary()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *send = new QToolButton(&window);
        send->setAccessibleName(QStringLiteral("Send"));
        Theme::makeRoundFilled(send);
        layout->addWidget(send);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(send->size(), QSize(40, 40));
        // The window's picture: the button's own grab fills its corners with its background.
        const QImage image = window.grab().toImage();
        // The picture is in device pixels while widget positions are logical, so each point is
        // scaled before it is read. At a ratio of 2 the point (20, 8) in the button is read 40 and
        // 16 pixels from its corner.
        const qreal ratio = image.devicePixelRatio();
        const QPoint origin = send->mapTo(&window, QPoint());
        // In a 40 px circle centred on (20, 20), the point (20, 8) is 12 px from the centre and so
        // inside the fill, yet above the middle where an icon would sit. The point (1, 1) tested
        // next is about 27 px away, outside the radius of 20.
        QCOMPARE(QColor(image.pixel((origin + QPoint(20, 8)) * ratio)), Theme::colors().primary);
        // Round: the corner shows the ground, not the fill.
        QVERIFY(QColor(image.pixel((origin + QPoint(1, 1)) * ratio)) != Theme::colors().primary);
    }

    void sheetIsADialogThatStartsOnItsFieldAndTakesEnter()
    {
        AppFrame frame;
        frame.resize(800, 600);
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        // Comes first in the layout, ahead of the password field. The focus landing on the field
        // therefore shows that the sheet picks its text field and not simply its first control.
        auto *toggle = new ToggleSwitch(1.0, content);
        toggle->setAccessibleName(QStringLiteral("Enable Video"));
        auto *field = new QLineEdit(content);
        field->setAccessibleName(QStringLiteral("Password"));
        auto *join = new QPushButton(QStringLiteral("Join"), content);
        // Marks the button that Enter in the field should press; the click count below depends on
        // it.
        join->setDefault(true);
        layout->addWidget(toggle);
        layout->addWidget(field);
        layout->addWidget(join);
        BottomSheet *sheet = frame.showBottomSheet(content);
        // Becomes null when the sheet is destroyed, so the last check can watch for the deletion
        // without touching a dangling pointer. That check polls, since the sheet may go away a few
        // event loop turns after Escape.
        QPointer<BottomSheet> alive(sheet);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(sheet);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Dialog);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QSignalSpy joined(join, &QPushButton::clicked);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(joined.size(), 1);
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(!alive);
    }

    void screenReaderToggleActsAsAClick_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("status chip") << false;
        QTest::newRow("toolbar's Bold") << true;
    }

    // Runs the toggle action a screen reader would call on two kinds of checkable button, and
    // checks for the click as well as the new state. In the toolbar row the result is followed
    // further, into the text editor that the button formats.
    void screenReaderToggleActsAsAClick()
    {
        QFETCH(bool, toolbar);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *editor = new QTextEdit(&window);
        QAbstractButton *button = nullptr;
        if (toolbar) {
            auto *bar = new RichTextToolbar(editor, &window);
            layout->addWidget(bar);
            // Looks the button up by its object name, so the test depends on the toolbar naming it
            // "Bold". A miss gives null, which the check after the branches catches.
            button = bar->findChild<QAbstractButton *>(QStringLiteral("Bold"));
        } else {
            auto *chip = new Chip(QStringLiteral("In Progress"), &window);
            chip->setCheckable(true);
            layout->addWidget(chip);
            button = chip;
        }
        layout->addWidget(editor);
        QVERIFY(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QVERIFY(face && face->actionInterface());
        QVERIFY(face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        QVERIFY(face->state().checkable);
        // QAbstractButton::toggle() changes the state and emits toggled but not clicked. A face
        // that merely toggled the button would leave it checked with its work undone, and the
        // click count below tells the two apart.
        face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The button's work runs (a click), not only its checked look.
        QCOMPARE(clicked.size(), 1);
        QVERIFY(button->isChecked());
        if (toolbar)
            QVERIFY(pelorin::platform::DeltaDocument::charAttributes(editor->currentCharFormat())
                        .contains(QStringLiteral("bold")));
        else
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("In Progress"));
    }

    // A list over a model of three columns reads as one item a row, its shown column's; a table
    // reads as Qt numbers it in its events (the corner, the column headers, then each row's
    // header and cells, hidden ones too), and a marked widget open on a cell stands in the cell's
    // place as the table's own child, in both directions of the walk.
    void itemViewsReadAsShown()
    {
        QStandardItemModel model(3, 3);
        // Each text is its row number followed by its column number, so "12" is row 1, column 2. A
        // cell read from the wrong place shows up by its name.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                model.setItem(
                    row, column, new QStandardItem(QStringLiteral("%1%2").arg(row).arg(column)));
        }
        // Gives one cell a text for assistive tools that differs from what it displays ("11").
        // Both the list and the table must read this one.
        model.item(1, 1)->setData(QStringLiteral("eleven"), Qt::AccessibleTextRole);
        model.setHorizontalHeaderLabels({"A", "B", "C"});
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *list = new QListView(&window);
        list->setModel(&model);
        list->setModelColumn(1);
        list->setAccessibleName(QStringLiteral("Rows"));
        AccessibleItemViews::markRowList(list);
        layout->addWidget(list);
        auto *table = new QTableView(&window);
        table->setModel(&model);
        // The first column and the row headers are hidden so the test can show that they still
        // count in the table's numbering.
        table->setColumnHidden(0, true);
        table->verticalHeader()->hide();
        AccessibleItemViews::markTable(table);
        layout->addWidget(table);
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
        QCOMPARE(rows->role(), QAccessible::List);
        QCOMPARE(rows->text(QAccessible::Name), QStringLiteral("Rows"));
        QStringList names;
        for (int i = 0; i < rows->childCount(); ++i)
            names.append(rows->child(i)->text(QAccessible::Name));
        QCOMPARE(names, QStringList({"01", "eleven", "21"}));
        // One past the last of the three rows: asking for a child that doesn't exist must give
        // null, not a stray item.
        QVERIFY(!rows->child(3));
        QCOMPARE(rows->child(2)->parent(), rows);

        QAccessibleInterface *cells = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(cells->role(), QAccessible::Table);
        names.clear();
        for (int i = 0; i < cells->childCount(); ++i)
            names.append(cells->child(i)->text(QAccessible::Name));
        // The table counts as a grid with one extra row and column for the headers, so 3 by 3
        // cells make 4 * 4 = 16 children. A cell's place is (row + 1) * 4 + column + 1: row 1,
        // column 1 is 2 * 4 + 2 = 10, where "eleven" stands. The corner at 0 has an empty name.
        QCOMPARE(names,
                 QStringList({"",
                              "A",
                              "B",
                              "C",
                              "1",
                              "00",
                              "01",
                              "02",
                              "2",
                              "10",
                              "eleven",
                              "12",
                              "3",
                              "20",
                              "21",
                              "22"}));
        QCOMPARE(cells->tableInterface()->columnCount(), 3);
        QCOMPARE(cells->tableInterface()->cellAt(1, 2)->text(QAccessible::Name),
                 QStringLiteral("12"));

        auto *editor = new QPushButton(QStringLiteral("Edit"));
        editor->setAccessibleName(QStringLiteral("Edit C2"));
        // Marks the button before it is placed on a cell, since it is a marked widget that takes
        // the cell's place among the table's children.
        AccessibleRoles::markButton(editor);
        table->setIndexWidget(model.index(2, 2), editor);
        QTRY_VERIFY(editor->isVisible());
        // Row 2, column 2 is child 3 * 4 + 3 = 15. The checks then go both ways: from the table
        // down to the button by number, and from the button back up to the table and to the same
        // number.
        QAccessibleInterface *inPlace = cells->child(15);
        QCOMPARE(inPlace->object(), editor);
        QCOMPARE(inPlace->text(QAccessible::Name), QStringLiteral("Edit C2"));
        QCOMPARE(inPlace->parent(), cells);
        QCOMPARE(cells->indexOfChild(inPlace), 15);
        // The model's rows change: the faces follow what shows now.
        model.removeRow(0);
        // Two rows are left, so (2 + 1) * 4 = 12 children. "eleven" moves up to row 0 and becomes
        // child 1 * 4 + 2 = 6. The button stays on its own cell, now in row 1, and becomes child 2
        // * 4 + 3 = 11.
        QCOMPARE(cells->childCount(), 12);
        QCOMPARE(cells->child(6)->text(QAccessible::Name), QStringLiteral("eleven"));
        QCOMPARE(cells->child(11)->object(), editor);
    }

    void longPressIsAHeldStillPressAndEatsItsRelease_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("longPresses");
        QTest::addColumn<int>("releasesSeen");
        QTest::addColumn<bool>("tap");
        QTest::newRow("held") << QStringLiteral("held") << 1 << 0 << false;
        QTest::newRow("moved") << QStringLiteral("moved") << 0 << 1 << false;
        QTest::newRow("click") << QStringLiteral("click") << 0 << 1 << true;
        // Only the left button can make a long press: holding the right one gives none, its
        // release still reaches the widget, and it doesn't count as a tap either.
        QTest::newRow("rightHeld") << QStringLiteral("rightHeld") << 0 << 1 << false;
    }

    // Plays one gesture in three stages, press, middle and release, and reads three results
    // afterwards: the long presses signalled, the releases the widget itself saw, and whether the
    // detector took the release for the end of a tap.
    void longPressIsAHeldStillPressAndEatsItsRelease()
    {
        QFETCH(QString, gesture);
        QFETCH(int, longPresses);
        QFETCH(int, releasesSeen);
        QFETCH(bool, tap);
        ReleaseCounter target;
        target.resize(200, 200);
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        auto *detector = new LongPressDetector(&target);
        QSignalSpy pressed(detector, &LongPressDetector::longPressed);
        const QPoint at(50, 60);
        const Qt::MouseButton button = gesture == u"rightHeld" ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(&target, button, {}, at);
        QPoint end = at;
        if (gesture == u"moved") {
            // Four pixels beyond the movement the detector tolerates, so the press no longer
            // counts as held still.
            end = at + QPoint(LongPressDetector::slop + 4, 0);
            QTest::mouseMove(&target, end);
        }
        if (gesture == u"held") {
            QTRY_COMPARE(pressed.size(), 1);
            // The signal must carry the point that was pressed, which the caller needs to act on
            // the right spot.
            QCOMPARE(pressed.first().first().toPoint(), at);
        } else if (gesture != u"click") {
            // A hold still counting would fire before this returns.
            QVERIFY(pelorin::testing::waitUntilQuiet());
        }
        // Released where the pointer ended up, which for the moved gesture isn't where it went
        // down. The click row comes here straight from the press, before a hold can complete.
        QTest::mouseRelease(&target, button, {}, end);
        QCOMPARE(pressed.size(), longPresses);
        QCOMPARE(target.releases, releasesSeen);
        QCOMPARE(detector->releaseEndsTap(), tap);
    }
    // Enter on a focused button presses it as Space does, outside dialogs too; a check box
    // leaves Enter to the dialog round it. The mouse still presses each once.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("push button") << QStringLiteral("push");
        QTest::newRow("tool button") << QStringLiteral("tool");
        QTest::newRow("switch") << QStringLiteral("switch");
        QTest::newRow("check box") << QStringLiteral("check");
    }

    // Uses one spy through four inputs, so the expected counts are running totals. The buttons go
    // 1, 2, 3, 4 for Return, keypad Enter, Space and the mouse; the check box stays at 0 for both
    // Enter keys and then goes to 1 and 2.
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Name"));
        layout->addWidget(field);
        QAbstractButton *button = nullptr;
        if (kind == QLatin1String("push"))
            button = new QPushButton(QStringLiteral("Send"), &window);
        else if (kind == QLatin1String("tool"))
            button = makeIconButton(QStringLiteral("send"), QStringLiteral("Send"), &window);
        else if (kind == QLatin1String("switch"))
            button = new ToggleSwitch(1.0, &window);
        else
            button = new QCheckBox(QStringLiteral("Send"), &window);
        // Set for each kind alike, so that the Tab below reaches the button whatever focus policy
        // its class starts with.
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        field->setFocus(Qt::MouseFocusReason);
        pelorin::testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        pelorin::testing::tapKey(Qt::Key_Return);
        QCOMPARE(clicked.size(), kind == QLatin1String("check") ? 0 : 1);
        // Qt reports the keypad's Enter as a key of its own, apart from Return, so code that
        // handles one can miss the other.
        pelorin::testing::tapKey(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicked.size(), kind == QLatin1String("check") ? 0 : 2);
        pelorin::testing::tapKey(Qt::Key_Space);
        QCOMPARE(clicked.size(), kind == QLatin1String("check") ? 1 : 3);
        // On the check box's box, at its start; on the others' middle.
        const QPoint at = kind == QLatin1String("check") ? QPoint(8, button->height() / 2)
                                                         : button->rect().center();
        // A check box takes clicks just on its box and text, and the layout may stretch it well
        // beyond them, so its middle could be empty space.
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
        QCOMPARE(clicked.size(), kind == QLatin1String("check") ? 2 : 4);
    }

    // A drawer over a page keeps Tab among its own controls, both ways, and Escape from any of
    // them asks it to close; docked beside the page it lets the keyboard go on.
    void drawerPanelKeepsTheKeyboard()
    {
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        before->setAccessibleName(QStringLiteral("Search"));
        row->addWidget(before);
        auto *drawer = new DrawerPanel(&window);
        drawer->setAccessibleName(QStringLiteral("Sections"));
        auto *column = new QVBoxLayout(drawer);
        QList<QPushButton *> buttons;
        for (const QString &name : {QStringLiteral("Home"), QStringLiteral("Shared")}) {
            buttons.append(new QPushButton(name, drawer));
            column->addWidget(buttons.constLast());
        }
        auto *list = new QListView(drawer);
        list->setAccessibleName(QStringLiteral("Files"));
        column->addWidget(list);
        row->addWidget(drawer);
        auto *after = new QPushButton(QStringLiteral("After"), &window);
        row->addWidget(after);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy closing(drawer, &DrawerPanel::closeRequested);
        // The drawer itself takes no Tab.
        QCOMPARE(drawer->focusPolicy(), Qt::NoFocus);

        buttons.first()->setFocus(Qt::MouseFocusReason);
        // Far more presses than the drawer has controls, so the focus must wrap from the last back
        // to the first several times, passing through the list too.
        for (int press = 0; press < 30; ++press) {
            pelorin::testing::tapKey(Qt::Key_Tab);
            QVERIFY2(drawer->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()->accessibleName()));
        }
        for (int press = 0; press < 5; ++press) {
            pelorin::testing::pressChord({Qt::Key_Shift}, Qt::Key_Tab);
            QVERIFY(drawer->isAncestorOf(QApplication::focusWidget()));
        }
        // Escape is tried from the list and then from a button, as a control might keep the key
        // for itself. The drawer just emits its request and stays open, which is why the second
        // try is possible.
        list->setFocus(Qt::TabFocusReason);
        pelorin::testing::tapKey(Qt::Key_Escape);
        QCOMPARE(closing.size(), 1);
        buttons.first()->setFocus(Qt::TabFocusReason);
        pelorin::testing::tapKey(Qt::Key_Escape);
        QCOMPARE(closing.size(), 2);

        // Releases the trap on the same drawer. The list is its last control, so the next Tab must
        // leave for the button after it and not wrap round to Home.
        drawer->setTrapsKeyboard(false);
        list->setFocus(Qt::TabFocusReason);
        pelorin::testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
    }

    // A stack that switches to a page still loading hands the focus to the page itself; it goes
    // on to the page's first control as soon as that shows, and at once when there is one.
    void focusLandsOnAControlNotAContainer()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *stack = new QStackedWidget(&window);
        layout->addWidget(stack);
        auto *first = new QWidget;
        auto *firstLayout = new QVBoxLayout(first);
        auto *field = new QLineEdit(first);
        field->setAccessibleName(QStringLiteral("Search"));
        firstLayout->addWidget(field);
        stack->addWidget(first);
        // Holds a layout but no controls yet, standing for a page whose content arrives later.
        auto *loading = new QWidget;
        loading->setAccessibleName(QStringLiteral("Task Board"));
        auto *loadingLayout = new QVBoxLayout(loading);
        stack->addWidget(loading);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);

        stack->setCurrentWidget(loading);
        // Leaves time for any delayed focus move to happen, so the next check sees where the focus
        // has settled and not a passing state.
        QVERIFY(pelorin::testing::waitUntilQuiet());
        QCOMPARE(QApplication::focusWidget(), loading);
        auto *create = new QPushButton(QStringLiteral("Create"), loading);
        loadingLayout->addWidget(create);
        // A child created under a parent that is already visible starts out hidden. Showing it is
        // the event that should bring the focus over from the page.
        create->show();
        QTRY_COMPARE(QApplication::focusWidget(), create);

        // The other case: this page already has its field, so the focus must go to it without
        // stopping on the page.
        stack->setCurrentWidget(first);
        QTRY_COMPARE(QApplication::focusWidget(), field);
    }
    // Only the control with the keyboard reads focused: a list's current row and a tab bar's
    // current tab read focused only while their view or bar has the keyboard, and a row's
    // control reached by Tab reads focused under its own name, a child of the list.
    void onlyTheControlWithTheKeyboardReadsFocused()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Search"));
        layout->addWidget(field);
        auto *tabs = new QTabBar(&window);
        tabs->addTab(QStringLiteral("Home"));
        tabs->addTab(QStringLiteral("Insert"));
        // Makes the tab current, as is done for the list's first row below, before either has the
        // keyboard. The test can then tell being current from being focused.
        tabs->setCurrentIndex(1);
        tabs->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(tabs);
        QStandardItemModel model;
        for (const QString &name : {QStringLiteral("Convo to Tasks"), QStringLiteral("Standup")})
            model.appendRow(new QStandardItem(name));
        auto *list = new QListView(&window);
        list->setAccessibleName(QStringLiteral("Workflows"));
        list->setModel(&model);
        list->setCurrentIndex(model.index(0, 0));
        int removed = 0;
        // The callback describes a row's controls as a name, a rectangle and an action. Here that
        // is one control at the row's right end: for a row from x 0 to 299 it starts at 275 and is
        // 24 wide.
        new RowControlStops(list, [&removed](const QModelIndex &row, const QRect &rect) {
            return QList<RowControl>{{QStringLiteral("Remove ") + row.data().toString(),
                                      QRect(rect.right() - 24, rect.top(), 24, rect.height()),
                                      [&removed] {
                                          ++removed;
                                      }}};
        });
        layout->addWidget(list);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QAccessibleInterface *listFace = QAccessible::queryAccessibleInterface(list);
        QAccessibleInterface *barFace = QAccessible::queryAccessibleInterface(tabs);
        QVERIFY(listFace && listFace->tableInterface() && barFace);
        // Fetches the cell's face anew at each call, since the same question is asked after every
        // move of the focus and has to reflect the present state.
        const auto rowReadsFocused = [&] {
            QAccessibleInterface *cell = listFace->tableInterface()->cellAt(0, 0);
            return cell && cell->state().focused;
        };
        // The role is checked as well, because a tab bar's accessible children can include its
        // scroll buttons, and one of those would say nothing about the tab.
        const auto tabReadsFocused = [&] {
            QAccessibleInterface *tab = barFace->child(1);
            return tab && tab->role() == QAccessible::PageTab && tab->state().focused;
        };
        QCOMPARE(barFace->child(1)->text(QAccessible::Name), QStringLiteral("Insert"));

        field->setFocus(Qt::MouseFocusReason);
        QVERIFY(!rowReadsFocused());
        QVERIFY(!tabReadsFocused());
        pelorin::testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabs);
        QVERIFY(tabReadsFocused());
        QVERIFY(!rowReadsFocused());
        pelorin::testing::tapKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(rowReadsFocused());
        QVERIFY(!tabReadsFocused());
        // Tab from the row to its control: the control reads focused, the row no longer.
        pelorin::testing::tapKey(Qt::Key_Tab);
        QWidget *stop = QApplication::focusWidget();
        // The stop must be a widget inside the list and not the list itself; otherwise Tab has
        // merely stayed on the row.
        QVERIFY(stop && stop != list && list->isAncestorOf(stop));
        QVERIFY(!rowReadsFocused());
        QAccessibleInterface *stopFace = QAccessible::queryAccessibleInterface(stop);
        QVERIFY(stopFace);
        QCOMPARE(stopFace->text(QAccessible::Name), QStringLiteral("Remove Convo to Tasks"));
        QVERIFY(stopFace->state().focused);
        QCOMPARE(stopFace->parent()->object(), list);
        // The number and the child must agree in both directions, and the list must name this same
        // face as its focused child, so a reader arriving from either side finds one control.
        QVERIFY(listFace->indexOfChild(stopFace) >= 0);
        QCOMPARE(listFace->child(listFace->indexOfChild(stopFace)), stopFace);
        QCOMPARE(listFace->focusChild(), stopFace);
        pelorin::testing::tapKey(Qt::Key_Return);
        // One removal, though the list has two rows with the same kind of control: Enter ran the
        // action of the row the stop belongs to, once.
        QCOMPARE(removed, 1);
        // A click on a tab takes the keyboard there too.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        QVERIFY(!rowReadsFocused());
    }

    // A menu opened from the keyboard opens with its first item current, so Enter right after
    // acts; one opened after a click opens with none, as the mouse expects.
    void keyboardMenuOpensOnItsFirstItem_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("keyboard") << true;
        QTest::newRow("mouse") << false;
    }

    // The last input before the menu opens decides the result, so the two rows differ in just
    // that: a Down key or a click in the same field.
    void keyboardMenuOpensOnItsFirstItem()
    {
        QFETCH(bool, byKeyboard);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        field->setAccessibleName(QStringLiteral("Search"));
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        if (byKeyboard)
            pelorin::testing::tapKey(Qt::Key_Down);
        else
            QTest::mouseClick(field, Qt::LeftButton);
        QMenu menu(&window);
        // A section title is a separator among the menu's actions and can't be chosen, so the
        // first item that can be current is "Access", the second action in the menu.
        menu.addSection(QStringLiteral("Room"));
        QAction *access = menu.addAction(QStringLiteral("Access"));
        menu.addAction(QStringLiteral("Settings"));
        int accessed = 0;
        connect(access, &QAction::triggered, this, [&accessed] { ++accessed; });
        // popup() returns at once, where exec() would block until the menu closed and leave no
        // chance to inspect it.
        menu.popup(window.mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu.isVisible());
        QVERIFY(pelorin::testing::waitUntilQuiet());
        if (!byKeyboard) {
            // With no current item there is nothing for Enter to act on, so the mouse row ends
            // here.
            QVERIFY(!menu.activeAction());
            return;
        }
        QCOMPARE(menu.activeAction(), access);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(accessed, 1);
    }
};

// Supplies main(), which creates the application and runs the slots. The include after it brings
// in the meta-object code that Q_OBJECT needs, because the class is defined in a source file and
// not in a header.
QTEST_MAIN(KitControlsTest)
#include "kit_controls_test.moc"
