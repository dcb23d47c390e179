/*
 * Gathers what a marks import needs, from the class down to one assignment, with the workbook path
 * and the options, and passes it to ImporterNotes as one TParamsImportNotes. The lists form a
 * chain: the section, level and class handlers each refill the next list under chargement_, select
 * its first item and call the next handler themselves, so the intermediate index changes cause no
 * reload. The sequence stands beside the chain and is read when subjects and assignments are
 * loaded, so it must be filled before them. The import click checks the choices, supplies a
 * callback for the weights that need an answer, and turns the result or the exception into a
 * message.
 */
#include "UnitImportationDesNotes.h"

#include "AnneeModifiable.h"
#include "CheminsMenu.h"
#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "DonneesImportationNotes.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SaisieNotes.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UniteFonctionReport.h"
#include "WorkbookReader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QComboBox* Liste(QWidget* owner, const char* nom)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(nom));
    return c;
}

// Builds a titled box of radio buttons, with the one at position coche checked, and returns their
// group. The group is a child of the box, so it lives as long as the buttons it holds.
QButtonGroup* Groupe(QWidget* owner, QVBoxLayout* v, const char* nom, const QString& titre, const QStringList& choix, int coche)
{
    auto* boite = new QGroupBox(titre, owner);
    boite->setObjectName(QLatin1String(nom));
    auto* l = new QHBoxLayout(boite);
    auto* g = new QButtonGroup(boite);
    for (int i = 0; i < choix.size(); ++i) {
        auto* r = new QRadioButton(choix[i], boite);
        r->setObjectName(QLatin1String(nom) + QString::number(i));
        r->setChecked(i == coche);
        // The id is the position in choix, which is what checkedId() gives back to the import
        // click. Without an explicit id Qt would assign negative ones, and the comparisons with 0,
        // 1 and 2 would fail.
        g->addButton(r, i);
        l->addWidget(r);
    }
    v->addWidget(boite);
    return g;
}

} // namespace

TFormImportationDesNotes::TFormImportationDesNotes(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormImportationDesNotes"));
    ComboBoxSection = Liste(this, "ComboBoxSection");
    ComboBoxNiveau = Liste(this, "ComboBoxNiveau");
    ComboBoxClasse = Liste(this, "ComboBoxClasse");
    ComboBoxMatiere = Liste(this, "ComboBoxMatiere");
    ComboBoxDevoir = Liste(this, "ComboBoxDevoir");
    ComboBoxSequence = Liste(this, "ComboBoxSequence");
    CheckBoxEnRegle = new QCheckBox(QStringLiteral("Importer uniquement les notes des élèves en règle"), this);
    CheckBoxEnRegle->setObjectName(QStringLiteral("CheckBoxEnRegle"));
    EditFichier = new QLineEdit(this);
    EditFichier->setObjectName(QStringLiteral("EditFichier"));
    ButtonParcourir = CreerBouton(this, "ButtonParcourir", QStringLiteral("Parcourir"));
    BitBtnImporter = CreerBouton(this, "BitBtnImporter", QStringLiteral("&Importer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    f->addRow(QStringLiteral("Matière :"), ComboBoxMatiere);
    f->addRow(QStringLiteral("Evaluation :"), ComboBoxDevoir);
    auto* fichier = new QHBoxLayout;
    fichier->addWidget(EditFichier);
    fichier->addWidget(ButtonParcourir);
    f->addRow(QStringLiteral("Fichier :"), fichier);
    LabelColonnesAttendues = new QLabel(QStringLiteral("Colonnes attendues, sans ligne de titres (la première note à la ligne 1) : ") +
                                            ColonnesNotes() + QLatin1Char('.'),
                                        this);
    LabelColonnesAttendues->setObjectName(QStringLiteral("LabelColonnesAttendues"));
    LabelColonnesAttendues->setWordWrap(true);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(LabelColonnesAttendues);
    v->addWidget(CheckBoxEnRegle);
    // The order of the three labels is a contract with BitBtnImporterClick, which reads 0 as Zero,
    // 1 as Dispenser and 2 as Ignorer. Moving a label without changing that mapping would change
    // what is stored for an empty mark.
    RadioGroupAbsentes = Groupe(this, v, "RadioGroupAbsentes", QStringLiteral("Que faire des notes absentes?"),
                                {QStringLiteral("Considérer la note de 0"), QStringLiteral("Dispenser"),
                                 QStringLiteral("Ignorer tout simplement")},
                                0);
    RadioGroupStatistiques = Groupe(this, v, "RadioGroupStatistiques", QStringLiteral("Statistiques de l'importation"),
                                    {QStringLiteral("Afficher")}, 0);
    // A QButtonGroup is not a widget and cannot be disabled itself; the parent of its button is
    // the box, so the title and the choice are greyed together.
    RadioGroupStatistiques->button(0)->parentWidget()->setEnabled(false);
    // Starts on "Non" (id 1): marks already stored are updated only when the user picks "Oui" (id
    // 0).
    RadioGroupMiseAJour = Groupe(this, v, "RadioGroupMiseAJour", QStringLiteral("Mettre à jour les notes existantes?"),
                                 {QStringLiteral("Oui"), QStringLiteral("Non")}, 1);
    v->addLayout(RangeeBoutons({BitBtnImporter}, BitBtnFermer));
    resize(520, 520);

    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] { ComboBoxSectionChange(); });
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { ComboBoxNiveauChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { ComboBoxClasseChange(); });
    connect(ComboBoxMatiere, &QComboBox::currentIndexChanged, this, [this] { ComboBoxMatiereChange(); });
    // Another sequence reloads the assignments of the subject shown; the subject list stays.
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { ComboBoxMatiereChange(); });
    connect(ButtonParcourir, &QPushButton::clicked, this, &TFormImportationDesNotes::ButtonParcourirClick);
    connect(BitBtnImporter, &QPushButton::clicked, this, &TFormImportationDesNotes::BitBtnImporterClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFormImportationDesNotes::~TFormImportationDesNotes()
{
    // Raised before the lists are released, because the handlers are still connected: an index
    // change while a list empties must not start a load in a form that is going away.
    chargement_ = true;
    TCSection::FreeCombobox(ComboBoxSection);
    FreeItemObjects(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
}

bool TFormImportationDesNotes::Preparer()
{
    chargement_ = true;
    // Each list is filled from the choice made in the list above it.
    ListeVide::Signaler(ComboBoxNiveau, ListeVide::Niveaux());
    ListeVide::Attendre(ComboBoxNiveau, ComboBoxSection);
    ListeVide::Signaler(ComboBoxClasse, ListeVide::Classes());
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    ListeVide::Signaler(ComboBoxMatiere, ListeVide::MatieresEvaluees());
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    ListeVide::Signaler(ComboBoxDevoir, ListeVide::Evaluations());
    ListeVide::Attendre(ComboBoxDevoir, ComboBoxMatiere);
    // Filled ahead of the first cascade: ComboBoxClasseChange loads no subject while no sequence
    // is selected, and the form would open with empty subject and assignment lists.
    FillComboboxSessions(ComboBoxSequence, 1);
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    chargement_ = false;
    if (ComboBoxSection->count() == 0) {
        // The sections recorded without a language are left out of the list: said so, not "none".
        QStringList sansLangue;
        // When this read does not succeed the form stops here, since the message below would rest
        // on a list that was never read.
        if (!SansErreur([&] { sansLangue = SectionsSansLangue(); })) return false;
        MessageDlg(MessageAucuneSection(sansLangue), TMsgDlgType::mtError, mbOK);
        return false;
    }
    ComboBoxSection->setCurrentIndex(0);
    // An explicit call, because setCurrentIndex emits nothing when the first section is already
    // current, as Qt makes it when an item enters an empty list. The levels, classes, subjects and
    // assignments follow from here.
    ComboBoxSectionChange();
    // Without this right the lists can still be browsed; only the import is closed.
    BitBtnImporter->setEnabled(MenuOuverture::ActionEnseignantPermise(QStringLiteral("NOTE_SAISIE")));
    MenuOuverture::Legende(this, QStringLiteral(" - Importation des notes"));
    return true;
}

void TFormImportationDesNotes::Ouvrir(QWidget* owner)
{
    TFormImportationDesNotes form(owner);
    // Preparer has already dealt with the failure, so no window is shown after it.
    if (!form.Preparer()) return;
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

// Refills the levels and passes on to the classes even when there is nothing to load. Without a
// section the levels stay empty, the next handler finds no level, and the emptiness travels down
// to the assignments, so no list keeps items of a former choice.
void TFormImportationDesNotes::ComboBoxSectionChange()
{
    if (chargement_) return;
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    chargement_ = true;
    FreeItemObjects(ComboBoxNiveau);
    if (section) TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, section->GetId(), false);
    // With four levels loaded the index becomes 0, with none -1; the next handler then finds
    // either a level object or null.
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    // Must come down before the next call, which does nothing while the flag is raised.
    chargement_ = false;
    ComboBoxNiveauChange();
}

void TFormImportationDesNotes::ComboBoxNiveauChange()
{
    if (chargement_) return;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    const TLoginState& s = Session();
    chargement_ = true;
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (niveau) {
        // A teacher's classes are asked for with his login, the others' by level alone;
        // ComboBoxClasseChange makes the same distinction for the subjects.
        if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(ComboBoxClasse, s.Annee, niveau->GetCode(), s.Login, false);
        else TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, niveau->GetCode(), false);
    }
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxClasseChange();
}

// Loads the subjects of the class in the current sequence, so both must be chosen. If either is
// missing the subject list stays empty, and the last handler then empties the assignments too.
void TFormImportationDesNotes::ComboBoxClasseChange()
{
    if (chargement_) return;
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    const TLoginState& s = Session();
    chargement_ = true;
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    if (classe && ComboBoxSequence->currentIndex() >= 0) {
        const QString sequence = ComboBoxSequence->currentText();
        if (s.IsEnseignant)
            TCMatiere::LoadComboboxMatiereByClasseAndEnseignantAndSequence(ComboBoxMatiere, s.Annee, classe->GetCode(), s.Login, sequence);
        else TCMatiere::LoadComboboxMatiereByClasseAndSequence(ComboBoxMatiere, s.Annee, classe->GetCode(), sequence);
    }
    ComboBoxMatiere->setCurrentIndex(ComboBoxMatiere->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxMatiereChange();
}

// The end of the chain, reached from the class handler, from a new subject and from a new
// sequence. The assignment list has no change handler, so it is refilled without raising the flag.
// Its former objects are released first, even when nothing can be loaded in their place.
void TFormImportationDesNotes::ComboBoxMatiereChange()
{
    if (chargement_) return;
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    auto* matiere = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    if (classe && matiere && ComboBoxSequence->currentIndex() >= 0)
        TCDevoir::LoadComboboxDevoir(ComboBoxDevoir, Session().Annee, classe->GetCode(), matiere->GetCode(), ComboBoxSequence->currentText());
}

void TFormImportationDesNotes::ButtonParcourirClick()
{
    EditFichier->setText(SelectOpenFile(QStringLiteral("Fichier des notes"), QString(),
                                        QStringLiteral("Excel 2003 (*.xls);;Excel 2007 (*.xlsx)")));
}

// Checks the choices, confirms the zero option, fills the parameters and runs the import. Each
// failed check shows its message and returns, leaving the form as it was so that the user can
// complete it.
void TFormImportationDesNotes::BitBtnImporterClick()
{
    auto erreur = [](const QString& texte) { MessageDlg(texte, TMsgDlgType::mtError, mbOK); };
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    auto* matiere = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    auto* devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    if (ComboBoxSection->currentIndex() < 0) return erreur(QStringLiteral("Aucune section sélectionnée."));
    if (ComboBoxNiveau->currentIndex() < 0) return erreur(QStringLiteral("Aucun niveau sélectionné."));
    if (!classe) return erreur(QStringLiteral("Aucune classe sélectionnée."));
    if (!matiere) return erreur(QStringLiteral("Aucune matière sélectionnée."));
    if (!devoir) return erreur(QStringLiteral("Aucune évaluation sélectionnée."));
    if (ComboBoxSequence->currentIndex() < 0) return erreur(QStringLiteral("Aucune séquence sélectionnée."));
    // Typed or chosen with "Parcourir", the path must name a file that can be read.
    if (const QString refus = RefusFichierALire(EditFichier->text().trimmed()); !refus.isEmpty()) return erreur(refus);
    const int absentes = RadioGroupAbsentes->checkedId();
    // Only this option asks again, with "No" as the default button, because it gives a real mark
    // of 0 where the workbook has none. An answer other than "Yes" leaves before the import
    // starts.
    if (absentes == 0 && MessageDlgDefaut(QStringLiteral("Les notes absentes seront considérées comme 0") + QStringLiteral("\r\n") +
                                              QStringLiteral("Confirmez-vous cette opération ?"),
                                          TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;

    TParamsImportNotes p;
    p.Classe = classe->GetCode();
    p.Matiere = matiere->GetCode();
    p.LibelleMatiere = matiere->GetLibelle();
    p.Sequence = ComboBoxSequence->currentText();
    // This pointer and those in Devoirs belong to the items of ComboBoxDevoir, so that list must
    // not be released or reloaded until ImporterNotes has returned.
    p.Devoir = devoir;
    // The whole list goes along, the chosen assignment included.
    for (int i = 0; i < ComboBoxDevoir->count(); ++i) p.Devoirs << ItemObjectAs<TCDevoir>(ComboBoxDevoir, i);
    p.EnRegleUniquement = CheckBoxEnRegle->isChecked();
    // Ids 1 and 2 are named and the rest falls to Zero, the choice confirmed above: 2 fails the
    // first test, passes the second and gives Ignorer.
    p.Absentes = absentes == 1 ? TNotesAbsentes::Dispenser : absentes == 2 ? TNotesAbsentes::Ignorer : TNotesAbsentes::Zero;
    p.MettreAJour = RadioGroupMiseAJour->checkedId() == 0;
    p.Fichier = EditFichier->text().trimmed();

    // The students whose weights need a choice are shown in the correction grid, before the import's
    // transaction. Closed without an answer, the import stores nothing and says so.
    bool abandonnee = false;
    QString poids;  // the weights the user gave, when he was asked
    // Handed to ImporterNotes, which decides whether to call it. The captures by reference bring
    // the outcome back: abandonnee tells the handler below why the import stopped, and poids goes
    // into the final message. Both are declared outside the try block so that they outlive it.
    const TCorrectionTroisDevoirs correction = [&](TPartageProportions& partage) {
        const bool enregistre = TCorrigeProportionForm::Demander(this, 0, partage);
        abandonnee = !enregistre;
        if (enregistre) poids = PoidsDonnes(partage);
        return enregistre;
    };
    try {
        // Local to the try block: when the import throws, C++ destroys this session before the
        // handler's body runs, so the messages below appear once it has ended.
        TWorkbookSession classeurs;
        const TBilanImportNotes bilan = ImporterNotes(p, classeurs, correction);
        // The weights are added on a line of their own only if the grid was answered and something
        // was imported. An import that ends without storing a mark is no error, but it gets a
        // warning and no sound.
        MessageDlg(bilan.Resume() + (poids.isEmpty() || bilan.RienImporte() ? QString() : QStringLiteral("\r\n") + poids),
                   bilan.RienImporte() ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, mbOK);
        if (!bilan.RienImporte()) PlaySuccessSound();
    } catch (const ERefusImportNotes& e) {
        erreur(e.Message);
    } catch (const EEcritureAbandonnee& e) {
        // The same exception type covers two cases. A grid the user closed gets a warning that
        // names the file and the assignment; another cause shows the exception's own text as an
        // error.
        if (abandonnee)
            MessageDlg(MessageCorrectionAbandonnee(QStringLiteral("aucune note du fichier « %1 » n'a été importée (%2)")
                                                       .arg(p.Fichier, NomDevoir(p.Classe, p.LibelleMatiere, p.Sequence,
                                                                                 devoir->GetIntitule()))),
                       TMsgDlgType::mtWarning, mbOK);
        else erreur(e.Message);
    } catch (const std::exception& e) {
        // For failures without a handler of their own, the data sets are closed before the
        // message, so none stays open while the user reads it.
        TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e);
    }
}
