/*
 * Builds one input field of an account card and keeps its look in step with focus, error and
 * password visibility. The constructor makes the box, the edit, an eye button for passwords and
 * the error line, then styles the box once. After that, focus events caught on the edit and calls
 * to setError lead to updateBoxStyle, which picks the border from the present state. Eye clicks
 * and setTextHidden change m_hidden and lead to updateEye, which sets the echo mode, the font and
 * the glyph.
 */
#include "auth_input_field.h"

#include "core/screens/auth_look.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::core {

namespace {

constexpr int iconSize = 20;

QColor iconColor(AuthInputField::Look look)
{
    return look == AuthInputField::Look::Light ? QColor::fromRgb(AuthLook::deepBlue)
                                               : QColor(255, 255, 255, 210);
}

} // namespace

AuthInputField::AuthInputField(
    const QString &iconName, const QString &label, bool isPassword, Look look, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_look(look)
    , m_isPassword(isPassword)
{
    setAccessibleName(label);
    m_box = new QFrame(this);
    // updateBoxStyle selects the box by this name. QLabel is a QFrame too, so a bare QFrame rule
    // would also draw the fill and border around the icon.
    m_box->setObjectName(QStringLiteral("authFieldBox"));
    m_box->setAttribute(Qt::WA_StyledBackground, true);
    m_box->setFixedHeight(52);
    m_box->setCursor(Qt::IBeamCursor);

    m_icon = new QLabel(m_box);
    m_icon->setPixmap(
        global::IconFont::pixmap(iconName, iconColor(look), iconSize, devicePixelRatioF()));
    m_icon->setFixedSize(iconSize, iconSize);

    m_edit = new QLineEdit(m_box);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(label);
    m_edit->setAccessibleName(label);
    m_edit->setFont(AuthLook::font(15));
    // Focus events go to the inner edit and not to this widget, so the filter is how the box
    // learns of them.
    m_edit->installEventFilter(this);
    const QString textColor =
        look == Look::Light ? AuthLook::hex(AuthLook::nearBlack) : QStringLiteral("#FFFFFF");
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; "
                                         "padding: 0; color: %1; }")
                              .arg(textColor));
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::PlaceholderText,
                     look == Look::Light ? QColor::fromRgb(AuthLook::mutedGrey)
                                         : QColor(255, 255, 255, 160));
    m_edit->setPalette(palette);

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(14, 0, 6, 0);
    row->setSpacing(12);
    row->addWidget(m_icon);
    row->addWidget(m_edit, 1);

    if (isPassword) {
        m_eye = new QToolButton(m_box);
        m_eye->setAutoRaise(true);
        m_eye->setCursor(Qt::PointingHandCursor);
        m_eye->setFixedSize(40, 40);
        m_eye->setIconSize(QSize(iconSize, iconSize));
        m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; "
                                            "background: transparent; } QToolButton:hover { "
                                            "background: rgba(128, 128, 128, 40); }"));
        connect(m_eye, &QToolButton::clicked, this, [this] { setTextHidden(!m_hidden); });
        // The font depends on whether the text is empty, so it is chosen again at each change.
        connect(m_edit, &QLineEdit::textChanged, this, &AuthInputField::updateTextFont);
        row->addWidget(m_eye);
        updateEye();
    } else {
        // A text field has no eye button at its end: these 8 pixels and the row's right margin of
        // 6 match the left margin of 14.
        row->addSpacing(8);
    }

    m_error = global::makeLabel(QString(), this, true);
    m_error->setFont(AuthLook::font(12, QFont::Medium));
    m_error->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(AuthLook::hex(look == Look::Light ? AuthLook::errorRed : AuthLook::errorOnDark)));
    m_error->setContentsMargins(14, 0, 0, 0);
    m_error->hide();
    global::reserveLine(m_error);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_box);
    layout->addWidget(m_error);
    setFocusProxy(m_edit);
    // Comes last because it reads both m_edit and m_error.
    updateBoxStyle();
}

QString AuthInputField::text() const
{
    return m_edit->text();
}

bool AuthInputField::isTextHidden() const
{
    // Asks the edit and not m_hidden, which stays true on fields that are no passwords although
    // their text is readable.
    return m_edit->echoMode() == QLineEdit::Password;
}

void AuthInputField::setTextHidden(bool hidden)
{
    // Without this return, updateEye would turn a plain field's text into dots.
    if (!m_isPassword)
        return;
    m_hidden = hidden;
    updateEye();
}

void AuthInputField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    // Must follow the two calls above, since the border is chosen from the label's text and
    // visibility.
    updateBoxStyle();
}

QString AuthInputField::error() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

bool AuthInputField::eventFilter(QObject *watched, QEvent *event)
{
    // Qt has already moved the focus when it sends these events, so hasFocus() gives the new
    // state. The event itself is passed on unconsumed.
    if (watched == m_edit
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateBoxStyle();
    return QWidget::eventFilter(watched, event);
}

void AuthInputField::updateBoxStyle()
{
    const bool focused = m_edit->hasFocus();
    // isHidden() reads the label's own flag, so a message set before the page is shown already
    // counts; isVisible() would still be false then.
    const bool failed = !m_error->text().isEmpty() && !m_error->isHidden();
    QString background;
    QString border;
    if (m_look == Look::Light) {
        background = AuthLook::hex(AuthLook::fieldGround);
        // An error wins over focus. At rest the border has the colour of the fill, so no outline
        // shows.
        border = AuthLook::hex(failed    ? AuthLook::errorRed
                               : focused ? AuthLook::brandBlue
                                         : AuthLook::fieldGround);
    } else {
        background = QStringLiteral("rgba(255, 255, 255, 30)");
        border = failed ? AuthLook::hex(AuthLook::errorOnDark)
                        : (focused ? QStringLiteral("#FFFFFF")
                                   : QStringLiteral("rgba(255, 255, 255, 50)"));
    }
    const int width = focused || failed ? 2 : 1;
    m_box->setStyleSheet(
        QStringLiteral("QFrame#authFieldBox { background: %1; border: %2px solid %3; "
                       "border-radius: 12px; }")
            .arg(background)
            .arg(width)
            .arg(border));
}

void AuthInputField::updateTextFont()
{
    // This face's dot is two pixels, half the kit's: hidden characters take the kit's face, so
    // every password field shows the same dots. The placeholder keeps the page's face.
    QFont font = AuthLook::font(15);
    if (m_hidden && !m_edit->text().isEmpty())
        font.setFamilies(global::Theme::fontFamilies());
    // Typing calls this for each character, but the font changes just when the text becomes empty
    // or stops being so, or when the eye is toggled; otherwise setFont is skipped.
    if (m_edit->font() != font)
        m_edit->setFont(font);
}

void AuthInputField::updateEye()
{
    m_edit->setEchoMode(m_hidden ? QLineEdit::Password : QLineEdit::Normal);
    updateTextFont();
    // The echo mode and font above need no button; the glyph and its texts below do.
    if (!m_eye)
        return;
    // Crossed eye while hidden, open eye while shown.
    const QString glyph = m_hidden ? QStringLiteral("eye-off") : QStringLiteral("eye");
    m_eye->setIcon(global::IconFont::icon(glyph, iconColor(m_look), iconSize));
    // Names what a click will do, not the present state: a hidden field labelled "Password" gets
    // "Show password".
    const QString action = m_hidden ? QStringLiteral("Show ") : QStringLiteral("Hide ");
    m_eye->setAccessibleName(action + m_label.toLower());
    m_eye->setToolTip(action + m_label.toLower());
}

} // namespace pelorin::core
