#pragma once

#include "workflow/models/connector_item.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace pelorin::global {
class DrawerPanel;
}

namespace pelorin::workflow {

class BuilderCanvas;
class ConnectorPalette;
class WorkflowGraphStore;

/// The node-graph builder: an app bar (back, undo, redo, save, reset view), the palette beside
/// the canvas from a window width of 600, in a drawer from the left edge below it. It always
/// opens on an empty graph and keeps nothing when closed.
class WorkflowBuilderScreen : public QWidget
{
    Q_OBJECT

public:
    explicit WorkflowBuilderScreen(std::function<void()> back, QWidget *parent = nullptr);

    WorkflowGraphStore *store() const { return m_store; }
    BuilderCanvas *canvas() const { return m_canvas; }
    ConnectorPalette *connectorPalette() const { return m_palette; }
    /// True while the palette lives in the drawer (window narrower than 600).
    bool isPaletteInDrawer() const { return m_isNarrow; }
    /// True while the drawer is open.
    bool isDrawerOpen() const;
    /// Opens or closes the drawer (narrow layout only).
    void setDrawerOpen(bool open);
    /// The app bar's buttons by accessible name ("Back", "Undo", "Redo", "Save", "Reset view").
    QToolButton *button(const QString &name) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAppBar();
    QToolButton *addBarButton(const QString &icon, const QString &name, const QString &tip);
    void updateLayoutForWidth();
    void layoutDrawer();
    void addFromPalette(const ConnectorItem &item);
    void dropFromPalette(const ConnectorItem &item, QPoint globalPointer, QPoint globalTopLeft);

    std::function<void()> m_back;
    WorkflowGraphStore *m_store;
    BuilderCanvas *m_canvas = nullptr;
    ConnectorPalette *m_palette = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_scrim = nullptr;
    global::DrawerPanel *m_drawer = nullptr;
    QToolButton *m_edgeHandle = nullptr;
    QList<QToolButton *> m_buttons;
    bool m_isNarrow = false;
    QPoint m_edgePress;
};

} // namespace pelorin::workflow
