/*
 * Builds a page with a title row, a search field and a list of sample contacts. The list follows
 * Qt's split of model and view: ContactListModel is given the contacts, ContactRow is the item
 * delegate, and CardListView::configure() is applied to the finished view.
 */
#include "contact_screen.h"

#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "slot/widgets/card_list_view.h"
#include "slot/widgets/contact_list_model.h"
#include "slot/widgets/contact_row.h"
#include "slot/widgets/slot_look.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::slot {

ContactScreen::ContactScreen(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Contact"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(16);

    auto *header = new QHBoxLayout;
    // These 4 pixels add to the page's 16, so the title starts 20 in while the search field starts
    // at 16.
    header->setContentsMargins(4, 0, 0, 0);
    auto *title = global::makeLabel(QStringLiteral("Contact"), this);
    title->setFont(SlotLook::font(24));
    header->addWidget(title, 1);
    global::IconButtonLook look;
    look.iconSize = 24;
    m_add = global::makeIconButton(
        QStringLiteral("account-plus"), QStringLiteral("Add contact"), this, look);
    header->addWidget(m_add);
    layout->addLayout(header);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("Search contacts..."));
    m_search->setAccessibleName(QStringLiteral("Search contacts"));
    global::addLeadingIcon(m_search, QStringLiteral("magnify"), QStringLiteral("Search contacts"));
    // The transparent border at rest is as thick as the focus border, so the text does not shift
    // when the field gains focus.
    m_search->setStyleSheet(
        QStringLiteral(
            "QLineEdit { background: %1; border: 2px solid transparent; border-radius: 24px;"
            " padding: 12px 14px; }"
            "QLineEdit:focus { border: 2px solid %2; }")
            .arg(QColor(global::Theme::Shade::grey200).name(), QColor(SlotLook::accent).name()));
    layout->addWidget(m_search);

    m_list = new QListView(this);
    m_list->setAccessibleName(QStringLiteral("Contacts"));
    // A view takes ownership of neither its model nor its delegate. Passing the list as the parent
    // of both ties their lifetime to it.
    m_list->setModel(new ContactListModel(Contact::demoContacts(), m_list));
    m_list->setItemDelegate(new ContactRow(m_list));
    CardListView::configure(m_list);
    layout->addWidget(m_list, 1);
}

} // namespace pelorin::slot
