#pragma once

#include <QAbstractButton>
#include <QColor>

class QToolButton;

namespace pelorin::global {

/// A small pill with a text, an optional leading glyph and an optional close button; clickable
/// like a button (and checkable, drawn selected when checked).
class Chip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit Chip(const QString &text = {}, QWidget *parent = nullptr);

    /// Sets the leading glyph by icon-font name; an empty name removes it.
    void setIconName(const QString &name);
    /// Shows or hides the close button, whose press emits closeRequested().
    void setClosable(bool closable);
    /// True when the close button is shown.
    bool isClosable() const;
    /// Overrides the fill and text colours (by default a neutral tonal look).
    void setColors(const QColor &background, const QColor &foreground);
    /// The close button, or null when the chip is not closable.
    QToolButton *closeButton() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// Emitted when the close button is pressed, or Delete/Backspace on a closable chip.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateCloseButton();
    int trailingSpace() const;
    QColor fill() const;
    QColor ink() const;

    QString m_iconName;
    QToolButton *m_close = nullptr;
    QColor m_background;
    QColor m_foreground;
};

} // namespace pelorin::global
