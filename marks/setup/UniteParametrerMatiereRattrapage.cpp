#include "UniteParametrerMatiereRattrapage.h"

#include "Dialogs.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteCNiveau.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

void AjouterMatiereRattrapage(const QString& CodeClasse, const QString& CodeMatiere)
{
    const QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("matiere"), CodeMatiere}};
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO config_nb_devoir_seq(`sequence`, matiere, classe, nb_devoirs) "
                                       "VALUES('7', :matiere, :classe, 1)"),
                        p);
    TTQDataModule::Exec(TQDataModule->SQLQuery1,
                        QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) "
                                       "SELECT 'Evaluation Rattrapage', 100.0, id FROM config_nb_devoir_seq "
                                       "WHERE classe = :classe AND `sequence` = '7' AND matiere = :matiere"),
                        p);
}

void RetirerMatiereRattrapage(int IdConfig)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeRetirerMatiereRattrapage"), true);
    if (!q.Open({QStringLiteral("SELECT 1 FROM note N INNER JOIN proportion_devoirs PD ON N.id_proportion = PD.id "
                                "WHERE PD.idconfig = :id LIMIT 1")},
                {{QStringLiteral("id"), IdConfig}})
             .IsEmpty())
        throw Exception(QStringLiteral("Des notes ont déjà été saisies pour cette matière à la session de rattrapage : "
                                       "elle ne peut pas être retirée."));
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM proportion_devoirs WHERE idconfig = :id"),
                        {{QStringLiteral("id"), IdConfig}});
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE id = :id"),
                        {{QStringLiteral("id"), IdConfig}});
}

TFormParametrerMatiereRattrapage::TFormParametrerMatiereRattrapage(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParametrerMatiereRattrapage"));
    ComboBoxNiveau = new QComboBox(this);
    ComboBoxNiveau->setObjectName(QStringLiteral("ComboBoxNiveau"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    ComboBoxMatiere = new QComboBox(this);
    ComboBoxMatiere->setObjectName(QStringLiteral("ComboBoxMatiere"));
    BitBtnAjouter = new QPushButton(QStringLiteral("&Ajouter"), this);
    BitBtnAjouter->setObjectName(QStringLiteral("BitBtnAjouter"));
    DBGridMatieres = new QTableWidget(0, 4, this);
    DBGridMatieres->setObjectName(QStringLiteral("DBGridMatieres"));
    DBGridMatieres->setHorizontalHeaderLabels(
        {QStringLiteral("Matière"), QStringLiteral("Enseignant"), QStringLiteral("Groupe"), QStringLiteral("Coeff.")});
    DBGridMatieres->setColumnWidth(0, 167);
    DBGridMatieres->setColumnWidth(1, 337);
    DBGridMatieres->setColumnWidth(2, 72);
    DBGridMatieres->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMatieres->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridMatieres->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridMatieres->verticalHeader()->hide();
    BitBtnRetirer = new QPushButton(QStringLiteral("&Retirer"), this);
    BitBtnRetirer->setObjectName(QStringLiteral("BitBtnRetirer"));
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);

    auto* grille = new QGridLayout(this);
    grille->addWidget(new QLabel(QStringLiteral("Niveau :"), this), 0, 0);
    grille->addWidget(ComboBoxNiveau, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Classe :"), this), 1, 0);
    grille->addWidget(ComboBoxClasse, 1, 1);
    auto* groupe = new QGroupBox(QStringLiteral("Sélectionner la matière à ajouter"), this);
    auto* ligne = new QHBoxLayout(groupe);
    ligne->addWidget(ComboBoxMatiere, 1);
    ligne->addWidget(BitBtnAjouter);
    grille->addWidget(groupe, 2, 0, 1, 2);
    grille->addWidget(DBGridMatieres, 3, 0, 1, 2);
    grille->addWidget(BitBtnRetirer, 4, 0);
    grille->addWidget(BitBtnFermer, 4, 1);
    resize(720, 480);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, &TFormParametrerMatiereRattrapage::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, &TFormParametrerMatiereRattrapage::ComboBoxClasseChange);
    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormParametrerMatiereRattrapage::BitBtnAjouterClick);
    connect(BitBtnRetirer, &QPushButton::clicked, this, &TFormParametrerMatiereRattrapage::BitBtnRetirerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFormParametrerMatiereRattrapage::~TFormParametrerMatiereRattrapage()
{
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
}

void TFormParametrerMatiereRattrapage::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres des matières du rattrapage"));
    {
        const QSignalBlocker b(ComboBoxNiveau);
        TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
        MenuOuverture::Niveaux(ComboBoxNiveau);
    }
    ComboBoxNiveauChange();
}

void TFormParametrerMatiereRattrapage::Ouvrir(QWidget* owner)
{
    TFormParametrerMatiereRattrapage form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

QString TFormParametrerMatiereRattrapage::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TFormParametrerMatiereRattrapage::ComboBoxNiveauChange()
{
    {
        const QSignalBlocker b(ComboBoxClasse);
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
        if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
            MenuOuverture::ClassesDuNiveau(ComboBoxClasse, n->GetCode());
    }
    ComboBoxClasseChange();
}

void TFormParametrerMatiereRattrapage::ComboBoxClasseChange()
{
    LoadMatiere();
    Rafraichirtab();
}

void TFormParametrerMatiereRattrapage::LoadMatiere()
{
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    const QString classe = CodeClasse();
    if (classe.isEmpty()) return;
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadMatiereRattrapage"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT M.code, M.lib FROM matiere M"),
                                QStringLiteral("INNER JOIN classe_matiere CM ON (CM.matiere = M.code AND CM.classe = :classe)"),
                                QStringLiteral("WHERE M.code NOT IN (SELECT CD.matiere FROM config_nb_devoir_seq CD "
                                               "WHERE CD.classe = :classe AND CD.`sequence` = '7')"),
                                QStringLiteral("ORDER BY M.lib ASC")},
                               {{QStringLiteral("classe"), classe}});
    for (d.First(); !d.Eof(); d.Next()) {
        const QString code = d.FieldByName(QStringLiteral("code")).AsString();
        const QString lib = d.FieldByName(QStringLiteral("lib")).AsString();
        AddItemObject(ComboBoxMatiere, code + QStringLiteral(" -- ") + lib,
                      new TCMatiere(code, lib));
    }
    ComboBoxMatiere->setCurrentIndex(ComboBoxMatiere->count() > 0 ? 0 : -1);
}

void TFormParametrerMatiereRattrapage::Rafraichirtab()
{
    DBGridMatieres->setRowCount(0);
    configs_.clear();
    const QString classe = CodeClasse();
    if (classe.isEmpty()) return;
    TEntityQuery q(QStringLiteral("ProviderDonneeRafraichirtabRattrapage"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT CD.id AS IDConfig, CM.groupe, CM.coefficient, CONCAT(M.code, ' -- ', M.lib) AS matiere,"),
         QStringLiteral("CONCAT(PP.mat, ' -- ', P.civilite, ' ', PP.nom, ' ', PP.pnom) AS enseignant"),
         QStringLiteral("FROM classe_matiere CM INNER JOIN classe C ON CM.classe = C.code"),
         QStringLiteral("INNER JOIN matiere M ON CM.matiere = M.code"),
         QStringLiteral("INNER JOIN personnel P ON CM.enseignant = P.mat"),
         QStringLiteral("INNER JOIN personne PP ON P.mat = PP.mat"),
         QStringLiteral("INNER JOIN config_nb_devoir_seq CD ON (CD.matiere = CM.matiere AND CD.classe = C.code AND CD.`sequence` = '7')"),
         QStringLiteral("WHERE C.code = :classe ORDER BY matiere ASC")},
        {{QStringLiteral("classe"), classe}});
    for (d.First(); !d.Eof(); d.Next()) {
        const int r = DBGridMatieres->rowCount();
        DBGridMatieres->insertRow(r);
        int c = 0;
        for (const char* champ : {"matiere", "enseignant", "groupe", "coefficient"})
            DBGridMatieres->setItem(r, c++, new QTableWidgetItem(d.FieldByName(QString::fromLatin1(champ)).AsString()));
        configs_ << d.FieldByName(QStringLiteral("IDConfig")).AsInteger();
    }
    if (!configs_.isEmpty()) DBGridMatieres->setCurrentCell(0, 0);
}

void TFormParametrerMatiereRattrapage::BitBtnAjouterClick()
{
    auto* m = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    const QString classe = CodeClasse();
    if (!m || classe.isEmpty()) return;
    const QString matiere = m->GetCode();
    if (!EcrireEnTransaction([&] { AjouterMatiereRattrapage(classe, matiere); }, {}, true)) return;
    Rafraichirtab();
    LoadMatiere();
    ComboBoxMatiere->setCurrentIndex(-1);
}

void TFormParametrerMatiereRattrapage::BitBtnRetirerClick()
{
    const int r = DBGridMatieres->currentRow();
    if (r < 0 || r >= configs_.size()) return;
    if (MessageDlg(QStringLiteral("Voulez-vous vraiment retirer cette matière de la session de rattrapage ?"),
                   TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    const int id = configs_[r];
    if (EcrireEnTransaction([&] { RetirerMatiereRattrapage(id); }, {}, true)) Rafraichirtab();
    LoadMatiere();
}
