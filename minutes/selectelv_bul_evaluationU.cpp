/*
 * Lets the user pick a student and an evaluation, then builds and outputs the transcript. A change
 * of class or sequence refills the evaluations; class, search text, good-standing box and title
 * clicks refill the student grid. A double-click gathers the choices into a TReleveEvaluation,
 * computes the class figures and hands both to ImprimerReleveEvaluation, which fills a report form
 * and gives it to a callback. chargement_ mutes the list and search slots while code, not the
 * user, changes the widgets. The report reads its rows from the shared TQDataModule, whose
 * datasets the dialog's destructor closes.
 */
#include "selectelv_bul_evaluationU.h"

#include "BulletinEvaluationGolden.h"
#include "CartesBulletin.h"
#include "ChoixBulletin.h"
#include "Dialogs.h"
#include "DonneesReleveEvaluation.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "MoyenneImprimee.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteFonctionReport.h"
#include "UniteFunctionsBulletin.h"
#include "UnitParametres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

void ImprimerReleveEvaluation(const TReleveEvaluation& R, const TStatBulletin& Stat, const QString& Matricule,
                              const std::function<void(TBulletinEvaluationGoldenForm&)>& Sortie)
{
    auto form = std::make_unique<TBulletinEvaluationGoldenForm>();
    std::unique_ptr<TCEleve> eleve(TCEleve::findByMatricule(Matricule));
    // The default picture is set on this in-memory student only; an unknown matricule leaves eleve
    // null and skips the step.
    if (eleve && !eleve->GetPhoto()) {
        const QImage defaut = PhotoEleveParDefaut();
        eleve->SetPhoto(&defaut);
    }
    form->Annee = R.Annee;
    InitStudentData(form->QuickRepGolden, eleve.get(), -1, R.NumeroSequence, Stat.EffectifRang, R.Annee, QStringLiteral("Golden"),
                    R.Evaluation, QString(), R.MatieresReussies, R.MoyenneAdmission, R.NoteMinimale);
    InitClassData(form->QuickRepGolden, R.Classe, -1, -1, Stat.NbMoyennes, Stat.Effectif, R.EnRegle, R.MoyenneAdmission,
                  Stat.MoyenneClasse, Stat.MoyenneMax, Stat.MoyenneMin, Stat.EcartType, QStringLiteral("Golden"), R.Annee, QString(), false);
    form->SetDataSet(TQDataModule->ClientDataSetDonnees1);
    // The form borrows this pointer: the caller keeps the TCClasse alive until Sortie has
    // returned.
    form->SelectedClass = R.Classe;
    form->intitulle = R.Evaluation;
    form->AlgoMoyenne.clear();
    // Only the exact text "1" shows the lecturer's name; any other value hides it.
    form->DisplayLecturerName =
        TParametre::GetParamValueText(R.Annee, QStringLiteral("REPORT_DISPLAY_LECTURER_NAME_ON_REPORT"), QStringLiteral("1")) == QStringLiteral("1");
    // The rows are opened after the form is bound to its dataset and before Sortie, which outputs
    // them.
    OuvrirLignesReleve(Matricule, R.Sequence, R.Evaluation);
    // Sortie must finish with the form before returning, because form and student are both freed
    // at the end of this function.
    Sortie(*form);
}

void ChargerDevoirsClasseSequence(QComboBox* Devoirs, QComboBox* Classes, QComboBox* Sequences)
{
    ListeVide::Signaler(Devoirs, ListeVide::Evaluations());
    ListeVide::Attendre(Devoirs, Classes);
    // The old entries go before the test below, so a missing class or sequence leaves an empty
    // list rather than the evaluations of the previous choice.
    TCDevoir::FreeComboboxDevoir(Devoirs);
    auto* classe = ItemObjectAs<TCClasse>(Classes, Classes->currentIndex());
    if (!classe || Sequences->currentIndex() < 0) return;
    TCDevoir::LoadComboboxDevoirByCLasseSequence(Devoirs, Session().Annee, classe->GetCode(), Sequences->currentText());
    Devoirs->setCurrentIndex(Devoirs->count() > 0 ? 0 : -1);
}

TSelectEleveBuletinEvaluation::TSelectEleveBuletinEvaluation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectEleveBuletinEvaluation"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxSequence = new QComboBox(this);
    ComboBoxDevoir = new QComboBox(this);
    EditRecherche = new QLineEdit(this);
    RadioGroup2 = new QButtonGroup(this);
    auto* parNom = new QRadioButton(QStringLiteral("Nom(s)"), this);
    auto* parMat = new QRadioButton(QStringLiteral("Matricule"), this);
    RadioGroup2->addButton(parNom, 0);
    RadioGroup2->addButton(parMat, 1);
    parNom->setChecked(true);
    CheckBoxElevesEnRegleUniquement = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckBoxAppercu = new QCheckBox(QStringLiteral("Aperçu"), this);
    CheckBoxAppercu->setChecked(true);
    CheckSectionAnglophone = CaseMatieresReussies(this);
    JvValidateEditMinAvrgMark = ChampNoteMinimale(this);
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)")});
    DBGrid1->setColumnWidth(0, 80);
    DBGrid1->setColumnWidth(1, 300);
    DBGrid1->setColumnWidth(2, 260);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* fermer = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    form->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    form->addRow(QStringLiteral("Evaluation :"), ComboBoxDevoir);
    form->addRow(QStringLiteral("Recherche :"), EditRecherche);
    auto* criteres = new QHBoxLayout;
    criteres->addWidget(parNom);
    criteres->addWidget(parMat);
    criteres->addWidget(CheckBoxElevesEnRegleUniquement);
    criteres->addWidget(CheckBoxAppercu);
    auto* minimum = new QHBoxLayout;
    minimum->addWidget(CheckSectionAnglophone);
    minimum->addWidget(JvValidateEditMinAvrgMark);
    minimum->addStretch(1);
    minimum->addWidget(fermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(criteres);
    v->addWidget(DBGrid1, 1);
    v->addLayout(minimum);
    resize(700, 560);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] {
        // Preparer and the destructor change this list themselves; without the guard each index
        // change would query the evaluations and the students again.
        if (chargement_) return;
        LoadListeDevoir();
        Rafraichirtab();
    });
    // The student filter has no sequence in it, so only the evaluations are reloaded here.
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) LoadListeDevoir(); });
    connect(EditRecherche, &QLineEdit::textChanged, this, [this] { if (!chargement_) Rafraichirtab(); });
    // clicked comes from the user only, not from setChecked, so this slot needs no chargement_
    // test.
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, [this] { Rafraichirtab(); });
    // Clearing a filled field emits textChanged, whose slot reloads the grid under the new
    // criterion; a field already empty emits nothing and the grid stays as it is.
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this](int) { EditRecherche->clear(); });
    connect(CheckSectionAnglophone, &QCheckBox::clicked, this, [this] { CheckSectionAnglophoneClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    // The cell's position is dropped: PrintStudentReport reads the grid's current row itself.
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { PrintStudentReport(); });
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectEleveBuletinEvaluation::~TSelectEleveBuletinEvaluation()
{
    // Emptying the class list can move its current index; the flag keeps that from starting a
    // reload while the dialog is being destroyed.
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Fills the lists with the slots muted, then loads evaluations and students once each. The flag
// must be off again before the dialog is shown, or the user's choices would change nothing.
void TSelectEleveBuletinEvaluation::Preparer()
{
    chargement_ = true;
    MenuOuverture::Legende(this, QStringLiteral(" - Relevé de notes d'une évaluation"));
    MenuOuverture::Classes(ComboBoxClasse);
    FillComboboxSessions(ComboBoxSequence, 0);
    chargement_ = false;
    LoadListeDevoir();
    Rafraichirtab();
}

// The dialog lives on the stack, so its destructor frees the list objects and closes the datasets
// as soon as the modal loop ends.
void TSelectEleveBuletinEvaluation::Ouvrir(QWidget* owner)
{
    TSelectEleveBuletinEvaluation f(owner);
    f.Preparer();
    ShowModal(&f);
}

void TSelectEleveBuletinEvaluation::LoadListeDevoir()
{
    ChargerDevoirsClasseSequence(ComboBoxDevoir, ComboBoxClasse, ComboBoxSequence);
}

// Rebuilds the grid from the current widgets and the sort state kept in Trich and Trisens. Every
// reload reads the students again through LireElevesReleve, so sorting and searching are done by
// that call and not in the grid.
void TSelectEleveBuletinEvaluation::Rafraichirtab()
{
    static const QStringList tris{QStringLiteral("E.mat"), QStringLiteral("P.nom"), QStringLiteral("P.pnom"), QStringLiteral("nom"),
                                  QStringLiteral("pnom"), QStringLiteral("mat")};
    TFiltreElevesReleve f;
    // Without a chosen class, ParClasse and Classe keep the defaults of the filter.
    if (auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) {
        f.ParClasse = true;
        f.Classe = classe->GetCode();
    }
    f.EnRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    // The search ignores outer blanks and is sent in capitals: " du" becomes "DU".
    f.Recherche = EditRecherche->text().trimmed().toUpper();
    f.ParMatricule = RadioGroup2->checkedId() == 1;
    // Sort column and direction come from the grid's own titles only.
    f.Tri = tris.contains(Trich) ? Trich : QStringLiteral("nom");
    // Anything but "desc", in either case, sorts ascending.
    f.Sens = Trisens.compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DESC") : QStringLiteral("ASC");
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Eleves(), f.Recherche));
    const QList<TEleveReleve> eleves = LireElevesReleve(f);
    DBGrid1->setRowCount(0);
    for (const TEleveReleve& e : eleves) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        DBGrid1->setItem(r, 0, new QTableWidgetItem(e.Matricule));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(e.Nom));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(e.Prenom));
        // The row carries its student's class code, hidden in the first cell; PrintStudentReport
        // relies on it for the figures and the report.
        DBGrid1->item(r, 0)->setData(Qt::UserRole, e.Classe);
    }
    // A filled grid thus has a current row at once; an empty one has none, which
    // PrintStudentReport checks.
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(0, 0);
}

// Each click flips the direction, even when it lands on another column. The comparison is
// case-sensitive and Trisens starts as "ASC", so the first click gives "asc" (still ascending),
// the second "desc", the third "asc".
void TSelectEleveBuletinEvaluation::DBGrid1TitleClick(int colonne)
{
    static const QStringList champs{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom")};
    Trich = champs.value(colonne, QStringLiteral("nom"));
    Trisens = Trisens == QStringLiteral("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
    Rafraichirtab();
}

void TSelectEleveBuletinEvaluation::CheckSectionAnglophoneClick()
{
    BasculerNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark);
}

// Checks the choices in turn (sequence, student, minimum mark, evaluation) and stops at the first
// one missing. Only then are the class figures computed and the transcript produced.
void TSelectEleveBuletinEvaluation::PrintStudentReport()
{
    if (ComboBoxSequence->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une séquence."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const int ligne = DBGrid1->currentRow();
    if (ligne < 0 || !DBGrid1->item(ligne, 0)) {
        MessageDlg(QStringLiteral("Veuillez sélectionner un élève."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Starting value for the case where no pass mark is printed; LireNoteMinimaleBulletin may
    // replace it, and a false result ends the method.
    double noteMin = -1;
    if (!LireNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark, QStringLiteral("La note minimale est incorrecte."),
                                  noteMin))
        return;
    auto* devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    if (!devoir) {
        MessageDlg(QStringLiteral("Aucune évaluation n'est paramétrée pour cette classe et cette séquence."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString mat = DBGrid1->item(ligne, 0)->text();
    const QString codeClasse = DBGrid1->item(ligne, 0)->data(Qt::UserRole).toString();
    TReleveEvaluation r;
    r.Annee = Session().Annee;
    r.Sequence = ComboBoxSequence->currentText();
    // Position in the list, not its text: the first entry, index 0, gives 1.
    r.NumeroSequence = ComboBoxSequence->currentIndex() + 1;
    r.Evaluation = devoir->GetIntitule();
    r.MoyenneAdmission = MoyenneAdmissionClasse(codeClasse);
    r.NoteMinimale = noteMin;
    r.MatieresReussies = CheckSectionAnglophone->isChecked();
    r.EnRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    // Owns the class for the rest of the method; r.Classe only points to it, so it must stay
    // declared here, outside the call that prints.
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(codeClasse));
    r.Classe = classe.get();
    // The figures and the completeness test below receive the same good-standing choice, so both
    // are asked about the same group of students.
    const TStatBulletin stat = CalcStatBulletinEvaluation(codeClasse, r.Evaluation, r.Sequence, r.EnRegle, r.MoyenneAdmission);
    // The test takes the class and no matricule: it concerns the whole class, whose average and
    // extremes appear on the transcript, not just the chosen student.
    if (NotesEvaluationIncompletes(codeClasse, r.EnRegle, r.Sequence, r.Evaluation)) {
        MessageDlg(QStringLiteral("Veuillez d'abord saisir toutes les notes pour cette évaluation."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const bool apercu = CheckBoxAppercu->isChecked();
    // The callback runs inside this call, while r, stat and classe still exist.
    ImprimerReleveEvaluation(r, stat, mat, [apercu](TBulletinEvaluationGoldenForm& f) {
        if (apercu) f.QuickRepGolden->PreviewModal();
        else f.QuickRepGolden->Print();
    });
}

void RegisterSelectEleveBuletinEvaluation()
{
    // Each use of the menu entry builds a new dialog, so no choice or sort order carries over from
    // the last one.
    MenuRegistry::Register(QStringLiteral("EtatEtImpressionBulletinsvaluationsIndividuel"),
                           [](const TMenuContext& context) { TSelectEleveBuletinEvaluation::Ouvrir(context.Owner); });
}
