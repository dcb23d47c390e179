/*
 * Runs the dialog that deletes an assignment. Button1Click reads the choice through Choix, checks
 * it, asks for confirmation and hands it to SupprimerDevoir, which may call back into the dialog
 * to ask for weights. The checks made here spare the user a useless question; they are made again
 * inside the transaction, where they bind. The choice holds pointers into the assignment list, so
 * the messages that name it are built before that list is reloaded.
 */
#include "AnnulationDevoir.h"

#include "AjustementProportions.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

TFormAnnulationDevoir::TFormAnnulationDevoir(QWidget* owner) : TFormChoixDevoirAnnulation(owner)
{
    setObjectName(QStringLiteral("FormAnnulationDevoir"));
    // The base constructor fills rows 0 to 3 with the four lists, so the button goes in row 4.
    Grille->addWidget(Button1, 4, 1, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, &TFormAnnulationDevoir::Button1Click);
}

void TFormAnnulationDevoir::Preparer()
{
    RemplirListes(false, 0, 0);
    MenuOuverture::Legende(this, QStringLiteral(" - Annulation d'un devoir."));
}

void TFormAnnulationDevoir::Ouvrir(QWidget* owner)
{
    TFormAnnulationDevoir form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

void TFormAnnulationDevoir::Button1Click()
{
    const TDevoirAnnule d = Choix();
    const auto refus = [](const QString& texte) { MessageDlg(texte, TMsgDlgType::mtWarning, mbOK); };
    if (!d.Devoir) return refus(QStringLiteral("Vous devez sélectionner un devoir."));
    // The count includes the assignment to delete: a list of two passes and leaves one, which then
    // takes the whole weight.
    if (d.Devoirs.size() < 2) return refus(QStringLiteral("Vous ne pouvez annuler un devoir que s'il y en a au moins 2."));
    bool fait = false;
    TBilanSuppressionDevoir bilan;
    try {
        if (NotesSequentiellesCalculees(d.Classe, d.Matiere, d.Sequence))
            return refus(QStringLiteral("Vous ne pouvez pas annuler ce devoir car les notes séquentielles ont déjà été calculées "
                                        "pour cette séquence."));
        if (MessageDlgDefaut(QStringLiteral("Cette opération annulera les notes saisies pour ce devoir et \r\nvous n'aurez plus la "
                                            "possibilité de les saisir à nouveau.\r\nVoulez-vous continuer ?"),
                             TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
            return;
        // The callback is run before the transaction opens, so the window it shows can stay open
        // without holding a lock. It returns the chosen weights through w1 and w2.
        fait = SupprimerDevoir(
            d,
            [this](const TCDevoir* d1, const TCDevoir* d2, double& w1, double& w2) {
                return TFormAjustementProportions::Ajuster(this, d1, d2, 0, w1, w2);
            },
            &bilan);
    } catch (const std::exception& e) {
        // A refusal (the assignments changed on another workstation meanwhile) alone, as a warning,
        // then the list as it is now; any other error after its prefix.
        PlayFailureSound();
        MontrerEchecEcriture(e, QStringLiteral("Opération annulée, une erreur est survenue : \r\n"));
        if (EstRefus(e)) SansErreur([this] { LoadComboBoxDevoir(); });
        return;
    }
    // SupprimerDevoir returns false before its transaction starts, so there is nothing to undo
    // here.
    if (!fait) {
        // The only way it stops short: the adjustment closed without the weights.
        MessageDlg(MessageAjustementAbandonne(QStringLiteral("le devoir « %1 » (matière %2, classe %3, séquence %4) n'a pas été supprimé")
                                                  .arg(d.Devoir->GetIntitule(), d.LibelleMatiere, d.Classe, d.Sequence)),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    }
    PlaySuccessSound();
    // Read before the list of assignments is filled again.
    const QString message = MessageSuppressionDevoir(d, bilan);
    SansErreur([this] { LoadComboBoxDevoir(); });
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}
