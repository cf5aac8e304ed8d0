/*
 * Drives the whole workflow builder in a shown window with simulated mouse, wheel, keyboard and
 * accessibility input. A test usually sets up nodes and connections directly through the store,
 * turns canvas points into viewport pixels, sends the input there, and then checks the store's
 * current state and the items the canvas shows for it. That covers the way from pointer to store
 * and back to the drawing. The harness resets the view first, so until a test scales or pans,
 * canvas and viewport coordinates have the same numbers.
 */
#include "workflow/screens/workflow_builder_screen.h"

#include "global/widgets/app_frame.h"
#include "workflow/models/connection_geometry.h"
#include "workflow/models/workflow_graph_store.h"
#include "workflow/widgets/builder_canvas.h"
#include "workflow/widgets/connection_item.h"
#include "workflow/widgets/connector_palette.h"
#include "workflow/widgets/connector_tile.h"
#include "workflow/widgets/node_item.h"
#include "workflow/widgets/port_item.h"

#include <QAccessible>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

using namespace pelorin::workflow;
using pelorin::global::AppFrame;

namespace {

// One shown builder screen with the shortcuts the tests need. The back callback holds this
// harness's address, so a harness has to stay where it was made; each test keeps it as a local
// variable.
struct Harness
{
    explicit Harness(QSize size = QSize(1280, 720))
    {
        frame.resize(size);
        screen = new WorkflowBuilderScreen([this]() { ++backPresses; });
        frame.setContent(screen);
        frame.show();
        // QVERIFY would merely return from the constructor and let the test run on without a
        // usable window, so a failure here ends the whole program.
        if (!QTest::qWaitForWindowExposed(&frame))
            qFatal("window not exposed");
        // Puts canvas point (0, 0) at viewport pixel (0, 0) with scale 1, the starting point the
        // pixel positions in the tests count on.
        canvas()->resetView();
    }

    BuilderCanvas *canvas() const { return screen->canvas(); }
    WorkflowGraphStore *store() const { return screen->store(); }
    QWidget *viewport() const { return canvas()->viewport(); }
    // The result is rounded to whole pixels, which is why tests that map to the canvas and back
    // allow a small difference.
    QPoint toViewport(QPointF canvasPoint) const { return canvas()->mapFromScene(canvasPoint); }
    // Returns the node as the store holds it, looked up by id, and not the local one it was made
    // from. It belongs to the state of that moment: after a drag, read the position through
    // findNode again.
    NodePtr addNode(const QString &title, NodeType type, QPointF at)
    {
        const WorkflowNode node = store()->makeNode(title, type, at);
        store()->handleAddNode(node);
        return store()->current()->findNode(node.id());
    }

    AppFrame frame;
    WorkflowBuilderScreen *screen = nullptr;
    int backPresses = 0;
};

// Presses, visits each point of the path in turn and releases at the last one. With an empty path
// it releases where it pressed, which makes it a click.
void dragOnViewport(QWidget *viewport, QPoint from, const QList<QPoint> &path)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (const QPoint &p : path)
        QTest::mouseMove(viewport, p);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, path.isEmpty() ? from : path.last());
}

} // namespace

class WorkflowBuilderScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paletteTapsAddNodesOnTheDiagonal()
    {
        Harness h;
        // Both clicks come before the nodes are read, because each edit gives the store a new
        // state.
        QTest::mouseClick(h.screen->connectorPalette()->tile(QStringLiteral("If-Else")),
                          Qt::LeftButton);
        QTest::mouseClick(h.screen->connectorPalette()->tile(QStringLiteral("New Email")),
                          Qt::LeftButton);

        const auto &nodes = h.store()->current()->nodes();
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes.at(0)->position(), QPointF(200, 200));
        QCOMPARE(nodes.at(0)->type(), NodeType::Condition);
        QCOMPARE(nodes.at(1)->position(), QPointF(300, 300));
        QCOMPARE(nodes.at(1)->type(), NodeType::Trigger);

        NodeItem *condition = h.canvas()->nodeItem(nodes.at(0)->id());
        QVERIFY(condition);
        QCOMPARE(condition->pos(), QPointF(200, 200));
        QStringList ports;
        // The order of the ports counts here as well as their names: "if" comes before "else".
        for (PortItem *port : condition->ports())
            ports.append(port->port());
        QCOMPARE(ports, (QStringList{QStringLiteral("if"), QStringLiteral("else")}));
        QCOMPARE(h.canvas()->nodeItem(nodes.at(1)->id())->ports().size(), 1);
        // The literal is unsigned and so picks QColor's QRgb constructor, which takes the colour
        // as opaque: red 255, green 152, blue 0.
        QCOMPARE(NodeItem::colorOf(NodeType::Condition), QColor(0xFFFF9800));
    }

    // Each palette item reads as a button whose press adds its node, as a tap does.
    void paletteItemsReadAsButtons()
    {
        Harness h;
        ConnectorTile *tile = h.screen->connectorPalette()->tile(QStringLiteral("If-Else"));
        QVERIFY(tile);
        // findChildren searches the whole widget tree below the palette, so tiles inside nested
        // containers are checked too.
        for (ConnectorTile *item : h.screen->connectorPalette()->findChildren<ConnectorTile *>()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Button);
            QCOMPARE(face->text(QAccessible::Name), item->item().title);
        }
        QAccessibleActionInterface *press =
            QAccessible::queryAccessibleInterface(tile)->actionInterface();
        QVERIFY(press);
        // No mouse event is involved: the press goes through the accessibility interface alone and
        // must still add the node.
        press->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(h.store()->current()->nodes().size(), 1);
        QCOMPARE(h.store()->current()->nodes().at(0)->type(), NodeType::Condition);
    }

    void paletteDropLandsUnderTheTile_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPoint>("dropAt");
        QTest::newRow("identity") << 1.0 << QPointF() << QPoint(300, 200);
        QTest::newRow("scaledUp") << 2.0 << QPointF(-150, -80) << QPoint(420, 310);
        QTest::newRow("scaledDownAndPanned") << 0.5 << QPointF(300, 120) << QPoint(250, 140);
        // The card at (100, 100) covers this point, so the drop has to reach the canvas through an
        // item lying there.
        QTest::newRow("overAnExistingCard") << 1.0 << QPointF() << QPoint(110, 110);
    }

    void paletteDropLandsUnderTheTile()
    {
        QFETCH(qreal, scale);
        QFETCH(QPointF, pan);
        QFETCH(QPoint, dropAt);
        Harness h;
        h.addNode(QStringLiteral("Send Email"), NodeType::Action, QPointF(100, 100));
        // Scaling comes first, about the origin, and the pan then shifts the scaled view. The
        // tile's target is worked out after both, since it depends on the final view.
        h.canvas()->scaleTo(scale, QPointF(0, 0));
        h.canvas()->panBy(pan);

        ConnectorTile *tile = h.screen->connectorPalette()->tile(QStringLiteral("Loop"));
        // Where inside the tile the pointer takes hold. The drop must subtract it again: the
        // pointer is released at dropAt + (12, 9), and the card's corner belongs at dropAt.
        const QPoint grab(12, 9);
        // The pointer ends where the tile's corner plus the grab offset lands on the viewport.
        const QPoint pointerOnTile = tile->mapFromGlobal(h.viewport()->mapToGlobal(dropAt + grab));
        // All events go to the tile, even those far outside it, because Qt keeps sending mouse
        // events to the widget that was pressed until the button is released. Their positions are
        // therefore in the tile's coordinates.
        QTest::mousePress(tile, Qt::LeftButton, {}, grab);
        // A short move first, so that the press has become a drag before the pointer jumps to the
        // canvas.
        QTest::mouseMove(tile, grab + QPoint(30, 0));
        QTest::mouseMove(tile, pointerOnTile);
        QTest::mouseRelease(tile, Qt::LeftButton, {}, pointerOnTile);

        const auto &nodes = h.store()->current()->nodes();
        QCOMPARE(nodes.size(), 2);
        QCOMPARE(nodes.last()->title(), QStringLiteral("Loop"));
        const QPoint corner = h.toViewport(nodes.last()->position());
        // One pixel of difference is allowed because the position went from pixels to canvas units
        // and back to whole pixels.
        QVERIFY2((corner - dropAt).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        // The new card is drawn above the one it was dropped on.
        QVERIFY(h.canvas()->nodeItem(nodes.last()->id())->zValue()
                > h.canvas()->nodeItem(nodes.first()->id())->zValue());
    }

    void paletteDropOutsideTheCanvasAddsNothing()
    {
        Harness h;
        ConnectorTile *tile = h.screen->connectorPalette()->tile(QStringLiteral("Loop"));
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(tile, QPoint(60, 25));
        // The release is 55 pixels across and 20 down from the press. It must count neither as a
        // drop on the canvas nor as a tap, since a tap would add a node.
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(60, 25));
        QVERIFY(h.store()->current()->nodes().isEmpty());
    }

    void portDragConnects_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("connects");
        QTest::newRow("elseOntoAction") << "else"
                                        << "action" << true;
        QTest::newRow("ifOntoCondition") << "if"
                                         << "condition" << true;
        // A trigger takes no incoming connection, whereas the next row shows that a card may be
        // connected to itself.
        QTest::newRow("ontoTrigger") << "else"
                                     << "trigger" << false;
        QTest::newRow("ontoItsOwnCard") << "if"
                                        << "self" << true;
        QTest::newRow("ontoBareCanvas") << "if"
                                        << "canvas" << false;
    }

    void portDragConnects()
    {
        QFETCH(QString, port);
        QFETCH(QString, target);
        QFETCH(bool, connects);
        Harness h;
        const NodePtr source = h.addNode(QStringLiteral("If-Else"), NodeType::Condition, {40, 40});
        const NodePtr action =
            h.addNode(QStringLiteral("Send Email"), NodeType::Action, {420, 300});
        const NodePtr condition = h.addNode(QStringLiteral("Loop"), NodeType::Condition, {60, 380});
        const NodePtr trigger = h.addNode(QStringLiteral("Schedule"), NodeType::Trigger, {700, 40});
        NodePtr targetNode = action;
        if (target == QLatin1String("condition"))
            targetNode = condition;
        else if (target == QLatin1String("trigger"))
            targetNode = trigger;
        else if (target == QLatin1String("self"))
            targetNode = source;
        // The point (120, 90) lies in the body of a card, well below its header, so a connection
        // can be dropped on the card as a whole and need not hit a port. The bare canvas point
        // (600, 600) is clear of all four cards.
        const QPointF dropPoint = target == QLatin1String("canvas")
                                      ? QPointF(600, 600)
                                      : targetNode->position() + QPointF(120, 90);

        PortItem *portItem = nullptr;
        for (PortItem *p : h.canvas()->nodeItem(source->id())->ports()) {
            if (p->port() == port)
                portItem = p;
        }
        QVERIFY(portItem);
        // The first move is a short one away from the port; the second goes straight to the
        // target.
        dragOnViewport(
            h.viewport(),
            h.toViewport(portItem->scenePos()),
            {h.toViewport(portItem->scenePos() + QPointF(20, 20)), h.toViewport(dropPoint)});

        const auto &connections = h.store()->current()->connections();
        QCOMPARE(connections.size(), connects ? 1 : 0);
        // The canvas must show one line per stored connection, so a refused drag may not leave its
        // line behind.
        QCOMPARE(h.canvas()->connectionItemCount(), connections.size());
        if (!connects)
            return;
        QCOMPARE(*connections.first(), Connection(source->id(), targetNode->id(), port));
        ConnectionItem *line = h.canvas()->connectionItems().first();
        // Where the two ports of a condition card sit, measured from its left edge. With the
        // source at (40, 40) the "if" line starts at (40 + 72, 40 + 150) = (112, 190) and the
        // "else" line at (208, 190).
        const qreal startX = port == QLatin1String("if") ? 72 : 168;
        QCOMPARE(line->line().p1(), source->position() + QPointF(startX, 150));
        // Lines end at the middle of the target's top edge; for the action card at (420, 300) that
        // is (540, 300).
        QCOMPARE(line->line().p2(), targetNode->position() + QPointF(120, 0));
        QCOMPARE(line->color(), ConnectionGeometry::colorOf(port));
    }

    void movingANodeMovesOnlyItsLines()
    {
        Harness h;
        const NodePtr a = h.addNode(QStringLiteral("If-Else"), NodeType::Condition, {40, 40});
        const NodePtr b = h.addNode(QStringLiteral("Send Email"), NodeType::Action, {420, 300});
        const NodePtr c = h.addNode(QStringLiteral("Post Message"), NodeType::Action, {800, 40});
        h.store()->onConnectionCreated(a->id(), b->id(), QStringLiteral("if"));
        // A connection from a card to itself has both ends on c, so moving b gives it no reason to
        // change.
        h.store()->onConnectionCreated(c->id(), c->id(), QStringLiteral("default"));
        ConnectionItem *selfLine = nullptr;
        for (ConnectionItem *item : h.canvas()->connectionItems()) {
            if (item->connection()->fromNodeId() == c->id())
                selfLine = item;
        }
        // The item is used again after the drag, so the canvas has to keep it alive and may not
        // rebuild its lines when another node moves.
        const QLineF selfBefore = selfLine->line();
        NodeItem *cardC = h.canvas()->nodeItem(c->id());

        // The drag goes straight to the store, without the mouse, so the canvas can learn of it
        // only from the store.
        h.store()->beginDrag(b->id());
        h.store()->dragBy(b->id(), QPointF(10, 20));
        h.store()->endDrag(b->id());

        // Comparing the item's address shows that the card was kept, not replaced by an equal one.
        QCOMPARE(h.canvas()->nodeItem(c->id()), cardC);
        QCOMPARE(selfLine->line(), selfBefore);
        // The lines are fetched afresh here, so the test does not require the moved line to keep
        // its item.
        for (ConnectionItem *item : h.canvas()->connectionItems()) {
            if (item->connection()->toNodeId() == b->id())
                QCOMPARE(item->line().p2(), QPointF(420 + 10 + 120, 300 + 20));
        }
    }

    void rightClickNearALine_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("opensMenu");
        // The "if" line runs from (92, 170) to (720, 170).
        QTest::newRow("nineUnitsBeside") << QPoint(400, 161) << true;
        // The reach ends just short of ten units: nine still opens the menu, ten does not.
        QTest::newRow("tenUnitsBeside") << QPoint(400, 160) << false;
        QTest::newRow("beyondTheEndWithinReach") << QPoint(726, 165) << true;
        // Distance is measured to the line's end, not to its endless extension. This point is 6
        // beyond the end and 9 above, about 10.8 away, and misses; (726, 165) is 6 and 5 off,
        // about 7.8 away, and hits.
        QTest::newRow("beyondTheEndOutOfReach") << QPoint(726, 161) << false;
        QTest::newRow("farAway") << QPoint(400, 500) << false;
    }

    void rightClickNearALine()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, opensMenu);
        Harness h;
        const NodePtr source = h.addNode(QStringLiteral("If-Else"), NodeType::Condition, {20, 20});
        const NodePtr target =
            h.addNode(QStringLiteral("Send Email"), NodeType::Action, {600, 170});
        h.store()->onConnectionCreated(source->id(), target->id(), QStringLiteral("if"));

        // The press alone opens the menu, before any release. The menu must also not run an event
        // loop of its own, or this call would not return until it was closed.
        QTest::mousePress(h.viewport(), Qt::RightButton, {}, h.toViewport(at));
        QMenu *menu = h.canvas()->connectionMenu();
        QCOMPARE(menu != nullptr, opensMenu);
        if (!opensMenu)
            return;
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Delete Connection"));
        // Triggering the action directly does not close the popup as a mouse click on it would, so
        // the menu is closed separately.
        menu->actions().first()->trigger();
        menu->close();
        QVERIFY(h.store()->current()->connections().isEmpty());
        QCOMPARE(h.canvas()->connectionItemCount(), 0);
    }

    void longPressNearALineOpensItsMenu()
    {
        Harness h;
        const NodePtr source = h.addNode(QStringLiteral("If-Else"), NodeType::Condition, {20, 20});
        const NodePtr target =
            h.addNode(QStringLiteral("Send Email"), NodeType::Action, {600, 170});
        h.store()->onConnectionCreated(source->id(), target->id(), QStringLiteral("if"));
        const QPoint at = h.toViewport(QPointF(400, 165));
        QTest::mousePress(h.viewport(), Qt::LeftButton, {}, at);
        // A left press must not open the menu at once; the check comes before the event loop runs
        // again.
        QVERIFY(!h.canvas()->connectionMenu());
        // Keeps processing events while the button stays down, until the long press is recognised
        // or Qt Test's time limit runs out.
        QTRY_VERIFY(h.canvas()->connectionMenu());
        QTest::mouseRelease(h.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(h.canvas()->connectionMenu()->actions().first()->text(),
                 QStringLiteral("Delete Connection"));
        h.canvas()->connectionMenu()->close();
    }

    void rightClickPicksTheEarlierLine()
    {
        Harness h;
        const NodePtr source = h.addNode(QStringLiteral("If-Else"), NodeType::Condition, {20, 20});
        const NodePtr target =
            h.addNode(QStringLiteral("Send Email"), NodeType::Action, {600, 170});
        // Both lines end at (720, 170) and run along y = 170, from x = 188 for "else" and x = 92
        // for "if". At (400, 165) both are 5 units away, so order decides, and "else" was added
        // first.
        h.store()->onConnectionCreated(source->id(), target->id(), QStringLiteral("else"));
        h.store()->onConnectionCreated(source->id(), target->id(), QStringLiteral("if"));
        QTest::mousePress(h.viewport(), Qt::RightButton, {}, h.toViewport(QPointF(400, 165)));
        QVERIFY(h.canvas()->connectionMenu());
        h.canvas()->connectionMenu()->actions().first()->trigger();
        h.canvas()->connectionMenu()->close();
        const auto &left = h.store()->current()->connections();
        QCOMPARE(left.size(), 1);
        // "if" is left, so the menu acted on the line that was added earlier.
        QCOMPARE(left.first()->port(), QStringLiteral("if"));
    }

    void wheelScaleStaysWithinLimits_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("farIn") << 120 << 4.0;
        QTest::newRow("farOut") << -120 << 0.1;
    }

    void wheelScaleStaysWithinLimits()
    {
        QFETCH(int, delta);
        QFETCH(qreal, expected);
        Harness h;
        const QPoint cursor(300, 250);
        // Noted before any scaling, to be found again under the pointer afterwards.
        const QPointF underCursor = h.canvas()->mapToScene(cursor);
        // Forty wheel turns are more than enough to run into the limit. The bounds are checked
        // after each turn, not just at the end, with a tiny margin for rounding.
        for (int i = 0; i < 40; ++i) {
            QWheelEvent wheel(cursor,
                              h.viewport()->mapToGlobal(cursor),
                              {},
                              QPoint(0, delta),
                              Qt::NoButton,
                              Qt::NoModifier,
                              Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(h.viewport(), &wheel);
            QVERIFY(h.canvas()->scaleFactor() >= BuilderCanvas::minScale - 1e-9);
            QVERIFY(h.canvas()->scaleFactor() <= BuilderCanvas::maxScale + 1e-9);
        }
        QCOMPARE(h.canvas()->scaleFactor(), expected);
        if (delta > 0) {
            // Zooming in keeps the canvas point under the pointer in place.
            QVERIFY((h.toViewport(underCursor) - cursor).manhattanLength() <= 2);
        }

        QTest::mouseClick(h.screen->button(QStringLiteral("Reset view")), Qt::LeftButton);
        QCOMPARE(h.canvas()->scaleFactor(), 1.0);
        // Resetting has to undo the shift as well as the scale, since zooming about the pointer
        // moves the canvas origin too.
        QCOMPARE(h.toViewport(QPointF(0, 0)), QPoint(0, 0));
    }

    void dragFollowsThePointerAtAnyScale()
    {
        Harness h;
        const NodePtr node = h.addNode(QStringLiteral("Send Email"), NodeType::Action, {100, 100});
        h.canvas()->scaleTo(2.0, QPointF(0, 0));
        const int steps = h.store()->undoStack()->count();
        // A point in the card's header, which is where a card can be dragged from. At scale 2 it
        // lies at pixel (320, 240).
        const QPoint header = h.toViewport(node->position() + QPointF(60, 20));
        dragOnViewport(h.viewport(),
                       header,
                       {header + QPoint(40, 0), header + QPoint(80, 0), header + QPoint(120, 0)});
        // The pointer moved 120 pixels, which at scale 2 is 60 canvas units: 100 + 60 = 160.
        QCOMPARE(h.store()->current()->findNode(node->id())->position(), QPointF(160, 100));
        QCOMPARE(h.store()->undoStack()->count(), steps + 1);
        // The shortcuts are sent to the canvas itself. One undo must take back all three moves.
        QTest::keyClick(h.canvas(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(h.store()->current()->findNode(node->id())->position(), QPointF(100, 100));
        QTest::keyClick(h.canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(h.store()->current()->findNode(node->id())->position(), QPointF(160, 100));
    }

    void headerClickLeavesNoUndoStep()
    {
        Harness h;
        const NodePtr first = h.addNode(QStringLiteral("Send Email"), NodeType::Action, {100, 100});
        h.addNode(QStringLiteral("Loop"), NodeType::Condition, {500, 100});
        const int steps = h.store()->undoStack()->count();
        QTest::mouseClick(
            h.viewport(), Qt::LeftButton, {}, h.toViewport(first->position() + QPointF(60, 20)));
        QCOMPARE(h.store()->undoStack()->count(), steps);
        // The clicked card comes to the end of the list, ahead of the one added after it, yet the
        // step count stays as it was.
        QCOMPARE(h.store()->current()->nodes().last()->id(), first->id());
        QVERIFY(h.store()->draggedNodeId().isEmpty());
    }

    void autoPanNearTheWindowEdge_data()
    {
        QTest::addColumn<int>("windowX");
        QTest::addColumn<int>("expectedSlide");
        // The slide is the total over two moves, 20 pixels each. Near the left edge the canvas
        // slides right, near the right edge (1280 - 30 = 1250) it slides left.
        QTest::newRow("thirtyFromTheLeftEdge") << 30 << 40;
        QTest::newRow("windowCentre") << 640 << 0;
        QTest::newRow("thirtyFromTheRightEdge") << 1250 << -40;
    }

    void autoPanNearTheWindowEdge()
    {
        QFETCH(int, windowX);
        QFETCH(int, expectedSlide);
        Harness h;
        // Moves the view away from the canvas's left edge, so there is hidden canvas on that side
        // to slide into view. The card at x = 500 then shows at pixel 200.
        h.canvas()->panBy(QPointF(-300, 0));
        const NodePtr node = h.addNode(QStringLiteral("Send Email"), NodeType::Action, {500, 200});
        const QPoint header = h.toViewport(node->position() + QPointF(60, 20));
        // The pixel position of the canvas origin serves as the measure of how far the view has
        // slid.
        const int before = h.toViewport(QPointF(0, 0)).x();
        const int y = h.viewport()->mapTo(h.screen->window(), header).y();
        // The edge is that of the window, not of the canvas, so the point is given in window
        // coordinates and mapped back. It may fall outside the viewport, which still gets the move
        // because it holds the mouse. Keeping the header's height leaves x as the one thing that
        // varies.
        const QPoint nearEdge = h.viewport()->mapFrom(h.screen->window(), QPoint(windowX, y));
        QTest::mousePress(h.viewport(), Qt::LeftButton, {}, header);
        QTest::mouseMove(h.viewport(), nearEdge);
        const int afterFirst = h.toViewport(QPointF(0, 0)).x();
        // One pixel further down, so that this is a real second move while the distance to the
        // side edge stays the same.
        QTest::mouseMove(h.viewport(), nearEdge + QPoint(0, 1));
        QTest::mouseRelease(h.viewport(), Qt::LeftButton, {}, nearEdge + QPoint(0, 1));
        // The view slides once per pointer move: half the total after the first, all of it after
        // the second.
        QCOMPARE(afterFirst - before, expectedSlide / 2);
        QCOMPARE(h.toViewport(QPointF(0, 0)).x() - before, expectedSlide);
    }

    void paletteMovesToADrawerBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inDrawer");
        // The change lies between 599 and 600: a window exactly 600 wide still has the palette
        // beside the canvas.
        QTest::newRow("600") << 600 << false;
        QTest::newRow("599") << 599 << true;
    }

    void paletteMovesToADrawerBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, inDrawer);
        Harness h(QSize(width, 600));
        QCOMPARE(h.screen->isPaletteInDrawer(), inDrawer);
        // isVisibleTo asks whether the palette itself or a parent below the screen is hidden, so a
        // closed drawer counts as not visible.
        QCOMPARE(h.screen->connectorPalette()->isVisibleTo(h.screen), !inDrawer);
        if (!inDrawer)
            return;
        h.screen->setDrawerOpen(true);
        QVERIFY(h.screen->connectorPalette()->isVisible());
        QTest::mouseClick(h.screen->connectorPalette()->tile(QStringLiteral("Send Email")),
                          Qt::LeftButton);
        QCOMPARE(h.store()->current()->nodes().size(), 1);
        // Adding a node from the drawer leaves it open, so several can be added in a row.
        QVERIFY(h.screen->isDrawerOpen());
    }

    void barButtonsSaveAndGoBack()
    {
        Harness h;
        // Undo and Redo are pressed with an empty history, and the buttons after them must still
        // work.
        QTest::mouseClick(h.screen->button(QStringLiteral("Undo")), Qt::LeftButton);
        QTest::mouseClick(h.screen->button(QStringLiteral("Redo")), Qt::LeftButton);
        QTest::mouseClick(h.screen->button(QStringLiteral("Save")), Qt::LeftButton);
        QCOMPARE(h.frame.currentMessage(), QStringLiteral("Workflow saved"));
        QTest::mouseClick(h.screen->button(QStringLiteral("Back")), Qt::LeftButton);
        // Counted by the callback the harness gave to the screen; one click must call it exactly
        // once.
        QCOMPARE(h.backPresses, 1);
    }

    void nodeMenuDuplicatesAndDeletes()
    {
        Harness h;
        const NodePtr node = h.addNode(QStringLiteral("Send Email"), NodeType::Action, {300, 300});
        // Taken from the card's own geometry, so the test follows if the button is moved.
        const QPoint menuButton =
            h.toViewport(node->position() + NodeItem::menuButtonRect().center());
        QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, menuButton);
        QMenu *menu = h.canvas()->nodeItem(node->id())->openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Duplicate"));
        menu->actions().at(0)->trigger();
        menu->close();
        QCOMPARE(h.store()->current()->nodes().last()->position(), QPointF(340, 340));

        // The copy lies 40 units to the right and below and is drawn on top, but it must not cover
        // this button: the same pixel has to open the original's menu again.
        QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, menuButton);
        // The menu is fetched anew, since the earlier one was closed.
        menu = h.canvas()->nodeItem(node->id())->openMenu();
        QVERIFY(menu);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Delete"));
        menu->actions().at(1)->trigger();
        menu->close();
        QCOMPARE(h.store()->current()->nodes().size(), 1);
        // The node left over is the copy, as no item answers to the original's id any more.
        QVERIFY(!h.canvas()->nodeItem(node->id()));
    }
};

// Widgets need a full QApplication, which this main creates before running the tests.
QTEST_MAIN(WorkflowBuilderScreenTest)
#include "workflow_builder_screen_test.moc"
