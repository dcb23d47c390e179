#include "UnitFormSection.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "DlgSection.h"
#include "GridList.h"
#include "JournalU.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCLangue.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

QString RefusSection(const TSaisieSection& s, bool Edit, bool* avecSon)
{
    if (avecSon) *avecSon = false;
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez indiquer le code de la section.");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez indiquer le libellé de la section.");
    if (s.IdLangue == 0 || s.LibelleLangue.isEmpty()) return QStringLiteral("Vous devez choisir la langue de la section.");
    if (avecSon) *avecSon = true;
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la section"), s.Libelle, QStringLiteral("section"), QStringLiteral("libelle")}};
    if (!Edit) champs.prepend({QStringLiteral("Le code de la section"), s.Code, QStringLiteral("section"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    const QString annee = Session().Annee;
    if (!Edit) {
        if (std::unique_ptr<TCSection>(TCSection::FindByCode(s.Code, annee)))
            return QStringLiteral("Il existe une section avec ce code.");
        if (std::unique_ptr<TCSection>(TCSection::FindByLibelle(s.Libelle, annee)))
            return QStringLiteral("Il existe une section avec ce libellé.");
        return QString();
    }
    if (!std::unique_ptr<TCSection>(TCSection::FindByCode(s.Code, annee)))
        return QStringLiteral("Il n'existe aucune section avec pour code \"") + s.Code + QLatin1Char('"');
    const std::unique_ptr<TCSection> meme(TCSection::FindByLibelle(s.Libelle, annee));
    if (meme && meme->GetCode() != s.Code) return QStringLiteral("Il existe une autre section avec ce libellé.");
    return QString();
}

bool AjouterSection(const TSaisieSection& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES(:code, :libelle, :langue)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle},
                                 {QStringLiteral("langue"), s.IdLangue}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une section.\r\n"), true);
}

bool ModifierSection(const TSaisieSection& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE section SET libelle = :libelle, id_langue = :langue WHERE code = :code"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle},
                                 {QStringLiteral("langue"), s.IdLangue}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une section.\r\n"), true);
}

QString RefusSuppressionSection(int Id)
{
    const bool niveaux =
        ExisteLigne(QStringLiteral("SELECT code FROM niveau WHERE id_section = :id LIMIT 1"), {{QStringLiteral("id"), Id}});
    return niveaux ? QStringLiteral("Impossible de supprimer cette section.\r\nIl existe des niveaux liés à cette section")
                   : QString();
}

bool SupprimerSection(int Id)
{
    return EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM section WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
}

TFormSection::TFormSection(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSection"));
    DBGridSection = CreerGrilleListe(this, "DBGridSection",
                                     {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Langue")});
    DBGridSection->setColumnWidth(0, 120);
    DBGridSection->setColumnWidth(1, 165);
    DBGridSection->setColumnWidth(2, 109);
    QHBoxLayout* boutons = CreerBoutonsListe(this, BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer);
    CreerChaineGrille(this, SQLQuerySection, DataSetProviderSection, ClientDataSetSection);
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGridSection, 1);
    v->addLayout(boutons);
    resize(440, 320);
    SuivreGrille(DBGridSection, ClientDataSetSection);
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormSection::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormSection::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormSection::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormSection::BitBtnFermerClick);
}

TFormSection::~TFormSection()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormSection::Preparer()
{
    RefreshGrid();
    const bool ecrire = Session().CanEditArchive;
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des Sections"));
}

void TFormSection::RefreshGrid()
{
    OuvrirListe(SQLQuerySection, ClientDataSetSection,
                QStringLiteral("SELECT S.id, S.code, S.libelle, S.id_langue, L.libelle AS libelle_langue\n"
                               "FROM section S INNER JOIN langue L ON L.id = S.id_langue\n"
                               "ORDER BY S.code ASC, S.libelle ASC, L.libelle ASC"));
    AfficherLignes(DBGridSection, ClientDataSetSection,
                  {QStringLiteral("code"), QStringLiteral("libelle"), QStringLiteral("libelle_langue")});
}

void TFormSection::BitBtnNouveauClick()
{
    TFrmDlgSection dlg(this);
    dlg.Liste = this;
    dlg.Edit = false;
    TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
    dlg.ComboBoxLangue->setCurrentIndex(-1);
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Nouvelle Section"));
    ShowModal(&dlg);
}

void TFormSection::BitBtnModifierClick()
{
    if (ClientDataSetSection->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    TFrmDlgSection dlg(this);
    dlg.Liste = this;
    dlg.Edit = true;
    dlg.EditCode->setText(ClientDataSetSection->FieldByName(QStringLiteral("code")).AsString());
    dlg.EditCode->setEnabled(false);
    dlg.EditLibelle->setText(ClientDataSetSection->FieldByName(QStringLiteral("libelle")).AsString());
    TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
    const std::unique_ptr<TCLangue> langue(
        TCLangue::FindById(Session().Annee, ClientDataSetSection->FieldByName(QStringLiteral("id_langue")).AsInteger()));
    dlg.ComboBoxLangue->setCurrentIndex(langue ? dlg.ComboBoxLangue->findText(langue->GetLibelle()) : -1);
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Gestion des sections - Modification"));
    ShowModal(&dlg);
}

void TFormSection::BitBtnSupprimerClick()
{
    auto question = [this] {
        return QStringLiteral("Êtes-vous sûr de vouloir supprimer la section \"")
               + ClientDataSetSection->FieldByName(QStringLiteral("libelle")).AsString() + QStringLiteral("\" ?");
    };
    if (SupprimerLigne<int>(ClientDataSetSection,
                            {.Aucune = QStringLiteral("Vous devez sélectionner une section."), .Question = question,
                             .QuestionAvantControle = true, .SonSiNon = true},
                            RefusSuppressionSection, SupprimerSection))
        RefreshGrid();
}

void RegisterSection()
{
    MenuRegistry::Register(QStringLiteral("Sections1"), [](const TMenuContext& context) {
        TFormSection form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
