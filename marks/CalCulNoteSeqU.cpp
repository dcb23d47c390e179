/*
 * Runs the computation of sequence marks, for a whole class or for one student. PrepareClasse or
 * PrepareEleve sets the mode in Appel before the dialog is shown. BitBtn1Click finds the class,
 * goes through the refusals in order, then either passes to CalculEleve or computes the class
 * under a progress display. Errors thrown on the way, in the checks as well as in the computation,
 * end in one warning.
 */
#include "CalCulNoteSeqU.h"

#include "DonneesCalculs.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TCalCulNoteSeq::TCalCulNoteSeq(QWidget* owner) : TCalculForm(owner)
{
    setObjectName(QStringLiteral("CalCulNoteSeq"));
    Label1 = Named(new QLabel(QStringLiteral("Classe :"), this), "Label1");
    ComboBoxClasse = Named(new QComboBox(this), "ComboBoxClasse");
    Label2 = Named(new QLabel(QStringLiteral("Séquence :"), this), "Label2");
    ComboBoxSequence = Named(new QComboBox(this), "ComboBoxSequence");
    // Filled here and not in PrepareClasse, because PrepareEleve does not call PrepareListes and
    // still needs the six sequences.
    for (int i = 1; i <= 6; ++i) ComboBoxSequence->addItem(QString::number(i));
    ComboBoxSequence->setCurrentIndex(0);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Calculer"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Fermer"), this), "BitBtn2");
    CheckBoxElevesEnRegle = Named(new QCheckBox(QStringLiteral("Élèves en règle uniquement"), this), "CheckBoxElevesEnRegle");
    CheckBoxElevesEnRegle->setChecked(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ComboBoxClasse, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(ComboBoxSequence, 1, 1);
    grid->addWidget(CheckBoxElevesEnRegle, 2, 0, 1, 2);
    grid->addWidget(BitBtn1, 3, 0);
    grid->addWidget(BitBtn2, 3, 1);
    connect(BitBtn1, &QPushButton::clicked, this, &TCalCulNoteSeq::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TCalCulNoteSeq::BitBtn2Click);
}

TCalCulNoteSeq::~TCalCulNoteSeq()
{
    // The class objects behind the items are released while the combo box is still alive; as a
    // child widget it is destroyed after this body.
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

void TCalCulNoteSeq::PrepareClasse()
{
    Appel = 0;
    PrepareListes(ComboBoxClasse, ComboBoxSequence, CheckBoxElevesEnRegle);
    setWindowTitle(QStringLiteral("Calcul des notes séquentielles des élèves"));
}

// The class is imposed by the caller, so its list is hidden and Classe is used in its place.
// Neither the class nor the student is checked here; that happens at the click.
void TCalCulNoteSeq::PrepareEleve(const QString& CodeClasse, const QString& MatriculeEleve)
{
    Appel = 1;
    Classe = CodeClasse;
    Matricule = MatriculeEleve;
    Label1->hide();
    ComboBoxClasse->hide();
    setWindowTitle(QStringLiteral("Calcul des notes séquentielles d'un élève"));
}

void TCalCulNoteSeq::Ouvrir(QWidget* owner)
{
    OuvrirDepuisMenu<TCalCulNoteSeq>(owner);
}

void TCalCulNoteSeq::BitBtn1Click()
{
    QString classe;
    // Gives the class from the list or from Classe, depending on the mode. A false result ends the
    // click with nothing computed.
    if (!ClasseACalculer(Appel, ComboBoxClasse, Classe, classe)) return;
    const bool enRegle = CheckBoxElevesEnRegle->isChecked();
    const QString sequence = ComboBoxSequence->currentText();
    try {
        // One student's computation: a student given, who is recorded and of the class.
        if (Appel == 1)
            if (const QString refus = RefusCalculEleve(classe, Matricule); !refus.isEmpty()) return Warn(refus);
        if (ClasseSansEleve(classe, enRegle)) return;
        if (sequence.isEmpty()) return Warn(QStringLiteral("Veuillez sélectionner une séquence."));
        // Every mark entered (but in the make-up session): told here first, and checked again by
        // the computation under its locks, on the marks as they are then.
        if (const QString refus = RefusNotesNonSaisies(sequence, classe, enRegle); !refus.isEmpty()) return Warn(refus);
        // The single student leaves here, after the same checks on the class, the sequence and the
        // missing marks as a whole class.
        if (Appel == 1) return CalculEleve(classe, sequence, enRegle);
        // Mode 0 when marks already exist for this sequence and class, 1 when there are none yet.
        const int mode = NotesSequentiellesExistent(sequence, classe, enRegle) ? 0 : 1;
        const QString quoi = QStringLiteral("Calcul des notes de la séquence %1 de la classe %2").arg(sequence, classe);
        int eleves = 0;
        bool fait = false;
        {
            // The inner block ends the progress display before the closing message appears. The
            // callback refers to local variables, which is fine because they outlive the call.
            TProgression progression(quoi + QStringLiteral("…"), 0);
            fait = CalculNotesSequentiellesClasse(
                sequence, classe, mode,
                [&](int matieres, int total) {
                    progression.Etape(matieres, total, QStringLiteral("%1 : matière %2 sur %3").arg(quoi).arg(matieres).arg(total));
                },
                &eleves, enRegle ? TNotesExigees::ElevesEnRegle : TNotesExigees::Toutes);
        }
        // When the computation returns false, neither the sound nor the closing message is given,
        // so an unfinished run is not announced as done.
        if (fait) {
            PlaySuccessSound();
            Termine(quoi, eleves);
        }
    } catch (const std::exception& e) {
        WarnError(e);
    }
}

// One student can be computed only once the class has marks for the sequence; otherwise the user
// is told so and nothing is changed. That test passes false whatever the check box says, while
// enRegle still goes to the computation itself.
void TCalCulNoteSeq::CalculEleve(const QString& classe, const QString& sequence, bool enRegle)
{
    if (!NotesSequentiellesExistent(sequence, classe, false)) return Warn(NotesClasseNonCalculees(sequence), TMsgDlgType::mtInformation);
    if (Executer([&](QString&) {
            // Open datasets are closed before the computation starts. The closing message, with a
            // count of 1, comes only if Executer reports success.
            TQDataModule->CloseAllDataSet();
            CalculerNotesSequentiellesDeLEleve(sequence, classe, Matricule, enRegle);
        }))
        Termine(QStringLiteral("Calcul des notes de la séquence %1 de l'élève %2").arg(sequence, Matricule), 1);
}
