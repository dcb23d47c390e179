#include "UnitManageNiveau.h"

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
#include "UniteCSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kDomaine = QStringLiteral("Gestion des elements de base");

TLigneJournal Ligne(const QString& libelle, const QString& operation)
{
    return {Session().Login, libelle, operation, kDomaine};
}

// Forces the text of a search field to upper case as it is typed.
void MajusculesALaFrappe(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        if (t == t.toUpper()) return;
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Routines

bool DernierNiveauDeSection(int IdSection, QString& Nom, int& Ordre)
{
    const QList<QVariantList> rows =
        LireLignes(QStringLiteral("SELECT nom, ordre FROM niveau WHERE id_section = :section ORDER BY ordre DESC LIMIT 1"),
                   {{QStringLiteral("section"), IdSection}});
    if (rows.isEmpty()) return false;
    Nom = rows[0].value(0).toString();
    Ordre = rows[0].value(1).toInt();
    return true;
}

QString MessageAucuneSection()
{
    return QStringLiteral("Aucune section n'est enregistrée : un niveau appartient à une section.\r\n"
                          "Créez d'abord les sections dans ")
           + CheminMenuSections + QLatin1Char('.');
}

int OrdreSuivantDansSection(int IdSection)
{
    QString nom;
    int ordre = 0;
    return DernierNiveauDeSection(IdSection, nom, ordre) ? ordre + 1 : 1;
}

QString RefusNiveau(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie)
{
    if (s.Code.isEmpty()) return QStringLiteral("Veuillez saisir le code du niveau");
    if (s.Nom.isEmpty()) return QStringLiteral("Veuillez saisir le libellé du niveau");
    if (s.IdSection <= 0) {
        if (!ExisteLigne(QStringLiteral("SELECT id FROM section LIMIT 1"))) return MessageAucuneSection();
        return QStringLiteral("Veuillez sélectionner une section");
    }
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé du niveau"), s.Nom, QStringLiteral("niveau"), QStringLiteral("nom")}};
    if (Ajout) champs.prepend({QStringLiteral("Le code du niveau"), s.Code, QStringLiteral("niveau"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    return DoublonCodeOuNom(QStringLiteral("SELECT code, nom FROM niveau"), s.Code, s.Nom, Ajout, CodeModifie,
                            QStringLiteral("Il existe un niveau portant ce Nom ou ce Code."),
                            QStringLiteral("Il existe un niveau portant ce nom."));
}

bool AjouterNiveau(const TSaisieNiveau& s, int Ordre)
{
    return EcrireEnTransaction(
        [&] {
            // Two workstations adding to one section at once must not give one order twice.
            if (ExisteLigne(QStringLiteral("SELECT code FROM niveau WHERE id_section = :section AND ordre = :ordre FOR UPDATE"),
                            {{QStringLiteral("section"), s.IdSection}, {QStringLiteral("ordre"), Ordre}}))
                throw Exception(QStringLiteral("Un autre niveau de cette section vient de prendre le rang %1. Veuillez réessayer.")
                                    .arg(Ordre));
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO niveau (code, nom, ordre, id_section) "
                                               "VALUES (:code, :nom, :ordre, :section)"),
                                {{QStringLiteral("code"), s.Code},
                                 {QStringLiteral("nom"), s.Nom},
                                 {QStringLiteral("ordre"), Ordre},
                                 {QStringLiteral("section"), s.IdSection}});
        },
        Ligne(QStringLiteral("Ajout du niveau d'étude: ") + s.Code + QStringLiteral("--") + s.Nom +
                  QStringLiteral("-- Ordre : ") + QString::number(Ordre),
              QStringLiteral("Ajout")));
}

bool ModifierNiveau(const QString& Code, const TSaisieNiveau& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE niveau SET nom = :nom, id_section = :section WHERE code = :code"),
                                {{QStringLiteral("nom"), s.Nom}, {QStringLiteral("section"), s.IdSection},
                                 {QStringLiteral("code"), Code}});
        },
        Ligne(QStringLiteral("Modification du niveau d'étude: ") + Code + QStringLiteral("--") + s.Nom,
              QStringLiteral("Modification")));
}

QString RefusSuppressionNiveau(const QString& Code, bool* AvecSon)
{
    if (AvecSon) *AvecSon = false;
    const QList<QVariantList> niveau = LireLignes(
        QStringLiteral("SELECT ordre, id_section FROM niveau WHERE code = :code"), {{QStringLiteral("code"), Code}});
    if (!niveau.isEmpty()) {
        const QVariant plusHaut = LireValeur(QStringLiteral("SELECT MAX(ordre) FROM niveau WHERE id_section <=> :section"),
                                             {{QStringLiteral("section"), niveau[0].value(1)}});
        if (!plusHaut.isNull() && plusHaut.toInt() != niveau[0].value(0).toInt())
            return QStringLiteral("Impossible de supprimer ce niveau.\r\nVous devez d'abord supprimer les niveaux supérieurs.");
    }
    if (ExisteLigne(QStringLiteral("SELECT code FROM classe WHERE niv = :code LIMIT 1"), {{QStringLiteral("code"), Code}})) {
        if (AvecSon) *AvecSon = true;
        return QStringLiteral("Impossible d'effectuer cette opération\r\nIl y a des classes appartenant à ce niveau d'étude.");
    }
    return {};
}

bool SupprimerNiveau(const QString& Code)
{
    return EcrireEnTransaction(
        [&] {
            // A class created meanwhile on another workstation keeps its level.
            const qint64 n = TTQDataModule::Exec(
                TQDataModule->SQLQuery1,
                QStringLiteral("DELETE FROM niveau WHERE code = :code AND NOT EXISTS "
                               "(SELECT 1 FROM classe WHERE niv = :code)"),
                {{QStringLiteral("code"), Code}});
            if (n == 0 && ExisteLigne(QStringLiteral("SELECT code FROM niveau WHERE code = :code"),
                                      {{QStringLiteral("code"), Code}}))
                throw Exception(QStringLiteral("Des classes appartiennent à ce niveau d'étude."));
        },
        Ligne(QStringLiteral("Suppression du niveau d'étude: ") + Code, QStringLiteral("Suppression")));
}

// ---------------------------------------------------------------------------------------------
// Form

const QStringList TFormManageNiveau::GridFields{QStringLiteral("code"), QStringLiteral("nom")};

TFormManageNiveau::TFormManageNiveau(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormManageNiveau"));
    EditRechercheCode = new QLineEdit(this);
    EditRechercheCode->setObjectName(QStringLiteral("EditRechercheCode"));
    EditRechercheCode->setMaxLength(40);
    EditRechercheLibelle = new QLineEdit(this);
    EditRechercheLibelle->setObjectName(QStringLiteral("EditRechercheLibelle"));
    EditRechercheLibelle->setMaxLength(40);
    MajusculesALaFrappe(EditRechercheCode);
    MajusculesALaFrappe(EditRechercheLibelle);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Nom")});
    DBGrid1->setColumnWidth(0, 120);
    DBGrid1->setColumnWidth(1, 320);
    BitBtnNouveau = new QPushButton(QStringLiteral("&Nouveau"), this);
    BitBtnModifier = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtnSupprimer = new QPushButton(QStringLiteral("&Supprimer"), this);
    BitBtnFermerHaut = new QPushButton(QStringLiteral("&Fermer"), this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    EditCode = new QLineEdit(Panel1);
    EditNom = new QLineEdit(Panel1);
    ComboBoxSection = new QComboBox(Panel1);
    EditNiveauPrecedent = new QLineEdit(Panel1);
    EditNiveauPrecedent->setReadOnly(true);
    EditNiveauPrecedent->setEnabled(false);
    CreerBoutonsPanneau(Panel1, BitBtnValider, BitBtnAnnuler, BitBtnFermerBas);

    CreerChaineGrille(this, SQLQuery1, DataSetProvider1, ClientDataSet1,
                      TQDataModule ? TQDataModule->TQSQLConnection : nullptr);

    auto* recherche = new QHBoxLayout;
    recherche->addWidget(new QLabel(QStringLiteral("Code"), this));
    recherche->addWidget(EditRechercheCode);
    recherche->addWidget(new QLabel(QStringLiteral("Libellé"), this));
    recherche->addWidget(EditRechercheLibelle, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}, BitBtnFermerHaut);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Libellé :"), EditNom);
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau précédent :"), EditNiveauPrecedent);
    DisposerPanneau(Panel1, f, {BitBtnValider, BitBtnAnnuler, BitBtnFermerBas});
    auto* v = new QVBoxLayout(this);
    v->addLayout(recherche);
    v->addWidget(DBGrid1, 1);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    Panel1->hide();
    resize(520, 415);

    connect(EditRechercheCode, &QLineEdit::textChanged, this, [this] { if (!chargement_) EditRechercheCodeChange(); });
    connect(EditRechercheLibelle, &QLineEdit::textChanged, this, [this] { if (!chargement_) EditRechercheCodeChange(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    connect(ComboBoxSection, &QComboBox::activated, this, [this] { ComboBoxSectionChange(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnSupprimerClick);
    connect(BitBtnFermerHaut, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnFermerHautClick);
    connect(BitBtnValider, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnValiderClick);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnAnnulerClick);
    connect(BitBtnFermerBas, &QPushButton::clicked, this, &TFormManageNiveau::BitBtnFermerBasClick);
}

TFormManageNiveau::~TFormManageNiveau()
{
    TCSection::FreeCombobox(ComboBoxSection);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormManageNiveau::Preparer()
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    chargement_ = true;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    chargement_ = false;
    Rafraichirtab();
    EditCode->clear();
    EditNom->clear();
    droitEcriture_ = Session().CanWrite(QStringLiteral("GESTION_NIVEAUX"));
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(droitEcriture_);
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(-1);
    if (!Garde) Garde = new TGardeSaisie(this, {EditCode, EditNom});
    Garde->Enregistre();
}

void TFormManageNiveau::Ouvrir(QWidget* owner)
{
    TFormManageNiveau form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des niveaux"));
    ShowModal(&form);
}

void TFormManageNiveau::Rafraichirtab()
{
    QStringList sql{QStringLiteral("SELECT N.code, N.nom, N.ordre, S.id AS id_section, S.libelle AS libelle_section"),
                    QStringLiteral("FROM niveau N INNER JOIN section S ON S.id = N.id_section"),
                    QStringLiteral("WHERE UPPER(N.code) LIKE :code AND UPPER(N.nom) LIKE :nom")};
    if (Trich.isEmpty()) sql << QStringLiteral("ORDER BY N.ordre ASC");
    else if (Trich == QLatin1String("nom"))
        sql << ClauseTri(QStringLiteral("N.nom"), Trisens, QStringLiteral(", N.ordre ASC, N.code ASC"), QStringLiteral("asc"),
                         QStringLiteral("desc"));
    else
        sql << ClauseTri(QStringLiteral("N.") + (GridFields.contains(Trich) ? Trich : QStringLiteral("ordre")), Trisens,
                         QStringLiteral(", N.ordre ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    SQLQuery1->Close();
    SQLQuery1->ClearParams();
    SQLQuery1->SQL = sql;
    SQLQuery1->Bind(QStringLiteral("code"), MotifDebut(EditRechercheCode->text().trimmed()));
    SQLQuery1->Bind(QStringLiteral("nom"), MotifDebut(EditRechercheLibelle->text().trimmed()));
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
}

void TFormManageNiveau::DBGrid1TitleClick(const QString& FieldName)
{
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

bool TFormManageNiveau::SelectionnerCode(const QString& code)
{
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->text() == code) {
            DBGrid1->selectRow(r);
            DBGrid1->setCurrentCell(r, 0);
            return true;
        }
    return false;
}

bool TFormManageNiveau::PanneauVisible() const
{
    return !Panel1->isHidden();
}

void TFormManageNiveau::AfficherPanneau(bool visible)
{
    Panel1->setVisible(visible);
    resize(width(), visible ? 615 : 415);
}

void TFormManageNiveau::ActiverListe(bool actif)
{
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSupprimer}) b->setEnabled(actif && droitEcriture_);
    BitBtnFermerHaut->setEnabled(actif);
    EditRechercheCode->setEnabled(actif);
    EditRechercheLibelle->setEnabled(actif);
    DBGrid1->setEnabled(actif);
}

int TFormManageNiveau::SectionChoisie() const
{
    auto* s = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    return s ? s->GetId() : 0;
}

void TFormManageNiveau::ChargerNiveauPrecedent()
{
    const int section = SectionChoisie();
    if (section <= 0) {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        ordreCourant = 0;
        return;
    }
    if (Bouton == 0) {
        QString nom;
        int ordre = 0;
        if (DernierNiveauDeSection(section, nom, ordre)) {
            EditNiveauPrecedent->setText(nom);
            ordreCourant = ordre + 1;
        } else {
            EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
            ordreCourant = 1;
        }
        return;
    }
    const int ordre = LireValeur(QStringLiteral("SELECT ordre FROM niveau WHERE code = :code"), {{QStringLiteral("code"), Code}}).toInt();
    if (ordre == 1) {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        return;
    }
    const QVariant precedent = LireValeur(QStringLiteral("SELECT nom FROM niveau WHERE id_section = :section AND ordre = :ordre LIMIT 1"),
                                          {{QStringLiteral("section"), section}, {QStringLiteral("ordre"), ordre - 1}});
    EditNiveauPrecedent->setText(precedent.isNull() ? QStringLiteral("Non renseigné") : precedent.toString());
}

void TFormManageNiveau::BitBtnNouveauClick()
{
    // A level belongs to a section: without one, say where sections are made.
    if (ComboBoxSection->count() == 0) {
        PlayFailureSound();
        MessageDlg(MessageAucuneSection(), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    chargement_ = true;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    chargement_ = false;
    Rafraichirtab();
    EditCode->clear();
    EditNom->clear();
    EditCode->setReadOnly(false);
    ActiverListe(false);
    AfficherPanneau(true);
    EditCode->setFocus();
    Bouton = 0;
    Code.clear();
    name.clear();
    ChargerNiveauPrecedent();
    CenterForm(this);
}

void TFormManageNiveau::BitBtnModifierClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Aucune ligne sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    name = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString();
    Code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    ComboBoxSection->setCurrentIndex(
        ComboBoxSection->findText(ClientDataSet1->FieldByName(QStringLiteral("libelle_section")).AsString(), Qt::MatchExactly));
    EditNom->setText(name);
    EditCode->setText(Code);
    EditCode->setReadOnly(true);
    ActiverListe(false);
    AfficherPanneau(true);
    EditNom->setFocus();
    Bouton = 1;
    ChargerNiveauPrecedent();
    if (Garde) Garde->Enregistre();
    CenterForm(this);
}

void TFormManageNiveau::BitBtnValiderClick()
{
    const TSaisieNiveau s{EditCode->text(), EditNom->text(), SectionChoisie()};
    if (const QString r = RefusNiveau(s, Bouton == 0, Code); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtError, mbOK);
        return;
    }
    if (Bouton == 0) {
        // The order shown may be out of date when another workstation added a level meanwhile.
        ordreCourant = OrdreSuivantDansSection(s.IdSection);
        if (!AjouterNiveau(s, ordreCourant)) return;
        EditNiveauPrecedent->setText(s.Nom);
        ++ordreCourant;
        chargement_ = true;
        EditRechercheCode->clear();
        EditRechercheLibelle->clear();
        chargement_ = false;
        Rafraichirtab();
        EditCode->clear();
        EditNom->clear();
        EditCode->setFocus();
        if (Garde) Garde->Enregistre();
        CenterForm(this);
        return;
    }
    if (!ModifierNiveau(Code, s)) return;
    chargement_ = true;
    EditRechercheCode->clear();
    EditRechercheLibelle->clear();
    chargement_ = false;
    EditCode->clear();
    EditNom->clear();
    if (Garde) Garde->Enregistre();
    AfficherPanneau(false);
    ActiverListe(true);
    Rafraichirtab();
    CenterForm(this);
}

void TFormManageNiveau::BitBtnAnnulerClick()
{
    EditCode->setText(Code);
    EditNom->setText(name);
}

void TFormManageNiveau::BitBtnFermerBasClick()
{
    EditCode->clear();
    EditNom->clear();
    EditNiveauPrecedent->clear();
    if (Garde) Garde->Enregistre();
    AfficherPanneau(false);
    ActiverListe(true);
    CenterForm(this);
    Rafraichirtab();
}

void TFormManageNiveau::BitBtnSupprimerClick()
{
    const int row = LigneChoisie(DBGrid1);
    if (row < 0) {
        PlayFailureSound();
        ShowMessage(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    ClientDataSet1->SetRecNo(row + 1);
    const QString code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    bool son = false;
    if (const QString r = RefusSuppressionNiveau(code, &son); !r.isEmpty()) {
        if (son) {
            PlayFailureSound();
            MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        } else {
            ShowMessage(r);
        }
        TQDataModule->CloseAllDataSet();
        return;
    }
    TQDataModule->CloseAllDataSet();
    if (MessageDlg(QStringLiteral("Confirmez-vous cette suppression?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    if (SupprimerNiveau(code)) Rafraichirtab();
}
