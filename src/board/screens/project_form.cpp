/*
 * Builds the dialog that creates or edits a project and sends the result. The project comes as an
 * optional JSON object whose fields are read through textOf and dateOf, with a default wherever
 * one yields nothing. The chosen colour lives in m_color, and showColors brings the circles into
 * line with it after each change. On submit the input is checked first, then the request is
 * wrapped in a function and handed to save together with the refresh of the project list.
 */
#include "project_form.h"

#include "board/services/board_providers.h"
#include "board/widgets/entity_comments.h"
#include "global/utils/color_hex.h"
#include "global/widgets/icon_font.h"
#include "global/widgets/plain_label.h"
#include "global/widgets/rich_text_box.h"
#include "global/widgets/theme.h"
#include "platform/date_format/iso8601.h"
#include "platform/json/json_text.h"
#include "platform/state/provider_container.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <tuple>

namespace pelorin::board {

namespace {

// The first of the colour choices and also the fallback, so a new project opens with the Blue
// circle checked.
constexpr QRgb blue = 0xFF2196F3;

// A missing object, a missing key and a JSON null all give nullopt, so callers need only one
// fallback.
std::optional<QString> textOf(const std::optional<QJsonObject> &map, const char *key)
{
    if (!map)
        return std::nullopt;
    const QJsonValue value = map->value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return platform::textOfValue(value);
}

std::optional<QDate> dateOf(const std::optional<QJsonObject> &map, const char *key)
{
    const std::optional<QString> text = textOf(map, key);
    if (!text)
        return std::nullopt;
    // The date is taken in whatever zone the parsed time has, with no conversion here. Text that
    // does not parse counts as no date.
    const std::optional<QDateTime> time = platform::Iso8601::parse(*text);
    return time ? std::optional<QDate>(time->date()) : std::nullopt;
}

} // namespace

const QList<QRgb> &ProjectForm::colorChoices()
{
    static const QList<QRgb> choices{
        blue, 0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFFF44336, 0xFF009688};
    return choices;
}

QColor ProjectForm::parseColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QColor::fromRgba(blue);
    QString digits = *text;
    if (const qsizetype hash = digits.indexOf(QLatin1Char('#')); hash >= 0)
        digits.remove(hash, 1);
    // The length is that of the original text with its hash sign: "#2196F3" has 7 characters, so
    // 2196F3 becomes ff2196F3 and is opaque. In "#802196F3" the first two digits are already the
    // alpha value.
    if (text->size() == 7)
        digits.prepend(QStringLiteral("ff"));
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    // A colour text that is not hexadecimal falls back to the form's blue.
    if (!ok)
        return QColor::fromRgba(blue);
    // Only the low 32 bits count, so a longer number loses its leading digits: 1FF2196F3 gives
    // FF2196F3.
    return QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
}

// The base class is initialised before m_project, so the title and status are read from the
// parameter while it is still whole. It is moved from only afterwards, and the body has to use
// m_project. A project with a blank name gets the general edit title.
ProjectForm::ProjectForm(QWidget *origin,
                         platform::ProviderContainer &container,
                         std::optional<QJsonObject> project)
    : DatedItemForm(origin,
                    container,
                    !project ? QStringLiteral("Create New Project")
                    : textOf(project, "name").value_or(QString()).isEmpty()
                        ? QStringLiteral("Edit Project")
                        : textOf(project, "name").value_or(QString()),
                    Sizing{1200, 0.9},
                    textOf(project, "status"))
    , m_project(std::move(project))
{
    setObjectName(QStringLiteral("ProjectForm"));
    setTintedHeader();
    m_color = m_project ? parseColor(textOf(m_project, "color")) : QColor::fromRgba(blue);

    QVBoxLayout *body = bodyLayout();
    body->setSpacing(20);
    std::tie(m_name, m_nameField) = addNameField(QStringLiteral("briefcase"),
                                                 QStringLiteral("Project Name"),
                                                 textOf(m_project, "name").value_or(QString()));

    m_description = new global::RichTextBox(
        QStringLiteral("Description"), QStringLiteral("note-text"), 350, this);
    const std::optional<QString> description = textOf(m_project, "description");
    if (description && !description->isEmpty())
        m_description->load(*description);
    body->addWidget(m_description);

    addDates(dateOf(m_project, "start_date"), dateOf(m_project, "end_date"));
    addStatusSelector(QStringLiteral("project"),
                      {QStringLiteral("Project Status"),
                       QStringLiteral("No project statuses found."),
                       QStringLiteral("Error loading statuses: ")},
                      false);

    auto *colors = new QWidget(this);
    auto *colorColumn = new QVBoxLayout(colors);
    colorColumn->setContentsMargins(0, 0, 0, 0);
    colorColumn->setSpacing(8);
    auto *colorHeading = global::makeLabel(QStringLiteral("Project Color"), colors);
    colorHeading->setFont(global::Theme::font(12, QFont::Medium));
    colorColumn->addWidget(colorHeading);
    auto *circles = new QHBoxLayout;
    circles->setSpacing(8);
    // Runs parallel to colorChoices by index, so a colour added there needs its name at the same
    // place here. value() gives an empty text past the end instead of failing.
    const QStringList names{QStringLiteral("Blue"),
                            QStringLiteral("Green"),
                            QStringLiteral("Orange"),
                            QStringLiteral("Purple"),
                            QStringLiteral("Red"),
                            QStringLiteral("Teal")};
    for (qsizetype i = 0; i < colorChoices().size(); ++i) {
        auto *circle = new QToolButton(colors);
        circle->setFixedSize(40, 40);
        circle->setCheckable(true);
        circle->setAccessibleName(names.value(i));
        circle->setToolTip(names.value(i));
        circle->setCursor(Qt::PointingHandCursor);
        circle->setIconSize(QSize(20, 20));
        const QRgb value = colorChoices()[i];
        connect(circle, &QToolButton::clicked, this, [this, value] {
            m_color = QColor::fromRgba(value);
            // A click on a checkable button flips its own check mark, so clicking the chosen
            // circle would clear it. Setting every circle again from m_color puts that right.
            showColors();
        });
        m_colorButtons.append(circle);
        circles->addWidget(circle);
    }
    circles->addStretch(1);
    colorColumn->addLayout(circles);
    body->addWidget(colors);
    showColors();

    // Comments are attached to a project id, which a project not yet created does not have.
    if (isEdit()) {
        body->addSpacing(20);
        m_comments = new EntityComments(
            container, textOf(m_project, "id").value_or(QString()), std::nullopt, this);
        body->addWidget(m_comments);
    }

    m_submit = addSubmitButtons(m_project ? QStringLiteral("Update Project")
                                          : QStringLiteral("Create Project"),
                                [this] { submitForm(); });
}

bool ProjectForm::isEdit() const
{
    // The id decides, not the mere presence of m_project, because the update request and the
    // comments both need one.
    return textOf(m_project, "id").has_value();
}

void ProjectForm::showColors()
{
    for (qsizetype i = 0; i < m_colorButtons.size(); ++i) {
        QToolButton *circle = m_colorButtons[i];
        const QColor color = QColor::fromRgba(colorChoices()[i]);
        // The whole value with its alpha is compared. A stored colour that is not among the
        // choices leaves every circle unchecked, yet stays in m_color and is sent again unless the
        // user picks another.
        const bool chosen = color.rgba() == m_color.rgba();
        circle->setChecked(chosen);
        circle->setIcon(chosen ? global::IconFont::icon(QStringLiteral("check"), Qt::white, 20)
                               : QIcon());
        circle->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border: 2px solid %2; border-radius: "
                           "20px; } QToolButton:focus { border: 2px solid %3; }")
                .arg(color.name(),
                     chosen ? QStringLiteral("black") : QStringLiteral("transparent"),
                     global::Theme::colors().primary.name()));
    }
}

QCoro::Task<> ProjectForm::submitForm()
{
    const std::optional<CheckedInput> input =
        checkInput(QStringLiteral("Please select a project status"),
                   QStringLiteral("Please select a board first"));
    // The request below dereferences m_statusId without a test of its own and relies on checkInput
    // to turn away a form with no status.
    if (!input)
        co_return;
    platform::ProviderContainer *scope = &m_container;
    // Settled once before saving, so the request and the success message follow the same mode.
    const bool editing = isEdit();
    // The name, description, colour and status are read when save calls this function, whereas the
    // dates and the board come from the copy that was checked.
    auto write = [this, scope, input = *input, editing] {
        const QString colorText = global::colorToHex(m_color);
        const auto service = scope->read(boardServiceProvider);
        const QString name = m_name->text().trimmed();
        const QString description = QString::fromUtf8(m_description->deltaJson());
        if (editing) {
            return service->updateProject(colorText,
                                          description,
                                          QDateTime(input.end, QTime(0, 0)),
                                          name,
                                          textOf(m_project, "id").value_or(QString()),
                                          QDateTime(input.start, QTime(0, 0)),
                                          *m_statusId);
        }
        // Creation takes the dates as ISO text, such as 2024-03-05, where the update takes
        // midnight local time of the same day. Only creation names the board.
        return service->createProject(name,
                                      description,
                                      input.start.toString(Qt::ISODate),
                                      input.end.toString(Qt::ISODate),
                                      *m_statusId,
                                      colorText,
                                      input.boardId);
    };
    // The refresh captures scope alone and not the form, so it does not depend on the form still
    // being there when the request ends.
    co_await save(
        scope,
        std::move(write),
        [scope] { scope->invalidate(getAllProjectsProvider); },
        editing ? QStringLiteral("Project updated successfully")
                : QStringLiteral("Project created successfully"));
}

} // namespace pelorin::board
