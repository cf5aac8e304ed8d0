#pragma once

#include <QHash>
#include <QWidget>

class QStackedWidget;
class QTabBar;
class QToolButton;

namespace pelorin::doc {

/// The editor's ribbon: the tabs "Home", "Insert", "Formulas", "Data" and "View" over a
/// 100-pixel panel of the selected tab's groups, each a title over icon buttons. A tab's panel
/// is made when it is first shown or one of its buttons is asked for.
class SpreadsheetRibbon : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanelHeight = 100;

    struct Group
    {
        QString title;
        QList<std::pair<QString, QString>> buttons; // label, icon name
    };
    struct Tab
    {
        QString title;
        QList<Group> groups;
    };

    explicit SpreadsheetRibbon(QWidget *parent = nullptr);

    /// Every tab with its groups and buttons, in order.
    static const QList<Tab> &layout();
    /// The button of a label on a ribbon tab, or null; makes the tab's panel if need be.
    QToolButton *button(const QString &tab, const QString &label);
    QTabBar *tabBar() const { return m_tabBar; }
    /// Redraws texts and icons in light colours on a dark page, or dark on a light one.
    void setDark(bool dark);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    /// A button was pressed; inert buttons report too, the editor ignores them.
    void buttonPressed(const QString &tab, const QString &label);

private:
    /// The panel of a tab, made on first use.
    QWidget *panel(int index);
    QWidget *buildPanel(const Tab &tab);
    void paintIcons();
    // Shows whole labels where the panel has room; else turns groups, from the last one, into
    // icons with tooltips.
    void fitPanels();
    void fitPanel(QWidget *panel);

    QTabBar *m_tabBar = nullptr;
    QStackedWidget *m_panels = nullptr;
    // By tab index; null until the tab's panel is made.
    QList<QWidget *> m_panelOf;
    QHash<QString, QToolButton *> m_buttons;
    QHash<QToolButton *, QString> m_iconNames;
    bool m_dark = false;
    // Whether a look was applied yet: the same one again is not applied twice.
    bool m_themed = false;
};

} // namespace pelorin::doc
