/*
 * Runs the mark-sheet dialog from its opening to the preview or the workbook. Ouvrir builds it,
 * has Preparer fill the lists and shows it modally; BitBtn1Click then turns the choices into a
 * sort, reads the students and subjects, and hands them to the report of the chosen layout. The
 * reports borrow these datasets, which therefore live in BitBtn1Click until the preview closes.
 * The radio button ids tie the layouts offered to the branches that print them.
 */
#include "ParamBordereauNoteU.h"

#include "BordereaudeNotePaysageU.h"
#include "Dialogs.h"
#include "DonneesBordereaux.h"
#include "EcritureEnTransaction.h"
#include "EnteteDepuisConfiguration.h"
#include "FichenotesU.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteBordereauAnnee.h"
#include "UniteBordereauTroisEvaluation.h"
#include "UniteCClasse.h"
#include "UnitParametres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These two texts are both the items shown and the keys that Critere compares, so a change of
// wording here serves both.
const QString CritereNom = QStringLiteral("Nom(s) et prénom(s)");
const QString CritereSexe = QStringLiteral("Sexe (Filles, puis Garçon)");

QComboBox* Liste(QWidget* owner, const char* nom, const QStringList& items = {})
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(nom));
    c->addItems(items);
    return c;
}

// A text that is neither criterion, such as the blank first item of the second list, means no sort
// on it.
TTriBordereau::Critere Critere(const QString& texte)
{
    if (texte == CritereNom) return TTriBordereau::Nom;
    if (texte == CritereSexe) return TTriBordereau::Sexe;
    return TTriBordereau::Aucun;
}

// The word of the school-year division as the parameters give it (the default when none).
QString Division(const QString& nom, const QString& defaut)
{
    return TParametre::GetParamValueText(Session().Annee, nom, defaut);
}

} // namespace

// Creates the widgets and their connections; the class and criterion lists stay empty until
// Preparer fills them.
TParamBordereauNoteForm::TParamBordereauNoteForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParamBordereauNoteForm"));
    ComboBoxClasse = Liste(this, "ComboBoxClasse");
    ComboBoxSequence = Liste(this, "ComboBoxSequence", {"1", "2", "3", "4", "5", "6"});
    CheckBoxFiltre = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxFiltre->setObjectName(QStringLiteral("CheckBoxFiltre"));
    FormatBordereauBox = new QGroupBox(QStringLiteral("Format du Bordereau"), this);
    FormatBordereauBox->setObjectName(QStringLiteral("FormatBordereau"));
    FormatBordereau = new QButtonGroup(FormatBordereauBox);
    auto* formats = new QVBoxLayout(FormatBordereauBox);
    const QStringList items{QStringLiteral("Deux colonnes, une fiche par matière"), QStringLiteral("Une fiche pour toutes les matières"),
                            QStringLiteral("Une fiche pour chaque matière pour toutes les séquences"),
                            QStringLiteral("Une fiche pour chaque matière, deux évaluations par séquence")};
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], FormatBordereauBox);
        r->setObjectName(QStringLiteral("FormatBordereau%1").arg(i));
        r->setChecked(i == 0);
        // The id is the position in items and selects the branch in BitBtn1Click: 1, 2 and 3 have
        // their own case, 0 goes to default. Reordering the texts without the cases would print
        // another layout than the one chosen.
        FormatBordereau->addButton(r, i);
        formats->addWidget(r);
    }
    ComboBoxCritere1 = Liste(this, "ComboBoxCritere1");
    ComboBoxSens1 = Liste(this, "ComboBoxSens1", {QStringLiteral("Ascendant"), QStringLiteral("Descendant")});
    ComboBoxCritere2 = Liste(this, "ComboBoxCritere2");
    ComboBoxSens2 = Liste(this, "ComboBoxSens2", {QStringLiteral("Ascendant"), QStringLiteral("Descendant")});
    CheckBoxBordereauExcel = new QCheckBox(QStringLiteral("Bordereau Excel"), this);
    CheckBoxBordereauExcel->setObjectName(QStringLiteral("CheckBoxBordereauExcel"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Valider"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    f->addRow(QStringLiteral("Critère de tri 1 :"), ComboBoxCritere1);
    f->addRow(QString(), ComboBoxSens1);
    f->addRow(QStringLiteral("Critère de tri 2 :"), ComboBoxCritere2);
    f->addRow(QString(), ComboBoxSens2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(FormatBordereauBox);
    v->addWidget(CheckBoxFiltre);
    v->addWidget(CheckBoxBordereauExcel);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));

    connect(ComboBoxCritere1, &QComboBox::currentIndexChanged, this, [this] { ComboBoxCritere1Change(); });
    connect(CheckBoxBordereauExcel, &QCheckBox::toggled, this, [this] { CheckBoxBordereauExcelClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TParamBordereauNoteForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TParamBordereauNoteForm::~TParamBordereauNoteForm()
{
    // Done in this body because the combo box, a child widget, still exists here; the base class
    // destructor deletes it afterwards.
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

// Call it before showing the dialog: it loads the classes of the session's year and sets the
// starting choices.
void TParamBordereauNoteForm::Preparer()
{
    // With signals on, emptying and refilling the list would rebuild the second criterion at each
    // step; it is rebuilt once, by the direct call below.
    ComboBoxCritere1->blockSignals(true);
    ComboBoxCritere1->clear();
    ComboBoxCritere1->addItems({CritereNom, CritereSexe});
    ComboBoxCritere1->setCurrentIndex(0);
    ComboBoxCritere1->blockSignals(false);
    ComboBoxCritere1Change();
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, QString(), false);
    // With no class the index is -1, and BitBtn1Click then has no class object and warns.
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    ComboBoxSequence->setCurrentIndex(0);
    CheckBoxFiltre->setChecked(Session().SaisirUniquementLesNotesDesElevesEnRegle);
    MenuOuverture::Legende(this, QStringLiteral(" - Choisir la classe et la séquence."));
}

void TParamBordereauNoteForm::Ouvrir(QWidget* owner)
{
    // The dialog lives on the stack, so its destructor releases the class items on return, after
    // the datasets are closed.
    TParamBordereauNoteForm form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
}

// Offers as second criterion a blank and whatever the first has not taken, so the same criterion
// cannot be chosen twice. With the name first, the list holds the blank and the sex. Each change
// of the first criterion puts the second back to blank.
void TParamBordereauNoteForm::ComboBoxCritere1Change()
{
    ComboBoxCritere2->clear();
    ComboBoxCritere2->addItem(QString());
    for (int i = 0; i < ComboBoxCritere1->count(); ++i)
        if (i != ComboBoxCritere1->currentIndex()) ComboBoxCritere2->addItem(ComboBoxCritere1->itemText(i));
    ComboBoxCritere2->setCurrentIndex(0);
}

void TParamBordereauNoteForm::CheckBoxBordereauExcelClick()
{
    // The workbook depends on the class and the good-standing box alone, so these two stay enabled
    // and the other choices are greyed.
    const bool actif = !CheckBoxBordereauExcel->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxSequence, FormatBordereauBox, ComboBoxCritere1, ComboBoxSens1,
                                                      ComboBoxCritere2, ComboBoxSens2})
        w->setEnabled(actif);
}

// Each check that fails warns and returns with the dialog still open, so the user can correct the
// choice and try again. Exceptions from the reading, the printing or the export all end in the one
// handler at the bottom.
void TParamBordereauNoteForm::BitBtn1Click()
{
    auto avertir = [](const QString& t) { MessageDlg(t, TMsgDlgType::mtWarning, mbOK); };
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) return avertir(QStringLiteral("Veuillez sélectionner une classe classe."));
    const QString annee = Session().Annee;
    const bool enRegle = CheckBoxFiltre->isChecked();
    try {
        // Leaves before the sequence and the sort are read, as the export takes neither.
        if (CheckBoxBordereauExcel->isChecked()) {
            ExporterBordereauExcel(classe->GetCode(), enRegle);
            return;
        }
        const QString sequence = ComboBoxSequence->currentText();
        if (sequence.isEmpty()) return avertir(QStringLiteral("Veuillez sélectionner une séquence."));
        TTriBordereau tri;
        tri.Critere1 = Critere(ComboBoxCritere1->currentText());
        // Index 1 is "Descendant" in the lists filled by the constructor.
        tri.Descendant1 = ComboBoxSens1->currentIndex() == 1;
        tri.Critere2 = Critere(ComboBoxCritere2->currentText());
        tri.Descendant2 = ComboBoxSens2->currentIndex() == 1;
        // Declared outside the switch so that it outlives the report forms, which keep plain
        // pointers to the rows. The emptiness test comes before the subjects are read, so an empty
        // class is reported first.
        const std::unique_ptr<TClientDataSet> eleves = LireElevesBordereau(classe->GetCode(), enRegle, tri);
        if (eleves->IsEmpty()) return avertir(QStringLiteral("Il n'y a aucun élève inscrit dans cette classe."));
        // With the default word and sequence 3 this gives "Bordereau de notes SEQUENCE 3".
        const QString titre = QStringLiteral("Bordereau de notes ") +
                              Division(QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_LONG_FR"), QStringLiteral("SEQUENCE")) +
                              QStringLiteral(" ") + sequence;
        // The sheets for each subject of the class, each headed by its subject and its teacher.
        const int format = FormatBordereau->checkedId();
        std::unique_ptr<TClientDataSet> fiches;
        // Layout 1 puts all the subjects on one sheet and needs the students once, so the rows
        // repeated per subject are read for the other layouts alone.
        if (format != 1) {
            fiches = LireFichesParMatiere(classe->GetCode(), *eleves);
            if (fiches->IsEmpty()) return avertir(QStringLiteral("Aucune matière n'est enseignée dans cette classe."));
        }
        switch (format) {
        case 1: {
            const QList<QPair<QString, double>> matieres = LireMatieresBordereau(classe->GetCode());
            if (matieres.isEmpty()) {
                avertir(QStringLiteral("Aucune matière n'est enseignée dans cette classe."));
                TQDataModule->CloseAllDataSet();
                return;
            }
            TBordereaudeNotePaysageForm f(this);
            // Goes through all the columns, not just the subjects: with 10 subjects, columns 0 to
            // 9 get a code and a coefficient, and those after them an empty code and 0.
            for (int c = 0; c < TBordereaudeNotePaysageForm::NbColonnes; ++c)
                f.InitEntete(c, c < matieres.size() ? matieres[c].first : QString(), c < matieres.size() ? matieres[c].second : 0);
            f.NB_Matiere = int(matieres.size());
            f.UpdateEntete();
            f.Eleves = eleves.get();
            RemplirEnteteDepuisConfiguration(f, annee, QStringLiteral("Academic year: "));
            f.TitreQRLabel->Caption = titre + QStringLiteral(" classe de ") + classe->GetLibelle();
            f.QuickRep1->PreviewModal();
            break;
        }
        case 2: {
            // Covers the whole year, so the title with the chosen sequence is not used; the six
            // period heads are numbered instead, "SEQ.1" to "SEQ.6" with the default word.
            TFormBordereauAnnee f(this, true);
            f.SetDataSet(fiches.get());
            f.QRLabel22->Caption = QStringLiteral("Année scolaire :") + annee;
            f.QRLabel17->Caption = classe->GetLibelle();
            const QString seq = Division(QStringLiteral("REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR"), QStringLiteral("SEQ."));
            for (int s = 0; s < 6; ++s) f.QRLabelTitlePeriode[size_t(s)]->Caption = seq + QString::number(s + 1);
            RemplirEnteteDepuisConfiguration(f, annee, QStringLiteral("School year: "));
            f.QuickRep1->PreviewModal();
            break;
        }
        case 3: {
            // Same rows per subject as the other subject sheets, but for one sequence, which the
            // title names.
            TFormBordereauTroisEvaluation f(this, true);
            f.SetDataSet(fiches.get());
            f.QRLabel17->Caption = classe->GetLibelle();
            f.TitreQRLabel->Caption = titre;
            RemplirEnteteDepuisConfiguration(f, annee, QStringLiteral("School year: "));
            f.QuickRep1->PreviewModal();
            break;
        }
        // Layout 0 arrives here, as would -1, the id a button group gives when nothing is checked.
        default: {
            TFichenotes f(this, true);
            // AvecSexe keeps its default, so the sex column is filled.
            f.SetDataSet(fiches.get());
            f.QRLabel22->Caption = QStringLiteral("Année scolaire :") + annee;
            f.QRLabel17->Caption = classe->GetLibelle();
            f.TitreQRLabel->Caption = titre;
            f.Remplir(annee);
            f.QuickRep1->PreviewModal();
            break;
        }
        }
    } catch (const std::exception& e) {
        // A folder that does not take the list is said alone, naming the file, the folder and why.
        MontrerEchecEcriture(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
}
