#include "UnitFormLangue.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "DlgLangue.h"
#include "GridList.h"
#include "JournalU.h"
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

QString RefusLangue(const TSaisieLangue& s, bool Edit, bool* avecSon)
{
    if (avecSon) *avecSon = false;
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez indiquer le code de la langue.");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez indiquer le libellé de la langue.");
    if (avecSon) *avecSon = true;
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la langue"), s.Libelle, QStringLiteral("langue"), QStringLiteral("libelle")}};
    if (!Edit) champs.prepend({QStringLiteral("Le code de la langue"), s.Code, QStringLiteral("langue"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    const QString annee = Session().Annee;
    if (!Edit) {
        if (std::unique_ptr<TCLangue>(TCLangue::FindByCode(s.Code, annee)))
            return QStringLiteral("Il existe une langue avec ce code.");
        if (std::unique_ptr<TCLangue>(TCLangue::FindByLibelle(s.Libelle, annee)))
            return QStringLiteral("Il existe une langue avec ce libellé.");
        return QString();
    }
    if (!std::unique_ptr<TCLangue>(TCLangue::FindByCode(s.Code, annee)))
        return QStringLiteral("Il n'existe aucune langue avec pour code ") + s.Code;
    const std::unique_ptr<TCLangue> meme(TCLangue::FindByLibelle(s.Libelle, annee));
    if (meme && meme->GetCode() != s.Code) return QStringLiteral("Il existe une autre langue avec ce libellé.");
    return QString();
}

bool AjouterLangue(const TSaisieLangue& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO langue(code, libelle) VALUES(:code, :libelle)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une langue.\r\n"));
}

bool ModifierLangue(const TSaisieLangue& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE langue SET libelle = :libelle WHERE code = :code"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une langue.\r\n"));
}

QString RefusSuppressionLangue(int Id)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(
        dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM section WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM classe WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM classe_matiere WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM appreciations WHERE id_langue = :id)\n"
                       "     + (SELECT COUNT(*) FROM cotes WHERE id_langue = :id) AS n"),
        {{QStringLiteral("id"), Id}});
    const int n = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("n")).AsInteger();
    dm->ClientDataSetDonnees1->Close();
    return n > 0 ? QStringLiteral("Impossible de supprimer cette langue.\r\nDes sections, des classes ou des barèmes "
                                  "d'appréciations et de cotes l'utilisent encore.")
                 : QString();
}

bool SupprimerLangue(int Id)
{
    return EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM langue WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
}

TFormLangue::TFormLangue(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormLangue"));
    DBGridLangue = CreerGrilleListe(this, "DBGridLangue", {QStringLiteral("Code"), QStringLiteral("Libellé")});
    DBGridLangue->setColumnWidth(0, 166);
    DBGridLangue->setColumnWidth(1, 225);
    QHBoxLayout* boutons = CreerBoutonsListe(this, BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer);
    CreerChaineGrille(this, SQLQueryLangue, DataSetProviderLangue, ClientDataSetLangue);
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
    const bool ecrire = Session().CanEditArchive;
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des Langues"));
}

void TFormLangue::RefreshGrid()
{
    OuvrirListe(SQLQueryLangue, ClientDataSetLangue,
                QStringLiteral("SELECT id, code, libelle FROM langue ORDER BY libelle ASC"));
    AfficherLignes(DBGridLangue, ClientDataSetLangue, {QStringLiteral("code"), QStringLiteral("libelle")});
}

void TFormLangue::BitBtnNouveauClick()
{
    TFrmDlgLangue dlg(this);
    dlg.Liste = this;
    dlg.Edit = false;
    dlg.EditCode->clear();
    dlg.EditLibelle->clear();
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Nouvelle Langue"));
    ShowModal(&dlg);
}

void TFormLangue::BitBtnModifierClick()
{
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
    if (SupprimerLigne<int>(ClientDataSetLangue,
                            {.Aucune = QStringLiteral("Vous devez sélectionner une langue."), .Question = question,
                             .QuestionAvantControle = true},
                            RefusSuppressionLangue, SupprimerLangue))
        RefreshGrid();
}

void RegisterLangue()
{
    MenuRegistry::Register(QStringLiteral("Langues1"), [](const TMenuContext& context) {
        TFormLangue form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
