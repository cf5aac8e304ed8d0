#pragma once

#include <QColor>
#include <QWidget>

class QPropertyAnimation;
class QPushButton;

namespace pelorin::board {

/// An expansion panel of a grouped view: a header painted in the group's colour or gradient,
/// with the group's name, its dates and, for real groups, edit and delete buttons; under it the
/// group's body, opening and closing in 300 ms. A press on the header (or Enter or Space while
/// it has the focus) asks the owner to toggle; the owner keeps the open flags.
class GroupPanel : public QWidget
{
    Q_OBJECT

public:
    struct Head
    {
        QString title;
        QString subtitle;
        QColor from;
        QColor to;
        /// Real groups carry the buttons; pseudo-groups do not.
        bool editable = false;
        QString editTip;
        QString deleteTip;
    };

    static constexpr int headerHeight = 64;
    static constexpr int animationMs = 300;

    GroupPanel(const Head &head, QWidget *body, QWidget *parent = nullptr);

    const Head &head() const { return m_head; }
    QWidget *body() const { return m_body; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    bool isExpanded() const { return m_expanded; }
    /// Opens or closes the body; animated unless the panel is hidden.
    void setExpanded(bool expanded);

Q_SIGNALS:
    void toggleRequested();
    void editRequested();
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();

    Head m_head;
    QWidget *m_body = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPropertyAnimation *m_animation = nullptr;
    bool m_expanded = true;
};

} // namespace pelorin::board
