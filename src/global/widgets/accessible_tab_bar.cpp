/*
 * Gives tab bars an accessibility interface of their own. Once the factory is registered, Qt gets
 * a bar's interface from it, and that object lists the tabs first and the bar's visible child
 * widgets after them. A tab is no widget, so an object is made for it when first asked for, kept
 * under its index, and reads name, place and state live from the bar. These tab objects sit in
 * Qt's accessibility cache and are deleted together with the bar's object.
 */
#include "accessible_tab_bar.h"

#include "accessible_drawn_item.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QTabBar>

namespace pelorin::global::AccessibleTabBar {

namespace {

/// text without the "&" that marks a shortcut letter ("&&" is a plain "&").
QString withoutMnemonic(const QString &text)
{
    // A lone "&" is dropped and a pair leaves one: "&Save && Close" becomes "Save & Close".
    // Stepping over the second "&" keeps it from being read as a mark itself, and the length test
    // covers an "&" at the very end, which is dropped.
    QString plain;
    plain.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('&')) {
            if (at + 1 < text.size() && text.at(at + 1) == QLatin1Char('&'))
                plain.append(text.at(++at));
            continue;
        }
        plain.append(text.at(at));
    }
    return plain;
}

/// One tab of a bar.
class TabFace : public AccessibleDrawnItem, public QAccessibleActionInterface
{
public:
    TabFace(QTabBar *bar, int tab)
        : AccessibleDrawnItem(bar)
        , m_bar(bar)
        , m_tab(tab)
    {}

    // A tab is known by its position alone: with three tabs left, the object for index 3 is
    // invalid. The methods that read the bar ask here first, since the bar may be gone as well.
    bool isValid() const override { return m_bar && m_tab < m_bar->count(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name) {
            const QString name = m_bar->accessibleTabName(m_tab);
            return name.isEmpty() ? withoutMnemonic(m_bar->tabText(m_tab)) : name;
        }
        if (t == QAccessible::Description)
            return m_bar->tabToolTip(m_tab);
        return {};
    }

    QRect rect() const override
    {
        if (!isValid() || !m_bar->isVisible())
            return {};
        const QRect tab = m_bar->tabRect(m_tab);
        return QRect(m_bar->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        const bool current = m_bar->currentIndex() == m_tab;
        state.selectable = true;
        state.selected = current;
        state.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        state.focused = current && m_bar->hasFocus();
        state.disabled = !m_bar->isTabEnabled(m_tab);
        // tabRect is null for a hidden tab and meets nothing, so visibility is asked first;
        // otherwise such a tab would read as merely scrolled out of sight.
        if (!m_bar->isVisible() || !m_bar->isTabVisible(m_tab)) {
            state.invisible = true;
        } else if (!m_bar->rect().intersects(m_bar->tabRect(m_tab))) {
            state.offscreen = true;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast must come before the pointer turns into void *: the action interface is a
        // second base and need not share the object's address.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid() && m_bar->isTabEnabled(m_tab))
            m_bar->setCurrentIndex(m_tab);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QTabBar *bar() const { return m_bar; }
    int tab() const { return m_tab; }

private:
    QPointer<QTabBar> m_bar;
    int m_tab;
};

/// A tab bar: its tabs, then its own child controls (the scroll arrows, a tab's close button).
class TabBarFace : public QAccessibleWidget
{
public:
    explicit TabBarFace(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
    {}
    ~TabBarFace() override
    {
        // The tab objects were registered with Qt's cache and are held here only by id, so they
        // have to be deleted through it.
        for (const QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    QList<QWidget *> controls() const
    {
        // Built anew at each call, in the order of the bar's children. child() and indexOfChild()
        // both number from this list, so they agree while the same controls show.
        QList<QWidget *> shown;
        for (QObject *child : bar()->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (control && control->isVisible() && !control->isWindow())
                shown.append(control);
        }
        return shown;
    }
    int childCount() const override { return bar()->count() + int(controls().size()); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0)
            return nullptr;
        if (index < bar()->count())
            return tabFace(index);
        // With three tabs and two controls, indexes 0 to 2 are tabs, index 4 gives rest.at(1), and
        // index 5 is past the end and gives null.
        const QList<QWidget *> rest = controls();
        const int at = index - bar()->count();
        return at < rest.size() ? QAccessible::queryAccessibleInterface(rest.at(at)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const auto *tab = dynamic_cast<const TabFace *>(child))
            return tab->bar() == bar() && tab->tab() < bar()->count() ? tab->tab() : -1;
        auto *control = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
        const int at = control ? int(controls().indexOf(control)) : -1;
        return at < 0 ? -1 : bar()->count() + at;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = bar()->mapFromGlobal(QPoint(x, y));
        // Controls lie over the tabs and are tried first; otherwise a point on a close button
        // would find the tab beneath it.
        for (QWidget *control : controls()) {
            if (control->geometry().contains(at))
                return QAccessible::queryAccessibleInterface(control);
        }
        const int tab = bar()->tabAt(at);
        return tab >= 0 ? tabFace(tab) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!bar()->hasFocus() || bar()->currentIndex() < 0)
            return nullptr;
        return tabFace(bar()->currentIndex());
    }

private:
    QAccessibleInterface *tabFace(int tab) const
    {
        // value() gives 0 for an index not asked for yet. A kept id may also have lost its object;
        // then a new one takes over the entry.
        if (const QAccessible::Id id = m_tabs.value(tab)) {
            if (QAccessibleInterface *kept = QAccessible::accessibleInterface(id))
                return kept;
        }
        auto *made = new TabFace(bar(), tab);
        m_tabs.insert(tab, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable QHash<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface *tabBarFactory(const QString &, QObject *object)
{
    auto *bar = qobject_cast<QTabBar *>(object);
    // Null sends Qt on to the other factories, so other objects keep their usual interfaces.
    return bar ? new TabBarFace(bar) : nullptr;
}

} // namespace

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(tabBarFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace pelorin::global::AccessibleTabBar
