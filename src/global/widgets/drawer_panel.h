#pragma once

#include <QWidget>

namespace pelorin::global {

/// The panel of a drawer drawn over a page. While it lies over the page (trapsKeyboard), it
/// keeps the keyboard as a dialog does: Tab and Shift+Tab go round its own controls, and
/// Escape from any of them asks for it to close. It is no Tab stop itself. A panel that also
/// shows docked beside the page (a sidebar that becomes a drawer in a narrow window) lets the
/// keyboard go while docked.
class DrawerPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DrawerPanel(QWidget *parent = nullptr);

    bool trapsKeyboard() const { return m_traps; }
    void setTrapsKeyboard(bool traps) { m_traps = traps; }

Q_SIGNALS:
    /// Escape was pressed inside the panel while it lies over the page.
    void closeRequested();

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_traps = true;
};

} // namespace pelorin::global
