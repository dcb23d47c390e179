/*
 * Runs the dialog that erases the marks of one assignment and keeps the assignment itself.
 * Button1Click checks the choice, asks one or two questions, then lets AnnulerSaisieNotes do all
 * the deletions and return the counts shown at the end. Sequence marks already computed call for
 * an extra question here, not a refusal, because the operation erases them too.
 */
#include "AnnulationSaisie.h"

#include "AnneeModifiable.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

TFormAnnulationSaisie::TFormAnnulationSaisie(QWidget* owner) : TFormChoixDevoirAnnulation(owner)
{
    setObjectName(QStringLiteral("FormAnnulationSaisie"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));
    // Row 4 lies under the four lists of the base class; the row of buttons spans both columns,
    // labels and lists.
    Grille->addLayout(RangeeBoutons({Button1}, BitBtnFermer), 4, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TFormAnnulationSaisie::Button1Click);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAnnulationSaisie::Preparer()
{
    // With -1 for both indexes no class or sequence is chosen, so the subject and assignment lists
    // start empty.
    RemplirListes(Session().IsEnseignant, -1, -1);
    Button1->setEnabled(MenuOuverture::ActionEnseignantPermise(QStringLiteral("NOTE_ANNULATION")));
    MenuOuverture::Legende(this, QStringLiteral(" - Annulation d'une saisie de notes."));
}

void TFormAnnulationSaisie::Ouvrir(QWidget* owner)
{
    TFormAnnulationSaisie form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

void TFormAnnulationSaisie::Button1Click()
{
    const TDevoirAnnule d = Choix();
    const auto refus = [](const QString& texte) { MessageDlg(texte, TMsgDlgType::mtError, mbOK); };
    // Tested in the order of the cascade, so the message names the first choice that is missing
    // and not one that depends on it.
    if (d.Classe.isEmpty()) return refus(QStringLiteral("Vous devez sélectionner une classe."));
    if (d.Sequence.isEmpty()) return refus(QStringLiteral("Vous devez sélectionner une séquence."));
    if (d.Matiere.isEmpty()) return refus(QStringLiteral("Vous devez sélectionner une matière."));
    if (!d.Devoir) return refus(QStringLiteral("Vous devez sélectionner un devoir."));
    TBilanAnnulationSaisie bilan;
    try {
        // The question is put only when sequence marks exist; the next one, which lists what will
        // be erased, comes in both cases.
        if (NotesSequentiellesCalculees(d.Classe, d.Matiere, d.Sequence) &&
            MessageDlgDefaut(QStringLiteral("Les notes séquentielles ont déjà été calculées.\r\n"
                                            "Voulez-vous quand même annuler cette saisie ?"),
                             TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
            return;
        if (MessageDlgDefaut(QuestionAnnulationSaisie(d), TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes) return;
        bilan = AnnulerSaisieNotes(d);
    } catch (const std::exception& e) {
        MontrerEchecEcriture(e, QStringLiteral("Opération annulée, une erreur est survenue : \r\n"));
        // Refused (the assignment deleted on another workstation meanwhile): the list as it is now.
        if (EstRefus(e)) SansErreur([this] { LoadComboBoxDevoir(); });
        return;
    }
    PlaySuccessSound();
    // Built while d.Devoir still points to an item of the list; the reload below empties that
    // list.
    MessageDlg(MessageAnnulationSaisie(d, bilan), TMsgDlgType::mtInformation, mbOK);
    SansErreur([this] { LoadComboBoxDevoir(); });
}
