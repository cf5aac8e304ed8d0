#pragma once

#include <QLabel>

namespace pelorin::global {

/// A label for text that comes from outside (server, user input): always plain text, never HTML,
/// never opens links.
class PlainLabel : public QLabel
{
    Q_OBJECT

public:
    explicit PlainLabel(const QString &text = {}, QWidget *parent = nullptr);

    /// Makes the text selectable with the mouse and keyboard (still plain text).
    void setSelectable(bool selectable);
};

/// Keeps one line of room for label while it is hidden or empty, so that a form does not move
/// when a message appears in it (a field's error line).
void reserveLine(QLabel *label);

/// Creates a plain-text label; wordWrap breaks long text over several lines.
PlainLabel *makeLabel(const QString &text, QWidget *parent = nullptr, bool wordWrap = false);

} // namespace pelorin::global
