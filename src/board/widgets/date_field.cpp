/*
 * Shows an optional date as the text of an outlined button. The text, the accessible name and the
 * colour all follow from the stored date in setDate, which the constructor also calls, so an empty
 * field starts with its hint.
 */
#include "date_field.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/theme.h"
#include "platform/date_format/date_format.h"

namespace pelorin::board {

DateField::DateField(const QString &name, QWidget *parent)
    : QPushButton(parent)
    , m_name(name)
{
    setIcon(global::IconFont::icon(QStringLiteral("calendar"), {}, 20));
    setIconSize(QSize(20, 20));
    global::Theme::setButtonVariant(this, global::Theme::ButtonVariant::Outlined);
    setCursor(Qt::PointingHandCursor);
    setDate(std::nullopt);
}

// Emits no signal. The style sheet is set anew each time because its colour depends on whether
// there is a date.
void DateField::setDate(std::optional<QDate> date)
{
    m_date = date;
    const QString text = date ? platform::DateFormat::format(*date, QStringLiteral("MMM dd, yyyy"))
                              : QStringLiteral("Select date");
    setText(text);
    setAccessibleName(m_name + QStringLiteral(": ") + text);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 10px 12px; color: %1; }")
                      .arg(date ? global::Theme::colors().onSurface.name()
                                : global::Theme::colors().onSurfaceVariant.name()));
}

} // namespace pelorin::board
