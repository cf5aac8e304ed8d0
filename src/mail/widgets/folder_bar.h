#pragma once

#include <QList>
#include <QWidget>

class QToolButton;

namespace pelorin::mail {

/// The bottom bar of the six folders (Inbox, Draft, Sent, Spam, Archived, Starred); the
/// selected one is drawn in blue, the others in grey.
class FolderBar : public QWidget
{
    Q_OBJECT

public:
    explicit FolderBar(QWidget *parent = nullptr);

    /// Marks the item at index as selected without emitting folderSelected().
    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    /// The item buttons, in bar order.
    const QList<QToolButton *> &items() const { return m_items; }

Q_SIGNALS:
    /// The item at index was chosen.
    void folderSelected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();

    QList<QToolButton *> m_items;
    QStringList m_icons;
    int m_selected = 0;
};

} // namespace pelorin::mail
