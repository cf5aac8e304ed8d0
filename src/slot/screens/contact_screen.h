#pragma once

#include <QWidget>

class QLineEdit;
class QListView;
class QToolButton;

namespace pelorin::slot {

/// The contacts tab: "Contact" with an add-person button, a search field that filters nothing
/// and the demonstration contacts, seeded when the tab is built.
class ContactScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ContactScreen(QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListView *contactList() const { return m_list; }
    QToolButton *addButton() const { return m_add; }

private:
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
    QToolButton *m_add = nullptr;
};

} // namespace pelorin::slot
