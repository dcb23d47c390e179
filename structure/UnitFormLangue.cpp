/*
 * Shows the teaching languages in a modal list and opens the dialogs that add, change or delete
 * one. Rows go from LireLangues into ClientDataSetLangue and from there to the grid; the change
 * and delete handlers read the current record of that dataset, not the grid cells. The constructor
 * loads no rows, so Preparer has to run before the form is shown, as the opener in RegisterLangue
 * does.
 */
#include "UnitFormLangue.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "DlgLangue.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "UniteCLangue.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

TFormLangue::TFormLangue(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormLangue"));
    DBGridLangue = CreerGrilleListe(this, "DBGridLangue", {QStringLiteral("Code"), QStringLiteral("Libellé")});
    DBGridLangue->setColumnWidth(0, 166);
    DBGridLangue->setColumnWidth(1, 225);
    // The four button pointers have no initial value in the class; this call has to fill them
    // before the connect calls below use them.
    QHBoxLayout* boutons = CreerBoutonsListe(this, BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer);
    ClientDataSetLangue = new TClientDataSet(this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGridLangue, 1);
    v->addLayout(boutons);
    resize(440, 320);
    SuivreGrille(DBGridLangue, ClientDataSetLangue);
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormLangue::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormLangue::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormLangue::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormLangue::BitBtnFermerClick);
}

TFormLangue::~TFormLangue()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormLangue::Preparer()
{
    RefreshGrid();
    // Without this right the list can still be read and closed; just the three buttons that write
    // are disabled.
    const bool ecrire = Session().CanEditArchive;
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des Langues"));
}

void TFormLangue::RefreshGrid()
{
    OuvrirListe(ClientDataSetLangue, LireLangues);
    // The fields must stay in the order of the column headings given to CreerGrilleListe in the
    // constructor.
    AfficherLignes(DBGridLangue, ClientDataSetLangue, {QStringLiteral("code"), QStringLiteral("libelle")});
}

void TFormLangue::BitBtnNouveauClick()
{
    TFrmDlgLangue dlg(this);
    // Nothing is reloaded here once ShowModal returns; Liste gives the dialog access to this form
    // and its RefreshGrid.
    dlg.Liste = this;
    dlg.Edit = false;
    dlg.EditCode->clear();
    dlg.EditLibelle->clear();
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Nouvelle Langue"));
    ShowModal(&dlg);
}

void TFormLangue::BitBtnModifierClick()
{
    // The button stays enabled on an empty list, so the missing row is caught here, before any
    // field is read.
    if (ClientDataSetLangue->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    TFrmDlgLangue dlg(this);
    dlg.Liste = this;
    dlg.Edit = true;
    dlg.EditCode->setText(ClientDataSetLangue->FieldByName(QStringLiteral("code")).AsString());
    dlg.EditCode->setEnabled(false);
    dlg.EditLibelle->setText(ClientDataSetLangue->FieldByName(QStringLiteral("libelle")).AsString());
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Gestion des langues - Modification"));
    ShowModal(&dlg);
}

void TFormLangue::BitBtnSupprimerClick()
{
    auto question = [this] {
        return QStringLiteral("Êtes-vous sûr de vouloir supprimer la langue \"")
               + ClientDataSetLangue->FieldByName(QStringLiteral("libelle")).AsString() + QStringLiteral("\" ?");
    };
    // The box names the language as the list showed it.
    const auto fait = [this] {
        // Both values go in through one arg call, so a "%2" inside a code is not taken for a
        // placeholder.
        return QStringLiteral("La langue « %1 » (%2) a été supprimée.")
            .arg(ClientDataSetLangue->FieldByName(QStringLiteral("code")).AsString(),
                 ClientDataSetLangue->FieldByName(QStringLiteral("libelle")).AsString());
    };
    // The designated initialisers have to keep the order in which the options struct declares its
    // members.
    SupprimerLigne<int>(ClientDataSetLangue,
                        {.Aucune = QStringLiteral("Vous devez sélectionner une langue."), .Question = question,
                         .QuestionAvantControle = true, .Fait = fait, .Relire = [this] { RefreshGrid(); }},
                        RefusSuppressionLangue, [this](int id) {
                            return SupprimerLangue(id, ClientDataSetLangue->FieldByName(QStringLiteral("libelle")).AsString());
                        });
}

void RegisterLangue()
{
    MenuRegistry::Register(QStringLiteral("Langues1"), [](const TMenuContext& context) {
        TFormLangue form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
