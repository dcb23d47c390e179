/*
 * Chooses which subjects of a class take part in its make-up session. The lists form a chain: a
 * level fills the classes, and a class fills both the list of subjects still outside the session
 * and the grid of those already in it. Adding or removing a subject writes in a transaction, then
 * reads both views again, so that a subject moves from one to the other. The private list configs_
 * runs parallel to the grid rows and gives the identifier that a removal needs.
 */
#include "UniteParametrerMatiereRattrapage.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesRattrapage.h"
#include "EcritureEnTransaction.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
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
    // Whole-row, single selection without editing makes the current row stand for one subject,
    // which is how BitBtnRetirerClick finds what to remove.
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

// The entries carry objects such as the TCMatiere created in LoadMatiere. They are freed here,
// while the lists still exist: as children of the form, the lists are destroyed only after this
// body.
TFormParametrerMatiereRattrapage::~TFormParametrerMatiereRattrapage()
{
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
}

void TFormParametrerMatiereRattrapage::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres des matières du rattrapage"));
    // The classes are those of the chosen level, the subjects those of the chosen class not yet in
    // the make-up session.
    ListeVide::Signaler(ComboBoxClasse, ListeVide::Classes());
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    ListeVide::Signaler(ComboBoxMatiere,
                        ListeVide::Contenu(QStringLiteral("Aucune matière de la classe hors du rattrapage : les matières de chaque classe se donnent"),
                                           CheminMenuMatieresParClasse, QStringLiteral("une matière")));
    {
        // The inner braces end the blocking before ComboBoxNiveauChange is called. Filling the
        // levels therefore triggers nothing, and the chain runs once, on the complete list.
        const QSignalBlocker b(ComboBoxNiveau);
        // Freeing before filling keeps a second call of Preparer from adding the levels twice.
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
    // Runs once the dialog is dismissed but before the form's destructor, which therefore must not
    // count on an open data set.
    TQDataModule->CloseAllDataSet();
}

// Gives an empty text when no class is selected; LoadMatiere, Rafraichirtab and BitBtnAjouterClick
// test for it before reading or writing.
QString TFormParametrerMatiereRattrapage::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

// The classes are replaced with signals blocked, then ComboBoxClasseChange is called by hand. That
// call is needed even when there is no level or no class, as it then empties the subjects and the
// grid of the former class.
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
    // Freed before the class is tested, so the early return leaves an empty list and not the
    // subjects of the previous class.
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    const QString classe = CodeClasse();
    if (classe.isEmpty()) return;
    // The entry shows code and label, for example "MAT -- Mathématiques", but its object keeps the
    // two apart, so BitBtnAjouterClick never has to cut the text.
    for (const auto& [code, lib] : MatieresHorsRattrapage(classe))
        AddItemObject(ComboBoxMatiere, code + QStringLiteral(" -- ") + lib, new TCMatiere(code, lib));
    ComboBoxMatiere->setCurrentIndex(ComboBoxMatiere->count() > 0 ? 0 : -1);
}

// The grid and configs_ are emptied together and grow together, so configs_[r] belongs to row r.
// Sorting the grid alone would break this link and make a removal hit another subject.
void TFormParametrerMatiereRattrapage::Rafraichirtab()
{
    DBGridMatieres->setRowCount(0);
    configs_.clear();
    const QString classe = CodeClasse();
    if (classe.isEmpty()) return;
    for (const TMatiereRattrapage& m : MatieresRattrapage(classe)) {
        const int r = DBGridMatieres->rowCount();
        DBGridMatieres->insertRow(r);
        int c = 0;
        // The order of the four texts must match the header labels set in the constructor, as c
        // only counts columns. The table takes ownership of each cell.
        for (const QString& texte : {m.Matiere, m.Enseignant, m.Groupe, m.Coefficient})
            DBGridMatieres->setItem(r, c++, new QTableWidgetItem(texte));
        configs_ << m.IdConfig;
    }
    // Selects the first row so that there is a current subject after each refresh; an empty grid
    // has none, and BitBtnRetirerClick then stops.
    if (!configs_.isEmpty()) DBGridMatieres->setCurrentCell(0, 0);
}

void TFormParametrerMatiereRattrapage::BitBtnAjouterClick()
{
    auto* m = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    const QString classe = CodeClasse();
    if (!m || classe.isEmpty()) return;
    // The code, and the message below, are taken before the write because LoadMatiere later frees
    // the object m points to.
    const QString matiere = m->GetCode();
    const QString message = QStringLiteral("La matière %1 -- %2 a été ajoutée à la session de rattrapage de la classe %3, avec un devoir.")
                                .arg(matiere, m->GetLibelle(), classe);
    const bool fait = EcrireEnTransaction([&] { AjouterMatiereRattrapage(classe, matiere); }, {}, true);
    // Refused or not, the lists show the make-up session as it is now.
    Rafraichirtab();
    LoadMatiere();
    if (!fait) return;
    // LoadMatiere has just selected the first remaining subject. Clearing that choice after a
    // success keeps a second click on the button from adding a subject the user did not pick;
    // after a refusal the first subject stays selected.
    ComboBoxMatiere->setCurrentIndex(-1);
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

void TFormParametrerMatiereRattrapage::BitBtnRetirerClick()
{
    const int r = DBGridMatieres->currentRow();
    // The current row is -1 when nothing is selected; the upper bound keeps the index within
    // configs_.
    if (r < 0 || r >= configs_.size()) return;
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment retirer cette matière de la session de rattrapage ?"),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    // Identifier, name and message are all taken before the refresh, which empties configs_ and
    // deletes the grid's cells.
    const int id = configs_[r];
    const QTableWidgetItem* cellule = DBGridMatieres->item(r, 0);
    const QString nom = cellule ? cellule->text() : QString();
    const QString message = QStringLiteral("La matière %1 a été retirée de la session de rattrapage de la classe %2.").arg(nom, CodeClasse());
    const bool fait = EcrireEnTransaction([&] { RetirerMatiereRattrapage(id, nom); }, {}, true);
    // Refused or not, the lists show the make-up session as it is now.
    Rafraichirtab();
    LoadMatiere();
    if (fait) MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}
