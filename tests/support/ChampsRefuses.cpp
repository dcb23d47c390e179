/*
 * Drives a numeric field with wrong input and checks that each refusal leaves it as it was.
 * EssayerRefus builds the inputs and the exact French messages from the field's bounds and
 * decimals, plays them with QTest keys and reads the texts DialogTest recorded. It then hands a
 * second set to EssayerFrappesRefuseesAuChamp, which sends timed keys to the form's window and
 * meets the real box. Both compare the field's text and value with those read beforehand, through
 * the same small helpers for spin boxes and line edits.
 */
#include "ChampsRefuses.h"

#include "Dialogs.h"
#include "GrilleAuClavier.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Writes a bound as the expected messages hold it: no group separator, and up to 15 significant
// digits without trailing zeros, so 1000.0 gives "1000" and 0.5 takes the locale's decimal point.
QString Borne(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

QString Texte(QWidget* champ)
{
    if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) return s->text();
    if (auto* l = qobject_cast<QLineEdit*>(champ)) return l->text();
    return QString();
}

// A line edit yields 0 both before and after an input, so for such a field the text comparison is
// the one that tells.
double Valeur(QWidget* champ)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(champ)) return d->value();
    if (auto* s = qobject_cast<QSpinBox*>(champ)) return s->value();
    return 0;
}

// With the whole text selected, the first key typed or the paste replaces it rather than adding to
// it.
void ToutChoisir(QWidget* champ)
{
    champ->setFocus();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) s->selectAll();
    else if (auto* l = qobject_cast<QLineEdit*>(champ)) l->selectAll();
}

} // namespace

void EssayerRefus(const TChampRefuse& c)
{
    SCOPED_TRACE(c.Nom);
    ASSERT_TRUE(c.Form && c.Champ);
    // A form already on screen is left as it is; a hidden one is shown and made active so that the
    // keys reach its field.
    if (!c.Form->isVisible()) {
        c.Form->show();
        QApplication::setActiveWindow(c.Form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(c.Form, 120000));  // at once, unless the machine is very busy
    }
    ASSERT_TRUE(c.Champ->isEnabled());
    const QString champ = c.Libelle + QStringLiteral(" : ");
    const QString entre = QStringLiteral("entre %1 et %2").arg(Borne(c.Bas), Borne(c.Haut));
    const QString sep = QLocale().decimalPoint();
    // One above the maximum's whole part, which exceeds a fractional maximum as well: 20 gives 21,
    // and 19.5 gives 20.
    const QString dessus = QString::number(qint64(c.Haut) + 1);
    // One decimal more than the field takes, starting from the minimum's whole part. With a
    // minimum of 0 and 2 decimals this is "0,001" under a comma locale; for a whole number the
    // separator alone, "0,", is already too much.
    const QString decimales = c.Decimales <= 0 ? QString::number(qint64(c.Bas)) + sep
                                               : QString::number(qint64(c.Bas)) + sep + QString(c.Decimales, QLatin1Char('0')) +
                                                     QStringLiteral("1");
    enum TEntree { Frappe, Colle, VideEntree };
    struct TCas {
        const char* nom;
        TEntree entree;
        QString texte;
        QString message;
    };
    // Each expected message is the complete text of the box, so a change of wording, spacing or
    // bounds in the field's refusals must be matched here.
    QList<TCas> cas{
        {"above the maximum", Frappe, dessus,
         champ + QStringLiteral("« %1 » est refusé : la valeur doit être comprise %2.").arg(dessus, entre)},
        {"a decimal too many", Frappe, decimales,
         champ + (c.Decimales <= 0
                      ? QStringLiteral("« %1 » est refusé : la valeur est un nombre entier, sans décimale (%2).").arg(decimales, entre)
                      : QStringLiteral("« %1 » est refusé : la valeur s'écrit avec %2 décimale(s) au plus.").arg(decimales).arg(c.Decimales))},
        {"letters pasted", Colle, QStringLiteral("abc"),
         champ + QStringLiteral("« abc » n'est pas un nombre : tapez un nombre %1.").arg(entre)},
        {"Enter on the field emptied", VideEntree, QString(), champ + QStringLiteral("tapez un nombre %1.").arg(entre)},
        {"a letter typed", Frappe, QStringLiteral("e"),
         champ + QStringLiteral("« e » n'est pas un nombre : tapez un nombre %1.").arg(entre)},
    };
    // Added only when the minimum is not negative, since elsewhere a minus sign is a proper start
    // of a value.
    if (c.Bas >= 0)
        cas.insert(1, {"a negative value", Frappe, QStringLiteral("-"),
                       champ + QStringLiteral("« - » est refusé : la valeur ne peut pas être négative (%1).").arg(entre)});
    // Read once for all the cases: each one must bring the field back to this same state, from
    // which the next one starts.
    const QString avant = Texte(c.Champ);
    const double valeur = Valeur(c.Champ);
    for (const TCas& k : cas) {
        SCOPED_TRACE(k.nom);
        DialogTest::Reset();
        ToutChoisir(c.Champ);
        switch (k.entree) {
        case Frappe: QTest::keyClicks(c.Champ, k.texte); break;
        case Colle:
            QGuiApplication::clipboard()->setText(k.texte);
            QTest::keyClick(c.Champ, Qt::Key_V, Qt::ControlModifier);
            break;
        case VideEntree:
            // The text is selected, so one Backspace empties the field; the refusal is expected
            // from Enter on the empty text.
            QTest::keyClick(c.Champ, Qt::Key_Backspace);
            QTest::keyClick(c.Champ, Qt::Key_Return);
            break;
        }
        // The whole list is compared, so a refusal told twice fails just as one left untold.
        EXPECT_EQ(DialogTest::Texts(), k.message.isEmpty() ? QStringList{} : QStringList{k.message});
        EXPECT_EQ(Texte(c.Champ), avant) << "the field does not show again what it showed";
        EXPECT_EQ(Valeur(c.Champ), valeur);
        EXPECT_TRUE(c.Form->isVisible()) << "Enter on a refused value closed the form";
    }

    // Typed on at a user's pace past the key refused, into the real box: a number the field takes
    // (1, else its minimum), then a letter; a separator in a whole number; a second separator.
    const QString debut = c.Bas <= 1 && c.Haut >= 1 ? QStringLiteral("1") : QString::number(qint64(c.Bas));
    // With a field from 0 to 20, "1e9" is typed: the message names "1e", the text up to the
    // refused key, and the 9 is a key typed on after it.
    QList<TFrappeRefuseeAuChamp> frappes{
        {debut + QStringLiteral("e9"), champ + QStringLiteral("« %1e » n'est pas un nombre : tapez un nombre %2.").arg(debut, entre)}};
    if (c.Decimales <= 0) {
        frappes.append({debut + QStringLiteral(",5"),
                        champ + QStringLiteral("« %1, » est refusé : la valeur est un nombre entier, sans décimale (%2).").arg(debut, entre)});
    } else {
        // The half must stay within the maximum so that the second separator is the key refused: a
        // maximum of 20 gives "1,5.3", refused at "1,5.", while a maximum of 1 gives "1,0.3".
        const QString demi = debut.toDouble() + 0.5 <= c.Haut ? QStringLiteral(",5") : QStringLiteral(",0");
        frappes.append({debut + demi + QStringLiteral(".3"),
                        champ + QStringLiteral("« %1%2. » n'est pas un nombre : tapez un nombre %3.").arg(debut, demi, entre)});
    }
    // No Enter here: these texts check the refused key and those typed on after it.
    EssayerFrappesRefuseesAuChamp(c.Champ, frappes, false);
    EXPECT_TRUE(c.Form->isVisible());
}

void EssayerFrappesRefuseesAuChamp(QWidget* Champ, const QList<TFrappeRefuseeAuChamp>& Frappes, bool Entree)
{
    ASSERT_TRUE(Champ);
    QWidget* forme = Champ->window();
    // The native window exists once the form has been shown, which is why the caller must show it
    // first; the keys are sent to this window rather than to the field.
    QWindow* fenetre = forme->windowHandle();
    ASSERT_TRUE(fenetre);
    // Moves on by a million for each text, so the first starts at 10,000,000 and the second at
    // 11,000,000, with its keys later than those before.
    quint64 t0 = 9'000'000;
    for (const TFrappeRefuseeAuChamp& cas : Frappes) {
        const std::string comment = "\"" + cas.Frappe.toStdString() + "\" typed key by key";
        t0 += 1'000'000;
        // Read again for each text, before the selection, as the state this refusal must restore.
        const QString avant = Texte(Champ);
        const double valeur = Valeur(Champ);
        // The form active again (the window system gives it back once the box closed).
        MontrerActive(forme);
        ToutChoisir(Champ);
        ASSERT_EQ(QApplication::focusWidget(), Champ) << comment;

        // The text (then Enter), 40 ms a key on the window system's clock. Once the box is up, the
        // keys not typed yet reach it, typed on before it could be seen; a key typed a minute later
        // closes it.
        QList<QPair<Qt::Key, QString>> touches;
        // Qt's key codes for digits, separators and Latin capitals equal their character codes,
        // hence the upper case: "e" is sent as Key_E with the text "e".
        for (const QChar ch : cas.Frappe) touches.append({Qt::Key(ch.toUpper().unicode()), QString(ch)});
        if (Entree) touches.append({Qt::Key_Return, QStringLiteral("\r")});
        const auto [lues, ouverteApresFrappes] = FrapperSousBoite(fenetre, touches, t0, comment);
        EXPECT_EQ(lues, QStringList{cas.Message}) << comment << ": the refusal told once, in a real box";
        EXPECT_TRUE(ouverteApresFrappes) << comment << ": the keys typed before the box was seen closed it";
        EXPECT_EQ(Texte(Champ), avant) << comment << ": the field shows again what it showed";
        EXPECT_EQ(Valeur(Champ), valeur) << comment;
        // QLineEdit gives its selected text directly; for a spin box the selection is not checked.
        if (auto* l = qobject_cast<QLineEdit*>(Champ)) EXPECT_EQ(l->selectedText(), avant) << comment << ": selected for a new try";
        EXPECT_EQ(forme->focusWidget(), Champ) << comment << ": the field keeps the keyboard";
        EXPECT_TRUE(forme->isVisible()) << comment << ": the form stays open";
    }
}
