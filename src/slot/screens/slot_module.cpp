#include "slot_module.h"

#include "booking_screen.h"
#include "contact_screen.h"
#include "event_type_screen.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "slot/widgets/slot_look.h"

#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

namespace pelorin::slot {

namespace {
struct Tab
{
    const char *icon;
    const char *name;
};
constexpr Tab tabs[] = {
    {"history", "Booking history"},
    {"calendar-check", "Event types"},
    {"account-box-outline", "Contacts"},
};
} // namespace

SlotModule::SlotModule(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Slot"));
    const global::Theme::Colors &colors = global::Theme::colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabs = new QTabBar(this);
    m_tabs->setAccessibleName(QStringLiteral("Booking module tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setIconSize({24, 24});
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar { background: transparent; }"
                       "QTabBar::tab { background: transparent; border: none; padding: 12px 24px;"
                       " border-bottom: 3px solid transparent; }"
                       "QTabBar::tab:selected { border-bottom: 3px solid %1; }"
                       "QTabBar::tab:hover { background: %2; }")
            .arg(colors.primary.name(), colors.surfaceContainerHigh.name()));
    for (const Tab &tab : tabs) {
        const QString name = QString::fromLatin1(tab.name);
        const int index = m_tabs->addTab(QString());
        const QString glyph = QString::fromLatin1(tab.icon);
        // The selected tab shows its icon in the primary colour, the others in grey.
        QIcon icon;
        icon.addPixmap(
            global::IconFont::pixmap(glyph, colors.onSurfaceVariant, 24, devicePixelRatioF()),
            QIcon::Normal,
            QIcon::Off);
        icon.addPixmap(global::IconFont::pixmap(glyph, colors.primary, 24, devicePixelRatioF()),
                       QIcon::Normal,
                       QIcon::On);
        m_tabs->setTabIcon(index, icon);
        m_tabs->setTabToolTip(index, name);
        m_tabs->setAccessibleTabName(index, name);
    }
    layout->addWidget(m_tabs, 0, Qt::AlignLeft);

    connect(m_tabs, &QTabBar::currentChanged, this, &SlotModule::showTab);
    showTab(m_tabs->currentIndex());
}

void SlotModule::showTab(int index)
{
    // A tab's page is built on selection and thrown away when another replaces it, so its
    // demonstration lists are seeded again each time.
    delete m_page;
    switch (index) {
    case 1:
        m_page = new EventTypeScreen(this);
        break;
    case 2:
        m_page = new ContactScreen(this);
        break;
    default:
        m_page = new BookingScreen(this);
        break;
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(m_page, 1);
    // A child added after the module was shown stays hidden until told.
    m_page->show();
}

void SlotModule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(SlotLook::pageBackground));
    // The top bar behind the tabs: the surface colour, no title and no shadow.
    painter.fillRect(QRect(0, 0, width(), m_tabs->height()), global::Theme::colors().surface);
}

} // namespace pelorin::slot
