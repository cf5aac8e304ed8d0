#pragma once

#include <QProxyStyle>

namespace pelorin::global {

/// The program's style over Fusion: draws what the application style sheet cannot reach in the
/// kit's look (check and radio indicators, arrows of combo boxes and menus) and leaves focus to
/// the kit's focus ring instead of Fusion's dotted frames. Every password field hides its text
/// behind the same dot. How controls take keys and the wheel is ControlInput's, not the style's.
class KitStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// The dot a hidden password shows per character ("•"), drawn at the field's text size.
    static constexpr char16_t passwordCharacter = 0x2022;

    KitStyle();

    void drawPrimitive(PrimitiveElement element,
                       const QStyleOption *option,
                       QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric,
                    const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    int styleHint(StyleHint hint,
                  const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    using QProxyStyle::polish;
};

} // namespace pelorin::global
