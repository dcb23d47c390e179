/*
 * Shows the list of students, narrowed by class, search text and the "en règle" box, and prints or
 * previews the report card of the one chosen, for a sequence, a term or the year. Preparer has to
 * follow construction, as Ouvrir does, because it sets the sort, fills the class and period lists
 * and makes the first load. Changes of filter or sort end in Rafraichirtab, which refills
 * ClientDataSet1 and then the grid in the same order, so a grid row is also a record index. The
 * two print paths share that selection, stop with a message when a check fails, and otherwise
 * build a layout, load its rows and output it.
 */
#include "selectelv_bulU.h"

#include "CartesBulletin.h"
#include "ChoixBulletin.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ChoixDeLigne.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "LotParallele.h"
#include "ObjectLists.h"
#include "QuickRep.h"
#include "DonneesSelectionBulletins.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteCSerie.h"
#include "UniteFonctionReport.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCheckBox>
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

namespace {

// Returns the widget it was given, with its own type, so that creating, naming and storing a
// widget fit in one expression.
template <class W> W* Named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// This entry is recognised by its index 0 in ComboBoxClasse, not by its text, so the wording can
// change but its position cannot.
const QString kToutesClasses = QStringLiteral("Toutes les classes");

void Avertir(const QString& texte) { MessageDlg(texte, TMsgDlgType::mtWarning, mbOK); }

} // namespace

// The widgets and the data set get this dialog as parent, so Qt deletes them with it. The
// connections come last, once the widgets exist and the default ticks are set.
TSelect_ElvBul::TSelect_ElvBul(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Select_ElvBul"));
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    // The callback touches Label2, the period list and two check boxes that are created further
    // down, so it must not run before they exist.
    RadioGroupTypeBulletin = BoiteTypeBulletin(this, "RadioGroupTypeBulletin", TypeSequentiel, TypeTrimestriel, TypeAnnuel,
                                               [this] { RadioGroupTypeBulletinClick(); });
    Label2 = Named(new QLabel(QStringLiteral("Séquence :"), this), "Label2");
    ComboBoxSequenceTrimestre = Named(new QComboBox(this), "ComboBoxSequenceTrimestre");
    GarderPlacePeriode({Label2, ComboBoxSequenceTrimestre});
    ComboBoxClasse = Named(new QComboBox(this), "ComboBoxClasse");

    RadioGroup2 = Named(new QGroupBox(QStringLiteral("Critère de recherche"), this), "RadioGroup2");
    CritereNom = new QRadioButton(QStringLiteral("Nom(s)"), RadioGroup2);
    CritereMatricule = new QRadioButton(QStringLiteral("Matricule"), RadioGroup2);
    CritereNom->setChecked(true);
    auto* criteres = new QHBoxLayout(RadioGroup2);
    criteres->addWidget(CritereNom);
    criteres->addWidget(CritereMatricule);
    EditRecherche = Named(new QLineEdit(this), "EditRecherche");

    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)")});
    CheckBoxAppercu = Named(new QCheckBox(QStringLiteral("Aperçu"), this), "CheckBoxAppercu");
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement =
        Named(new QCheckBox(QStringLiteral("Élèves en règle uniquement"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckSectionAnglophone = Named(CaseMatieresReussies(this), "CheckSectionAnglophone");
    Label3 = Named(new QLabel(QStringLiteral("Note minimale de réussite :"), this), "Label3");
    JvValidateEditMinAvrgMark = Named(ChampNoteMinimale(this), "JvValidateEditMinAvrgMark");
    CheckBoxAfficheNoteEvaluation =
        Named(new QCheckBox(QStringLiteral("Avec note des évaluations"), this), "CheckBoxAfficheNoteEvaluation");
    // Hidden at first because this box belongs to the term card and the one below it to the annual
    // card; RadioGroupTypeBulletinClick shows each with its kind.
    CheckBoxAfficheNoteEvaluation->setVisible(false);
    CheckBoxDetailBulAnnuelTrimestre =
        Named(new QCheckBox(QStringLiteral("Uniquement détails trimestres"), this), "CheckBoxDetailBulAnnuelTrimestre");
    CheckBoxDetailBulAnnuelTrimestre->setVisible(false);
    BitBtn4 = Named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn4");

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioGroupTypeBulletin, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBoxSequenceTrimestre, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Classe :"), this), 2, 0);
    grid->addWidget(ComboBoxClasse, 2, 1);
    grid->addWidget(RadioGroup2, 3, 0, 1, 2);
    grid->addWidget(EditRecherche, 4, 0, 1, 2);
    grid->addWidget(DBGrid1, 5, 0, 1, 2);
    grid->addWidget(CheckBoxAppercu, 6, 0);
    grid->addWidget(CheckBoxElevesEnRegleUniquement, 6, 1);
    grid->addWidget(CheckSectionAnglophone, 7, 0);
    grid->addWidget(CheckBoxAfficheNoteEvaluation, 7, 1);
    grid->addWidget(Label3, 8, 0);
    grid->addWidget(JvValidateEditMinAvrgMark, 8, 1);
    grid->addWidget(CheckBoxDetailBulAnnuelTrimestre, 9, 0);
    grid->addWidget(BitBtn4, 9, 1);

    // The activated signal comes from a choice by the user, not from setCurrentIndex, which is why
    // Preparer sets min_versement and loads the list itself.
    connect(ComboBoxClasse, qOverload<int>(&QComboBox::activated), this, &TSelect_ElvBul::ComboBoxClasseChange);
    // Changing the criterion empties the search text, and the textChanged connection below then
    // reloads the list. If the text was already empty there is no signal and the list stays as it
    // is.
    connect(CritereNom, &QRadioButton::clicked, EditRecherche, &QLineEdit::clear);
    connect(CritereMatricule, &QRadioButton::clicked, EditRecherche, &QLineEdit::clear);
    connect(EditRecherche, &QLineEdit::textChanged, this, &TSelect_ElvBul::Rafraichirtab);
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, &TSelect_ElvBul::Rafraichirtab);
    connect(CheckSectionAnglophone, &QCheckBox::clicked, this, &TSelect_ElvBul::CheckSectionAnglophoneClick);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSelect_ElvBul::DBGrid1TitleClick);
    // A double click on a student, or Return on the student chosen, prints his card.
    ChoixDeLigne(DBGrid1, [this] { DBGrid1DblClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

// The class objects attached to the combo box entries are released first, while the combo box
// still exists: as a child widget it is deleted later, by the base destructor. The data module is
// shared and may already be gone at shutdown, hence the test.
TSelect_ElvBul::~TSelect_ElvBul()
{
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// The sequence button is not passed, so the answer rests on the state of the other two.
int TSelect_ElvBul::TypeBulletin() const
{
    return TypeBulletinCoche(TypeTrimestriel, TypeAnnuel);
}

// The click handler is called explicitly so that the period list and the optional boxes match a
// kind ticked from code.
void TSelect_ElvBul::SetTypeBulletin(int type)
{
    CocherTypeBulletin(type, TypeSequentiel, TypeTrimestriel, TypeAnnuel);
    RadioGroupTypeBulletinClick();
}

// Brings the dialog to its starting state. Rafraichirtab comes after the sort, the class, the
// minimum payment and the search text because it reads all of them.
void TSelect_ElvBul::Preparer()
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, QString(), false);
    // Inserted after the classes are loaded, which moves them to index 1 and up; the tests for an
    // index above 0 elsewhere rely on this.
    ComboBoxClasse->insertItem(0, kToutesClasses);
    ComboBoxClasse->setCurrentIndex(0);
    FillComboboxSessions(ComboBoxSequenceTrimestre, 0);
    min_versement = 0;
    EditRecherche->clear();
    // Called directly because clearing a search box that is already empty sends no signal, and the
    // list would stay unloaded.
    Rafraichirtab();
    setWindowTitle(QStringLiteral("Sélectionner un élève"));
}

// The form is deleted here, as soon as the modal dialog closes, instead of waiting for its owner;
// its destructor then releases the class objects and closes the data sets.
void TSelect_ElvBul::Ouvrir(QWidget* owner)
{
    auto* form = new TSelect_ElvBul(owner);
    form->Preparer();
    ShowModal(form);
    delete form;
}

// Collects the filter from the widgets, reads the matching students, and rebuilds both
// ClientDataSet1 and the grid from them.
void TSelect_ElvBul::Rafraichirtab()
{
    TFiltreElevesBulletin f;
    // Index 0 is the entry for all classes and -1 means nothing is selected; in both cases the
    // class filter is left unset.
    if (ComboBoxClasse->currentIndex() > 0) {
        f.ParClasse = true;
        auto* classe = static_cast<TCClasse*>(ItemObject(ComboBoxClasse, ComboBoxClasse->currentIndex()));
        f.Classe = classe ? classe->GetCode() : QString();
    }
    f.EnRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    f.VersementMin = min_versement;
    // The search ignores the case typed: "dupont" is sent as "DUPONT".
    f.Texte = EditRecherche->text().toUpper();
    f.ParNom = CritereNom->isChecked();
    f.Trich = Trich;
    f.Trisens = Trisens;
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Eleves(), f.Texte));
    const std::unique_ptr<TClientDataSet> lignes = LireElevesBulletin(f);
    // The result read just above is freed when this method ends, while ClientDataSet1 belongs to
    // the dialog and serves the print methods later.
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());

    DBGrid1->setRowCount(0);
    const TClientDataSet* d = ClientDataSet1;
    const QStringList champs = d->FieldNames();
    // Columns are found by name, so the order of the fields in the result does not matter. The
    // three names must be among them, since the positions are used directly as indexes.
    const int cols[] = {int(champs.indexOf(QStringLiteral("mat"))), int(champs.indexOf(QStringLiteral("nom"))),
                        int(champs.indexOf(QStringLiteral("pnom")))};
    DBGrid1->setRowCount(d->RecordCount());
    // Grid row r shows record r. LigneCourante and EleveEtNoteMinimale count on this, so rows must
    // be sorted through the query and not inside the grid.
    for (int r = 0; r < d->RecordCount(); ++r)
        for (int c = 0; c < 3; ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(d->Rows()[r][cols[c]].toString()));
    // Selects the first student, so that Return has a target straight after a reload; an earlier
    // selection is not kept.
    if (d->RecordCount() > 0) DBGrid1->setCurrentCell(0, 0);
}

// Adapts the period list and the optional boxes to the kind of card. The year has no period, so
// the label and the list are only hidden and the list keeps its old entries.
void TSelect_ElvBul::RadioGroupTypeBulletinClick()
{
    const int type = TypeBulletin();
    Label2->setVisible(type != CARTE_ANNEE);
    ComboBoxSequenceTrimestre->setVisible(type != CARTE_ANNEE);
    if (type == CARTE_SEQUENCE) {
        Label2->setText(QStringLiteral("Séquence :"));
        FillComboboxSessions(ComboBoxSequenceTrimestre, 0);
    } else if (type == CARTE_TRIMESTRE) {
        Label2->setText(QStringLiteral("Trimestre :"));
        ComboBoxSequenceTrimestre->clear();
        // The text of an entry is itself the term number, and the print methods read it with
        // toInt; a sequence is instead worked out from its index.
        ComboBoxSequenceTrimestre->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        ComboBoxSequenceTrimestre->setCurrentIndex(0);
    }
    CheckBoxAfficheNoteEvaluation->setVisible(type == CARTE_TRIMESTRE);
    CheckBoxDetailBulAnnuelTrimestre->setVisible(type == CARTE_ANNEE);
}

// The minimum payment depends on the class and goes into the filter, so it is computed before the
// reload. With all classes listed it falls back to 0.
void TSelect_ElvBul::ComboBoxClasseChange()
{
    auto* classe = ComboBoxClasse->currentIndex() > 0
                       ? static_cast<TCClasse*>(ItemObject(ComboBoxClasse, ComboBoxClasse->currentIndex()))
                       : nullptr;
    min_versement = classe ? CalculVersementMin(classe->GetCode()) : 0;
    Rafraichirtab();
}

void TSelect_ElvBul::CheckSectionAnglophoneClick()
{
    BasculerNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark);
}

void TSelect_ElvBul::DBGrid1TitleClick(int column)
{
    // Same order as the grid's columns: a click on title 1 sorts by "nom". The choice stays in
    // Trich and Trisens, so later reloads keep it.
    static const char* champs[] = {"mat", "nom", "pnom"};
    if (column < 0 || column > 2) return;
    BasculerTri(Trich, Trisens, QLatin1String(champs[column]), QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

void TSelect_ElvBul::DBGrid1DblClick()
{
    try {
        // The box keeps its tick while another kind hides it: the evaluation-marks card is the term
        // card's variant, every other kind prints its own card.
        if (CheckBoxAfficheNoteEvaluation->isChecked() && TypeBulletin() == CARTE_TRIMESTRE)
            PrintTermReportWithDetail();
        else
            PrintStudentReport();
    } catch (const Exception& e) {
        // An Exception from either print path, such as a student or class not found, ends here as
        // a message. What the print had built is already released by then, and the dialog stays
        // open.
        MessageDlg(e.Message, TMsgDlgType::mtError, mbOK);
    }
}

// Gives the zero-based row, or -1 when none is current or the row has no record behind it: with 5
// records, rows 0 to 4 are accepted.
int TSelect_ElvBul::LigneCourante() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < ClientDataSet1->RecordCount() ? r : -1;
}

// First step of both print paths: it gives the student, the class and the pass mark, or returns
// false, on which the callers stop at once. The matricule and the class are set only when it
// returns true.
bool TSelect_ElvBul::EleveEtNoteMinimale(const QString& refusNote, QString& matricule, QString& codeClasse, double& noteReussite)
{
    const int ligne = LigneCourante();
    if (ligne < 0) {
        Avertir(QStringLiteral("Veuillez sélectionner un élève."));
        return false;
    }
    if (!LireNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark, refusNote, noteReussite)) return false;
    // Record numbers start at 1, so grid row 0 is record 1. The data set stays on this record, and
    // PrintStudentReport reads a further field from it.
    ClientDataSet1->SetRecNo(ligne + 1);
    matricule = ClientDataSet1->FieldByName(QStringLiteral("mat")).AsString();
    // The class comes from the student's record and not from the combo box, which names no class
    // when all of them are listed.
    codeClasse = ClientDataSet1->FieldByName(QStringLiteral("idclasse")).AsString();
    return true;
}

// Last step of a print: the layout must already be prepared and its rows loaded.
void TSelect_ElvBul::Sortir(TMiseEnPage& carte, bool apercu)
{
    if (apercu)
        carte.Rapport->PreviewModal();
    else
        carte.Rapport->Print();
}

// Prints the ordinary card of the selected student. The choices are read first, then the student
// and class, then come the checks proper to each kind of card; a failed check returns before any
// layout is created.
void TSelect_ElvBul::PrintStudentReport()
{
    // One read of each setting, of each grading scale and of the server's clock for the whole print.
    const TMemoiresLot memoires;
    // An empty period list matters only for a sequence or a term, as the annual card does not use
    // it.
    if (ComboBoxSequenceTrimestre->count() == 0 || ComboBoxSequenceTrimestre->currentIndex() < 0) {
        if (TypeBulletin() != CARTE_ANNEE) {
            Avertir(QStringLiteral("Veuillez sélectionner une séssion."));
            return;
        }
    }
    QString matricule, codeClasse;
    double noteReussite = -1;
    if (!EleveEtNoteMinimale(QStringLiteral("La note minimale est incorrecte."), matricule, codeClasse, noteReussite)) return;
    TClientDataSet* liste = ClientDataSet1;
    // Read from the record that EleveEtNoteMinimale made current, so it has to come after that
    // call. The null test keeps a student without a series apart from one whose number is 0.
    const TField serieField = liste->FieldByName(QStringLiteral("num_serie_orientation"));
    const bool aSerie = !serieField.IsNull();
    const int numSerie = aSerie ? serieField.AsInteger() : 0;

    const QString annee = Session().Annee;
    const QString texte = ComboBoxSequenceTrimestre->currentText();
    const int type = TypeBulletin();
    // The first sequence in the list (index 0) gives 1, the term entry "2" gives 2, and the year
    // gives -1.
    const int periode = type == CARTE_SEQUENCE ? ComboBoxSequenceTrimestre->currentIndex() + 1 : type == CARTE_TRIMESTRE ? texte.toInt() : -1;
    TContexteCarte ctx;
    // Fills ctx and returns the reason for a refusal; an empty text means that printing can go on.
    const QString refusMethode = LireContexteCarte(ctx, codeClasse, type, periode, CheckBoxElevesEnRegleUniquement->isChecked(),
                                                   CheckSectionAnglophone->isChecked(), noteReussite,
                                                   CheckBoxDetailBulAnnuelTrimestre->isChecked());
    if (!refusMethode.isEmpty()) {
        ShowMessage(refusMethode);
        return;
    }

    std::unique_ptr<TCEleve> eleve(TCEleve::findByMatricule(matricule));
    if (!eleve) throw Exception(QStringLiteral("L'élève %1 est introuvable.").arg(matricule));
    const QImage photo = PhotoEleve(matricule);
    // An absent photo is passed as a null pointer. The local image lives until the method ends, so
    // its address stays valid while the card is output.
    eleve->SetPhoto(photo.isNull() ? nullptr : &photo);
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(codeClasse, annee));
    if (!classe) throw Exception(QStringLiteral("La classe %1 est introuvable.").arg(codeClasse));

    // Both stay empty unless the kind needs them: vue is set for a term and serie for the year.
    QString vue, serie;
    if (ctx.Type == CARTE_SEQUENCE) {
        ctx.Stat = CalcStatBulletin(codeClasse, 0, ctx.Periode, ctx.EnRegle, ctx.MoyenneAdmission);
        // Period 7, the seventh entry of the list, is the "rattrapage" session: what counts is
        // whether this student took part. For the other sequences the averages of the whole class
        // are required, even though a single card is printed.
        if (ctx.Periode == 7) {
            if (!ElevePresentAuRattrapage(matricule)) {
                Avertir(QStringLiteral("Cette élève n'a pas pris part à la session de rattrapage"));
                return;
            }
        } else if (!PremierSansMoyenne(codeClasse, ctx.EnRegle, CARTE_SEQUENCE, ctx.Periode)
                        .isEmpty()) {
            Avertir(QStringLiteral("Veuillez d'abord calculer les moyennes séquentielles de tous les élèves en classe de ") +
                    codeClasse + QStringLiteral(" pour la séquence ") + texte);
            return;
        }
    } else if (ctx.Type == CARTE_TRIMESTRE) {
        // The term is passed counting from zero, so term 1 goes in as "0". The view must exist
        // before the rows are loaded, because Charger receives its name, which is derived from the
        // login.
        CreateViewNotesTrimestrielles(annee, QString::number(ctx.Periode - 1), codeClasse, QString(), QString(), Session().Login);
        vue = NomVueNotesTrimestrielles(Session().Login);
        ctx.Stat = CalcStatBulletin(codeClasse, 1, ctx.Periode, ctx.EnRegle, ctx.MoyenneAdmission);
        // The chosen student is checked before the class, so that a problem with this student gets
        // its own message instead of the general one about the class averages.
        if (!SansMoyennesTrimestre({matricule}, ctx.Periode).isEmpty()) {
            Avertir(QStringLiteral("Impossible d'imprimer le bulletin de cete élève.\r\n"
                                   "Assurez-vous qu'il n'est pas exclu et que toutes ses notes sont saisies."));
            return;
        }
        if (!PremierSansMoyenne(codeClasse, ctx.EnRegle, CARTE_TRIMESTRE, ctx.Periode)
                 .isEmpty()) {
            Avertir(QStringLiteral("Veuillez d'abord calculer les moyennes trimestrielles en classe de ") + codeClasse +
                    QStringLiteral(" pour le trimestre ") + texte);
            return;
        }
    } else {
        ctx.Stat = CalcStatBulletin(codeClasse, 2, -1, ctx.EnRegle, ctx.MoyenneAdmission);
        if (!MoyenneAnnuelleEstCalculee(codeClasse)) {
            Avertir(QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe"));
            return;
        }
        const QString refusModele = RefusModeleCarte(ctx, false);
        if (!refusModele.isEmpty()) {
            ShowMessage(refusModele);
            return;
        }
        // The name is looked up only when the record holds a series number; it then goes both to
        // the layout and to its preparation.
        serie = aSerie ? TCSerie::FindNameByNum(numSerie, annee) : QString();
    }

    std::unique_ptr<TMiseEnPage> carte = CreerMiseEnPage(ctx.Template, ctx.Type, ctx.Periode, ctx.ParTrimestres, serie);
    if (!carte) return;  // a template without this layout prints nothing
    TLignesBulletinClasse lignes;
    // Rows are loaded with the class code, and Remplir then picks by matricule those for this
    // card. PreparerCarte and Remplir must be given the same data set, and it is filled before
    // Sortir outputs the card.
    lignes.Charger(ctx.Type, ctx.Periode, ctx.ParTrimestres, codeClasse, false, vue);
    PreparerCarte(*carte, ctx, eleve.get(), classe.get(), serie, TQDataModule->ClientDataSetDonnees1);
    lignes.Remplir(matricule, TQDataModule->ClientDataSetDonnees1);
    Sortir(*carte, CheckBoxAppercu->isChecked());
}

// Prints the term card that includes the marks of the evaluations. It reads the period text as a
// term number, so it may be called only while the term kind is selected, which DBGrid1DblClick
// checks.
void TSelect_ElvBul::PrintTermReportWithDetail()
{
    QString matricule, codeClasse;
    double noteReussite = -1;
    if (!EleveEtNoteMinimale(QStringLiteral("La note minimal est incorrecte."), matricule, codeClasse, noteReussite)) return;
    const QString texte = ComboBoxSequenceTrimestre->currentText();
    const int t = texte.toInt();
    if (!PremierSansMoyenne(codeClasse, true, CARTE_TRIMESTRE, t)
             .isEmpty()) {
        Avertir(QStringLiteral("Veuillez d'abord calculer les moyennes trimestrielles en classe de '") + codeClasse +
                QStringLiteral("' pour le trimestre ") + texte);
        return;
    }
    const QString annee = Session().Annee;
    TContexteCarte ctx;
    LireContexteCarte(ctx, codeClasse, CARTE_TRIMESTRE, t, CheckBoxElevesEnRegleUniquement->isChecked(),
                      CheckSectionAnglophone->isChecked(), noteReussite, false);
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(codeClasse, annee));
    if (!classe) throw Exception(QStringLiteral("La classe %1 est introuvable.").arg(codeClasse));
    ctx.Stat = CalcStatBulletin(codeClasse, 1, t, ctx.EnRegle, ctx.MoyenneAdmission);
    // Asks whether the template suits the card with evaluation marks, before the evaluations are
    // read; a non-empty answer is shown and ends the print.
    const QString refusModele = RefusModeleCarte(ctx, true);
    if (!refusModele.isEmpty()) {
        ShowMessage(refusModele);
        return;
    }
    QStringList evaluations1, evaluations2;
    // Term t covers sequences 2t - 1 and 2t: term 1 takes 1 and 2, term 2 takes 3 and 4, term 3
    // takes 5 and 6. The layout receives one list for each.
    TCDevoir::LoadLisDevoirByCLasseSequence(&evaluations1, annee, codeClasse, QString::number(2 * t - 1));
    TCDevoir::LoadLisDevoirByCLasseSequence(&evaluations2, annee, codeClasse, QString::number(2 * t));
    std::unique_ptr<TMiseEnPage> carte = CreerMiseEnPageEvaluations(ctx.Template, t, matricule, evaluations1, evaluations2);

    std::unique_ptr<TCEleve> eleve(TCEleve::findByMatricule(matricule));
    if (!eleve) throw Exception(QStringLiteral("L'élève %1 est introuvable.").arg(matricule));
    const QImage photo = PhotoEleve(matricule);
    eleve->SetPhoto(photo.isNull() ? nullptr : &photo);

    // Kept as a local so that it lasts until the method ends, beyond the Charger call that uses
    // its name.
    const TVueTrimestre vue(annee, t, codeClasse);
    if (!SansMoyennesTrimestre({matricule}, t).isEmpty()) {
        Avertir(QStringLiteral("Impossible d'imprimer le bulletin de cet élève.\r\n"
                               "Assurez-vous qu'il n'est pas exclu et que toutes ses notes sont saisies."));
        return;
    }
    // The layout may be null, in which case nothing is printed. As this is tested last, the
    // warnings about the student's averages appear all the same.
    if (carte) {
        TLignesBulletinClasse lignes;
        lignes.Charger(CARTE_TRIMESTRE, t, false, codeClasse, false, vue.Nom());
        // Same order as in PrintStudentReport: prepare the layout on the shared data set, fill
        // that set with the student's rows, then output.
        PreparerCarte(*carte, ctx, eleve.get(), classe.get(), QString(), TQDataModule->ClientDataSetDonnees1);
        lignes.Remplir(matricule, TQDataModule->ClientDataSetDonnees1);
        Sortir(*carte, CheckBoxAppercu->isChecked());
    }
}
