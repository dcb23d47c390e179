// Derogations: their recording from the derogations list through the student picker, with the
// recomputation of the average in the same transaction, the refusals, the list itself, and the
// report cards' checks of the sequence averages.

#include "DisciplineFixture.h"

#include "DonneesDerogations.h"
#include "EnregDerogation.h"
#include "IntervalleHorloge.h"
#include "ListeDerogation.h"
#include "QuestionFermeture.h"
#include "ReportTypes.h"
#include "ResultsMenu.h"
#include "TQDataModuleU.h"
#include "listinscU.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

// Runs derogations against a test database and checks what ends up in the tables, in the message
// boxes and in the list form. SetUp leaves student E1 unranked for sequence 2, so that recording a
// derogation has a visible effect on his averages. Tests either drive the whole chain of dialogs
// from the menu or use Record, which fills in the form directly and returns the texts shown.
// Stored and Grid then turn the table and the list into strings joined with "|", so that one
// comparison covers whole rows.
class Derogations : public DisciplineTest {
protected:
    // The base SetUp has to run first: the UPDATE statements here change class and level rows that
    // must already exist, and would silently match nothing otherwise. The value -1 with classe '0'
    // marks an average that is not ranked. Sequence 1 is already ranked at 11, so ranking sequence
    // 2 at 12 gives an annual average of (11 + 12) / 2 = 11.5.
    void SetUp() override
    {
        DisciplineTest::SetUp();
        // E1's sequence 2: dispensed in FR (coefficient 4, not below the class's minimum 3), so
        // not ranked without a derogation; his MATH mark gives 12.
        Exec("UPDATE classe SET min_coefficient = 3 WHERE code = '6A';"
             "UPDATE niveau SET moyenne_min = 8.5 WHERE code = '6E';"
             "INSERT INTO classe_matiere (classe, matiere, coefficient) VALUES ('6A', 'FR', 4), ('6A', 'MATH', 2);"
             "INSERT INTO notes_sequentielles (eleve, matiere, `sequence`, note, dispense, valide) VALUES "
             "  ('E1', 'FR', '2', -1, '1', '1'), ('E1', 'MATH', '2', 12, '0', '1');"
             "INSERT INTO moyenne_seq (eleve, `sequence`, moyenne, classe) VALUES ('E1', '2', -1, '0'), ('E1', '1', 11, '1');"
             "INSERT INTO configuration (nom_fr, min_sequence) VALUES ('Lycée', 3);"
             "INSERT INTO moyenne_an (eleve, moyenne, classe) VALUES ('E1', -1, '0')");
    }
    QStringList Stored()
    {
        QStringList rows = Dump("derogation", "eleve, type, session, motif, valeur");
        // Sorted here so that expected lists don't depend on the order in which rows were
        // inserted; they must be written in string order, for instance "Classement annuel" before
        // "Classement séquentiel".
        rows.sort();
        return rows;
    }
    // Records a derogation through the form, as the picker opens it for a student of 6A.
    QStringList Record(const QString& mat, const QString& type, int sequenceIndex, const QString& motif,
                       const QString& moyenne = QString())
    {
        // The name given here is a fixed "Nom Prénom", not the one in the database, which is why
        // the confirmation texts expected from Record differ from those of the test that goes
        // through the picker.
        TMenuContext c;
        c.Params = {{"Matricule", mat}, {"Nom", "Nom"}, {"Prenom", "Prénom"}, {"CodeClasse", "6A"}};
        TFormEnregDerogation f;
        f.Preparer(c);
        // findText gives -1 for an unknown label, which would leave the combo box without a
        // selection, so the type must be spelled exactly as in the list, accents included.
        f.ComboBoxTypeDerogation->setCurrentIndex(f.ComboBoxTypeDerogation->findText(type));
        f.ComboBox1->setCurrentIndex(sequenceIndex);
        f.Memo1->setPlainText(motif);
        // A null string leaves the average field untouched, while an empty one would be typed into
        // it; callers rely on the difference by leaving the argument out.
        if (!moyenne.isNull()) f.MoyenneMinAdmiJvValidateEdit->setText(moyenne);
        DialogTest::Reset();
        // One answer for each of the two confirmations of a successful save. A refusal comes
        // before them, so its text is then the only one returned.
        DialogTest::Answer(mrYes);
        DialogTest::Answer(mrYes);
        f.BitBtn1->click();
        QStringList texts = DialogTest::Texts();
        // Added after the box texts, so a test can tell a form that closed on success from one
        // that stayed open after a refusal or an error.
        if (f.result() == QDialog::Accepted) texts << "accepted";
        return texts;
    }
    static QStringList Grid(const TFormListeDerogation& l)
    {
        // Reads the first four columns: matricule, full name, class and session. Each of these
        // cells must hold an item, because item() returns null for a cell that was never filled.
        QStringList out;
        for (int r = 0; r < l.DBGrid1->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c) cells << l.DBGrid1->item(r, c)->text();
            out << cells.join('|');
        }
        return out;
    }
};

namespace {
const QString kConfirmer = QStringLiteral("Voulez-vous vraiment enregistrer cette dérogation?");
// Compared character for character, line break included, and also used as the key to look up the
// default button of that box.
const QString kIrreversible = QStringLiteral("Cette opération est irréversible\r\nVous ne pourrez plus l'annuler");
// The box after the save: the student (as the picker gives him to Record), his class and the derogation.
QString Enregistree(const QString& mat, const QString& quoi, const QString& nom = QStringLiteral("Nom Prénom"))
{
    // The three values are replaced in a single arg call, so a percent sign inside a name or a
    // label can't be taken for another placeholder.
    return QStringLiteral("Dérogation enregistrée pour l'élève %1 - %2 (classe 6A) : %3.").arg(mat, nom, quoi);
}
} // namespace

// Handlers are registered from the innermost form outwards, but run the other way: the menu opens
// the list, its button opens the picker, and a double click there opens the derogation form. The
// list handler sets liste before clicking, so the picker handler can compare its parent with it.
// Results are gathered in apres while the list is still open and checked once the menu call has
// returned.
TEST_F(Derogations, ANewSequenceRankingFromTheListRecomputesTheAverageAndShowsInTheList)
{
    RegisterResultsForms();
    TFormListeDerogation* liste = nullptr;
    QStringList apres;
    DialogTest::OnForm("TFormEnregDerogation", [&](QDialog* d) {
        auto* f = static_cast<TFormEnregDerogation*>(d);
        EXPECT_EQ(f->EditMatricule->text(), "E1");
        EXPECT_EQ(f->Edit2->text(), "Abena Luc");
        EXPECT_EQ(f->Classe, "6A");
        EXPECT_EQ(f->ComboBoxTypeDerogation->currentText(), "Classement séquentiel");
        EXPECT_TRUE(f->ComboBox1->isEnabled());
        EXPECT_TRUE(f->MoyenneMinAdmiJvValidateEdit->isHidden());
        // The level's moyenne_min from SetUp, reached through the student's class 6A, which
        // belongs to level 6E.
        EXPECT_DOUBLE_EQ(f->MaximumMoyenne, 8.5);
        EXPECT_TRUE(f->windowTitle().endsWith("Enregistrement d'une dérogation"));
        f->ComboBox1->setCurrentIndex(1);
        f->Memo1->setPlainText("Maladie");
        DialogTest::Answer(mrYes);
        DialogTest::Answer(mrYes);
        f->BitBtn1->click();
        // Passes on the result that the click itself produced, instead of a fixed code, so the
        // picker sees the real outcome of the save.
        return f->result();
    });
    DialogTest::OnForm("TListInsc", [&](QDialog* d) {
        auto* p = static_cast<TListInsc*>(d);
        EXPECT_EQ(p->Appel, 3);
        EXPECT_EQ(p->parent(), liste);
        p->ComboBoxClasse->setCurrentIndex(p->ComboBoxClasse->findText("Sixième A"));
        p->DBGrid1DblClick(0);  // Abena
        return int(mrCancel);
    });
    DialogTest::OnForm("TFormListeDerogation", [&](QDialog* d) {
        liste = static_cast<TFormListeDerogation*>(d);
        EXPECT_TRUE(liste->windowTitle().endsWith("Liste des dérogations"));
        // Moves off the first type before adding, otherwise the return to the first type after the
        // save couldn't be observed.
        liste->ComboBoxTypeDerogation->setCurrentIndex(1);
        liste->BitBtn1->click();
        // Back on the first type; the new one is listed under its own.
        apres << liste->ComboBoxTypeDerogation->currentText() << QString::number(liste->DBGrid1->rowCount());
        liste->ComboBoxTypeDerogation->setCurrentIndex(liste->ComboBoxTypeDerogation->findText("Classement séquentiel"));
        // The memo is trimmed because the reason is stored with a trailing line break: "Maladie"
        // becomes "Maladie\r\n" in the table.
        apres << Grid(*liste) << liste->DBMemo1->toPlainText().trimmed();
        return int(mrCancel);
    });
    // Opened just before the menu call and closed just after it, so the interval brackets the
    // save; it uses the server's clock because the test machine's clock may differ.
    TIntervalleHorloge enregistrement(TIntervalleHorloge::Serveur);
    ASSERT_TRUE(MenuRegistry::Open("ParametresDerogationMenuItem", TMenuContext{}));
    enregistrement.Fermer();
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{kConfirmer, kIrreversible, Enregistree("E1", "Classement séquentiel, séquence 2", "Abena Luc")}));
    // No is the default button, so pressing Enter by reflex doesn't confirm an operation that
    // can't be undone.
    EXPECT_EQ(DialogTest::Defaut(kIrreversible), mrNo);
    EXPECT_EQ(Stored(), QStringList{"E1|Classement séquentiel|2|Maladie\r\n|0"});
    // Dated by the server's clock, at the save.
    const QDateTime date = Scalar("SELECT `date` FROM derogation").toDateTime();
    EXPECT_TRUE(enregistrement.Contient(date)) << date.toString(Qt::ISODate).toStdString();
    // Ranked now, with his average.
    EXPECT_EQ(Dump("moyenne_seq", "eleve, `sequence`, moyenne, classe"), (QStringList{"E1|1|11|1", "E1|2|12|1"}));
    EXPECT_TRUE(JournalRows().isEmpty()) << "a derogation writes no journal row";
    EXPECT_EQ(apres, (QStringList{"Moyenne minimale pour être admis", "0", "E1|Abena Luc|6A|Séquence 2", "Maladie"}));
}

// For a sequence ranking the session column holds the sequence number, one more than the combo
// index: index 1 is stored as 2. The other types recorded here store 7 whatever the index, so the
// second annual request, made with index 4 instead of 0, still collides with the first. The reason
// plays no part in the comparison, as the refused attempts carry a different one.
TEST_F(Derogations, OncePerStudentTypeAndSessionAndTheAnnualRanking)
{
    // Sequence 2 and sequence 3 are two derogations; sequence 2 twice is refused.
    EXPECT_EQ(Record("E1", "Classement séquentiel", 1, "A"),
              (QStringList{kConfirmer, kIrreversible, Enregistree("E1", "Classement séquentiel, séquence 2"), "accepted"}));
    EXPECT_EQ(Record("E1", "Classement séquentiel", 2, "B"),
              (QStringList{kConfirmer, kIrreversible, Enregistree("E1", "Classement séquentiel, séquence 3"), "accepted"}));
    EXPECT_EQ(Record("E1", "Classement séquentiel", 1, "C"), QStringList{"Cette dérogation est déjà enregistrée."});
    // Any other type: once for the year, whatever the sequence list shows.
    EXPECT_EQ(Record("E1", "Classement annuel", 0, "D"), (QStringList{kConfirmer, kIrreversible, Enregistree("E1", "Classement annuel"), "accepted"}));
    EXPECT_EQ(Record("E1", "Classement annuel", 4, "E"), QStringList{"Cette dérogation est déjà enregistrée."});
    EXPECT_EQ(Record("E1", "Discipline", 0, "F"), (QStringList{kConfirmer, kIrreversible, Enregistree("E1", "Discipline"), "accepted"}));
    EXPECT_EQ(Stored(), (QStringList{"E1|Classement annuel|7|D\r\n|0", "E1|Classement séquentiel|2|A\r\n|0",
                                     "E1|Classement séquentiel|3|B\r\n|0", "E1|Discipline|7|F\r\n|0"}));
    // The annual derogation ranked him over two ranked sequences where three are needed.
    EXPECT_EQ(Dump("moyenne_an", "eleve, moyenne, classe"), QStringList{"E1|11.5|1"});
}

TEST_F(Derogations, RefusalsAndTheMinimumAverageWithEitherSeparator)
{
    // A null moyenne leaves the field as the form prepared it. A null valeur marks a refusal, for
    // which the row count must not move. Types accepted here appear once as accepted, because the
    // stored value is looked up by type alone and a second derogation of the same type for E2
    // would be refused.
    const struct {
        const char* type;
        const char* motif;
        const char* moyenne;
        QStringList attendu;
        const char* valeur;  // stored, none when refused
    } cases[] = {
        {"Discipline", "   \n ", nullptr, {"Le motif est obligatoire pour la dérogation."}, nullptr},
        {"Moyenne minimale pour être admis", "M", "21", {"La moyenne minimale doit être un nombre compris entre 0 et 20."}, nullptr},
        {"Moyenne minimale pour être admis", "M", "neuf", {"La moyenne minimale doit être un nombre compris entre 0 et 20."}, nullptr},
        {"Moyenne minimale pour être admis", "M", "9,5",
         {kConfirmer, kIrreversible, Enregistree("E2", "Moyenne minimale pour être admis : 9,50"), "accepted"}, "9.5"},
        {"Âge", "M", nullptr, {kConfirmer, kIrreversible, Enregistree("E2", "Âge"), "accepted"}, "0"},
    };
    // A reason made of spaces and line breaks counts as empty. "9,5" is accepted with a comma,
    // shown as "9,50" in the message and stored as 9.5, while a type without an average stores 0.
    for (const auto& c : cases) {
        const int avant = Count("derogation");
        EXPECT_EQ(Record("E2", QString::fromUtf8(c.type), 0, QString::fromUtf8(c.motif), c.moyenne ? QString::fromUtf8(c.moyenne) : QString()),
                  c.attendu)
            << c.type << " " << (c.moyenne ? c.moyenne : "");
        if (c.valeur)
            EXPECT_EQ(Scalar(QStringLiteral("SELECT valeur FROM derogation WHERE type = '%1'").arg(QString::fromUtf8(c.type))).toString(),
                      QLatin1String(c.valeur));
        else
            EXPECT_EQ(Count("derogation"), avant);
    }
    // A "No" to either confirmation writes nothing.
    TMenuContext c;
    c.Params = {{"Matricule", "E2"}, {"CodeClasse", "6A"}};
    TFormEnregDerogation f;
    f.Preparer(c);
    f.Memo1->setPlainText("Travail");
    DialogTest::Reset();
    // A single answer is enough, since a No to the first question must keep the second from being
    // asked; the text list below proves it.
    DialogTest::Answer(mrNo);
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{kConfirmer});
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    DialogTest::Answer(mrNo);
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{kConfirmer, kIrreversible}));
    // The two rows are the accepted cases of the loop, the minimum average and the age.
    EXPECT_EQ(Count("derogation"), 2);

    // The type list shows the sequence list, disabled, or the average field.
    f.ComboBoxTypeDerogation->setCurrentIndex(f.ComboBoxTypeDerogation->findText("Travail"));
    // isHidden tells whether the widget itself was hidden. isVisible would be false for every
    // child of a form that isn't on screen, so it couldn't tell the two layouts apart.
    EXPECT_FALSE(f.ComboBox1->isHidden());
    EXPECT_FALSE(f.ComboBox1->isEnabled());
    EXPECT_EQ(f.Label7->text(), "Séquence :");
    f.ComboBoxTypeDerogation->setCurrentIndex(f.ComboBoxTypeDerogation->findText("Moyenne minimale pour être admis"));
    EXPECT_TRUE(f.ComboBox1->isHidden());
    EXPECT_FALSE(f.MoyenneMinAdmiJvValidateEdit->isHidden());
    EXPECT_EQ(f.Label7->text(), "Moyenne :");
    // A class whose level is unknown proposes 10.
    c.Params.insert("CodeClasse", "ZZ");
    f.Preparer(c);
    EXPECT_DOUBLE_EQ(f.MaximumMoyenne, 10);
}

TEST_F(Derogations, AFailedRecomputationLeavesNoDerogation)
{
    // Without the marks the average can't be recomputed, so the failure comes after both
    // confirmations, inside the save. The derogation must then be undone with it, and the averages
    // keep their SetUp values.
    Exec("DROP TABLE notes_sequentielles");
    const QStringList texts = Record("E1", "Classement séquentiel", 1, "Maladie");
    // Stops the test here on a wrong count, because texts[2] is read next. Three texts also mean
    // that "accepted" is absent: the form didn't close on success.
    ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[2].startsWith("Une erreur est survenue. Opération annulée.\r\n")) << texts[2].toStdString();
    EXPECT_EQ(Count("derogation"), 0);
    EXPECT_EQ(Dump("moyenne_seq", "eleve, `sequence`, moyenne, classe"), (QStringList{"E1|1|11|1", "E1|2|-1|0"}));
    // The connection is shared, so a transaction left open would take in whatever is run on it
    // afterwards.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(Derogations, TheListFiltersByTypeClassNameAndMatricule)
{
    // E12345 is a prefix of E123456, which lets the matricule search tell a whole match from a
    // beginning. Both share the name Abega, so their order depends on the matricule.
    Exec("INSERT INTO personne (mat, nom, pnom) VALUES ('E12345', 'Abega', NULL), ('E123456', 'Abega', 'Zoé');"
         "INSERT INTO eleve (mat, idclasse, exclu) VALUES ('E12345', '6B', '0'), ('E123456', '6A', '0');"
         "INSERT INTO derogation (eleve, type, session, motif, `date`, valeur) VALUES "
         "  ('E1', 'Moyenne minimale pour être admis', '7', 'm1', '2108-01-02 10:00:00', '9.5'),"
         "  ('E5', 'Moyenne minimale pour être admis', '7', 'm5', '2108-01-03 10:00:00', '8'),"
         "  ('E12345', 'Classement séquentiel', '4', 'a', '2108-01-04 10:00:00', '0'),"
         "  ('E123456', 'Classement séquentiel', '2', 'b', '2108-01-05 10:00:00', '0'),"
         "  ('E2', 'Classement séquentiel', '3', 'c', '2108-01-06 10:00:00', '0')");
    TFormListeDerogation l;
    l.Preparer();
    EXPECT_EQ(l.ComboBoxTypeDerogation->count(), 7);
    EXPECT_EQ(l.ComboBoxClasse->currentText(), l.ComboBoxClasse->itemText(0));
    // The minimum average: its value, at least two digits and two decimals.
    EXPECT_EQ(Grid(l), (QStringList{"E1|Abena Luc|6A|Annuelle", "E5|Ze Paul|6B|Annuelle"}));
    EXPECT_FALSE(l.Edit1->isHidden());
    EXPECT_EQ(l.Edit1->text(), FormatMask("00.00", 9.5));
    EXPECT_EQ(l.DBMemo1->toPlainText(), "m1");
    // Moving the current row is enough to refresh the detail fields, here from 9.5 to 8.
    l.DBGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(l.Edit1->text(), FormatMask("00.00", 8));

    l.ComboBoxTypeDerogation->setCurrentIndex(l.ComboBoxTypeDerogation->findText("Classement séquentiel"));
    EXPECT_TRUE(l.Edit1->isHidden());
    EXPECT_TRUE(l.Label4->isHidden());
    // By name then matricule; a null first name shows as empty.
    EXPECT_EQ(Grid(l), (QStringList{"E12345|Abega |6B|Séquence 4", "E123456|Abega Zoé|6A|Séquence 2", "E2|Bella Ines|6A|Séquence 3"}));
    l.ComboBoxClasse->setCurrentIndex(l.ComboBoxClasse->findText("Sixième A"));
    EXPECT_EQ(Grid(l).size(), 2);
    // Index 0 filters on no class; it is restored so that the searches below run over the three
    // rows again.
    l.ComboBoxClasse->setCurrentIndex(0);
    // The name's beginning.
    l.EditNomMatricule->setText("abe");
    EXPECT_EQ(Grid(l).size(), 2);
    l.EditNomMatricule->setText("bel");
    EXPECT_EQ(Grid(l).size(), 1);
    l.EditNomMatricule->setText("ella");
    EXPECT_TRUE(Grid(l).isEmpty());
    // A matricule of more than 5 characters is looked for whole; up to 5 it is a beginning.
    l.SetItemIndex(1);
    EXPECT_TRUE(l.EditNomMatricule->text().isEmpty());
    // "E1234" has 5 characters and finds both long matricules, while "E12345" has 6 and finds
    // itself but not E123456. "%" gives 0 rows where a wildcard would give 3, so it must be
    // matched literally.
    const struct {
        const char* texte;
        int lignes;
    } cases[] = {{"E1234", 2}, {"E12345", 1}, {"E12", 2}, {"E1234567", 0}, {"E", 3}, {"%", 0}};
    for (const auto& c : cases) {
        l.EditNomMatricule->setText(QLatin1String(c.texte));
        EXPECT_EQ(Grid(l).size(), c.lignes) << c.texte;
    }

    // Printing is not offered in this version.
    DialogTest::Reset();
    l.BitBtn3->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Cette fonctionnalité sera disponible dans une prochaine version."});
}

// Term n covers sequences 2n-1 and 2n, and both rows must exist. E1's first term passes although
// his sequence 2 is still at -1 and unranked: the presence of the row counts, not its value or
// ranking.
TEST_F(Derogations, TheReportCardsChecksOfTheSequenceAverages)
{
    Exec("INSERT INTO moyenne_seq (eleve, `sequence`, moyenne, classe) VALUES ('E2', '5', 10, '1'), ('E2', '6', 11, '1'), "
         "('E5', '5', 9, '1')");
    const struct {
        const char* mat;
        const char* periode;
        bool sequence, trimestre;
    } cases[] = {
        {"E1", "1", true, true},    // sequences 1 and 2
        {"E1", "2", true, false},   // sequences 3 and 4 missing
        {"E2", "3", false, true},   // sequences 5 and 6
        {"E5", "3", false, false},  // sequence 6 missing
        {"E5", "5", true, false},
    };
    // The same periode is read as a term number by one function and as a sequence number by the
    // other. A false sequence flag means the check is skipped, not that the function must return
    // false; the two lines after the loop cover that.
    for (const auto& c : cases) {
        EXPECT_EQ(HasMoyennesTrimestre("6A", c.mat, c.periode), c.trimestre) << c.mat << " T" << c.periode;
        if (c.sequence) EXPECT_TRUE(HasMoyenneSequence(c.mat, c.periode)) << c.mat << " S" << c.periode;
    }
    EXPECT_FALSE(HasMoyenneSequence("E5", "6"));
    EXPECT_FALSE(HasMoyenneSequence("E2", "1"));
}
