/*
 * Collects a subject with its teacher, language, group and coefficient, and saves it as an
 * addition or a change according to Ajout. The caller sets the public fields first, then calls
 * LoadMatiere and RafraichirTab, which read them. A new search, department or sort goes back
 * through RafraichirTab, which rebuilds the teacher list. BitBtn1Click gathers the input in one
 * structure and has RefusMatiereClasse check it before anything is written; an addition leaves the
 * dialog open, a change closes it.
 */
#include "SelectMatiereEnseignantU.h"

#include "Database.h"
#include "Dialogs.h"
#include "GridList.h"
#include "LoginState.h"
#include "DonneesMatieresClasse.h"
#include "ParametresParClasseU.h"
#include "SaisieNombre.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UniteCDepartement.h"
#include "UniteCLangue.h"
#include "UniteCMatiere.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// In the order of the grid columns: a click on header 1 sorts by "noms". Column 0 must remain
// "mat", since the selection methods read the teacher's number there.
const QStringList TFormSelectMatiereEnseignant::GridFields{QStringLiteral("mat"), QStringLiteral("noms")};

TFormSelectMatiereEnseignant::TFormSelectMatiereEnseignant(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelectMatiereEnseignant"));
    auto* g1 = new QGroupBox(QStringLiteral("Sélectionner la matière"), this);
    ComboBoxMatiere = new QComboBox(g1);
    ComboBoxLangue = new QComboBox(g1);
    auto* f1 = new QFormLayout(g1);
    f1->addRow(ComboBoxMatiere);
    f1->addRow(QStringLiteral("Langue :"), ComboBoxLangue);

    auto* g2 = new QGroupBox(QStringLiteral("Sélectionner un enseignant"), this);
    ComboBoxRecherche = new QComboBox(g2);
    ComboBoxRecherche->addItems({QStringLiteral("Noms"), QStringLiteral("Matricule")});
    EditRecherche = new QLineEdit(g2);
    EditRecherche->setObjectName(QStringLiteral("EditRecherche"));
    ComboBoxDepartement = new QComboBox(g2);
    DBGrid1 = CreerGrilleListe(g2, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)")});
    DBGrid1->setColumnWidth(0, 97);
    DBGrid1->setColumnWidth(1, 275);
    auto* f2 = new QFormLayout;
    auto* rech = new QHBoxLayout;
    rech->addWidget(ComboBoxRecherche);
    rech->addWidget(EditRecherche, 1);
    f2->addRow(QStringLiteral("Rechercher par :"), rech);
    f2->addRow(QStringLiteral("Département :"), ComboBoxDepartement);
    auto* v2 = new QVBoxLayout(g2);
    v2->addLayout(f2);
    v2->addWidget(DBGrid1, 1);

    JvValidateEditGroupe = new TChampEntier(this);
    JvValidateEditGroupe->setObjectName(QStringLiteral("JvValidateEditGroupe"));
    JvValidateEditGroupe->setRange(0, 99);
    JvValidateEditCoefficient = new TChampReel(this);
    JvValidateEditCoefficient->setObjectName(QStringLiteral("JvValidateEditCoefficient"));
    JvValidateEditCoefficient->setDecimals(2);
    JvValidateEditCoefficient->setRange(0, 999);
    BitBtn1 = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);

    ClientDataSet1 = new TClientDataSet(this);

    auto* f3 = new QFormLayout;
    f3->addRow(QStringLiteral("Groupe :"), JvValidateEditGroupe);
    f3->addRow(QStringLiteral("Coefficient :"), JvValidateEditCoefficient);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(g1);
    v->addWidget(g2, 1);
    v->addLayout(f3);
    v->addLayout(b);
    resize(428, 564);
    Garde = new TGardeSaisie(this, {JvValidateEditGroupe, JvValidateEditCoefficient});

    // textChanged also fires when code alters the text, hence the flag. The two combo boxes use
    // activated, which only a user's choice sends, so setting their index from code does not
    // reread the teachers.
    connect(EditRecherche, &QLineEdit::textChanged, this, [this] { if (!chargement_) EditRechercheChange(); });
    connect(ComboBoxRecherche, &QComboBox::activated, this, &TFormSelectMatiereEnseignant::ComboBoxRechercheChange);
    connect(ComboBoxDepartement, &QComboBox::activated, this, &TFormSelectMatiereEnseignant::ComboBoxDepartementChange);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSelectMatiereEnseignant::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSelectMatiereEnseignant::BitBtn2Click);
}

TFormSelectMatiereEnseignant::~TFormSelectMatiereEnseignant()
{
    FreeComboboxMatiere();
    TCDepartement::FreeCombobox(ComboBoxDepartement);
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormSelectMatiereEnseignant::FreeComboboxMatiere()
{
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
}

// Rebuilds the list for CodeClasse. The first entry is selected, so when a subject is being
// changed the dialog relies on LireMatieresProposees to put the one passed here first.
void TFormSelectMatiereEnseignant::LoadMatiere(const QString& Matiere)
{
    FreeComboboxMatiere();
    for (const auto& [code, libelle] : LireMatieresProposees(CodeClasse, Matiere)) {
        auto* m = new TCMatiere(code, libelle);
        AddItemObject(ComboBoxMatiere, m->GetCode() + QStringLiteral(" -- ") + m->GetLibelle(), m);
    }
    ComboBoxMatiere->setCurrentIndex(ComboBoxMatiere->count() > 0 ? 0 : -1);
}

void TFormSelectMatiereEnseignant::RafraichirTab()
{
    TFiltreEnseignantsMatiere filtre;
    filtre.Texte = EditRecherche->text();
    // Index 1 is "Matricule", from the order in which the constructor adds the two entries.
    filtre.ParMatricule = ComboBoxRecherche->currentIndex() == 1;
    filtre.NumDepartement = NumDepartement;
    // A sort column that is not one of the grid's falls back to the names.
    filtre.Tri = GridFields.contains(Trich) ? Trich : QStringLiteral("noms");
    filtre.Sens = Trisens;
    const std::unique_ptr<TClientDataSet> lignes = LireEnseignantsMatiere(filtre);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    AfficherLignesGrille(DBGrid1, ClientDataSet1, GridFields);
    // Refilling loses the selected row, so the teacher the dialog was opened for is selected
    // again. If the filter leaves that teacher out, no row matches and nothing is selected here.
    if (!Ajout) SelectionnerEnseignant(MatriculeEnseignant);
}

bool TFormSelectMatiereEnseignant::SelectionnerEnseignant(const QString& matricule)
{
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->text() == matricule) {
            DBGrid1->setCurrentCell(r, 0);
            DBGrid1->selectRow(r);
            return true;
        }
    return false;
}

QString TFormSelectMatiereEnseignant::EnseignantChoisi() const
{
    const int r = LigneChoisie(DBGrid1);
    return r < 0 ? QString() : DBGrid1->item(r, 0)->text();
}

void TFormSelectMatiereEnseignant::ComboBoxRechercheChange()
{
    EditRecherche->clear();
    // Called directly because clearing a field that is already empty sends no textChanged, while
    // the meaning of the search has changed.
    RafraichirTab();
}

void TFormSelectMatiereEnseignant::ComboBoxDepartementChange()
{
    auto* d = ItemObjectAs<TCDepartement>(ComboBoxDepartement, ComboBoxDepartement->currentIndex());
    // An entry with no department object gives -1, the value that BitBtnModifierClick also sets
    // when it opens the dialog.
    NumDepartement = d ? d->GetNum() : -1;
    RafraichirTab();
}

void TFormSelectMatiereEnseignant::DBGrid1TitleClick(const QString& FieldName)
{
    // A header section outside GridFields arrives as an empty name and is ignored here.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    RafraichirTab();
}

void TFormSelectMatiereEnseignant::BitBtn1Click()
{
    TSaisieMatiereClasse s;
    s.CodeClasse = CodeClasse;
    // With no subject selected the code is left as the structure initialises it, and
    // RefusMatiereClasse decides what to answer.
    if (auto* m = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex())) s.CodeMatiere = m->GetCode();
    s.Enseignant = EnseignantChoisi();
    s.Groupe = JvValidateEditGroupe->value();
    s.Coefficient = JvValidateEditCoefficient->value();
    if (auto* l = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) s.IdLangue = l->GetId();
    if (const QString r = RefusMatiereClasse(s); !r.isEmpty()) {
        MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        // A group or a coefficient refused: the field shows again what it held before it.
        if (r == MessageGroupeMatiereClasse) TGardeNombre::De(JvValidateEditGroupe)->Reprendre();
        if (r == MessageCoefficientMatiereClasse) TGardeNombre::De(JvValidateEditCoefficient)->Reprendre();
        return;
    }
    // The box, or a refusal of one deleted meanwhile, names the subject, teacher and language as the
    // dialog shows them.
    const int ligne = LigneChoisie(DBGrid1);
    // These texts are taken before saving, because after an addition both lists are rebuilt and no
    // longer show what was saved.
    const QTableWidgetItem* noms = ligne < 0 ? nullptr : DBGrid1->item(ligne, 1);
    const QString enseignant = s.Enseignant + QStringLiteral(" -- ") + (noms ? noms->text() : QString());
    const QString matiere = ComboBoxMatiere->currentText(), langue = ComboBoxLangue->currentText();
    s.NomMatiere = matiere;
    s.NomEnseignant = enseignant;
    s.NomLangue = langue;
    if (Ajout) {
        TBilanMatiereClasse bilan;
        // A failed addition leaves the dialog and its input as they are.
        if (!AjouterMatiereClasse(s, &bilan)) return;
        LoadMatiere();
        // LoadMatiere has just selected the first subject; this undoes it, so that the next one
        // must be chosen and is not added by a second click.
        ComboBoxMatiere->setCurrentIndex(-1);
        // The flag stops the clearing from rereading the teachers, which RafraichirTab does once
        // just below.
        chargement_ = true;
        EditRecherche->clear();
        chargement_ = false;
        RafraichirTab();
        // Tells the guard that the values in the fields are now saved, so closing after an
        // addition does not ask about them.
        Garde->Enregistre();
        // Over the dialog, which stays open for the next subject.
        MessageDlg(MessageMatiereClasse(s, matiere, enseignant, langue, &bilan), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The row is found by its own number, not by the subject code in s. On failure the dialog
    // stays open with its input.
    if (!ModifierMatiereClasse(IDClasseMatiere, s)) return;
    MessageDlg(MessageMatiereClasse(s, matiere, enseignant, langue, nullptr), TMsgDlgType::mtInformation, mbOK);
    accept();
}
