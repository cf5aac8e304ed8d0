/*
 * Shows the logo picture over a tagline and sizes both for a wide or a narrow page. The
 * constructor makes the labels and starts with the wide sizes; a later setWide call fetches the
 * picture for the other width and sets the fonts again.
 */
#include "brand_header.h"

#include "core/screens/auth_look.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/startup_warmup.h"

#include <QVBoxLayout>

namespace pelorin::core {

BrandHeader::BrandHeader(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Pelorin"));
    m_logo = new QLabel(this);
    m_logo->setAccessibleName(QStringLiteral("Pelorin logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setTextFormat(Qt::PlainText);
    m_tagline = global::makeLabel(QStringLiteral("Your Unified AI-Native Team OS"), this, true);
    m_tagline->setProperty("authRole", QStringLiteral("onDarkMuted"));
    m_tagline->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_logo);
    layout->addWidget(m_tagline);
    setWide(true);
}

void BrandHeader::setWide(bool wide)
{
    const QPixmap logo = global::StartupWarmup::picture(
        QStringLiteral("image/fulllogo_white.png"), wide ? 250 : 200, devicePixelRatioF());
    if (!logo.isNull()) {
        // The cache key tells whether the label already holds this very pixmap; setting it again
        // would only cause a needless update.
        if (m_logo->pixmap().cacheKey() != logo.cacheKey())
            m_logo->setPixmap(logo);
    } else {
        // Without the image the name still shows, so the page is never headless.
        m_logo->setText(QStringLiteral("Pelorin"));
        // The text's colour comes from this role, through the sheet of the screen around it.
        m_logo->setProperty("authRole", QStringLiteral("onDark"));
        m_logo->setFont(AuthLook::font(wide ? 40 : 32, QFont::Bold));
    }
    m_tagline->setFont(AuthLook::font(wide ? 16 : 14, QFont::Medium));
}

} // namespace pelorin::core
