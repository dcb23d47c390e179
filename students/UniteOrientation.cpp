/*
 * Shows the students of a level as a check list for one series and saves the marks. The choices
 * form a chain: the section fills the levels, the level fills the classes, and the end of the
 * chain reads the students again. Each combo box entry and list row carries an object, from which
 * the handlers take the codes and numbers they need. Preparer must succeed before the form is
 * shown, and chargement_ is raised while the code itself fills the combo boxes.
 */
#include "UniteOrientation.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesOrientation.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UniteCSerie.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

TFormOrientation::TFormOrientation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormOrientation"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxSerie = named(new QComboBox(this), "ComboBoxSerie");
    ComboBoxSection = named(new QComboBox(this), "ComboBoxSection");
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    CheckBoxElevesEnRegleUniquement =
        named(new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckListBoxEleves = named(new QListWidget(this), "CheckListBoxEleves");
    // The item texts are padded columns.
    CheckListBoxEleves->setFont(QFont(QStringLiteral("Monospace")));
    BitBtnEditeFiche = named(new QPushButton(QStringLiteral("&Enregistrer"), this), "BitBtnEditeFiche");
    BitBtnFermer = named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtnFermer");

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Orientation :"), ComboBoxSerie);
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QString(), CheckBoxElevesEnRegleUniquement);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtnEditeFiche);
    b->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(CheckListBoxEleves, 1);
    v->addLayout(b);
    resize(900, 600);

    // The handlers go through GardeEleve, which is handed the address of chargement_, the flag
    // raised while the lists are being loaded or emptied.
    auto garde = [this](void (TFormOrientation::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::ComboBoxSectionChange));
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::ComboBoxNiveauChange));
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::RefreshCheckListBoxEleves));
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this, garde(&TFormOrientation::RefreshCheckListBoxEleves));
    // The clicked signal comes from the user's action, not from setChecked, so ticking the box by
    // code does not read the list again.
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, garde(&TFormOrientation::RefreshCheckListBoxEleves));
    connect(BitBtnEditeFiche, &QPushButton::clicked, this, garde(&TFormOrientation::BitBtnEditeFicheClick));
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
}

// The body runs before QWidget deletes its children, so the lists still exist here and the objects
// attached to their entries can be freed.
TFormOrientation::~TFormOrientation()
{
    // Emptying the lists is no change of the user's.
    chargement_ = true;
    FreeItemObjects(CheckListBoxEleves);
    FreeComboboxObjects(ComboBoxClasse);
    FreeComboboxObjects(ComboBoxNiveau);
    FreeComboboxObjects(ComboBoxSection);
    FreeComboboxObjects(ComboBoxSerie);
}

// The series come first because nothing can be oriented without one: with none, the sections are
// not even loaded. Both ways out lower chargement_ again, otherwise the form would stay in its
// loading state.
bool TFormOrientation::Preparer()
{
    const QString annee = Session().Annee;
    chargement_ = true;
    TCSerie::LoadComboboxSerie(ComboBoxSerie, annee);
    ComboBoxSerie->setCurrentIndex(ComboBoxSerie->count() > 0 ? 0 : -1);
    if (ComboBoxSerie->count() == 0) {
        chargement_ = false;
        ShowMessage(QStringLiteral("Veuillez d'abord enregistrer les séries\r\nLes séries se créent dans ") + CheminMenuSeries + QLatin1Char('.'));
        return false;
    }
    TCSection::LoadCombobox(ComboBoxSection, annee, false);
    ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
    chargement_ = false;
    // The selection above was made with chargement_ raised, so the chain of levels, classes and
    // students is started by hand.
    ComboBoxSectionChange();
    setWindowTitle(QStringLiteral("Orientation des élèves"));
    return true;
}

void TFormOrientation::Ouvrir(QWidget* owner)
{
    TFormOrientation form(owner);
    // When Preparer refuses, it has already told the user why, and the form is dropped without
    // being shown.
    if (!form.Preparer()) return;
    ShowModal(&form);
}

// Without a section, both the levels and the classes are emptied, so no entry of the former
// section remains. With one, its first level is selected, or index -1 if it has none, and
// ComboBoxNiveauChange deals with the classes.
void TFormOrientation::ComboBoxSectionChange()
{
    chargement_ = true;
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (!section) {
        FreeComboboxObjects(ComboBoxNiveau);
        FreeComboboxObjects(ComboBoxClasse);
    } else {
        TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, section->GetId());
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    }
    // chargement_ is a plain flag, not a counter. ComboBoxNiveauChange raises and lowers it
    // itself, so this method finishes its own loading before handing over.
    chargement_ = false;
    ComboBoxNiveauChange();
}

// Last link of the chain: it reloads the classes of the level, or empties them when there is no
// level, then reads the students once, after the flag is lowered.
void TFormOrientation::ComboBoxNiveauChange()
{
    chargement_ = true;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) {
        FreeComboboxObjects(ComboBoxClasse);
    } else {
        TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau->GetCode(), true);
    }
    chargement_ = false;
    RefreshCheckListBoxEleves();
}

// Rebuilds the list from the recorded data. The old rows are freed first, so an early return
// leaves an empty list. The check marks are recomputed too: ticks not yet saved do not survive a
// change of series, level, class or filter.
void TFormOrientation::RefreshCheckListBoxEleves()
{
    FreeItemObjects(CheckListBoxEleves);
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    // Without a level (a section that has none) or a series there is nobody to list.
    if (!niveau || !serie) return;
    TFiltreOrientation f;
    f.CodeNiveau = niveau->GetCode();
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    // Index 0 and index -1 both leave CodeClasse unset, so the whole level is read; a class
    // narrows the filter from index 1 on.
    if (ComboBoxClasse->currentIndex() > 0 && classe) f.CodeClasse = classe->GetCode();
    f.EnRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    for (const TEleveOrientation& e : LireElevesOrientation(f)) {
        auto* eleve = new TCEleve(e.IdUnique, e.Matricule, e.Nom, e.Prenom, e.Redoublant, e.EnRegle, e.Sexe, e.LieuNaissance,
                                  e.DateNaissance);
        // The negative widths pad on the right: a matricule of 4 characters gets 3 spaces to fill
        // 7. A longer text is not cut, it pushes the following columns to the right.
        const QString texte = QStringLiteral("%1 - %2 - %3")
                                  .arg(e.Matricule, -7)
                                  .arg(e.Nom + QLatin1Char(' ') + e.Prenom, -50)
                                  .arg(QStringLiteral("Né(e) le ") + DateCourte(e.DateNaissance)
                                           + QStringLiteral(" à ") + e.LieuNaissance,
                                       -40);
        AddItemObject(CheckListBoxEleves, texte, eleve, true);
        // The row just added is the last one. It is checked when the student's recorded series is
        // the selected one: with series 3 selected, a student in 3 is checked, one in 5 or in none
        // is not. The null test matters because toInt would turn a missing series into 0.
        CheckListBoxEleves->item(CheckListBoxEleves->count() - 1)
            ->setCheckState(!e.Serie.isNull() && e.Serie.toInt() == serie->GetNum() ? Qt::Checked : Qt::Unchecked);
    }
}

// Splits the listed students into checked and unchecked and hands both lists to
// EnregistrerOrientation with the series. Students hidden by the class or standing filter are in
// neither list. Nothing is collected until the user has confirmed.
void TFormOrientation::BitBtnEditeFicheClick()
{
    auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    if (ComboBoxSerie->count() == 0 || !serie) {
        MessageDlg(QStringLiteral("Vous devez sélectionner la série."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (MessageDlg(QStringLiteral("Confirmez-vous l'orientation des élèves sélectionnés?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    QStringList coches, decoches;  // matricules of the checked and unchecked students
    QMap<QString, QString> noms;   // the box's line of each student, by matricule
    for (int i = 0; i < CheckListBoxEleves->count(); ++i) {
        auto* eleve = ItemObjectAs<TCEleve>(CheckListBoxEleves, i);
        if (!eleve) continue;
        (CheckListBoxEleves->item(i)->checkState() == Qt::Checked ? coches : decoches) << eleve->GetMatricule();
        // Kept by matricule because the save reports the removed students by matricule, while the
        // final message shows names.
        noms.insert(eleve->GetMatricule(), eleve->GetMatricule() + QStringLiteral(" - ") + eleve->GetNom() + QLatin1Char(' ') + eleve->GetPrenom());
    }
    TOrientation o;
    o.NumSerie = serie->GetNum();
    o.NomSerie = serie->GetNom();
    o.Coches = coches;
    o.Decoches = decoches;
    o.Login = Session().Login;
    QStringList retires;
    // On false the method stops without the final message, and the list keeps its marks.
    if (!EnregistrerOrientation(o, &retires)) return;
    QStringList orientes, perdus;
    // The names follow the order of the list. QMap::value gives an empty text for a matricule that
    // was not in the box.
    for (const QString& m : coches) orientes << noms.value(m);
    for (const QString& m : retires) perdus << noms.value(m);
    MessageDlg(MessageOrientation(o.NomSerie, orientes, perdus), TMsgDlgType::mtInformation, mbOK);
}
