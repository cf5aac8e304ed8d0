#pragma once

#include <QProxyStyle>

namespace pelorin::global {

/// The program's style over Fusion: draws what the application style sheet cannot reach in the
/// kit's look (check and radio indicators, arrows of combo boxes and menus) and leaves focus to
/// the kit's focus ring instead of Fusion's dotted frames. A drop-down or spin box takes the
/// wheel only while it has the focus; otherwise the wheel scrolls what holds it, so turning the
/// wheel over a form never changes a value in passing. Every password field hides its text
/// behind the same dot. Enter on a focused button (not a check box or radio button) presses it as
/// Space does, everywhere.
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
    void unpolish(QWidget *widget) override;
    int styleHint(StyleHint hint,
                  const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace pelorin::global
