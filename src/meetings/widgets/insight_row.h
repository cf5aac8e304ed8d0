#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace pelorin::meetings {

/// One row of an insights section: a round leading mark (initials, or an icon), a title, lines
/// under it and a text at the right.
struct InsightRow
{
    QString id;
    /// Initials in a circle; empty with no icon gives a person icon.
    QString initials;
    /// An icon instead of the circle, when set.
    QString icon;
    QString title;
    bool boldTitle = false;
    QStringList lines;
    /// The lines' colour; invalid gives the grey of secondary text.
    QColor lineColor;
    QString trailing;
    /// Whether the row has a leading mark at all.
    bool hasLeading = true;
};

} // namespace pelorin::meetings
