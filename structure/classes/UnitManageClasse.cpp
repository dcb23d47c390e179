#include "UnitManageClasse.h"

#include "CheminsMenu.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "GridList.h"
#include "JournalU.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitCreateNewNiveau.h"
#include "UnitManageNiveau.h"
#include "UniteCClasse.h"
#include "UniteCLangue.h"
#include "UniteCNiveau.h"
#include "UniteCSerie.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormManageClasse* FormManageClasse = nullptr;

namespace {
const QString kDomaine = QStringLiteral("Gestion des elements de base");

QMap<QString, QVariant> Valeurs(const TSaisieClasse& s, const QString& libelle)
{
    return {{QStringLiteral("code"), s.Code.trimmed()},
            {QStringLiteral("lib"), libelle},
            {QStringLiteral("niv"), s.CodeNiveau},
            {QStringLiteral("langue"), s.IdLangue},
            {QStringLiteral("serie"), s.NumSerie > 0 ? QVariant(s.NumSerie) : QVariant()}};
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Routines

QString RefusClasse(const TSaisieClasse& s, bool Ajout, const QString& CodeModifie, bool* AvecSon)
{
    if (AvecSon) *AvecSon = true;
    if (s.Code.trimmed().isEmpty()) return QStringLiteral("Veuillez saisir le code de la classe.");
    if (s.Libelle.trimmed().isEmpty()) return QStringLiteral("Veuillez saisir le nom de la classe.");
    if (s.IdLangue <= 0) {
        if (AvecSon) *AvecSon = false;
        return QStringLiteral("Veuillez indiquer la langue.");
    }
    if (s.CodeNiveau.isEmpty()) return QStringLiteral("Veuillez sélectionner le niveau de la classe.");
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la classe"), Ajout ? s.Libelle.trimmed() : s.Libelle,
                               QStringLiteral("classe"), QStringLiteral("lib")}};
    if (Ajout) champs.prepend({QStringLiteral("Le code de la classe"), s.Code.trimmed(), QStringLiteral("classe"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    return DoublonCodeOuNom(QStringLiteral("SELECT code, lib FROM classe"), s.Code, s.Libelle, Ajout, CodeModifie,
                            QStringLiteral("Il existe une classe portant ce Nom ou ce Code."),
                            QStringLiteral("Il existe une classe portant ce nom."));
}

bool AjouterClasse(const TSaisieClasse& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO classe (code, lib, niv, id_langue, serie) "
                                               "VALUES (:code, :lib, :niv, :langue, :serie)"),
                                Valeurs(s, s.Libelle.trimmed()));
        },
        {Session().Login, QStringLiteral("Ajout de la classe ") + s.Code, QStringLiteral("Ajout"), kDomaine});
}

bool ModifierClasse(const TSaisieClasse& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE classe SET lib = :lib, niv = :niv, id_langue = :langue, serie = :serie "
                                               "WHERE code = :code"),
                                Valeurs(s, s.Libelle));
        },
        {Session().Login, QStringLiteral("Modification de la classe ") + s.Code, QStringLiteral("Modification"), kDomaine});
}

QString RefusSuppressionClasse(const QString& Code)
{
    if (ExisteLigne(QStringLiteral("SELECT mat FROM eleve WHERE idclasse = :code LIMIT 1"), {{QStringLiteral("code"), Code}}))
        return QStringLiteral("Impossible d'effectuer cette opération\r\nDes élèves sont inscrits dans cette classe.");
    return {};
}

bool SupprimerClasse(const QString& Code)
{
    return EcrireEnTransaction(
        [&] {
            const QMap<QString, QVariant> p{{QStringLiteral("code"), Code}};
            // A student enrolled meanwhile on another workstation keeps his class.
            if (ExisteLigne(QStringLiteral("SELECT mat FROM eleve WHERE idclasse = :code LIMIT 1 FOR UPDATE"), p))
                throw Exception(QStringLiteral("Des élèves sont inscrits dans cette classe."));
            TSQLQuery* q = TQDataModule->SQLQuery1;
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe WHERE code = :code"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe_lecon WHERE code_classe = :code"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM classe_matiere WHERE classe = :code"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE classe = :code"), p);
            TTQDataModule::Exec(q, QStringLiteral("DELETE FROM generation_matricule WHERE `level` = '3' AND code_entite = :code"), p);
        },
        {Session().Login, QStringLiteral("Suppression de la classe ") + Code, QStringLiteral("Suppression"), kDomaine}, false,
        MessageOperationAnnulee, true);
}

// ---------------------------------------------------------------------------------------------
// Form

const QStringList TFormManageClasse::GridFields{QStringLiteral("code"), QStringLiteral("lib"), QStringLiteral("niv")};

TFormManageClasse::TFormManageClasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormManageClasse"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")}, -1, nullptr);
    auto* recherche = new QGroupBox(QStringLiteral("Recherche"), this);
    Edit1 = new QLineEdit(recherche);
    ComboBoxNiveauRecherche = new QComboBox(recherche);
    auto* re = new QHBoxLayout(recherche);
    re->addWidget(Edit1);
    re->addWidget(ComboBoxNiveauRecherche);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")});
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 250);
    DBGrid1->setColumnWidth(2, 120);
    BitBtn3 = new QPushButton(QStringLiteral("&Nouvelle"), this);
    BitBtn4 = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtn5 = new QPushButton(QStringLiteral("&Supprimer"), this);
    BitBtn6 = new QPushButton(QStringLiteral("&Fermer"), this);

    Panel1 = new QWidget(this);
    EditCode = new QLineEdit(Panel1);
    connect(EditCode, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t == t.toUpper()) return;
        const int pos = EditCode->cursorPosition();
        EditCode->setText(t.toUpper());
        EditCode->setCursorPosition(pos);
    });
    EditLibelle = new QLineEdit(Panel1);
    ComboBoxNiveau = new QComboBox(Panel1);
    BitBtn7 = new QPushButton(QStringLiteral("+"), Panel1);
    BitBtn7->setToolTip(QStringLiteral("Enregistrer un niveau d'étude"));
    BitBtn7->setFixedWidth(32);
    LabelExamen = new QLabel(Panel1);
    ComboBoxSerie = new QComboBox(Panel1);
    ComboBoxLangue = new QComboBox(Panel1);
    CreerBoutonsPanneau(Panel1, BitBtn1, BitBtn2, BitBtn8);

    CreerChaineGrille(this, SQLQuery1, DataSetProvider1, ClientDataSet1,
                      TQDataModule ? TQDataModule->TQSQLConnection : nullptr);

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtn3, BitBtn4, BitBtn5}, BitBtn6);
    auto* niveau = new QHBoxLayout;
    niveau->addWidget(ComboBoxNiveau, 1);
    niveau->addWidget(BitBtn7);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Libellé :"), EditLibelle);
    f->addRow(QStringLiteral("Niveau :"), niveau);
    f->addRow(QStringLiteral("Examen :"), LabelExamen);
    f->addRow(QStringLiteral("Série :"), ComboBoxSerie);
    f->addRow(QStringLiteral("Langue :"), ComboBoxLangue);
    DisposerPanneau(Panel1, f, {BitBtn1, BitBtn2, BitBtn8});
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    Panel1->hide();
    resize(525, 420);

    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { if (!chargement_) Rafraichirtab(); });
    connect(ComboBoxNiveauRecherche, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) Rafraichirtab(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    connect(ComboBoxNiveau, &QComboBox::activated, this, [this] { ComboBoxNiveauChange(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormManageClasse::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormManageClasse::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormManageClasse::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormManageClasse::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormManageClasse::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormManageClasse::BitBtn2Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormManageClasse::BitBtn8Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormManageClasse::BitBtn7Click);
    FormManageClasse = this;
}

TFormManageClasse::~TFormManageClasse()
{
    if (FormManageClasse == this) FormManageClasse = nullptr;
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveauRecherche);
    TCSerie::FreeComboboxSerie(ComboBoxSerie);
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormManageClasse::Preparer()
{
    const QString annee = Session().Annee;
    chargement_ = true;
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveauRecherche, annee, -1, false);
    ComboBoxNiveauRecherche->setCurrentIndex(-1);
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, annee, -1, false);
    ComboBoxNiveau->setCurrentIndex(-1);
    ComboBoxNiveauChange();
    TCLangue::LoadComboboxLangue(ComboBoxLangue, annee);
    ComboBoxLangue->setCurrentIndex(-1);
    AfficherPanneau(false);
    Trisens = QStringLiteral("ASC");
    Trich.clear();
    chargement_ = false;
    SetItemIndex(1);
    ComboBoxNiveauRecherche->setCurrentIndex(ComboBoxNiveauRecherche->count() > 0 ? 0 : -1);
    droitEcriture_ = Session().CanWrite(QStringLiteral("GESTION_CLASSES"));
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(droitEcriture_);
    if (!Garde) Garde = new TGardeSaisie(this, {EditCode, EditLibelle});
    Garde->Enregistre();
}

void TFormManageClasse::Ouvrir(QWidget* owner)
{
    TFormManageClasse form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des classes"));
    ShowModal(&form);
}

int TFormManageClasse::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TFormManageClasse::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    RadioGroup1Click();
}

void TFormManageClasse::RadioGroup1Click()
{
    const bool parNiveau = ItemIndex() == 2;
    Edit1->setVisible(!parNiveau);
    ComboBoxNiveauRecherche->setVisible(parNiveau);
    chargement_ = true;
    if (parNiveau) ComboBoxNiveauRecherche->setCurrentIndex(ComboBoxNiveauRecherche->count() > 0 ? 0 : -1);
    else Edit1->clear();
    chargement_ = false;
    Rafraichirtab();
}

void TFormManageClasse::Rafraichirtab()
{
    QStringList sql{
        QStringLiteral("SELECT C.code, C.lib, C.niv, N.ordre, N.nom AS nom_niveau, L.id AS id_langue, L.code AS code_langue,"),
        QStringLiteral("L.libelle AS libelle_langue, IF(C.prof_titulaire IS NULL, '', CONCAT(C.prof_titulaire, ' -- ',"),
        QStringLiteral("IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) AS titulaire, C.min_coefficient, C.prof_titulaire,"),
        QStringLiteral("SE.num AS numero_serie, SE.nom AS nom_serie, E.num AS num_examen, E.nom AS nom_examen, SA.nom AS nom_salle"),
        QStringLiteral("FROM classe C INNER JOIN niveau N ON N.code = C.niv INNER JOIN langue L ON L.id = C.id_langue"),
        QStringLiteral("LEFT JOIN salle SA ON SA.id = C.id_salle LEFT JOIN examens E ON E.num = N.examen"),
        QStringLiteral("LEFT JOIN personne P ON P.mat = C.prof_titulaire LEFT JOIN series SE ON SE.num = C.serie")};
    SQLQuery1->Close();
    SQLQuery1->ClearParams();
    const QString texte = Edit1->text();
    if (ItemIndex() == 2) {
        auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveauRecherche, ComboBoxNiveauRecherche->currentIndex());
        sql << QStringLiteral("WHERE C.niv = :niveau");
        SQLQuery1->Bind(QStringLiteral("niveau"), niveau ? niveau->GetCode() : QString());
    } else if (!texte.isEmpty()) {
        if (ItemIndex() == 0) sql << QStringLiteral("WHERE UPPER(C.code) LIKE UPPER(:texte)");
        else if (texte.size() >= 140) sql << QStringLiteral("WHERE UPPER(C.lib) = UPPER(:texte)");
        else sql << QStringLiteral("WHERE UPPER(C.lib) LIKE UPPER(:texte)");
        SQLQuery1->Bind(QStringLiteral("texte"), texte.size() >= 140 && ItemIndex() == 1 ? texte : MotifDebut(texte));
    }
    if (Trich.isEmpty() || !GridFields.contains(Trich))
        sql << QStringLiteral("ORDER BY N.ordre ASC, C.code ASC, C.lib ASC");
    else if (Trich == QLatin1String("code"))
        sql << ClauseTri(QStringLiteral("C.code"), Trisens, QStringLiteral(", N.ordre ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    else
        sql << ClauseTri(QStringLiteral("C.") + Trich, Trisens, QStringLiteral(", C.code ASC, N.ordre ASC"), QStringLiteral("asc"),
                         QStringLiteral("desc"));
    SQLQuery1->SQL = sql;
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
}

void TFormManageClasse::DBGrid1TitleClick(const QString& FieldName)
{
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

int TFormManageClasse::IndexDuTexte(const QComboBox* liste, const QString& texte)
{
    return liste->findText(texte, Qt::MatchExactly);
}

void TFormManageClasse::ComboBoxNiveauChange()
{
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) {
        TCSerie::FreeComboboxSerie(ComboBoxSerie);
        LabelExamen->clear();
        return;
    }
    LabelExamen->setText(niveau->GetExamen() ? niveau->GetExamen()->GetNom() : QStringLiteral("(Aucun)"));
    LoadSerie();
}

void TFormManageClasse::LoadSerie()
{
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (niveau && niveau->GetExamen()) TCSerie::LoadComboboxSerie(ComboBoxSerie, Session().Annee, niveau->GetCode());
    else TCSerie::LoadComboboxSerie(ComboBoxSerie, Session().Annee, false);
    ComboBoxSerie->setCurrentIndex(-1);
}

bool TFormManageClasse::PanneauVisible() const
{
    return !Panel1->isHidden();
}

bool TFormManageClasse::SelectionnerCode(const QString& code)
{
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->text() == code) {
            DBGrid1->selectRow(r);
            DBGrid1->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

void TFormManageClasse::AfficherPanneau(bool visible)
{
    if (visible == PanneauVisible()) return;
    Panel1->setVisible(visible);
    resize(width(), height() + (visible ? 193 : -193));
}

void TFormManageClasse::ActiverListe(bool actif)
{
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(actif && droitEcriture_);
    BitBtn6->setEnabled(actif);
    DBGrid1->setEnabled(actif);
    Edit1->setEnabled(actif);
    ComboBoxNiveauRecherche->setEnabled(actif);
    RadioGroup1->setEnabled(actif);
}

TSaisieClasse TFormManageClasse::Saisie() const
{
    TSaisieClasse s;
    s.Code = EditCode->text();
    s.Libelle = EditLibelle->text();
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex())) s.CodeNiveau = n->GetCode();
    if (auto* l = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) s.IdLangue = l->GetId();
    if (auto* se = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex())) s.NumSerie = se->GetNum();
    return s;
}

void TFormManageClasse::BitBtn3Click()
{
    // A class belongs to a level: without one, say where levels are made (the panel's "+" makes one too).
    if (ComboBoxNiveau->count() == 0) {
        MessageDlg(QStringLiteral("Aucun niveau n'est enregistré : une classe appartient à un niveau.\r\nCréez d'abord les "
                                  "niveaux dans ")
                       + CheminMenuNiveaux + QStringLiteral(", ou avec le bouton « + » de la fiche de la classe."),
                   TMsgDlgType::mtInformation, mbOK);
    }
    ComboBoxLangue->setCurrentIndex(-1);
    EditCode->clear();
    EditCode->setReadOnly(false);
    EditLibelle->clear();
    ActiverListe(false);
    AfficherPanneau(true);
    ComboBoxNiveau->setCurrentIndex(-1);
    EditCode->setFocus();
    Bouton = 0;
    Code.clear();
    name.clear();
    CenterForm(this);
}

void TFormManageClasse::BitBtn4Click()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    name = ClientDataSet1->FieldByName(QStringLiteral("lib")).AsString();
    Code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(Code, Session().Annee));
    EditCode->setText(Code);
    EditCode->setReadOnly(true);
    EditLibelle->setText(name);
    if (classe) {
        ComboBoxLangue->setCurrentIndex(classe->GetLangue() ? IndexDuTexte(ComboBoxLangue, classe->GetLangue()->GetLibelle()) : -1);
        ComboBoxNiveau->setCurrentIndex(classe->GetCNiveau() ? IndexDuTexte(ComboBoxNiveau, classe->GetCNiveau()->GetNom()) : -1);
        ComboBoxNiveauChange();
        ComboBoxSerie->setCurrentIndex(classe->GetSerie() ? IndexDuTexte(ComboBoxSerie, classe->GetSerie()->GetNom()) : -1);
    }
    ActiverListe(false);
    AfficherPanneau(true);
    EditLibelle->setFocus();
    Bouton = 1;
    if (Garde) Garde->Enregistre();
    CenterForm(this);
}

void TFormManageClasse::BitBtn1Click()
{
    const TSaisieClasse s = Saisie();
    bool son = true;
    if (const QString r = RefusClasse(s, Bouton == 0, Code, &son); !r.isEmpty()) {
        if (son) PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtError, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    if (Bouton == 0) {
        if (!AjouterClasse(s)) return;
        Rafraichirtab();
        EditCode->clear();
        EditCode->setFocus();
        EditLibelle->clear();
        if (Garde) Garde->Enregistre();
        return;
    }
    if (ModifierClasse(s)) BitBtn8Click();
}

void TFormManageClasse::BitBtn2Click()
{
    if (Bouton == 0) {
        EditCode->clear();
        EditLibelle->clear();
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
        ComboBoxNiveauChange();
        EditCode->setFocus();
        return;
    }
    EditCode->setText(Code);
    EditLibelle->setText(name);
    const int row = LigneChoisie(DBGrid1);
    if (row >= 0) {
        ClientDataSet1->SetRecNo(row + 1);
        ComboBoxNiveau->setCurrentIndex(IndexDuTexte(ComboBoxNiveau, ClientDataSet1->FieldByName(QStringLiteral("nom_niveau")).AsString()));
        ComboBoxNiveauChange();
        const TField serie = ClientDataSet1->FieldByName(QStringLiteral("numero_serie"));
        ComboBoxSerie->setCurrentIndex(
            serie.IsNull() ? -1 : IndexDuTexte(ComboBoxSerie, ClientDataSet1->FieldByName(QStringLiteral("nom_serie")).AsString()));
    }
    EditLibelle->setFocus();
}

void TFormManageClasse::BitBtn8Click()
{
    EditCode->clear();
    EditLibelle->clear();
    if (Garde) Garde->Enregistre();
    AfficherPanneau(false);
    ActiverListe(true);
    Rafraichirtab();
    CenterForm(this);
}

void TFormManageClasse::BitBtn7Click()
{
    TFormCreateNewNiveau dialogue(this);
    dialogue.Preparer();
    if (dialogue.ComboBoxSection->count() == 0) {
        PlayFailureSound();
        MessageDlg(MessageAucuneSection(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    MenuOuverture::Legende(&dialogue, QStringLiteral(" - Enregistrer un niveau d'étude"));
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() - 1);
    ComboBoxNiveauChange();
    ShowModal(&dialogue);
}

void TFormManageClasse::BitBtn5Click()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide."),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    const QString code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    if (const QString r = RefusSuppressionClasse(code); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    TQDataModule->CloseAllDataSet();
    if (MessageDlg(QStringLiteral("Confirmez-vous cette suppression ?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    if (SupprimerClasse(code)) Rafraichirtab();
}
