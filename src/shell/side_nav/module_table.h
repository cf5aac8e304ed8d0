#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace pelorin::platform {
class ProviderContainer;
}

namespace pelorin::shell {

/// One module of the shell: what the sidebar shows and the route it opens.
struct ModuleEntry
{
    QString name;
    /// Icon font glyph name.
    QString icon;
    /// Shown with "Soon" and not selectable.
    bool comingSoon = false;
    /// The entry's tooltip.
    QString description;
    QString route;
    /// The module's page; a placeholder with the module's name where none is set.
    std::function<QWidget *(platform::ProviderContainer &, QWidget *parent)> page;
};

/// The fixed list of the shell's modules; an entry's index is what "selectedTab" stores.
class ModuleTable
{
public:
    /// Every module in sidebar order.
    static const QList<ModuleEntry> &entries();
    /// The index of the module whose route is route, or -1.
    static int indexOfRoute(const QString &route);
    /// The route at index; "/chat" for an index outside the table.
    static QString routeAt(int index);
    /// A new page of the module at index, made as a child of parent.
    static QWidget *pageAt(int index, platform::ProviderContainer &container, QWidget *parent);
};

} // namespace pelorin::shell
