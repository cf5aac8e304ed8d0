#pragma once

#include <QList>
#include <QWidget>

#include <utility>

class QMenu;
class QToolButton;

namespace pelorin::shell {

/// Services in display order with whether each is connected.
using ConnectedServices = QList<std::pair<QString, bool>>;

/// The connected services in the Lumexa header: the first five as small icon circles, the rest
/// in the menu of an overflow button.
class LumexaServiceIndicators : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shownCount = 5;

    explicit LumexaServiceIndicators(const ConnectedServices &services, QWidget *parent = nullptr);

    /// The icon-font name of a service's icon, chosen by its lower-cased name.
    static QString serviceIconName(const QString &service);
    /// The names of the services shown as circles, in order.
    QStringList shownServices() const { return m_shown; }
    /// The overflow button, or null when five or fewer services are connected.
    QToolButton *overflowButton() const { return m_overflowButton; }
    /// The overflow button's menu, or null without the button.
    QMenu *overflowMenu() const { return m_overflowMenu; }

private:
    QStringList m_shown;
    QToolButton *m_overflowButton = nullptr;
    QMenu *m_overflowMenu = nullptr;
};

} // namespace pelorin::shell
