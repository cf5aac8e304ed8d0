#pragma once

#include <QAbstractButton>

namespace pelorin::global {

/// An entry of a bottom sheet's list: an icon (none when its name is empty), a title and, when
/// given, a subtitle under it, the whole row one button that grows to hold both lines. A marked
/// entry (the current choice) carries a green check at its end.
class SheetOptionButton : public QAbstractButton
{
    Q_OBJECT

public:
    SheetOptionButton(const QString &icon,
                      const QString &title,
                      const QString &subtitle = {},
                      QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    /// Marks the entry as the current choice.
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int leadingWidth() const;
    int trailingWidth() const;

    QString m_icon;
    QString m_title;
    QString m_subtitle;
    bool m_hovered = false;
    bool m_marked = false;
};

} // namespace pelorin::global
