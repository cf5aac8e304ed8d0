#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace pelorin::slot {

/// One event-type card: the title (and the identifier when the card is narrower than 600) over
/// an action row that follows the window's width: from 600 up the copy button and the
/// "Availability", "Schedule" and "Settings" buttons, below it the copy button and a menu of
/// "Available" and "Settings".
class EventTypeCard : public QWidget
{
    Q_OBJECT

public:
    /// Sizes of the header's texts for a width inside the card, and whether the identifier
    /// shows.
    struct HeaderStyle
    {
        int titleSize = 17;
        int idSize = 14;
        bool showsId = false;

        friend bool operator==(const HeaderStyle &, const HeaderStyle &) = default;
    };

    static const QString title;
    static const QString identifier;

    /// The header's look for the width available inside the card.
    static HeaderStyle headerStyleFor(int innerWidth);
    /// True when a window of this width shows the labelled action buttons instead of the menu.
    static bool showsLabelledActions(int windowWidth);

    explicit EventTypeCard(QWidget *parent = nullptr);

    /// The width available inside the card for its header.
    int innerWidth() const;

    QLabel *titleLabel() const { return m_title; }
    QLabel *idLabel() const { return m_id; }
    /// The copy button of the action row in force.
    QToolButton *copyButton() const;
    QPushButton *availabilityButton() const { return m_availability; }
    QPushButton *scheduleButton() const { return m_schedule; }
    QPushButton *settingsButton() const { return m_settings; }
    QToolButton *menuButton() const { return m_menuButton; }
    QMenu *menu() const { return m_menu; }

Q_SIGNALS:
    void copyRequested();
    void availabilityRequested();
    void scheduleRequested();
    void settingsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyWidths();
    QToolButton *makeCopyButton(QWidget *parent);

    QLabel *m_title = nullptr;
    QLabel *m_id = nullptr;
    QWidget *m_wideRow = nullptr;
    QWidget *m_narrowRow = nullptr;
    QToolButton *m_wideCopy = nullptr;
    QToolButton *m_narrowCopy = nullptr;
    QPushButton *m_availability = nullptr;
    QPushButton *m_schedule = nullptr;
    QPushButton *m_settings = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace pelorin::slot
