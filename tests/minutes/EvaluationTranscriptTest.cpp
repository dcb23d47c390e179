// Evaluation transcripts (one student, a whole class) and the evaluation minutes.

#include "MinutesFixture.h"

#include "ChampsRefuses.h"
#include "MenuRegistry.h"
#include "PdfUtils.h"
#include "SelectClasseBulletinEvaluation.h"
#include "UnitParamImpressionPVEvaluation.h"
#include "UniteCDevoir.h"
#include "selectelv_bul_evaluationU.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>

// Each test seeds the database, scripts a dialog through DialogTest::OnForm, opens it from its
// menu key and then reads what was printed by label name. The handler has to be registered before
// MenuRegistry::Open, because it is what drives the dialog and closes it with mrCancel.
class EvaluationTranscriptTest : public MinutesTest {
protected:
    // An assignment of the subject in the sequence (1 unless told) with that title; returns its id.
    QString Devoir(const QString& classe, const QString& matiere, const QString& titre, double poids = 100, int sequence = 1)
    {
        // The sub-select of the next insert must find exactly one configuration row. INSERT IGNORE
        // lets a second assignment of the same class, subject and sequence go through here without
        // failing on the existing row.
        Exec(QStringLiteral("INSERT IGNORE INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES('%1', '%2', '%3', 1)")
                 .arg(classe, matiere)
                 .arg(sequence));
        // The title goes into the SQL between quotes as it is, so a title passed here must not
        // hold an apostrophe.
        Exec(QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) VALUES('%1', %2, "
                            "(SELECT id FROM config_nb_devoir_seq WHERE classe = '%3' AND matiere = '%4' AND `sequence` = '%5'))")
                 .arg(titre)
                 .arg(poids)
                 .arg(classe, matiere)
                 .arg(sequence));
        // The highest id is that of the row just inserted, as long as ids grow and nothing else
        // inserts in between. It stays a string because Note only splices it into SQL.
        return Scalar(QStringLiteral("SELECT MAX(id) FROM proportion_devoirs")).toString();
    }
    void Note(const QString& eleve, const QString& devoir, double note, double poids = 100)
    {
        // QString::arg writes a double with a dot whatever the locale, so 10.5 stays valid SQL on
        // a workstation that displays a comma. The weight is stored with the mark itself, apart
        // from the one of the assignment.
        Exec(QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) VALUES('%1', %2, %3, %4)").arg(eleve).arg(note).arg(devoir).arg(poids));
    }

    // Class EV (French) and ENG (English): MATH (4, group 1) and FRAN (3, group 2), one test
    // "Devoir 1" each; EV also has "Devoir 1/2: final".
    void Seed()
    {
        AddClass(QStringLiteral("EV"));
        AddClass(QStringLiteral("ENG"), QStringLiteral("EN"));
        for (const char* c : {"EV", "ENG"}) {
            AddSubject(QLatin1String(c), "MATH", 4, 1);
            AddSubject(QLatin1String(c), "FRAN", 3, 2);
        }
        AddStudent("V1", "ZOE", "EV");
        AddStudent("V2", "ADAM", "EV");
        AddStudent("V3", "MARC", "EV");
        AddStudent("G1", "SMITH", "ENG");
        // The marks are chosen so that ranks differ by subject: in MATH the order is V1, V3, V2
        // (15, 12, 9), in FRAN V2 is ahead of V1 (12, 10).
        const QString m = Devoir("EV", "MATH", "Devoir 1"), f = Devoir("EV", "FRAN", "Devoir 1");
        Note("V1", m, 15); Note("V1", f, 10);
        Note("V2", m, 9); Note("V2", f, 12);
        // The -1 with weight 0 stands for no mark in FRAN: V3's average rests on MATH alone (12 x
        // 4 / 4 = 12), and the FRAN class figures count two students instead of three.
        Note("V3", m, 12); Note("V3", f, -1, 0);
        // The "/" and ":" in this title are there for the class run, which has to turn it into a
        // file name.
        const QString mf = Devoir("EV", "MATH", "Devoir 1/2: final"), ff = Devoir("EV", "FRAN", "Devoir 1/2: final");
        for (const char* e : {"V1", "V2", "V3"}) {
            Note(QLatin1String(e), mf, 11);
            Note(QLatin1String(e), ff, 13);
        }
        const QString gm = Devoir("ENG", "MATH", "Test A"), gf = Devoir("ENG", "FRAN", "Test A");
        Note("G1", gm, 14); Note("G1", gf, 8);
    }

    // Selects the first entry with exactly this title. When there is none, the failure is recorded
    // but the caller goes on with the selection unchanged, so later expectations may fail as a
    // consequence.
    static void ChoisirDevoir(QComboBox* liste, const QString& titre)
    {
        for (int i = 0; i < liste->count(); ++i)
            if (auto* d = ItemObjectAs<TCDevoir>(liste, i); d && d->GetIntitule() == titre) {
                liste->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "évaluation absente : " << titre.toStdString();
    }
    // An assignment has one row per subject, so a title may come up several times;
    // removeDuplicates keeps the first of each and leaves the list order as it was.
    static QStringList Titres(const QComboBox* liste)
    {
        QStringList r;
        for (int i = 0; i < liste->count(); ++i)
            if (auto* d = ItemObjectAs<TCDevoir>(liste, i)) r << d->GetIntitule();
        r.removeDuplicates();
        return r;
    }

    // Prints the transcript of one student from the menu's dialog (an assignment of sequence 1 unless
    // told).
    void ImprimerEleve(const QString& classe, const QString& mat, const QString& titre, int sequence = 1)
    {
        CapturePreview();
        DialogTest::OnForm(QStringLiteral("TSelectEleveBuletinEvaluation"), [=](QDialog* d) {
            auto* f = static_cast<TSelectEleveBuletinEvaluation*>(d);
            // Sequences count from 1 and the list from 0, so sequence 7 is index 6. Sequence and
            // class are set before the assignment is looked up, since the evaluation list depends
            // on the class.
            f->ComboBoxSequence->setCurrentIndex(sequence - 1);
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, classe));
            ChoisirDevoir(f->ComboBoxDevoir, titre);
            // Column 0 holds the matricule. If no row matches, the current row stays as it was,
            // and the wrong student would be printed.
            for (int r = 0; r < f->DBGrid1->rowCount(); ++r)
                if (f->DBGrid1->item(r, 0)->text() == mat) f->DBGrid1->setCurrentCell(r, 0);
            f->PrintStudentReport();
            return int(mrCancel);
        });
        // A failed ASSERT leaves only this helper, not the test that called it. That is why
        // callers check Previews right afterwards, before reading any label.
        ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("EtatEtImpressionBulletinsvaluationsIndividuel"), TMenuContext{}));
    }
};

TEST_F(EvaluationTranscriptTest, OneStudentTranscriptInTheClassLanguage)
{
    Seed();
    ImprimerEleve(QStringLiteral("EV"), QStringLiteral("V1"), QStringLiteral("Devoir 1"));
    ASSERT_EQ(Previews, 1) << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_EQ(Text("QRLabelTitre"), QStringLiteral("RELEVE DE NOTES Devoir 1"));
    // Subject lines by group: MATH (group 1) then FRAN (group 2).
    EXPECT_EQ(Texts("MatiereQRLabel"), (QStringList{"Lib MATH", "Lib FRAN"}));
    EXPECT_EQ(Texts("NoteQRLabel"), (QStringList{F2(15), F2(10)}));
    // Mark times coefficient: 15 x 4 = 60 in MATH, 10 x 3 = 30 in FRAN.
    EXPECT_EQ(Texts("TotalNoteCoefficieQRLabel"), (QStringList{F2(60), F2(30)}));
    // Ranks in the subject and class figures of each assignment, from the marks.
    EXPECT_EQ(Texts("RangMatiereQRLabel"), (QStringList{"1", "2"}));
    // MATH is (15 + 9 + 12) / 3 = 12. FRAN is (10 + 12) / 2 = 11, because V3's weightless -1 is
    // left out; counted in, it would give 7.
    EXPECT_EQ(Texts("MoyClasseQRLabel"), (QStringList{F2(12), F2(11)}));
    // The FRAN minimum is 10 and not -1, for the same reason.
    EXPECT_EQ(Texts("MinClasseQRLabel"), (QStringList{F2(9), F2(10)}));
    EXPECT_EQ(Texts("MaxClasseQRLabel"), (QStringList{F2(15), F2(12)}));
    // The student's evaluation average (15x4 + 10x3) / 7 and his rank among 12.857, 10.286, 12.
    const QString moyenne = Text("MoyenneQRLabel");
    EXPECT_TRUE(moyenne.contains(F2(90.0 / 7))) << moyenne.toStdString();
    EXPECT_TRUE(Text("RangQRLabel").contains(QStringLiteral("1"))) << Text("RangQRLabel").toStdString();
    // The class profile: average of the three evaluation averages.
    const double classe = (90.0 / 7 + 72.0 / 7 + 12.0) / 3;
    // Each student counts once, whatever the coefficients he was marked on: (12.857 + 10.286 + 12)
    // / 3 = 11.714.
    EXPECT_TRUE(Text("MoyenneClasseQRLabel").contains(F2(classe))) << Text("MoyenneClasseQRLabel").toStdString();

    // Class ENG was created with the language EN, which is what changes the title. Previews keeps
    // counting over both prints, hence 2, while Text reads the latest one.
    ImprimerEleve(QStringLiteral("ENG"), QStringLiteral("G1"), QStringLiteral("Test A"));
    ASSERT_EQ(Previews, 2);
    EXPECT_EQ(Text("QRLabelTitre"), QStringLiteral("TRANSCRIPT Test A"));
}

// A transcript of the make-up session (sequence 7) prints neither the work appreciation nor the
// mention, as the make-up session's cards; a transcript of an ordinary sequence prints both.
TEST_F(EvaluationTranscriptTest, AMakeUpSessionTranscriptPrintsNeitherAppreciationNorMention)
{
    Seed();
    // Both sequences get the same marks, 18 and 17, so a difference between the two transcripts
    // can only come from the sequence.
    for (int sequence : {1, 7}) {
        const QString titre = QStringLiteral("Composition %1").arg(sequence);
        const QString m = Devoir("EV", "MATH", titre, 100, sequence), f = Devoir("EV", "FRAN", titre, 100, sequence);
        for (const char* e : {"V1", "V2", "V3"}) {
            Note(QLatin1String(e), m, 18);
            Note(QLatin1String(e), f, 17);
        }
    }
    struct Cas {
        int sequence;
        bool imprimees;
    };
    for (const Cas c : {Cas{1, true}, Cas{7, false}}) {
        SCOPED_TRACE(c.sequence);
        // Previews adds up over the turns of the loop, so each turn compares with the count it
        // started from.
        const int avant = Previews;
        ImprimerEleve(QStringLiteral("EV"), QStringLiteral("V1"), QStringLiteral("Composition %1").arg(c.sequence), c.sequence);
        ASSERT_EQ(Previews, avant + 1) << DialogTest::Texts().join(" | ").toStdString();
        EXPECT_EQ(Text("QRLabelTitre"), QStringLiteral("RELEVE DE NOTES Composition %1").arg(c.sequence));
        // The average itself prints in both.
        EXPECT_TRUE(Text("MoyenneQRLabel").contains(F2(123.0 / 7))) << Text("MoyenneQRLabel").toStdString();
        // A label may be missing from the page or printed empty. Both count as not printed, so the
        // make-up case accepts either and the ordinary case refuses both.
        const QString appreciation = Text("AppreciationTravailQRLabel"), mention = Text("SanctionTravailQRLabel");
        if (c.imprimees) {
            EXPECT_FALSE(appreciation.isEmpty() || appreciation == QStringLiteral("<absent>")) << appreciation.toStdString();
            // The average of 123 / 7 = 17.57 is high enough to earn this mention, so its absence
            // in sequence 7 is not due to the marks.
            EXPECT_TRUE(mention.contains(QStringLiteral("Tableau d'Honneur"))) << mention.toStdString();
        } else {
            EXPECT_TRUE(appreciation.isEmpty() || appreciation == QStringLiteral("<absent>")) << appreciation.toStdString();
            EXPECT_TRUE(mention.isEmpty() || mention == QStringLiteral("<absent>")) << mention.toStdString();
        }
    }
}

TEST_F(EvaluationTranscriptTest, CoefficientsAndGroupSumsUseTheWorkstationDecimalSeparatorAsTheCardsDo)
{
    Seed();
    // The condition on the old mark picks the FRAN row: V1 has 10 there and 15 in MATH, and both
    // tests are titled "Devoir 1".
    Exec("UPDATE note N INNER JOIN proportion_devoirs PD ON PD.id = N.id_proportion SET N.note = 10.5 "
         "WHERE N.eleve = 'V1' AND PD.intitule = 'Devoir 1' AND N.note = 10");
    Exec("UPDATE classe_matiere SET coefficient = 2.5 WHERE classe = 'EV' AND matiere = 'MATH'");
    ImprimerEleve(QStringLiteral("EV"), QStringLiteral("V1"), QStringLiteral("Devoir 1"));
    ASSERT_EQ(Previews, 1) << DialogTest::Texts().join(" | ").toStdString();
    // 15 x 2.5 and 10.5 x 3, totals as "00.00", with the separator of the workstation (a comma here).
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    // Each group holds a single subject here, so its sum equals that subject's line: 15 x 2.5 =
    // 37.5 and 10.5 x 3 = 31.5.
    EXPECT_EQ(Texts("SommeQRLabel"), (QStringList{"37,50", "31,50"}));
    // Unlike the totals, coefficients print without padding: "3", not "3,00".
    EXPECT_EQ(Texts("SommeGroupCoefQRLabel"), (QStringList{"2,5", "3"}));
    // The coefficient of each line as well.
    EXPECT_EQ(Texts("CoefficientQRLabel"), (QStringList{"2,5", "3"}));
}

TEST_F(EvaluationTranscriptTest, ClassRunGivesOneMergedPdfInListOrder)
{
    Seed();
    // Filled inside the handler, because the form belongs to the menu entry and is not at hand
    // once Open has returned.
    QString resultat;
    DialogTest::OnForm(QStringLiteral("TSelectClasseBulletinEvaluationForm"), [&](QDialog* d) {
        auto* f = static_cast<TSelectClasseBulletinEvaluationForm*>(d);
        // The evaluation list follows the class chosen.
        f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QStringLiteral("ENG")));
        // ENG is chosen first so that the change to EV proves the list is refilled, not merely
        // filled once at opening.
        EXPECT_EQ(Titres(f->ComboBoxDevoir), QStringList{QStringLiteral("Test A")});
        f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QStringLiteral("EV")));
        EXPECT_EQ(Titres(f->ComboBoxDevoir), (QStringList{QStringLiteral("Devoir 1"), QStringLiteral("Devoir 1/2: final")}));
        ChoisirDevoir(f->ComboBoxDevoir, QStringLiteral("Devoir 1/2: final"));
        f->RadioGroupDestination->button(1)->click();
        // The answer to the folder question must be waiting before PrintClassReport asks it.
        DialogTest::AnswerPath(Dir.path());
        f->PrintClassReport();
        resultat = f->FichierResultat;
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("EtatEtImpressionBulletinsvaluationsParclasse"), TMenuContext{}));
    EXPECT_TRUE(DialogTest::Unexpected().empty());
    // The title's "/" and ":" are cleaned out of the file name.
    EXPECT_EQ(resultat, QDir(Dir.path()).filePath(QStringLiteral("Bulletins_Evaluation_Devoir 1_2_ final_EV.pdf")));
    ASSERT_TRUE(QFileInfo::exists(resultat));
    // The working folder in the temporary directory must be gone after a successful merge. The
    // pattern has to keep the spelling the program uses, or this check would pass without testing
    // anything.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("BULLETINS_EVALUATON_EV*")}, QDir::Dirs).isEmpty());
    // One transcript per student, in alphabetical order (ADAM, MARC, ZOE), whatever the matricules.
    const QString texte = PdfText(resultat);
    // indexOf gives -1 for a missing name. With ADAM found at 0 or later, the two strict
    // comparisons also prove that MARC and ZOE are there.
    const int adam = texte.indexOf(QStringLiteral("ADAM")), marc = texte.indexOf(QStringLiteral("MARC")), zoe = texte.indexOf(QStringLiteral("ZOE"));
    ASSERT_GE(adam, 0) << texte.toStdString();
    EXPECT_LT(adam, marc);
    EXPECT_LT(marc, zoe);
    // Only the file name is cleaned; the printed title keeps its "/" and ":".
    EXPECT_EQ(texte.count(QStringLiteral("RELEVE DE NOTES Devoir 1/2: final")), 3);
    // One box: how many transcripts of which evaluation and class, in which file and folder.
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("3 relevé(s) de notes de l'évaluation « Devoir 1/2: final » (séquence 1) de la classe EV (élèves en "
                                         "règle) enregistré(s) dans le fichier « Bulletins_Evaluation_Devoir 1_2_ final_EV.pdf » du dossier « %1 ».")
                              .arg(QDir::toNativeSeparators(QDir(Dir.path()).absolutePath()))});
}

TEST_F(EvaluationTranscriptTest, FileNamesLoseForbiddenCharacters)
{
    // The outer spaces are trimmed, and each of the nine forbidden characters becomes one
    // underscore, so neighbouring letters stay apart.
    EXPECT_EQ(NomFichierSur(QStringLiteral(" a/b\\c:d*e?f\"g<h>i|j ")), QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
}

TEST_F(EvaluationTranscriptTest, EvaluationMinutesOfTheChosenClass)
{
    Seed();
    // The dialog offers sections, then levels, then classes. The test creates a section and ties
    // every level to it, so that EV can be reached through these lists.
    Exec("INSERT INTO section(code, libelle, id_langue) VALUES('GEN', 'Général', (SELECT id FROM langue WHERE code = 'FR'))");
    Exec("UPDATE niveau SET id_section = (SELECT id FROM section WHERE code = 'GEN')");
    // ADAM's FRAN test weighs 0: dispensed; MARC gets 0 everywhere: not ranked.
    Exec("UPDATE note N INNER JOIN proportion_devoirs PD ON PD.id = N.id_proportion SET N.proportion = 0 "
         "WHERE N.eleve = 'V2' AND PD.intitule = 'Devoir 1' AND N.note = 12");
    // Both of MARC's marks become 0 but his FRAN weight stays 0, so he shows "---" in FRAN and a
    // real 0 in MATH.
    Exec("UPDATE note N INNER JOIN proportion_devoirs PD ON PD.id = N.id_proportion SET N.note = 0 "
         "WHERE N.eleve = 'V3' AND PD.intitule = 'Devoir 1'");
    CapturePreview();
    DialogTest::OnForm(QStringLiteral("TFormParamImpressionPVEvaluation"), [&](QDialog* d) {
        auto* f = static_cast<TFormParamImpressionPVEvaluation*>(d);
        EXPECT_GT(f->ComboBoxSection->count(), 0);
        EXPECT_GT(f->ComboBoxNiveau->count(), 0);
        EXPECT_GT(f->ComboBoxClasse->count(), 0) << f->ComboBoxNiveau->currentText().toStdString();
        f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QStringLiteral("EV")));
        // Choosing the class is enough to have its first evaluation selected; the test does not
        // pick one itself.
        EXPECT_EQ(f->ComboBoxEvaluation->currentText(), QStringLiteral("Devoir 1"));
        f->BitBtn1Click();
        return int(mrCancel);
    });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("PVEvaluations1"), TMenuContext{}));
    ASSERT_EQ(Previews, 1) << DialogTest::Texts().join(" | ").toStdString();
    // Every text readable and between the lines of its cell, the headings after the subjects too.
    for (const TQRPreparedPage& page : Pages.Pages) EXPECT_EQ(TextesIlliblesOuBarres(page), QStringList());
    EXPECT_EQ(Text("TitreQRLabel"), QStringLiteral("Procès verbal Devoir 1, Séquence 1 classe de Classe EV"));
    EXPECT_EQ(Texts("NomQRLabel"), (QStringList{"ADAM P", "MARC P", "ZOE P"}));
    // Subjects by code: FRAN then MATH.
    EXPECT_EQ(Texts("QRLabelNote1"), (QStringList{"---", "---", F2(10)}));
    // Rows follow the names: ADAM 9, MARC 0, ZOE 15.
    EXPECT_EQ(Texts("QRLabelNote2"), (QStringList{F2(9), F2(0), F2(15)}));
    // ZOE averages 90 / 7 = 12.86 and ADAM 36 / 4 = 9, his FRAN being dispensed. MARC's average of
    // 0 gives "NC" instead of a third rank.
    EXPECT_EQ(Texts("RangQRLabel"), (QStringList{"2", "NC", "1"}));
    EXPECT_TRUE(Pages.Pages[0].Find(QStringLiteral("AbsenceQRLabel")) == nullptr);
    EXPECT_EQ(Text("MaxNoteQRLabel2"), F2(15));
}

TEST_F(EvaluationTranscriptTest, ClassRunThatCannotWriteItsFileSaysSoAndKeepsTheTranscripts)
{
    Seed();
    auto lancer = [&](const QString& classe, const QString& dossier) {
        // The expected result of a failed run is an empty string, so this starting value tells it
        // apart from a handler that was never called.
        QString resultat = QStringLiteral("<non lancé>");
        DialogTest::OnForm(QStringLiteral("TSelectClasseBulletinEvaluationForm"), [&](QDialog* d) {
            auto* f = static_cast<TSelectClasseBulletinEvaluationForm*>(d);
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, classe));
            f->RadioGroupDestination->button(1)->click();
            DialogTest::AnswerPath(dossier);
            f->PrintClassReport();
            resultat = f->FichierResultat;
            return int(mrCancel);
        });
        // EXPECT and not ASSERT: the lambda returns a QString, and ASSERT expands to a return
        // without a value, which would not compile here.
        EXPECT_TRUE(MenuRegistry::Open(QStringLiteral("EtatEtImpressionBulletinsvaluationsParclasse"), TMenuContext{}));
        return resultat;
    };
    // A folder that does not exist: the merge fails, the user is told, the transcripts stay.
    EXPECT_EQ(lancer(QStringLiteral("EV"), Dir.filePath(QStringLiteral("absent/plus/loin"))), QString());
    const QStringList messages = DialogTest::Texts();
    // Stops the test before last() is called on an empty list.
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Les relevés n'ont pas pu être réunis en un seul fichier."))) << messages.last().toStdString();
    QDir temp(QDir::tempPath());
    const QStringList restes = temp.entryList({QStringLiteral("BULLETINS_EVALUATON_EV-*")}, QDir::Dirs);
    // Exactly one folder may match, since its first entry is read and then deleted below. A folder
    // left by an earlier run would make this fail.
    ASSERT_EQ(restes.size(), 1);
    // One PDF per attending student of EV, so nothing already produced was lost with the failed
    // merge.
    EXPECT_EQ(QDir(temp.filePath(restes[0])).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 3);
    // The folder is kept on purpose by the program, so the test removes it; otherwise the class
    // run test, which expects no such folder, would fail.
    QDir(temp.filePath(restes[0])).removeRecursively();

    // A class without any attending student prints nothing.
    AddClass(QStringLiteral("NUL"));
    // The class gets an evaluation but no student, so the missing students are the reason for
    // stopping. The sub-select below can filter on the class alone because NUL has this single
    // row.
    Exec("INSERT INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES('NUL', 'MATH', '1', 1)");
    Exec("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) VALUES('Devoir 1', 100, (SELECT id FROM config_nb_devoir_seq WHERE classe = 'NUL'))");
    EXPECT_EQ(lancer(QStringLiteral("NUL"), Dir.path()), QString());
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucun élève en règle dans cette classe."));
}

// The pass mark of the evaluation transcripts, of a class and of one student, driven with real keys
// through the careless inputs that apply to it (ChampsRefuses.h): each refusal is told, naming the
// field, and the field shows again what it showed.
TEST_F(EvaluationTranscriptTest, ThePassMarkRefusesACarelessValueAndShowsAgainWhatItHeld)
{
    TSelectClasseBulletinEvaluationForm classe;
    classe.CheckSectionAnglophone->click();
    EssayerRefus({"class transcripts: pass mark", &classe, classe.JvValidateEditMinAvrgMark, QStringLiteral("Note minimale"), 0, 20, 2});
    // The form lives until the end of the test, so it is hidden before real keys are sent to the
    // second one.
    classe.hide();

    TSelectEleveBuletinEvaluation eleve;
    eleve.CheckSectionAnglophone->click();
    EssayerRefus({"student transcript: pass mark", &eleve, eleve.JvValidateEditMinAvrgMark, QStringLiteral("Note minimale"), 0, 20, 2});
    eleve.hide();
}
