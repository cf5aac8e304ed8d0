#pragma once

#include "convo/widgets/mention_candidate_model.h"

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

class QListView;
class QSyntaxHighlighter;

namespace pelorin::convo {

/// A message field of one to five lines that knows mentions: typing "@" and a word lists the
/// candidates whose display text contains the word (ignoring case, an exact match left out) in
/// a popup above the field that never takes the focus; choosing one puts "@", its display text
/// and a blank in place of the typed word. Chosen mentions are drawn in purple. The field has no
/// submit action: Return starts a new line.
class MentionField : public QPlainTextEdit
{
    Q_OBJECT

public:
    static inline const QString trigger = QStringLiteral("@");

    explicit MentionField(QWidget *parent = nullptr);
    ~MentionField() override;

    /// Replaces the candidates; an open list is filtered again.
    void setCandidates(const QList<MentionCandidate> &candidates);
    const QList<MentionCandidate> &candidates() const { return m_candidates; }
    /// The candidates listed for the word typed after "@" now.
    QList<MentionCandidate> matchingCandidates() const;
    /// The text with each chosen mention written as "@[__id__](__display__)".
    QString markupText() const;
    /// Empties the field and forgets the chosen mentions.
    void clearText();
    /// Whether the candidate list is shown.
    bool isCandidateListShown() const;
    /// The candidate list (tests and screenshots).
    QListView *candidateList() const { return m_list; }
    /// Chooses the listed candidate at row.
    void chooseCandidate(int row);

Q_SIGNALS:
    /// The word after the trigger changed: the trigger and the word in lower case.
    void searchChanged(const QString &trigger, const QString &word);
    /// The text with its mention markup changed.
    void markupChanged(const QString &markup);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The start of the "@" word before the cursor and the word, or -1.
    int triggerStart(QString *word) const;
    void textEdited();
    void refreshCandidates();
    void placeList();
    void hideList();
    void fitHeight();

    QList<MentionCandidate> m_candidates;
    /// The display texts and ids of the chosen mentions.
    QList<QPair<QString, QString>> m_mentions;
    QString m_lastWord;
    bool m_searching = false;
    MentionCandidateModel *m_model;
    QPointer<QListView> m_list;
    QSyntaxHighlighter *m_highlighter;
};

} // namespace pelorin::convo
