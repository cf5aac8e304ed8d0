#pragma once

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <chrono>
#include <functional>

class QFrame;
class QListWidget;
class QProgressBar;

namespace pelorin::global {

class PlainLabel;

/// What a suggestion row shows before its texts: nothing, a round person glyph, or a round
/// letter avatar holding the title's first character in upper case.
enum class SuggestionPicture { None, Person, Letter };

/// One entry of a type-ahead popup.
struct Suggestion
{
    QString title;
    QString subtitle;
    QVariant data;
    SuggestionPicture picture = SuggestionPicture::None;
};

/// A line edit that looks up suggestions as the user types and lists them in a popup under the
/// field. Lookups are debounced; a reply to an older text is dropped.
class TypeAheadField : public QLineEdit
{
    Q_OBJECT

public:
    /// Returns the suggestions for a text; throws (std::exception) on failure. It must not be a
    /// capturing lambda coroutine: let a plain lambda call a member or free coroutine.
    using SuggestionFunction = std::function<QCoro::Task<QList<Suggestion>>(QString)>;

    explicit TypeAheadField(QWidget *parent = nullptr);
    ~TypeAheadField() override;

    /// Sets the lookup; without one the field is a plain line edit.
    void setSuggestionFunction(SuggestionFunction function);
    /// Quiet time after the last key before looking up (default 300 ms).
    void setDebounce(std::chrono::milliseconds debounce) { m_debounce = debounce; }
    /// Fewest characters (after trimming) that start a lookup (default 1).
    void setMinimumLength(int length) { m_minimumLength = length; }
    /// The name of the progress indicator shown while a lookup runs (default "Loading...").
    void setLoadingText(const QString &text) { m_loadingText = text; }
    /// Text shown when a lookup finds nothing (default "No results found").
    void setEmptyText(const QString &text) { m_emptyText = text; }
    /// Text shown, in the error colour, when a lookup fails; "%1" is replaced by the failure's
    /// message (default "Could not load suggestions").
    void setErrorText(const QString &text) { m_errorText = text; }
    /// Text shown, without a lookup, when the field gets the focus or is edited to blanks only;
    /// none by default (the popup then hides).
    void setPromptText(const QString &text) { m_promptText = text; }
    /// What the field shows after a choice.
    enum class AfterChoice {
        Title,   ///< the choice's title (the default)
        Cleared, ///< nothing
        Typed,   ///< the text as typed, for the owner to clear once the choice is used
    };
    void setAfterChoice(AfterChoice after) { m_afterChoice = after; }
    /// Looks a text of blanks up as typed rather than prompting; the empty text still asks
    /// nothing, and a lookup of blanks that finds nothing shows the prompt.
    void setLookUpBlanks(bool lookUp) { m_lookUpBlanks = lookUp; }

    /// Looks up the current text now, without waiting for the debounce.
    void refresh();
    /// Hides the popup and drops a running lookup.
    void hidePopup();
    /// True while the popup is shown.
    bool isPopupVisible() const;
    /// The listed suggestions (empty while loading or showing a status text).
    QList<Suggestion> suggestions() const { return m_suggestions; }
    /// The loading (the indicator's name), empty or error text shown in the popup; empty while
    /// suggestions are listed.
    QString statusText() const { return m_statusText; }
    /// The highlighted row, or -1.
    int currentRow() const;
    /// Chooses the suggestion at row as if clicked.
    void choose(int row);

Q_SIGNALS:
    /// Emitted when the user picks a suggestion (click, or Enter on the highlighted row). Enter
    /// with suggestions listed and none highlighted does nothing; without a list it is the
    /// line edit's (the dialog's default button).
    void suggestionChosen(const pelorin::global::Suggestion &suggestion);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> lookUp(quint64 request, QString text, bool debounced);
    void startLookUp(const QString &text, bool debounced);
    void ensurePopup();
    void showStatus(const QString &text, bool error = false);
    void showLoading();
    void showSuggestions(const QList<Suggestion> &suggestions);
    void placePopup();

    SuggestionFunction m_function;
    std::chrono::milliseconds m_debounce{300};
    int m_minimumLength = 1;
    QString m_loadingText = QStringLiteral("Loading...");
    QString m_emptyText = QStringLiteral("No results found");
    QString m_errorText = QStringLiteral("Could not load suggestions");
    QString m_promptText;
    AfterChoice m_afterChoice = AfterChoice::Title;
    bool m_lookUpBlanks = false;
    quint64 m_requestCount = 0;

    QPointer<QFrame> m_popup;
    QListWidget *m_list = nullptr;
    PlainLabel *m_status = nullptr;
    QPointer<QProgressBar> m_progress;
    QPointer<QWidget> m_popupHost;
    QList<Suggestion> m_suggestions;
    QString m_statusText;
};

} // namespace pelorin::global
