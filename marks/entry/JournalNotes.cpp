/*
 * Shows the logged changes of one student's mark, found through lists that depend on each other. A
 * choice flows downward: the class fills the subjects and the students, the subject fills the
 * sequences, the sequence fills the assignments, and the log is read last from all of these plus
 * the current student. Each step calls the next itself, while the shared flag chargement_ silences
 * the widgets' own signals as they are being filled. Preparer must run before the window is shown,
 * as Ouvrir does, because the constructor leaves every list empty.
 */
#include "JournalNotes.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesJournalNotes.h"
#include "Exceptions.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"
#include "UniteFonctionReport_notes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The index here is the column number of DBGrid1, so both must keep the same order: a click on the
// title of column 2 (Prénom) sorts by "prenom". A column added to the grid needs its field at the
// same place.
const QStringList TFormJournalNotes::ChampsEleves{QStringLiteral("matricule"), QStringLiteral("nom"), QStringLiteral("prenom"),
                                                  QStringLiteral("classe")};

TFormJournalNotes::TFormJournalNotes(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormJournalNotes"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxMatiere = new QComboBox(this);
    ComboBoxSequence = new QComboBox(this);
    ComboBoxDevoir = new QComboBox(this);
    auto* groupe = new QGroupBox(QStringLiteral("Critère de recherche"), this);
    RadioNoms = new QRadioButton(QStringLiteral("Nom(s)"), groupe);
    RadioMatricule = new QRadioButton(QStringLiteral("Matricule"), groupe);
    RadioNoms->setChecked(true);
    auto* lg = new QHBoxLayout(groupe);
    lg->addWidget(RadioNoms);
    lg->addWidget(RadioMatricule);
    EditEleve = new QLineEdit(this);
    EditEleve->setObjectName(QStringLiteral("EditEleve"));
    EditEleve->setMaxLength(60);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom"), QStringLiteral("Prénom"),
                                                 QStringLiteral("Classe")});
    DBGridJournalNotes = CreerGrilleListe(this, "DBGridJournalNotes",
                                          {QStringLiteral("Date"), QStringLiteral("Utilisateur"), QStringLiteral("Poste de travail"),
                                           QStringLiteral("Ancienne note"), QStringLiteral("Nouvelle note")});
    ButtonImprimer = new QPushButton(QStringLiteral("&Imprimer"), this);
    ButtonFermer = new QPushButton(QStringLiteral("&Fermer"), this);

    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    const QStringList etiquettes{QStringLiteral("Classe :"), QStringLiteral("Matière :"), QStringLiteral("Séquence :"),
                                 QStringLiteral("Devoir :")};
    const QList<QComboBox*> listes{ComboBoxClasse, ComboBoxMatiere, ComboBoxSequence, ComboBoxDevoir};
    for (int i = 0; i < listes.size(); ++i) {
        // Two label and list pairs per row: i = 3 (Devoir) gives row 1, its label in column 2 and
        // its list in column 3.
        g->addWidget(new QLabel(etiquettes[i], this), i / 2, (i % 2) * 2);
        g->addWidget(listes[i], i / 2, (i % 2) * 2 + 1);
    }
    l->addLayout(g);
    auto* recherche = new QHBoxLayout;
    recherche->addWidget(groupe);
    recherche->addWidget(EditEleve);
    l->addLayout(recherche);
    l->addWidget(DBGrid1);
    l->addWidget(DBGridJournalNotes);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ButtonImprimer);
    b->addWidget(ButtonFermer);
    l->addLayout(b);
    resize(820, 640);

    // The flag is read when the signal arrives, not when it is connected. A list being filled
    // therefore starts nothing, and the method that fills it goes on to the next step once, when
    // the list is complete.
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxClasseChange(); });
    connect(ComboBoxMatiere, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxMatiereChange(); });
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxSequenceChange(); });
    connect(ComboBoxDevoir, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) RefreshDBGridJournal(); });
    // This signal also comes when only the column changes, so moving sideways on the same student
    // reads his log again.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { if (!chargement_) RefreshDBGridJournal(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormJournalNotes::DBGrid1TitleClick);
    connect(EditEleve, &QLineEdit::textChanged, this, [this] { if (!chargement_) RefreshDBGridEleve(); });
    // The two buttons share a group box and exclude each other, so this one toggles whichever is
    // chosen. Connecting the other as well would run the handler twice for each change.
    connect(RadioNoms, &QRadioButton::toggled, this, [this] { RadioGroup1Click(); });
    connect(ButtonImprimer, &QPushButton::clicked, this, &TFormJournalNotes::ButtonImprimerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::reject);
}

// The objects held by the lists are freed here, while the lists still exist: the child widgets are
// destroyed only after this body has run. The sequences are read as plain text and have no such
// call.
TFormJournalNotes::~TFormJournalNotes()
{
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Tries the item as a class, then as a subject, so one method serves both lists. It gives an empty
// string when neither fits, which the callers take as nothing chosen.
QString TFormJournalNotes::Code(QComboBox* liste) const
{
    if (auto* c = ItemObjectAs<TCClasse>(liste, liste->currentIndex())) return c->GetCode();
    if (auto* m = ItemObjectAs<TCMatiere>(liste, liste->currentIndex())) return m->GetCode();
    return QString();
}

// Puts the sort back to ascending names and fills the classes with the signals silenced, then
// starts the whole cascade by a single call. Without the flag, choosing the first class and
// clearing the search would each start readings of their own.
void TFormJournalNotes::Preparer()
{
    Trich = QStringLiteral("nom");
    Trisens = QStringLiteral("ASC");
    chargement_ = true;
    // The subjects and students are those of the chosen class, the sequences those of the chosen
    // subject, the assignments those of the chosen sequence, the changes those of the chosen
    // student's mark.
    ListeVide::Signaler(ComboBoxMatiere, ListeVide::MatieresDeLaClasse());
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    ListeVide::Attendre(ComboBoxSequence, ComboBoxMatiere);
    ListeVide::Signaler(ComboBoxSequence,
                        ListeVide::Contenu(QStringLiteral("Aucune séquence n'a d'évaluation pour cette matière : créez-en"),
                                           CheminMenuEvaluations, QStringLiteral("une séquence")));
    ListeVide::Attendre(ComboBoxDevoir, ComboBoxSequence);
    ListeVide::Attendre(DBGrid1, ComboBoxClasse);
    ListeVide::Signaler(DBGrid1, ListeVide::Eleves());
    ListeVide::Attendre(DBGridJournalNotes, DBGrid1);
    ListeVide::Signaler(DBGridJournalNotes,
                        ListeVide::Contenu(QStringLiteral("Aucune modification de cette note : les notes enregistrées se modifient"),
                                           CheminMenuConsultationNotes, QStringLiteral("une modification")));
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, QString(), false);
    // An empty list gets index -1, so Code returns an empty string and the steps below load
    // nothing.
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    EditEleve->clear();
    chargement_ = false;
    ComboBoxClasseChange();
    MenuOuverture::Legende(this, QStringLiteral(" - Suivi des modifications notes"));
}

// The form lives on the stack: it is destroyed as soon as ShowModal returns, and its destructor
// frees what the lists hold.
void TFormJournalNotes::Ouvrir(QWidget* owner)
{
    TFormJournalNotes form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

// The log depends on both the students and the assignments. The students come first, so that the
// last reading, at the end of the subject cascade, finds the new student and the new assignment
// together.
void TFormJournalNotes::ComboBoxClasseChange()
{
    chargement_ = true;
    MenuOuverture::MatieresDeLaClasse(ComboBoxMatiere, Code(ComboBoxClasse));
    chargement_ = false;
    RefreshDBGridEleve();
    ComboBoxMatiereChange();
}

// The list is emptied before the test, so without a class or a subject it stays empty, and the
// call at the end passes that on to the assignments.
void TFormJournalNotes::ComboBoxMatiereChange()
{
    chargement_ = true;
    ComboBoxSequence->clear();
    const QString classe = Code(ComboBoxClasse), matiere = Code(ComboBoxMatiere);
    if (!classe.isEmpty() && !matiere.isEmpty())
        LoadComboboxSequenceByClasseAndMatiere(ComboBoxSequence, Session().Annee, classe, matiere);
    chargement_ = false;
    ComboBoxSequenceChange();
}

void TFormJournalNotes::ComboBoxSequenceChange()
{
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    const QString classe = Code(ComboBoxClasse), matiere = Code(ComboBoxMatiere), sequence = ComboBoxSequence->currentText();
    if (!classe.isEmpty() && !matiere.isEmpty() && !sequence.isEmpty()) {
        // A failed reading is told here and goes no further, so that the flag below is still
        // lowered. Left raised, it would keep the lists and the search silent.
        try {
            TCDevoir::LoadComboboxDevoir(ComboBoxDevoir, Session().Annee, classe, matiere, sequence);
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    }
    chargement_ = false;
    RefreshDBGridJournal();
}

// Reads the students afresh for the class, the search text, the criterion and the sort, then moves
// on to the log. The order comes from the reading itself, not from the table widget.
void TFormJournalNotes::RefreshDBGridEleve()
{
    const QString classe = Code(ComboBoxClasse);
    if (classe.isEmpty()) return;
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Eleves(), EditEleve->text()));
    const QList<TEleveJournalNotes> eleves =
        ElevesJournalNotes({classe, EditEleve->text(), RadioMatricule->isChecked(), Trich, Trisens});
    chargement_ = true;
    // Going through zero rows drops the old items and the current cell, so with no student found
    // the current row is -1 and the log is not read for a former one.
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(eleves.size()));
    for (int r = 0; r < eleves.size(); ++r) {
        const QStringList valeurs{eleves[r].Matricule, eleves[r].Nom, eleves[r].Prenom, eleves[r].Classe};
        for (int c = 0; c < valeurs.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(valeurs[c]));
    }
    // The first student becomes current while the flag is still raised: the log is read once, by
    // the call at the end, and not a second time by the signal.
    if (!eleves.isEmpty()) DBGrid1->setCurrentCell(0, 0);
    chargement_ = false;
    // Gives the cursor back to the search after a title click, for example, but never takes the
    // focus while the window is not the active one.
    if (isActiveWindow()) EditEleve->setFocus();
    RefreshDBGridJournal();
}

// Needs a class, a subject, a sequence, an assignment and a current student, and reads nothing if
// one is missing. The student is known by the text of column 0, so the matricule must stay in that
// column.
void TFormJournalNotes::RefreshDBGridJournal()
{
    auto* devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    const QString classe = Code(ComboBoxClasse), matiere = Code(ComboBoxMatiere), sequence = ComboBoxSequence->currentText();
    const int r = DBGrid1->currentRow();
    if (classe.isEmpty() || matiere.isEmpty() || sequence.isEmpty() || !devoir || r < 0 || !DBGrid1->item(r, 0)) return;
    const QList<TModificationNote> modifications =
        ModificationsNote(classe, matiere, sequence, devoir->GetId(), DBGrid1->item(r, 0)->text());
    DBGridJournalNotes->setRowCount(0);
    DBGridJournalNotes->setRowCount(int(modifications.size()));
    for (int i = 0; i < modifications.size(); ++i) {
        const TModificationNote& m = modifications[i];
        // The values follow the order of the titles given to DBGridJournalNotes in the
        // constructor; both change together.
        const QStringList valeurs{m.Date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), m.Login, m.PosteDeTravail,
                                  FormatNote(m.AncienneNote), FormatNote(m.NouvelleNote)};
        for (int c = 0; c < valeurs.size(); ++c) DBGridJournalNotes->setItem(i, c, new QTableWidgetItem(valeurs[c]));
    }
}

// Clearing a text that is not empty emits textChanged, which reads the students again under the
// new criterion. When the field is already empty no signal comes, and the criterion counts from
// the next text typed.
void TFormJournalNotes::RadioGroup1Click()
{
    EditEleve->clear();
}

// The sort field and its direction are kept in Trich and Trisens, so later searches and changes of
// class keep the chosen order until Preparer resets it.
void TFormJournalNotes::DBGrid1TitleClick(int colonne)
{
    if (colonne < 0 || colonne >= ChampsEleves.size()) return;
    BasculerTri(Trich, Trisens, ChampsEleves[colonne]);
    RefreshDBGridEleve();
}

void TFormJournalNotes::ButtonImprimerClick()
{
    MessageDlg(QStringLiteral("Cette fonctionnalité sera disponible prochainement."), TMsgDlgType::mtWarning, mbOK);
}
