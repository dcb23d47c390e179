/*
 * Supplies the steps that surround a computation of marks: filling the lists, finding the class,
 * refusing an empty one, running the work as one transaction and reporting the outcome. A
 * computation goes through Executer, which turns the errors it reports into an exception so that
 * its writes are undone, and returns true only when the whole run succeeded. The caller then
 * closes with Termine. These helpers are static and keep no state of their own; they rely on the
 * login session and the global data module.
 */
#include "CalculFormU.h"

#include "AnneeModifiable.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"

#include <QCheckBox>
#include <QComboBox>

TCalculForm::TCalculForm(QWidget* owner) : QDialog(owner) {}

void TCalculForm::BitBtn2Click()
{
    // close() sends a close event, so this button and the window's own close box both pass through
    // closeEvent, where the data sets are closed.
    close();
}

void TCalculForm::closeEvent(QCloseEvent* event)
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    QDialog::closeEvent(event);
}

bool TCalculForm::CalculPermis()
{
    return MenuOuverture::ActionEnseignantPermise(QStringLiteral("NOTE_CALCUL"));
}

void TCalculForm::PrepareListes(QComboBox* ComboBoxClasse, QComboBox* ComboBoxSequence, QCheckBox* CheckBoxElevesEnRegle)
{
    const TLoginState& s = Session();
    if (s.IsEnseignant)
        TCClasse::LoadComboboxClasseByProfTitutalire(ComboBoxClasse, s.Annee, QString(), s.Login, false);
    else
        TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), false);
    FillComboboxSessions(ComboBoxSequence, 1);
    CheckBoxElevesEnRegle->setChecked(s.SaisirUniquementLesNotesDesElevesEnRegle);
}

bool TCalculForm::ClasseACalculer(quint8 Appel, QComboBox* ComboBoxClasse, const QString& CodeClasse, QString& Classe)
{
    Classe = CodeClasse;
    if (Appel != 0) return true;
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!c) {
        Warn(QStringLiteral("Veuillez sélectionner une classe."));
        return false;
    }
    Classe = c->GetCode();
    return true;
}

bool TCalculForm::ClasseSansEleve(const QString& CodeClasse, bool EnRegle)
{
    if (TCClasse::GetEffectifByClasse(CodeClasse, EnRegle) != 0) return false;
    Warn(QStringLiteral("Il n'y a aucun élève dans cette classe."));
    return true;
}

void TCalculForm::Warn(const QString& text, TMsgDlgType type)
{
    PlayFailureSound();
    MessageDlg(text, type, mbOK);
}

void TCalculForm::WarnError(const std::exception& e)
{
    // A refusal (another workstation, a year that may not be written) is told by its own text.
    if (EstRefus(e))
        Warn(ExceptionMessage(e));
    else
        Warn(MessageErreurCalcul + ExceptionMessage(e), TMsgDlgType::mtError);
}

bool TCalculForm::Executer(const std::function<void(QString& erreurs)>& calcul, const QString& Entete)
{
    QString erreurs;
    try {
        ExecuterEnTransaction([&] {
            // The transaction may run this body a second time. Errors left from the first run
            // would make the second one abandon its writes even if it went well.
            erreurs.clear();
            calcul(erreurs);
            // Students the computation could not handle: nothing of the class is kept.
            if (!erreurs.isEmpty()) throw EEcritureAbandonnee(erreurs);
        });
        PlaySuccessSound();
        return true;
    } catch (const EEcritureAbandonnee&) {
        Warn(Entete + erreurs);
        return false;
    } catch (const std::exception& e) {
        WarnError(e);
        return false;
    }
}

void TCalculForm::Termine(const QString& quoi, int eleves)
{
    // 0 and 1 take the singular, as French does: 1 gives "1 élève traité.", 2 gives "2 élèves
    // traités."
    MessageDlg(quoi + QStringLiteral(" terminé : ") + QString::number(eleves)
                   + (eleves > 1 ? QStringLiteral(" élèves traités.") : QStringLiteral(" élève traité.")),
               TMsgDlgType::mtInformation, mbOK);
}
