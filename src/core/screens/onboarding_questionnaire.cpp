/*
 * Shows four question cards and sends the answers when the submit button is clicked. The
 * constructor builds each card around a group of chips or radio buttons and hands the group a
 * pointer to the member that holds its answer; the toggle handlers keep that member current, so
 * nothing is read back from the widgets on submit. requestBody turns the members into JSON, and
 * the coroutine submitQuestionnaire sends it, then moves on or shows the failure. m_submitting
 * blocks a second request in the meantime. applyWidth refits margins and cards whenever the page
 * is resized.
 */
#include "onboarding_questionnaire.h"

#include "core/screens/auth_look.h"
#include "core/screens/extract_first_error_message.h"
#include "core/screens/flow_layout.h"
#include "core/screens/loading_button.h"
#include "core/services/auth_service.h"
#include "global/services/secure_storage.h"
#include "global/utils/app_exception.h"
#include "global/utils/route_paths.h"
#include "global/widgets/app_frame.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/chip.h"
#include "global/widgets/focus_landing.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/theme.h"
#include "platform/json/json_read.h"
#include "platform/json/json_text.h"
#include "platform/json/ordered_json_object.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pelorin::core {

namespace {

// The lower bound in both layouts: on a page too narrow for it, the scroll area scrolls sideways
// instead of squeezing the cards.
constexpr int minCardWidth = 300;
// Applies to the wide layout alone; narrow cards take the whole available width.
constexpr int maxWideCardWidth = 500;

// fromRgb ignores the alpha byte, so 0xFF4F46E5 gives an opaque colour with red 0x4F, green 0x46
// and blue 0xE5.
QColor accentColor()
{
    return QColor::fromRgb(OnboardingQuestionnaire::accent);
}

// The answers of a chip question as one text: "[A, B]", "[]" when none is chosen.
QString bracketed(const QStringList &labels)
{
    // The labels are joined without quotes, so a label containing ", " would read as two answers.
    // The labels offered on this page contain none.
    return QLatin1Char('[') + labels.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The reply's object drops an "error" whose value is absent, so its text is asked as well.
bool hasErrorEntry(const JsonReply &reply)
{
    if (reply.object.contains(QStringLiteral("error")))
        return true;
    // If reading the keys throws, the reply counts as having no error entry and the caller goes on
    // to the next page.
    try {
        return platform::orderedKeys(reply.json).contains(QStringLiteral("error"));
    } catch (...) {
        return false;
    }
}

// The icon stands in for the radio button's own indicator, which buildRadios shrinks to nothing.
// It does not follow the checked state by itself, so this has to run once at creation and again on
// each toggle.
void updateRadioLook(QRadioButton *radio)
{
    const bool checked = radio->isChecked();
    radio->setIcon(global::IconFont::icon(checked ? QStringLiteral("radiobox-marked")
                                                  : QStringLiteral("radiobox-blank"),
                                          checked ? accentColor() : QColor(0x7A, 0x7F, 0x8F),
                                          22));
}

} // namespace

OnboardingQuestionnaire::OnboardingQuestionnaire(platform::ProviderContainer &container,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setAccessibleName(QStringLiteral("Onboarding questionnaire"));

    auto *header = global::makeLabel(QStringLiteral("Optimize Your Experience"), this, true);
    header->setAlignment(Qt::AlignCenter);
    header->setFont(global::Theme::font(20, QFont::Bold));
    header->setStyleSheet(QStringLiteral("color: %1;").arg(AuthLook::hex(AuthLook::nearBlack)));

    auto *questions = new QWidget;
    // The scroll area's style sheet finds the widget by this name. If the two stopped matching,
    // the widget would lose its transparent background and cover the gradient of paintEvent.
    questions->setObjectName(QStringLiteral("questionsArea"));
    auto *flow = new FlowLayout(questions, 20, true);
    flow->setContentsMargins(0, 4, 0, 4);

    // Each option pairs the text on screen with the value that is sent: choosing "Mix of both"
    // stores and sends "mixed".
    const QList<Option> roles = {
        {QStringLiteral("Handle all tasks"), QStringLiteral("manager")},
        {QStringLiteral("Specific tasks only"), QStringLiteral("specialist")},
        {QStringLiteral("Mix of both"), QStringLiteral("mixed")},
    };
    const QList<Option> profiles = {
        {QStringLiteral("Individual"), QStringLiteral("individual")},
        {QStringLiteral("Team"), QStringLiteral("team")},
        {QStringLiteral("Organization"), QStringLiteral("organization")},
    };
    // Chips have no separate value: the label itself is stored and sent, so rewording a chip also
    // changes the request.
    flow->addWidget(buildQuestionCard(QStringLiteral("Primary Usage"),
                                      QStringLiteral("What will you use Pelorin for?"),
                                      buildChips({QStringLiteral("Task Management"),
                                                  QStringLiteral("Team Collaboration"),
                                                  QStringLiteral("Project Tracking"),
                                                  QStringLiteral("Client Communication"),
                                                  QStringLiteral("Data Analysis"),
                                                  QStringLiteral("Resource Planning")},
                                                 &m_primaryUsages)));
    flow->addWidget(buildQuestionCard(QStringLiteral("Task Responsibility"),
                                      QStringLiteral("How do you handle team tasks?"),
                                      buildRadios(roles, &m_taskResponsibility)));
    flow->addWidget(buildQuestionCard(QStringLiteral("Departments"),
                                      QStringLiteral("Which teams will be using Pelorin?"),
                                      buildChips({QStringLiteral("Design"),
                                                  QStringLiteral("Engineering"),
                                                  QStringLiteral("Marketing"),
                                                  QStringLiteral("Sales"),
                                                  QStringLiteral("Operations"),
                                                  QStringLiteral("Executive")},
                                                 &m_departments)));
    flow->addWidget(buildQuestionCard(QStringLiteral("Usage Profile"),
                                      QStringLiteral("How are you using Pelorin?"),
                                      buildRadios(profiles, &m_usageProfile)));

    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAccessibleName(QStringLiteral("Questions"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QWidget#questionsArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(26, 28, 36, 60); border-radius: 3px; "
        "min-height: 40px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // The viewport is a widget of its own between the page and the questions; filling it would
    // hide the gradient that the page paints.
    m_scroll->viewport()->setAutoFillBackground(false);
    // Comes after the layout has been set and filled, because QScrollArea needs the widget's
    // layout to be in place by then. The scroll area owns the widget from here on.
    m_scroll->setWidget(questions);

    m_submit = new LoadingButton(QStringLiteral("Complete Setup"), this);
    m_submit->setObjectName(QStringLiteral("completeSetupButton"));
    m_submit->setCursor(Qt::PointingHandCursor);
    m_submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_submit->setFont(global::Theme::font(12, QFont::DemiBold));
    m_submit->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: #FFFFFF; border: none; border-radius: 12px; "
            "min-height: 52px; max-height: 52px; font-weight: 600; }"
            "QPushButton:hover { background: %2; }"
            "QPushButton:pressed { background: %3; }"
            "QPushButton:focus { border: 2px solid %4; }"
            "QPushButton:disabled { background: %5; color: #FFFFFF; }")
            .arg(AuthLook::hex(accent),
                 AuthLook::hex(AuthLook::questionAccentHover),
                 AuthLook::hex(AuthLook::questionAccentPressed),
                 AuthLook::hex(AuthLook::questionAccentRing),
                 AuthLook::hex(AuthLook::questionAccentDisabled)));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->addWidget(header);
    // Only the scroll area has a stretch factor, so it takes up the spare height while the header
    // and the button stay in view however tall the questions become.
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_submit);

    // The flag is tested here because submitQuestionnaire does not test it itself; another caller
    // would need the same check.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (!m_submitting)
            submitQuestionnaire();
    });
    // Has to come last: it uses the layout, the scroll area and the cards created above.
    applyWidth();
}

// Wraps a title, a subtitle and the given options widget in one card, which takes over the options
// widget. The card is also recorded in m_cards, and a card missing from that list would not get
// its width from applyWidth.
QFrame *OnboardingQuestionnaire::buildQuestionCard(const QString &title,
                                                   const QString &subtitle,
                                                   QWidget *options)
{
    auto *card = new QFrame;
    card->setAccessibleName(title);
    card->setObjectName(QStringLiteral("questionCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the card because QLabel is a QFrame too: a plain QFrame rule would draw
    // the border around the title and subtitle as well.
    card->setStyleSheet(QStringLiteral("QFrame#questionCard { background: #FFFFFF; "
                                       "border: 1px solid %1; border-radius: 16px; }")
                            .arg(AuthLook::hex(AuthLook::questionCardOutline)));
    auto *titleLabel = global::makeLabel(title, card, true);
    titleLabel->setFont(global::Theme::font(13, QFont::DemiBold));
    titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(AuthLook::hex(AuthLook::nearBlack)));
    auto *subtitleLabel = global::makeLabel(subtitle, card, true);
    subtitleLabel->setFont(global::Theme::font(10.5));
    subtitleLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(AuthLook::hex(AuthLook::mutedGrey)));

    options->setParent(card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(22, 20, 22, 20);
    layout->setSpacing(6);
    layout->addWidget(titleLabel);
    layout->addWidget(subtitleLabel);
    layout->addSpacing(10);
    layout->addWidget(options);
    // Absorbs the extra height when the card is taller than its contents, which keeps the options
    // directly below the subtitle.
    layout->addStretch(1);
    m_cards.append(card);
    return card;
}

// Builds a multiple-choice group that writes straight into chosen. The handlers keep that pointer,
// so it must refer to storage that lives as long as the page, such as its members.
QWidget *OnboardingQuestionnaire::buildChips(const QStringList &labels, QStringList *chosen)
{
    auto *box = new QWidget;
    auto *flow = new FlowLayout(box, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &label : labels) {
        auto *chip = new global::Chip(label, box);
        chip->setCheckable(true);
        chip->setAccessibleName(label);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QAbstractButton::toggled, this, [chip, label, chosen](bool checked) {
            // The request lists the answers in the order they were chosen.
            chosen->removeAll(label);
            // The label was removed just before, so it cannot appear twice, and a chip chosen
            // again moves to the end. Choosing Sales, then Design, then switching Sales off and on
            // leaves Design, Sales.
            if (checked) {
                chosen->append(label);
                chip->setIconName(QStringLiteral("check"));
                chip->setColors(global::Theme::withAlpha(accentColor(), 0.12), accentColor());
            } else {
                // Undoes the icon and the colours of the checked state; an invalid QColor takes
                // the place of each accent colour.
                chip->setIconName(QString());
                chip->setColors(QColor(), QColor());
            }
            // The icon may change the room the chip needs, so the layout is told to place the
            // chips anew.
            chip->updateGeometry();
        });
        flow->addWidget(chip);
    }
    return box;
}

// Builds a single-choice group that stores the value of the checked option in chosen, which must
// live as long as the page. No option is checked at first, so chosen stays empty until the user
// picks one.
QWidget *OnboardingQuestionnaire::buildRadios(const QList<Option> &options, QString *chosen)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Exclusive: once an answer is chosen it can be changed but not cleared.
    auto *group = new QButtonGroup(box);
    for (const Option &option : options) {
        auto *radio = new QRadioButton(option.label, box);
        radio->setAccessibleName(option.label);
        radio->setCursor(Qt::PointingHandCursor);
        radio->setFont(global::Theme::font(11));
        radio->setIconSize(QSize(22, 22));
        // The built-in indicator is reduced to zero size, leaving the icon set by updateRadioLook
        // as the only mark.
        radio->setStyleSheet(
            QStringLiteral(
                "QRadioButton { color: %1; spacing: 10px; padding: 6px 4px; }"
                "QRadioButton:checked { color: %2; }"
                "QRadioButton::indicator { width: 0px; height: 0px; border: none; image: none; "
                "background: transparent; margin: 0px; }")
                .arg(AuthLook::hex(AuthLook::nearBlack), AuthLook::hex(accent)));
        updateRadioLook(radio);
        group->addButton(radio);
        const QString value = option.value;
        connect(radio, &QRadioButton::toggled, this, [radio, value, chosen](bool checked) {
            updateRadioLook(radio);
            // Changing the answer makes two buttons emit toggled, one with false and one with
            // true. Writing only on true makes the result independent of which signal comes first.
            if (checked)
                *chosen = value;
        });
        layout->addWidget(radio);
    }
    return box;
}

// The chip answers go out as one bracketed text each, for example "[Design, Sales]", not as JSON
// arrays. No question is required: an unanswered chip question gives "[]" and an unanswered radio
// question passes an empty string.
QByteArray OnboardingQuestionnaire::requestBody() const
{
    platform::OrderedJsonObject body;
    body.append(QStringLiteral("primary_usage"), bracketed(m_primaryUsages));
    body.append(QStringLiteral("departments_using"), bracketed(m_departments));
    body.append(QStringLiteral("task_responsibility"), m_taskResponsibility);
    body.append(QStringLiteral("usage_profile"), m_usageProfile);
    return body.toJson();
}

// Keeps the flag, the enabled state and the loading look in step. Each path that set it to true
// must come back here with false while the page exists, or the button stays disabled.
void OnboardingQuestionnaire::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setEnabled(!submitting);
    m_submit->setLoading(submitting);
}

// The click handler drops the returned task, so nobody would see an exception that left this
// coroutine; the outer catch therefore turns every failure into a message.
QCoro::Task<> OnboardingQuestionnaire::submitQuestionnaire()
{
    // The page can be destroyed while the coroutine waits. After each co_await this pointer has to
    // be tested before the page is touched.
    QPointer<OnboardingQuestionnaire> self(this);
    // Held in the coroutine itself, so that using the container after a wait does not go through
    // the page.
    platform::ProviderContainer *container = &m_container;
    try {
        // Built before the first wait, so the request holds the answers as they were at the click,
        // even if chips are toggled while it is under way.
        const QByteArray body = requestBody();
        setSubmitting(true);
        const QByteArray key = co_await container->future(global::encryptionKeyProvider);
        // A page closed this early sends nothing.
        if (!self)
            co_return;
        const std::shared_ptr<AuthService> service = container->read(authServiceProvider);
        const JsonReply reply = co_await service->submitQuestionnaire(body, key);
        if (!self)
            co_return;
        // Done before the reply is examined, so the button works again whichever branch follows.
        self->setSubmitting(false);
        if (!hasErrorEntry(reply)) {
            if (platform::Router *router = platform::RouterView::routerOf(self))
                router->go(global::RoutePaths::newCorvale);
            co_return;
        }
        // An error without usable content keeps the general text: null, or a key found only in the
        // raw text, gives "Submission failed". A string is shown as it is, an object or array is
        // searched for its first message, and a number or boolean is shown as text.
        const QJsonValue error = reply.object.value(QStringLiteral("error"));
        QString message = QStringLiteral("Submission failed");
        if (error.isString())
            message = error.toString();
        else if (error.isObject() || error.isArray())
            message = extractFirstErrorMessage(reply);
        else if (!error.isNull() && !error.isUndefined())
            message = platform::textOfValue(error);
        global::AppFrame::showMessage(self, message);
    } catch (...) {
        const QString message = global::currentExceptionText();
        // Only the page's own cleanup and message depend on it still existing; the failure of a
        // closed page is dropped.
        if (self) {
            self->setSubmitting(false);
            global::AppFrame::showMessage(self, global::shownFailureText(message));
        }
    }
}

void OnboardingQuestionnaire::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0xF6, 0xF7, 0xFF));
    gradient.setColorAt(1, QColor(0xE9, 0xEB, 0xFA));
    painter.fillRect(rect(), gradient);
}

void OnboardingQuestionnaire::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    global::FocusLanding::land(
        this, global::FocusLanding::Start::Field, global::FocusLanding::From::Window);
}

void OnboardingQuestionnaire::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void OnboardingQuestionnaire::applyWidth()
{
    // Wide at 800 pixels, with a scroll bar hint of 10: 800 - 80 - 10 = 710, cut to 500. Narrow at
    // 360: 360 - 32 - 10 = 318, used as it is. Narrow at 320: 278, raised to 300.
    m_wide = global::Breakpoints::isWide(width());
    const int margin = m_wide ? 40 : 16;
    layout()->setContentsMargins(margin, m_wide ? 32 : 20, margin, m_wide ? 28 : 16);
    // The scroll bar's width is subtracted whether or not the bar is showing, so the cards keep
    // their width when it appears or disappears.
    const int available =
        std::max(0, width() - 2 * margin - m_scroll->verticalScrollBar()->sizeHint().width());
    const int cardWidth = m_wide ? std::clamp(available, minCardWidth, maxWideCardWidth)
                                 : std::max(minCardWidth, available);
    for (QFrame *card : std::as_const(m_cards))
        card->setFixedWidth(cardWidth);
}

} // namespace pelorin::core
