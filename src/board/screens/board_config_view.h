#pragma once

#include <QString>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::board {

/// The board home's view "config": the selected board's settings in six tabs (name and
/// members, labels, the three status kinds, the activity log). The chosen tab stays while the
/// board changes; every tab's data is asked for when the view opens.
class BoardConfigView : public QWidget
{
    Q_OBJECT

public:
    enum class TabLook { IconOnly, IconAboveShortLabel, IconBesideLabel };

    explicit BoardConfigView(platform::ProviderContainer &container, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabs; }
    QStackedWidget *pages() const { return m_pages; }
    /// The label a tab shows in the current look (empty for icons only).
    QString shownLabel(int tab) const;

    static const QStringList &tabLabels();
    /// The tab look for a window width.
    static TabLook tabLook(int windowWidth);
    /// A label as the middle look shows it: longer than 8 characters, its first 6 and "…".
    static QString shortLabel(const QString &label);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTabLook();

    platform::ProviderContainer &m_container;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    TabLook m_look = TabLook::IconBesideLabel;
    bool m_lookSet = false;
};

} // namespace pelorin::board
