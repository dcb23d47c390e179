/*
 * Asks the user for the weights of two assignments, which must both be above 0 and add up to 100,
 * and hands them back without storing them in the assignments. Ajuster is the whole round trip: it
 * builds the dialog, has Preparer fill it, shows it and copies out W1, W2 and Executed. While the
 * user types, ProportionChange switches the save button; the click checks again and is what sets
 * the result. Each way of closing passes through done, which asks first if weights were changed
 * but not accepted.
 */
#include "AjustementProportions.h"

#include "Dialogs.h"
#include "QuestionFermeture.h"
#include "Exceptions.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

// Comparing hundredths avoids the rounding errors of adding doubles: 33.33 and 66.67 give 3333 +
// 6667 = 10000 and pass, 60 and 40.01 give 10001 and fail. 100 with 0 fails too, although the sum
// is right.
bool ProportionsAjustementValides(double W1, double W2)
{
    return Centiemes(W1) > 0 && Centiemes(W2) > 0 && Centiemes(W1) + Centiemes(W2) == 10000;
}

// Rien lands in the middle of the sentence, so it must be a clause without a capital or a final
// full stop.
QString MessageAjustementAbandonne(const QString& Rien)
{
    return QStringLiteral("Ajustement des proportions fermé sans enregistrer : ") + Rien + QStringLiteral(" ; rien n'a été enregistré.");
}

const QString TFormAjustementProportions::QuestionAbandon =
    QStringLiteral("Les proportions saisies n'ont pas été enregistrées.\r\nSi vous fermez cette fenêtre, l'opération est annulée "
                   "et rien n'est enregistré.\r\nVoulez-vous fermer sans enregistrer ?");

TFormAjustementProportions::TFormAjustementProportions(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAjustementProportions"));
    LabelDevoir1 = new QLabel(this);
    LabelDevoir2 = new QLabel(this);
    // Weights from 0 to 100, two decimals: a value refused is told and the field shows again what
    // it showed before it.
    JvValidateEditDevoir1 = new TChampNombre(this, 0, 100, 2);
    JvValidateEditDevoir1->setObjectName(QStringLiteral("JvValidateEditDevoir1"));
    JvValidateEditDevoir2 = new TChampNombre(this, 0, 100, 2);
    JvValidateEditDevoir2->setObjectName(QStringLiteral("JvValidateEditDevoir2"));
    for (QLineEdit* e : {JvValidateEditDevoir1, JvValidateEditDevoir2}) {
        e->setAlignment(Qt::AlignRight);
        // textChanged also fires when the code sets the text, so the values filled in by Preparer
        // already decide whether the button is enabled.
        connect(e, &QLineEdit::textChanged, this, &TFormAjustementProportions::ProportionChange);
    }
    ButtonEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    ButtonEnregistrer->setObjectName(QStringLiteral("ButtonEnregistrer"));
    ButtonEnregistrer->setEnabled(false);
    ButtonFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Ajustez les proportions des deux devoirs restants (somme : 100)."), this), 0, 0, 1, 2);
    g->addWidget(LabelDevoir1, 1, 0);
    g->addWidget(JvValidateEditDevoir1, 1, 1);
    g->addWidget(LabelDevoir2, 2, 0);
    g->addWidget(JvValidateEditDevoir2, 2, 1);
    g->addWidget(ButtonEnregistrer, 3, 0);
    g->addWidget(ButtonFermer, 3, 1);
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &TFormAjustementProportions::ButtonEnregistrerClick);
    // reject() goes through done(), as do Escape and the window's close box, so the question about
    // unsaved weights covers them all.
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
    MenuOuverture::Legende(this, QStringLiteral(" - Ajustement des proportions"));
}

// Keeps the two pointers without copying the assignments: they must outlive the dialog, since
// PoidsModifies reads their weights again at closing. A null assignment gives an empty label and
// an empty field, and the save click then refuses.
void TFormAjustementProportions::Preparer(const TCDevoir* D1, const TCDevoir* D2, quint8 appel)
{
    Devoir1 = D1;
    Devoir2 = D2;
    Appel = appel;
    Executed = false;
    W1 = W2 = 0;
    LabelDevoir1->setText(D1 ? D1->GetIntitule() : QString());
    LabelDevoir2->setText(D2 ? D2->GetIntitule() : QString());
    // The messages of a refusal name the assignment.
    for (auto [champ, devoir] : {std::pair{JvValidateEditDevoir1, D1}, std::pair{JvValidateEditDevoir2, D2}}) {
        // The rule is read, given its new name and set back, so the limits and decimals chosen in
        // the constructor stay.
        TRegleNombre r = champ->Regle();
        r.Nom = devoir ? devoir->GetIntitule() : QString();
        champ->SetRegle(r);
    }
    const QLocale l;
    // Written in the default locale, so 37.5 appears as 37,50 under a French one. Stored weights
    // of 40 and 60 enable the save button at once; 30 and 50 leave it disabled until the user
    // corrects them.
    JvValidateEditDevoir1->setText(D1 ? l.toString(D1->GetProportion(), 'f', 2) : QString());
    JvValidateEditDevoir2->setText(D2 ? l.toString(D2->GetProportion(), 'f', 2) : QString());
}

// W1 and W2 are overwritten even when the user gives up, and are then both 0: the caller must test
// the result before using them.
bool TFormAjustementProportions::Ajuster(QWidget* owner, const TCDevoir* D1, const TCDevoir* D2, quint8 Appel, double& W1, double& W2)
{
    TFormAjustementProportions dialogue(owner);
    dialogue.Preparer(D1, D2, Appel);
    CenterForm(&dialogue);
    ShowModal(&dialogue);
    W1 = dialogue.W1;
    W2 = dialogue.W2;
    return dialogue.Executed;
}

bool TFormAjustementProportions::Poids(double& W1, double& W2) const
{
    // Both fields are read before the results are combined; a direct && would skip the second when
    // the first cannot be read.
    const bool ok1 = LireNombreSaisi(JvValidateEditDevoir1->text(), W1);
    const bool ok2 = LireNombreSaisi(JvValidateEditDevoir2->text(), W2);
    return ok1 && ok2;
}

void TFormAjustementProportions::ProportionChange()
{
    double w1 = 0, w2 = 0;
    ButtonEnregistrer->setEnabled(Poids(w1, w2) && ProportionsAjustementValides(w1, w2));
}

void TFormAjustementProportions::ButtonEnregistrerClick()
{
    // The locals hide nothing from the caller: the members W1 and W2 stay 0 until both checks have
    // passed, and a refusal leaves the window open with the typed text.
    double w1 = 0, w2 = 0;
    try {
        if (!Devoir1 || !Devoir2) throw Exception(QStringLiteral("Aucun devoir à ajuster."));
        if (!Poids(w1, w2) || !ProportionsAjustementValides(w1, w2))
            throw Exception(QStringLiteral("Les deux proportions doivent être supérieures à 0 et leur somme égale à 100."));
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    W1 = w1;
    W2 = w2;
    // Must come before accept(), which calls done(): with Executed still false, the user would be
    // asked about abandoning the weights he has just saved.
    Executed = true;
    accept();
}

// Compares each field with its assignment's weight in hundredths: 30 retyped over 30,00 is no
// change, 40 is one. A text that cannot be read counts as a change, and a missing assignment is
// compared with 0.
bool TFormAjustementProportions::PoidsModifies() const
{
    const std::pair<const QLineEdit*, const TCDevoir*> champs[] = {{JvValidateEditDevoir1, Devoir1}, {JvValidateEditDevoir2, Devoir2}};
    for (const auto& [champ, devoir] : champs) {
        double v = 0;
        if (!LireNombreSaisi(champ->text(), v) || Centiemes(v) != Centiemes(devoir ? devoir->GetProportion() : 0)) return true;
    }
    return false;
}

void TFormAjustementProportions::done(int r)
{
    // Returning without calling QDialog::done keeps the dialog open with what was typed.
    if (!Executed && PoidsModifies() && !ConfirmerFermeture(QuestionAbandon)) return;
    QDialog::done(r);
}
