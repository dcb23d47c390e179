/*
 * Copies the competences of one class and period to another, each side chosen in its own
 * TSelecteurClassePeriode. A click first checks that both sides are complete, that the source has
 * competences and that the destination has none, then runs TransfererCompetences in a transaction.
 * Each refusal leaves the dialog open for another choice. Once the transaction succeeds the dialog
 * closes, even if no subject matched and nothing was copied.
 */
#include "UnitTransfertCompetences.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametreCompetences.h"
#include "UniteCClasse.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormTransfertCompetences::TFormTransfertCompetences(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormTransfertCompetences"));
    Source = new TSelecteurClassePeriode(QStringLiteral("Source"), this);
    Destination = new TSelecteurClassePeriode(QStringLiteral("Destination"), this);
    BitBtnAjouter = new QPushButton(QStringLiteral("Transférer"), this);
    BitBtnAjouter->setObjectName(QStringLiteral("BitBtnAjouter"));
    ButtonFermer = new QPushButton(QStringLiteral("Fermer"), this);
    ButtonFermer->setObjectName(QStringLiteral("ButtonFermer"));

    auto* cotes = new QHBoxLayout;
    for (auto [titre, selecteur] : {std::pair{QStringLiteral("De la classe de"), Source},
                                    std::pair{QStringLiteral("Vers la classe de"), Destination}}) {
        auto* groupe = new QGroupBox(titre, this);
        auto* l = new QVBoxLayout(groupe);
        // The selector was created as a child of the dialog; from here the titled box contains and
        // owns it.
        selecteur->setParent(groupe);
        l->addWidget(selecteur);
        cotes->addWidget(groupe);
    }
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtnAjouter);
    boutons->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(cotes);
    v->addLayout(boutons);

    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormTransfertCompetences::BitBtnAjouterClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormTransfertCompetences::Preparer()
{
    // Both selectors load the same lists and so open on the same class and period; the user must
    // change at least one of them for a transfer to pass the checks.
    Source->Preparer();
    Destination->Preparer();
    BitBtnAjouter->setEnabled(MenuOuverture::ActionEnseignantPermise(QStringLiteral("PARAMETRES_COMPETENCES")));
    MenuOuverture::Legende(this, QStringLiteral(" - Transférer les compétences d'une classe vers une autre"));
}

void TFormTransfertCompetences::Ouvrir(QWidget* owner)
{
    TFormTransfertCompetences form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

void TFormTransfertCompetences::BitBtnAjouterClick()
{
    TCClasse* src = Source->Classe();
    TCClasse* dst = Destination->Classe();
    // A missing class comes from an empty list, a negative kind from no radio button being
    // checked.
    if (!src || !dst || Source->TypeSession() < 0 || Destination->TypeSession() < 0) {
        ShowMessage(QStringLiteral("Veuillez sélectionner les classes sources et destination"));
        return;
    }
    const TClassePeriode de{src->GetCode(), Source->TypeSession(), Source->NumeroSession()};
    const TClassePeriode vers{dst->GetCode(), Destination->TypeSession(), Destination->NumeroSession()};
    // The same value goes to both counts and to the copy, so that the checks look at the subjects
    // the copy will handle.
    const QString enseignant = Session().IsEnseignant ? Session().Login : QString();
    try {
        if (NombreCompetences(de, enseignant) == 0) {
            ShowMessage(QStringLiteral("Aucune compétence configurée en classe de %1 pour cette session d'examen").arg(src->GetLibelle()));
            return;
        }
        // This also stops a copy onto itself: if source and destination are the same, the count
        // that was above zero for the first check is above zero here.
        if (NombreCompetences(vers, enseignant) > 0) {
            ShowMessage(QStringLiteral("Pour cette session d'examen, il y a déjà des compétences configurées en classe de %1\r\n"
                                       "Veuillez annuler toutes ces configurations")
                            .arg(dst->GetLibelle()));
            return;
        }
    } catch (const std::exception& e) {
        ShowMessage(MessageOperationAnnulee + ExceptionMessage(e));
        return;
    }
    // Assigned inside the transaction, not added to, and read only once EcrireEnTransaction has
    // returned true.
    int copiees = 0;
    if (!EcrireEnTransaction([&] { copiees = TransfererCompetences(de, vers, enseignant, true); }, {}, false, MessageOperationAnnulee,
                             true))
        return;
    // Zero is a normal result here: the source has competences, but none of their subjects is
    // taught in the destination class.
    ShowMessage(copiees == 0 ? QStringLiteral("Aucune compétence n'a été transférée : les matières de la classe de %1 qui en "
                                              "ont une ne sont pas enseignées en classe de %2.")
                                   .arg(src->GetLibelle(), dst->GetLibelle())
                             : QStringLiteral("%1 compétence(s) transférée(s) en classe de %2.").arg(copiees).arg(dst->GetLibelle()));
    accept();
}
