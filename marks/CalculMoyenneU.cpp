/*
 * Lets the user choose a kind of average and a period, then computes it for a whole class or for
 * one student. PrepareClasse or PrepareEleve must run before the form is shown: it sets Appel,
 * which decides where calcMoyenne takes the class from and which of its two branches runs. The
 * radio buttons drive the period list through RadioGroup1Click. calcMoyenne reads the widgets
 * once, makes its checks, and hands the writing to Executer so that a class or a student is
 * computed entirely or not at all.
 */
#include "CalculMoyenneU.h"

#include "DonneesCalculs.h"
#include "LoginState.h"
#include "PlaceGardee.h"
#include "UnitParametres.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TCalculMoyenne::TCalculMoyenne(QWidget* owner) : TCalculForm(owner)
{
    setObjectName(QStringLiteral("CalculMoyenne"));
    RadioGroup1 = Named(new QGroupBox(QStringLiteral("Type de moyenne"), this), "RadioGroup1");
    RadioGroup1Items = new QButtonGroup(this);
    auto* row = new QHBoxLayout(RadioGroup1);
    int i = 0;
    for (const char* text : {"Séquentiel", "Trimestriel", "Annuel"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), RadioGroup1);
        // The ids follow the order of the texts: 0, 1, 2. ItemIndex returns them and the rest of
        // the form compares them with the MOYENNE_ constants, so reordering the texts would change
        // which average is computed.
        RadioGroup1Items->addButton(b, i++);
        row->addWidget(b);
    }
    RadioGroup1Items->button(0)->setChecked(true);
    Label1 = Named(new QLabel(QStringLiteral("Classe :"), this), "Label1");
    ComboBoxClasse = Named(new QComboBox(this), "ComboBoxClasse");
    Label2 = Named(new QLabel(QStringLiteral("Séquence :"), this), "Label2");
    ComboBoxSequence = Named(new QComboBox(this), "ComboBoxSequence");
    CheckBoxElevesEnRegle = Named(new QCheckBox(QStringLiteral("Élèves en règle uniquement"), this), "CheckBoxElevesEnRegle");
    CheckBoxElevesEnRegle->setChecked(true);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Calculer"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioGroup1, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(ComboBoxClasse, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(ComboBoxSequence, 2, 1);
    grid->addWidget(CheckBoxElevesEnRegle, 3, 0, 1, 2);
    grid->addWidget(BitBtn1, 4, 0);
    grid->addWidget(BitBtn2, 4, 1);
    // The period row keeps its room while the year hides it, and its label its width: the class
    // row and the buttons stay where they are.
    GarderPlace({Label2, ComboBoxSequence});
    GarderLargeur(Label2, {QStringLiteral("Séquence :"), QStringLiteral("Trimestre :")});
    connect(BitBtn1, &QPushButton::clicked, this, &TCalculMoyenne::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TCalculMoyenne::BitBtn2Click);
    // idClicked comes only from a user's click, not from setChecked. Code that changes the choice
    // must therefore refresh the period row itself, as SetItemIndex does.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this](int) { RadioGroup1Click(); });
}

TCalculMoyenne::~TCalculMoyenne()
{
    // The class objects attached to the list are released here, while the combo box still exists:
    // Qt deletes the child widgets later, in the base class destructor.
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

int TCalculMoyenne::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TCalculMoyenne::SetItemIndex(int index)
{
    RadioGroup1Items->button(index)->setChecked(true);
    RadioGroup1Click();
}

void TCalculMoyenne::PrepareClasse()
{
    Appel = 0;
    RadioGroup1Items->button(0)->setChecked(true);
    PrepareListes(ComboBoxClasse, ComboBoxSequence, CheckBoxElevesEnRegle);
    setWindowTitle(QStringLiteral("Calcul de la moyenne des élèves"));
}

void TCalculMoyenne::PrepareEleve(const QString& Classe, const QString& Matricule)
{
    Appel = 1;
    // With Appel at 1, ClasseACalculer returns this code without looking at the class list, which
    // is hidden and was not filled.
    CodeClasse = Classe;
    MatriculeEleve = Matricule;
    Label1->hide();
    ComboBoxClasse->hide();
    // The box is locked in the checked state the constructor gave it, as PrepareListes is not
    // called here. calcMoyenne still reads it, so the test for an empty class counts only students
    // in good standing.
    CheckBoxElevesEnRegle->setEnabled(false);
    ComboBoxSequence->clear();
    // Checking the first radio button below does not run RadioGroup1Click, so the periods have to
    // be put in the list here.
    for (int i = 1; i <= 6; ++i) ComboBoxSequence->addItem(QString::number(i));
    ComboBoxSequence->setCurrentIndex(0);
    RadioGroup1Items->button(0)->setChecked(true);
    setWindowTitle(QStringLiteral("Calcul de la moyenne d'un élève"));
}

void TCalculMoyenne::Ouvrir(QWidget* owner)
{
    OuvrirDepuisMenu<TCalculMoyenne>(owner);
}

void TCalculMoyenne::RadioGroup1Click()
{
    const int kind = ItemIndex();
    // A year has no period to choose, so the row disappears. The list keeps its former content,
    // which calcMoyenne ignores for this kind.
    Label2->setVisible(kind != MOYENNE_ANNUELLE);
    ComboBoxSequence->setVisible(kind != MOYENNE_ANNUELLE);
    if (kind == MOYENNE_SEQUENTIELLE) {
        Label2->setText(QStringLiteral("Séquence :"));
        FillComboboxSessions(ComboBoxSequence, 1);
    } else if (kind == MOYENNE_TRIMESTRIELLE) {
        Label2->setText(QStringLiteral("Trimestre :"));
        ComboBoxSequence->clear();
        ComboBoxSequence->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    }
    // The first period is preselected; -1 means no selection when the list is empty, and
    // calcMoyenne then sees an empty text and asks for a period.
    ComboBoxSequence->setCurrentIndex(ComboBoxSequence->count() > 0 ? 0 : -1);
}

void TCalculMoyenne::BitBtn1Click()
{
    calcMoyenne();
}

namespace {
const QString kEnteteErreurs = QStringLiteral("Il y a eu des erreurs lors du calcul de la moyenne des élèves dans cette classe\r\n");
} // namespace

void TCalculMoyenne::calcMoyenne()
{
    const QString annee = Session().Annee;
    const int kind = ItemIndex();
    const QString periode = ComboBoxSequence->currentText();
    const bool enRegle = CheckBoxElevesEnRegle->isChecked();
    QString classe;
    if (!ClasseACalculer(Appel, ComboBoxClasse, CodeClasse, classe)) return;
    try {
        // One student's computation: a student given, who is recorded and of the class.
        if (Appel == 1)
            if (const QString refus = RefusCalculEleve(classe, MatriculeEleve); !refus.isEmpty()) return Warn(refus);
        // Checked before the period, so for an empty class the user is told about the class even
        // if no period is selected.
        if (ClasseSansEleve(classe, enRegle)) return;
        if (kind == MOYENNE_SEQUENTIELLE && periode.isEmpty()) return Warn(QStringLiteral("Veuillez sélectionner une séquence."));
        if (kind == MOYENNE_TRIMESTRIELLE && periode.isEmpty()) return Warn(QStringLiteral("Veuillez sélectionner un trimestre."));
        // -1 stands for "no period" in the yearly computation. For the others the text becomes the
        // number: term "2" gives 2.
        const int numero = kind == MOYENNE_ANNUELLE ? -1 : periode.toInt();
        const QString quoi = kind == MOYENNE_SEQUENTIELLE     ? QStringLiteral("Calcul des moyennes de la séquence ") + periode
                             : kind == MOYENNE_TRIMESTRIELLE ? QStringLiteral("Calcul des moyennes du trimestre ") + periode
                                                             : QStringLiteral("Calcul des moyennes annuelles");
        if (Appel == 0) {
            const QString titre = quoi + QStringLiteral(" de la classe ") + classe;
            int eleves = 0;
            bool fait = false;
            {
                // The inner block ends the progress display before Termine opens its message, and
                // before the method returns after a failure.
                TProgression progression(titre + QStringLiteral("…"), 0);
                fait = Executer(
                    [&](QString& message) {
                        CalculMoyenneAllStudentsInClasse(
                            annee, kind, numero, classe, enRegle, message,
                            [&](int faits, int total) {
                                // For sequence 3 of a class 6A, the second of 40 students reads
                                // "Calcul des moyennes de la séquence 3 de la classe 6A : élève 2
                                // sur 40".
                                progression.Etape(faits, total, QStringLiteral("%1 : élève %2 sur %3").arg(titre).arg(faits).arg(total));
                            },
                            &eleves);
                    },
                    kEnteteErreurs);
            }
            if (fait) Termine(titre, eleves);
            return;
        }

        // One student: the class's averages of the period must exist.
        const double minCoefficient = MinCoefficientClasse(classe);
        // A first check outside the transaction, to refuse early without taking locks.
        // VerrouillerMoyennesDeLaClasse repeats it once the locks are held, because the data may
        // change in between.
        if (const QString refus = RefusMoyennesNonCalculees(kind, classe, periode); !refus.isEmpty()) return Warn(refus);
        QString methode;
        // The method name and the minimum number of sessions are read only for the kinds that have
        // one. A sequence average goes on with an empty method and -1, a term average with its
        // method and -1.
        int nbMin = -1;
        if (kind == MOYENNE_TRIMESTRIELLE) GetMethodeCalculMoyenne(annee, QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD"), methode);
        if (kind == MOYENNE_ANNUELLE) {
            GetMethodeCalculMoyenne(annee, QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD"), methode);
            nbMin = NbMinSessions(annee);
        }
        // The locks must come first in the transaction: the student's average is then worked out
        // on data that passed the checks under those locks.
        if (Executer([&](QString& message) {
                // The class's set-ups, then the student, then the class's averages as they are now.
                VerrouillerMoyennesDeLaClasse(kind, classe, periode, MatriculeEleve);
                CalculMoyenneEleve(annee, classe, MatriculeEleve, methode, kind, numero, nbMin, minCoefficient, message);
            }, kEnteteErreurs))
            Termine(quoi + QStringLiteral(" de l'élève ") + MatriculeEleve, 1);
    } catch (const std::exception& e) {
        // Executer reports its own failures, so this handler serves the reads made before it, such
        // as the class size, the minimum coefficient or the average method.
        WarnError(e);
    }
}
