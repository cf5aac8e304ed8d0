#pragma once

#include <QStringList>
#include <QTabBar>

namespace pelorin::global {

/// A tab bar whose tabs share its width, each drawing its icon and its label side by side,
/// centred together in the tab, in the theme's tab colours (the primary colour while chosen).
/// The label is the tab's text.
class IconTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit IconTabBar(QWidget *parent = nullptr);

    /// Adds a tab showing the icon font's glyph icon beside label; returns its index.
    int addIconTab(const QString &icon, const QString &label);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_icons;
};

} // namespace pelorin::global
