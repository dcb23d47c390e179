/*
 * Lets the user choose a sequence, a class, one of its subjects, an assignment and a sort order,
 * then opens the marks-entry grid on that choice. Each choice feeds the next: the class gives the
 * subject rows, and the current row, with the class and sequence, gives the assignments. Ouvrir
 * runs the whole life of the form: construction, Preparer to fill the lists, then the modal loop.
 * The flag chargement_ mutes the list signals while code fills the widgets, and the dependent
 * refresh is then called once by hand. On validation, CreerSaisie copies the choices into a
 * TFormSaisieNotes and returns it only when it has rows to type in.
 */
#include "SelectSCM.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesSaisieNotes.h"
#include "Exceptions.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "SaisieNotes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFormSelectSCM::TFormSelectSCM(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelectSCM"));
    // Returns the widget it names with its concrete type kept, so that creation, naming and
    // assignment fit in one expression.
    const auto nomme = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    ComboBoxSequence = nomme(new QComboBox(this), "ComboBoxSequence");
    ComboBoxClasse = nomme(new QComboBox(this), "ComboBoxClasse");
    ComboBoxDevoir = nomme(new QComboBox(this), "ComboBoxDevoir");
    ComboBoxCritere1 = nomme(new QComboBox(this), "ComboBoxCritere1");
    ComboBoxSens1 = nomme(new QComboBox(this), "ComboBoxSens1");
    ComboBoxCritere2 = nomme(new QComboBox(this), "ComboBoxCritere2");
    ComboBoxSens2 = nomme(new QComboBox(this), "ComboBoxSens2");
    // CreerSaisie passes the index of these lists on as sens1 and sens2 (0 ascending, 1
    // descending), so the order of the two items matters.
    for (QComboBox* c : {ComboBoxSens1, ComboBoxSens2}) {
        c->addItems({QStringLiteral("Ascendant"), QStringLiteral("Descendant")});
        c->setCurrentIndex(0);
    }
    CheckBoxEleveEnRegle = nomme(new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this), "CheckBoxEleveEnRegle");
    DBGrid3 = nomme(new QTableWidget(0, 1, this), "DBGrid3");
    DBGrid3->setHorizontalHeaderLabels({QStringLiteral("Matière")});
    DBGrid3->horizontalHeader()->setStretchLastSection(true);
    DBGrid3->verticalHeader()->hide();
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BitBtn1 = nomme(new QPushButton(QStringLiteral("&Valider"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = nomme(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn2");

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Séquence :"), this), 0, 0);
    g->addWidget(ComboBoxSequence, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Classe :"), this), 1, 0);
    g->addWidget(ComboBoxClasse, 1, 1);
    g->addWidget(DBGrid3, 2, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Devoir :"), this), 3, 0);
    g->addWidget(ComboBoxDevoir, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Critère de tri 1 :"), this), 4, 0);
    g->addWidget(ComboBoxCritere1, 4, 1);
    g->addWidget(ComboBoxSens1, 4, 2);
    g->addWidget(new QLabel(QStringLiteral("Critère de tri 2 :"), this), 5, 0);
    g->addWidget(ComboBoxCritere2, 5, 1);
    g->addWidget(ComboBoxSens2, 5, 2);
    g->addWidget(CheckBoxEleveEnRegle, 6, 0, 1, 3);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    g->addLayout(b, 7, 0, 1, 3);
    resize(520, 560);

    // Filling or clearing a list emits the same signals as a user's choice, hence the test of
    // chargement_ in the handlers. A change of sequence also goes through Refraichgrid2, which
    // puts the selection back on the first subject.
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) Refraichgrid2(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) Refraichgrid2(); });
    connect(ComboBoxCritere1, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxCritere1Change(); });
    connect(DBGrid3, &QTableWidget::currentCellChanged, this, [this] { if (!chargement_) MatiereCourante(); });
    connect(DBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { DBGrid3TitleClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSelectSCM::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The lists are released here because the combo boxes, children of the form, still exist in this
// body; Qt destroys them afterwards.
TFormSelectSCM::~TFormSelectSCM()
{
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// To be called once the form is built and before it is shown. The signals stay muted until the
// lists are filled, then the subjects and the second sort criterion are refreshed explicitly.
void TFormSelectSCM::Preparer()
{
    const TLoginState& s = Session();
    chargement_ = true;
    Appel = 0;
    SensTri = QStringLiteral("ASC");
    // The subjects are those of the chosen class, the assignments those of the chosen subject.
    ListeVide::Attendre(DBGrid3, ComboBoxClasse);
    ListeVide::Signaler(DBGrid3, ListeVide::MatieresDeLaClasse());
    ListeVide::Attendre(ComboBoxDevoir, DBGrid3);
    FillComboboxSessions(ComboBoxSequence, 0);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(ComboBoxClasse, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), false);
    // No class is chosen at opening, so CodeClasse is empty and the first Refraichgrid2 shows no
    // subject.
    ComboBoxClasse->setCurrentIndex(-1);
    CheckBoxEleveEnRegle->setChecked(s.SaisirUniquementLesNotesDesElevesEnRegle);
    ComboBoxCritere1->clear();
    ComboBoxCritere1->addItems({QStringLiteral("Nom(s) et prénom(s)"), QStringLiteral("Sexe (Filles, puis Garçon)")});
    ComboBoxCritere1->setCurrentIndex(0);
    chargement_ = false;
    Refraichgrid2();
    ComboBoxCritere1Change();
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner une séquence, une classe et une matière"));
}

void TFormSelectSCM::Ouvrir(QWidget* owner)
{
    TFormSelectSCM form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

// Empty when no class is selected, which Refraichgrid2 takes as "no subjects to load".
QString TFormSelectSCM::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

// Rebuilds matieres_ and the grid together: row i of DBGrid3 must stay matieres_[i], since the
// other methods index the list by the current row. chargement_ is a plain flag, not a counter:
// this method clears it, so calling it in the middle of another muted fill would let the signals
// through again.
void TFormSelectSCM::Refraichgrid2()
{
    chargement_ = true;
    matieres_.clear();
    DBGrid3->setRowCount(0);
    const QString classe = CodeClasse();
    if (!classe.isEmpty()) {
        const TLoginState& s = Session();
        matieres_ = MatieresSaisie(classe, s.IsEnseignant ? s.Login : QString(), SensTri == QLatin1String("DESC"));
        DBGrid3->setRowCount(int(matieres_.size()));
        for (int i = 0; i < matieres_.size(); ++i) DBGrid3->setItem(i, 0, new QTableWidgetItem(matieres_[i].second));
        if (!matieres_.isEmpty()) DBGrid3->setCurrentCell(0, 0);
    }
    chargement_ = false;
    // The selection made above was muted, so the assignments are loaded here, once, also when the
    // grid ended up empty.
    MatiereCourante();
}

// Preparer starts with ASC, so the first click on the title gives DESC. The subjects are read
// again and the first row becomes current, whatever was selected before.
void TFormSelectSCM::DBGrid3TitleClick()
{
    SensTri = SensTri == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    Refraichgrid2();
}

void TFormSelectSCM::MatiereCourante()
{
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    const int r = DBGrid3->currentRow();
    // currentRow is -1 when the grid has no current cell; the assignments of the previous subject
    // have been released by then.
    if (r < 0 || r >= matieres_.size()) return;
    try {
        TCDevoir::LoadComboboxDevoir(ComboBoxDevoir, Session().Annee, CodeClasse(), matieres_[r].first, ComboBoxSequence->currentText());
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

// Offers as second criterion a blank line, then the criteria not taken by the first. With "Nom(s)
// et prénom(s)" first, the list is blank, "Sexe (Filles, puis Garçon)".
void TFormSelectSCM::ComboBoxCritere1Change()
{
    ComboBoxCritere2->clear();
    ComboBoxCritere2->addItem(QString());
    for (int i = 0; i < ComboBoxCritere1->count(); ++i)
        if (i != ComboBoxCritere1->currentIndex()) ComboBoxCritere2->addItem(ComboBoxCritere1->itemText(i));
    ComboBoxCritere2->setCurrentIndex(0);
}

// Returns null once the user has been told why there is nothing to open; otherwise the caller owns
// the grid and deletes it.
TFormSaisieNotes* TFormSelectSCM::CreerSaisie()
{
    const int r = DBGrid3->currentRow();
    if (r < 0 || r >= matieres_.size()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Aucune matière n'est enseignée dans cette classe."), TMsgDlgType::mtWarning, mbOK);
        return nullptr;
    }
    auto* devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    if (ComboBoxDevoir->count() == 0 || !devoir) {
        MessageDlg(QStringLiteral("Aucun devoir sélectionné"), TMsgDlgType::mtWarning, mbOK);
        return nullptr;
    }
    auto* f = new TFormSaisieNotes(this);
    f->NombreDeDevoirs = ComboBoxDevoir->count();
    f->critere1 = ComboBoxCritere1->currentIndex();
    // This index counts in the shortened list: 0 is the blank, and 1 means the sex when critere1
    // is 0 but the name when critere1 is 1.
    f->critere2 = ComboBoxCritere2->currentIndex();
    f->sens1 = ComboBoxSens1->currentIndex();
    f->sens2 = ComboBoxSens2->currentIndex();
    f->D = devoir;
    // The list gets three entries, padded with null: two assignments A and B give A, B, null.
    // NombreDeDevoirs holds the real count.
    for (int i = 0; i < 3; ++i) f->TousLesDevoirs << (i < ComboBoxDevoir->count() ? ItemObjectAs<TCDevoir>(ComboBoxDevoir, i) : nullptr);
    f->Sequence = ComboBoxSequence->currentText();
    f->Matiere = matieres_[r].first;
    f->LibelleMatiere = matieres_[r].second;
    f->Classe = CodeClasse();
    f->ElevesEnRegleUniquement = CheckBoxEleveEnRegle->isChecked();
    f->Appel = 1;
    f->Edit = false;
    // Comes after the assignments above because it sets the labels and the look from those fields.
    f->Preparer();
    try {
        // Marks already stored are changed in the consultation, not here: the user is told where.
        const int dejaSaisies = NombreNotesDuDevoir(devoir->GetId());
        // With no row to show, the count read just before tells the two cases apart: marks already
        // stored, or nothing to enter. The grid is deleted here and in the catch, as the caller
        // only receives null.
        if (f->InitStringGrid() == 0) {
            delete f;
            if (dejaSaisies > 0)
                MessageDlg(QStringLiteral("Les notes de ce devoir sont déjà enregistrées pour tous les élèves.\r\n"
                                          "Pour les modifier, ouvrez ")
                               + CheminMenuConsultationNotes + QLatin1Char('.'),
                           TMsgDlgType::mtInformation, mbOK);
            else
                MessageDlg(QStringLiteral("Aucune note à saisir."), TMsgDlgType::mtWarning, mbOK);
            return nullptr;
        }
        f->AnnoncerNotesDejaSaisies(dejaSaisies);
    } catch (const std::exception& e) {
        delete f;
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return nullptr;
    }
    // Row 0 exists, since an empty grid has returned above; column 2 is the mark, so typing can
    // start at once.
    f->SG1->setCurrentCell(0, 2);
    return f;
}

// The picker stays open behind the modal grid, ready for another choice. The grid points at
// assignments held by ComboBoxDevoir, so it is deleted here, before that list can be reloaded.
void TFormSelectSCM::BitBtn1Click()
{
    TFormSaisieNotes* f = CreerSaisie();
    if (!f) return;
    CenterForm(f);
    ShowModal(f);
    delete f;
}
