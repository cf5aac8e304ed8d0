#pragma once

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTextEdit;
class QToolButton;

namespace pelorin::global {

/// The one formatting toolbar of every rich-text box: undo and redo; bold, italic, underline,
/// strike and inline code; text and background colour; headers 1 to 3; bulleted, numbered and
/// check lists; quote and code block; alignment; link; clear formatting. Its buttons wrap onto
/// more rows in a narrow box. Tab passes it by: Alt+F10 in the text moves to its first button,
/// the arrows, Home and End move along it, Escape or Tab goes back to the text. It edits the delta
/// attributes of the editor's document, so what it sets is what the delta stores.
class RichTextToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextToolbar(QTextEdit *editor, QWidget *parent = nullptr);

    /// The button with the accessible name, or null.
    QToolButton *button(const QString &name) const;

    /// Sets a character attribute on the selection, or for the next typed text without one.
    void setCharAttribute(const QString &key, const QJsonValue &value);
    /// Sets a line attribute on the lines the cursor touches.
    void setLineAttribute(const QString &key, const QJsonValue &value);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *addButton(const QString &name, const QString &icon, bool checkable);
    void addGap();
    /// Focuses the first shown, enabled button from index from on, going by step.
    void focusButton(int from, int step);
    void toggleChar(const QString &key);
    void toggleLine(const QString &key, const QJsonValue &on);
    void pickColor(QToolButton *button, const QString &key);
    void editLink(QToolButton *button);
    void clearFormatting();
    void updateStates();
    /// Places the buttons for width; returns the height used.
    int arrange(int width, bool move) const;

    QPointer<QTextEdit> m_editor;
    // Null entries mark the gaps between groups.
    QList<QToolButton *> m_items;
};

} // namespace pelorin::global
