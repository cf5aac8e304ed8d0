#pragma once

#include "module_table.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace pelorin::shell {

/// One module of the app sidebar: its icon and name, a highlight while chosen, and a "Soon"
/// badge on modules that cannot be opened yet.
class AppNavigationItem : public QAbstractButton
{
    Q_OBJECT

public:
    AppNavigationItem(const ModuleEntry &entry, QWidget *parent = nullptr);

    const ModuleEntry &entry() const { return m_entry; }
    /// The highlight fades when animated; without, it shows (or goes) at once.
    void setSelected(bool selected, bool animated = true);
    bool isSelected() const { return m_selected; }
    bool isHighlightFading() const { return m_highlight.state() == QAbstractAnimation::Running; }
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    /// Packs the entry into a lower row, for a rail too short to show every entry at full height.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    /// The row's height for a state.
    static int rowHeight(bool collapsed, bool compact);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    ModuleEntry m_entry;
    bool m_selected = false;
    bool m_collapsed = true;
    bool m_compact = false;
    QVariantAnimation m_highlight;
};

} // namespace pelorin::shell
