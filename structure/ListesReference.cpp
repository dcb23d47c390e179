/*
 * Gathers the steps the list forms and their dialogs repeat: opening a list, checking an entry,
 * confirming a deletion and placing the buttons. Work that may fail is passed in as a function and
 * run under a handler here, so a read error becomes a message and a plain result the caller can
 * test. The button helpers return what they create through reference parameters.
 */
#include "ListesReference.h"

#include "Database.h"
#include "Exceptions.h"
#include "GridList.h"
#include "QuestionFermeture.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

void OuvrirListe(TSQLQuery* query, TClientDataSet* data, const QString& sql, const QMap<QString, QVariant>& params)
{
    query->SQLConnection = TQDataModule->TQSQLConnection;
    try {
        TTQDataModule::OpenChain(query, data, sql, params);
    } catch (const std::exception& e) {
        data->Close();
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// Only the field names and rows are passed on to `data`; the dataset that was read is destroyed on
// leaving the try block.
void OuvrirListe(TClientDataSet* data, const std::function<std::unique_ptr<TClientDataSet>()>& lire)
{
    try {
        const std::unique_ptr<TClientDataSet> lignes = lire();
        data->SetData(lignes->FieldNames(), lignes->Rows());
    } catch (const std::exception& e) {
        data->Close();
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

QHBoxLayout* CreerBoutonsListe(QWidget* owner, QPushButton*& nouveau, QPushButton*& modifier, QPushButton*& supprimer,
                               QPushButton*& fermer)
{
    nouveau = CreerBouton(owner, "BitBtnNouveau", QStringLiteral("Nouveau"));
    modifier = CreerBouton(owner, "BitBtnModifier", QStringLiteral("Modifier"));
    supprimer = CreerBouton(owner, "BitBtnSupprimer", QStringLiteral("Supprimer"));
    fermer = CreerBouton(owner, "BitBtnFermer", QStringLiteral("Fermer"));
    return RangeeBoutons({nouveau, modifier, supprimer}, fermer);
}

void DisposerSaisie(QDialog* dialogue, QFormLayout* champs, QPushButton*& enregistrer, QPushButton*& fermer)
{
    enregistrer = CreerBouton(dialogue, "BitBtnEnregistrer", QStringLiteral("&Enregistrer"));
    fermer = CreerBouton(dialogue, "BitBtnFermer", QStringLiteral("&Fermer"));
    DisposerPanneau(dialogue, champs, {enregistrer, fermer});
}

// The check may set `son`, which starts false, so a check that ignores it gets the silent message.
// An exception also returns true: an entry that could not be checked is not saved.
bool SaisieRefusee(const std::function<QString(bool* avecSon)>& refus)
{
    try {
        bool son = false;
        if (const QString r = refus(&son); !r.isEmpty()) {
            TQDataModule->CloseAllDataSet();
            if (son) Refuser(r, TMsgDlgType::mtError);
            else MessageDlg(r, TMsgDlgType::mtError, mbOK);
            return true;
        }
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return true;
    }
    return false;
}

bool SuppressionConfirmee(const TSuppressionLigne& suppression)
{
    const QString question =
        suppression.Question ? suppression.Question() : QStringLiteral("Confirmez-vous cette suppression?");
    // "No" is the default button, so pressing Enter at once deletes nothing.
    if (MessageDlgDefaut(question, TMsgDlgType::mtConfirmation, mbYesNo, mbNo) == mrYes) return true;
    if (suppression.SonSiNon) PlayFailureSound();
    return false;
}

bool ControleAccepte(const std::function<QString()>& refus, TMsgDlgType type)
{
    QString r;
    // A failed read leaves r empty, which would look like acceptance below, so the result of
    // SansErreur has to be tested first.
    if (!SansErreur([&] { r = refus(); })) return false;
    if (!r.isEmpty()) return Refuser(r, type);
    return true;
}

void CreerBoutonsPanneau(QWidget* panneau, QPushButton*& valider, QPushButton*& annuler, QPushButton*& fermer,
                         const char* nomValider, const char* nomAnnuler, const char* nomFermer)
{
    valider = CreerBouton(panneau, nomValider, QStringLiteral("&Valider"));
    annuler = CreerBouton(panneau, nomAnnuler, QStringLiteral("&Annuler"));
    fermer = CreerBouton(panneau, nomFermer, QStringLiteral("Fe&rmer"));
}

// The panel must not have a layout yet, since Qt does not replace an existing one. The stretch
// comes before the buttons and pushes them to the right.
void DisposerPanneau(QWidget* panneau, QFormLayout* champs, std::initializer_list<QPushButton*> boutons)
{
    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    for (QPushButton* b : boutons) ligne->addWidget(b);
    auto* v = new QVBoxLayout(panneau);
    v->addLayout(champs);
    v->addLayout(ligne);
}
