/*
 * Builds a fixed-size card with an icon on the left and a value above its label on the right.
 * Everything is laid out once in the constructor; the two labels are kept only so that the
 * accessors can hand them out.
 */
#include "stat_card.h"

#include "global/widgets/icon_font.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pelorin::meetings {

using global::Theme;

StatCard::StatCard(const QString &icon, const QString &label, const QString &value, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("statCard"));
    Theme::makeCard(this);
    // This is the class's own constant, which hides QWidget::size().
    setFixedSize(size);
    // Joins both texts for a screen reader, as in "Meetings: 12".
    setAccessibleName(label + QStringLiteral(": ") + value);
    const auto &colors = Theme::colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 10, 8);
    row->setSpacing(10);
    auto *mark = new QLabel(this);
    // The device pixel ratio is passed along so the icon can be rendered for the screen's density
    // while taking 32 logical pixels.
    mark->setPixmap(global::IconFont::pixmap(icon, colors.primary, 32, devicePixelRatioF()));
    mark->setFixedSize(32, 32);
    row->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_value = global::makeLabel(value, this);
    m_value->setObjectName(QStringLiteral("statValue"));
    QFont valueFont = Theme::font();
    valueFont.setPixelSize(16);
    valueFont.setBold(true);
    m_value->setFont(valueFont);
    m_label = global::makeLabel(label, this);
    m_label->setObjectName(QStringLiteral("statLabel"));
    QFont labelFont = Theme::font();
    labelFont.setPixelSize(12);
    m_label->setFont(labelFont);
    global::setTextColor(m_label, colors.onSurfaceVariant);
    // Equal stretches above and below keep the two lines centred vertically.
    texts->addStretch(1);
    texts->addWidget(m_value);
    texts->addWidget(m_label);
    texts->addStretch(1);
    row->addLayout(texts, 1);
}

} // namespace pelorin::meetings
