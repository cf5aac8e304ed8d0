#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QVBoxLayout;

namespace pelorin::core {

class AuthInputField;
class AuthScaffold;
class BrandHeader;
class LoadingButton;
class SocialAuthButtons;

/// The frame of the signed-out pages on a light card ("/login" and "/signup"): the brand
/// header, then the card with the page's title, its fields and its primary button over "OR"
/// and the social buttons, then a line under the card. Wide, the header and the social buttons
/// take their wide form and the card more room.
class AuthCardPage : public QWidget
{
    Q_OBJECT

public:
    /// Whether the wide layout is shown (the page is at least 768 pixels wide).
    bool isWide() const;

protected:
    /// The page's own texts.
    struct Texts
    {
        QString accessibleName;
        QString title;
        int titlePixels = 22;
        /// The social buttons' action ("Sign in").
        QString socialAction;
    };

    /// Styles the page and makes the header and the card with the title; the subclass then
    /// makes its fields as children of card(), lays them out in cardLayout(), and calls
    /// addPrimary and finish.
    AuthCardPage(const Texts &texts, int columnWidth, QWidget *parent);

    QFrame *card() const { return m_card; }
    /// The card's column, holding the title so far.
    QVBoxLayout *cardLayout() const { return m_cardLayout; }
    /// The parent for a widget under the card.
    QWidget *column() const;
    /// A field of the card in the light look, named objectName, with icon and label.
    AuthInputField *makeField(const QString &objectName,
                              const QString &icon,
                              const QString &label,
                              bool isPassword);
    /// Adds the primary button to the card in the primary look, then "OR" and the social
    /// buttons.
    void addPrimary(LoadingButton *button);
    /// Puts the header, the card and below under one another and takes the page's form.
    void finish(QWidget *below);

    /// Takes the wide or the narrow form; a subclass that lays out more calls this first.
    virtual void setWide(bool wide);

private:
    Texts m_texts;
    AuthScaffold *m_scaffold = nullptr;
    BrandHeader *m_header = nullptr;
    QFrame *m_card = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    SocialAuthButtons *m_social = nullptr;
};

} // namespace pelorin::core
