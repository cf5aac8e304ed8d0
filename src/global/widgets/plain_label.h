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

/// Creates a plain-text label; wordWrap breaks long text over several lines.
PlainLabel *makeLabel(const QString &text, QWidget *parent = nullptr, bool wordWrap = false);

} // namespace pelorin::global
