/*
 * Lays out the top bar and keeps its search box where the window's width calls for it. Width
 * changes arrive through an event filter on the top-level window, pass through setWide() and end
 * in placeSearchField(), which alone creates and deletes the box. Typed text goes the other way,
 * out to the module registry together with the provider container. The width state and the open
 * flag of the search row decide between them whether a box exists at all.
 */
#include "app_bar_header.h"

#include "global/services/module_hooks.h"
#include "global/widgets/breakpoints.h"
#include "global/widgets/field_icon.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/icon_tool_button.h"
#include "global/widgets/palette_colors.h"
#include "global/widgets/theme.h"
#include "platform/state/provider_container.h"
#include "shell/notifications/notification_dropdown_menu.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelorin::shell {

using namespace pelorin::global;

namespace {

constexpr int searchHeight = 40;

// The side comes from the notification menu's own constant, so a change of size there carries over
// to the search and Lumexa buttons.
QToolButton *makeIconButton(const QString &glyph, const QString &name, QWidget *parent)
{
    global::IconButtonLook look;
    look.iconSize = 24;
    look.color = Theme::colors().onSurface;
    look.side = NotificationDropdownMenu::buttonSize;
    return global::makeIconButton(glyph, name, parent, look);
}

} // namespace

AppBarHeader::AppBarHeader(platform::ProviderContainer &container,
                           std::function<void()> toggleLumexaPanel,
                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_toggleLumexaPanel(std::move(toggleLumexaPanel))
{
    setObjectName(QStringLiteral("appBarHeader"));
    setAccessibleName(QStringLiteral("Top bar"));
    setFillColor(this, Qt::white);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(16, 8, 16, 8);
    m_rows->setSpacing(8);
    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(8);
    m_rows->addLayout(m_topRow);

    m_searchButton = makeIconButton(QStringLiteral("magnify"), QStringLiteral("Search"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_narrowSpacer = new QWidget(this);
    m_narrowSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_notifications = new NotificationDropdownMenu(container, this);
    // The installed icon font has no brain glyph; the bulb stands for the assistant.
    m_lumexaButton =
        makeIconButton(QStringLiteral("lightbulb-outline"), QStringLiteral("Lumexa"), this);
    m_lumexaButton->setObjectName(QStringLiteral("lumexaButton"));

    m_topRow->addWidget(m_searchButton);
    m_topRow->addWidget(m_narrowSpacer, 1);
    m_topRow->addWidget(m_notifications);
    m_topRow->addWidget(m_lumexaButton);

    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("searchRow"));
    auto *searchRowLayout = new QHBoxLayout(m_searchRow);
    searchRowLayout->setContentsMargins(0, 0, 0, 0);
    m_rows->addWidget(m_searchRow);

    connect(m_searchButton, &QToolButton::clicked, this, &AppBarHeader::toggleSearchRow);
    connect(m_lumexaButton, &QToolButton::clicked, this, [this] {
        // Calling an empty std::function throws std::bad_function_call, so the click is dropped
        // instead.
        if (m_toggleLumexaPanel)
            m_toggleLumexaPanel();
    });

    // This is a first guess: without a parent window() is the bar itself, and followWindow()
    // corrects the state on show or reparenting. applyWidth() is called directly because setWide()
    // would return early on an unchanged value and leave the bar without its first layout.
    m_isWide = Breakpoints::isAtLeast(window()->width(), Breakpoints::wide);
    applyWidth();
}

QLineEdit *AppBarHeader::searchField() const
{
    return m_searchField;
}

// ParentChange tells only of a new direct parent. Show also covers the case where an ancestor was
// put into another window in the meantime.
bool AppBarHeader::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        followWindow();
    return QWidget::event(event);
}

// Only watches: the event goes on to the base class, so the window still handles its own resize.
bool AppBarHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        setWide(Breakpoints::isAtLeast(m_window->width(), Breakpoints::wide));
    return QWidget::eventFilter(watched, event);
}

// Moves the filter from the old window to the new one, so that a window the bar has left no longer
// drives its layout. The QPointer is null if the old window is already gone.
void AppBarHeader::followWindow()
{
    QWidget *current = window();
    if (current != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = current;
        m_window->installEventFilter(this);
    }
    setWide(Breakpoints::isAtLeast(m_window->width(), Breakpoints::wide));
}

// The early return protects the typed text and the focus: from 900 to 1000 pixels the box stays,
// while from 800 to 700 it is rebuilt.
void AppBarHeader::setWide(bool wide)
{
    if (wide == m_isWide)
        return;
    m_isWide = wide;
    applyWidth();
}

void AppBarHeader::applyWidth()
{
    m_searchButton->setVisible(!m_isWide);
    m_narrowSpacer->setVisible(!m_isWide);
    // The box is made anew whenever the window crosses the threshold.
    placeSearchField();
}

// The flag outlives a change of width: a row opened at 700 pixels is open again after the window
// went to 800 and back.
void AppBarHeader::toggleSearchRow()
{
    m_isSearchRowOpen = !m_isSearchRowOpen;
    placeSearchField();
    if (m_isSearchRowOpen && m_searchField)
        m_searchField->setFocus(Qt::OtherFocusReason);
}

void AppBarHeader::placeSearchField()
{
    // The board's search text keeps its value when the box goes; a new box starts empty.
    delete m_searchField;
    const bool isInline = m_isWide;
    const bool inRow = !m_isWide && m_isSearchRowOpen;
    // A hidden row takes no room in the column, so the bar falls back to a single line.
    m_searchRow->setVisible(inRow);
    if (!isInline && !inRow)
        return;

    auto *field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("searchField"));
    field->setAccessibleName(QStringLiteral("Search"));
    field->setPlaceholderText(QStringLiteral("Search"));
    field->setFixedHeight(searchHeight);
    field->setClearButtonEnabled(false);
    // The field's icon is named too: screen readers list it as a button of its own.
    addLeadingIcon(field, QStringLiteral("magnify"), QStringLiteral("Search"));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none;"
                                        " border-radius: 8px; padding: 0 12px 0 4px; }")
                             .arg(Theme::colors().surfaceContainerHigh.name()));
    // "  Road Map " reaches the registry as "road map".
    connect(field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_container.read(moduleRegistryProvider)
            ->searchTextChanged(m_container, text.trimmed().toLower());
    });
    // The QPointer turns null when the box is deleted, so searchField() returns null after the
    // early return above.
    m_searchField = field;
    if (isInline)
        m_topRow->insertWidget(0, field, 1);
    else
        m_searchRow->layout()->addWidget(field);
    // A child added to a visible parent must be shown explicitly. Doing it here also means the box
    // is on screen when toggleSearchRow() gives it the focus.
    field->show();
}

} // namespace pelorin::shell
