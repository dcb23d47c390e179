// Class transfers: marks remapped by subject, sequence and title, fees and refusals on a level
// change, head counts, journal, all or nothing; and the transfer form.

#include "StudentFixture.h"

#include "DonneesTransfert.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "TransfertEleve.h"
#include "UniteCClasse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
// Selects the class of the code in a list of classes.
void Choisir(QComboBox* liste, const char* code)
{
    for (int i = 0; i < liste->count(); ++i)
        if (ItemObjectAs<TCClasse>(liste, i)->GetCode() == QLatin1String(code)) return liste->setCurrentIndex(i);
    FAIL() << code;
}
} // namespace

class ClassTransferTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        // 6A teaches MATH, FR and HIST; 6B MATH and FR (no HIST); 5A MATH.
        // Source assignments: MATH seq 2 "Devoir 1" (1) and "Devoir 2" (2), FR seq 1 "Interro" (3),
        // HIST seq 1 "DS" (4), MATH seq 7 "Ratt" (5). 6B: MATH seq 2 "devoir 1" (11), FR seq 1
        // "Autre" (12). 5A: MATH seq 2 "Devoir 1" (21).
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO classe_matiere (classe, matiere) VALUES ('6A', 'MATH'), ('6A', 'FR'), ('6A', 'HIST'), ('6B', 'MATH'), ('6B', 'FR'),
  ('5A', 'MATH');
INSERT INTO config_nb_devoir_seq (id, classe, matiere, `sequence`, nb_devoirs) VALUES
  (1, '6A', 'MATH', '2', 2), (2, '6A', 'FR', '1', 1), (3, '6A', 'HIST', '1', 1), (4, '6A', 'MATH', '7', 1),
  (11, '6B', 'MATH', '2', 1), (12, '6B', 'FR', '1', 1), (21, '5A', 'MATH', '2', 1);
INSERT INTO proportion_devoirs (id, intitule, proportion, idconfig) VALUES
  (1, 'Devoir 1', 50, 1), (2, 'Devoir 2', 50, 1), (3, 'Interro', 100, 2), (4, 'DS', 100, 3), (5, 'Ratt', 100, 4),
  (11, 'devoir 1', 100, 11), (12, 'Autre', 100, 12), (21, 'Devoir 1', 100, 21);
INSERT INTO note (id, eleve, note, id_proportion, proportion) VALUES
  (101, 'E1', 12, 1, 50), (102, 'E1', 13, 2, 50), (103, 'E1', 14, 3, 100), (104, 'E1', 15, 4, 100), (105, 'E1', 16, 5, 100),
  (201, 'E2', 10, 1, 50), (202, 'E2', 9, 2, 50);
INSERT INTO modifications_notes (id_note, ancienne_note, nouvelle_note) VALUES (101, 10, 12), (102, 11, 13), (202, 8, 9);
INSERT INTO notes_sequentielles (eleve, matiere, `sequence`, note) VALUES
  ('E1', 'MATH', '2', 12.5), ('E1', 'FR', '1', 14), ('E1', 'HIST', '1', 15), ('E1', 'HIST', '7', 15), ('E2', 'HIST', '1', 9);
)SQL"));
    }

    static QList<TEleveTransfert> Eleves(const QStringList& mats)
    {
        QList<TEleveTransfert> out;
        for (const QString& m : mats) out << TEleveTransfert{m, QStringLiteral("Nom ") + m, QStringLiteral("Prénom")};
        return out;
    }
    QString ClasseDe(const QString& mat) { return Scalar(QStringLiteral("SELECT idclasse FROM eleve WHERE mat = %1").arg(QuotedStr(mat))).toString(); }
    int Effectif(const char* classe)
    {
        return Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '%1'").arg(QLatin1String(classe))).toInt();
    }
};

TEST_F(ClassTransferTest, MarksFollowTheirTitleAndTheOthersGoWithTheirLog)
{
    const TCorrespondanceDevoirs d = ApparierDevoirs(QStringLiteral("6A"), QStringLiteral("6B"));
    EXPECT_EQ(d.Correspondance, (QMap<int, int>{{1, 11}}));  // titles compare without regard to case
    EXPECT_EQ(d.NonApparies, (QList<int>{2, 3, 4}));        // sequence 7 is left aside

    const TResultatTransfert r = TransfererEleves(Eleves({"E1"}), QStringLiteral("6A"), QStringLiteral("6B"), QStringLiteral("admin"));
    ASSERT_EQ(r.Acceptes.size(), 1);
    EXPECT_TRUE(r.Refuses.isEmpty());
    EXPECT_EQ(ClasseDe(QStringLiteral("E1")), QStringLiteral("6B"));
    // The matched mark keeps its value and weight; the unmatched ones and their log are gone; the
    // mark of sequence 7 stays where it was; E2, who stayed, keeps everything.
    EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id, eleve, note, id_proportion, proportion")),
              (QStringList{"101|E1|12|11|50", "105|E1|16|5|100", "201|E2|10|1|50", "202|E2|9|2|50"}));
    EXPECT_EQ(Dump(QStringLiteral("modifications_notes"), QStringLiteral("id_note")), (QStringList{"101", "202"}));
    // Sequence marks: the subjects with an assignment in 6B stay, HIST (every sequence) goes.
    EXPECT_EQ(Dump(QStringLiteral("notes_sequentielles"), QStringLiteral("eleve, matiere, `sequence`")),
              (QStringList{"E1|FR|1", "E1|MATH|2", "E2|HIST|1"}));
    // Same level: no fee row changes. Both head counts are recounted.
    EXPECT_EQ(Count(QStringLiteral("tranche_eleve")), 0);
    EXPECT_EQ(Effectif("6A"), 2);  // E2 and E'4\ (E3 is excluded)
    EXPECT_EQ(Effectif("6B"), 2);
    const auto journal = Rows(QStringLiteral("SELECT utilisateur, libelle, operation, domaine FROM journal"));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0][1].toString(), QStringLiteral("Transfert des élèves ('E1') de la classe de 6A vers la classe de 6B"));
    EXPECT_EQ(journal[0][2].toString(), QStringLiteral("Modification"));
    EXPECT_EQ(journal[0][3].toString(), QStringLiteral("Gestion des eleves"));
}

TEST_F(ClassTransferTest, EveryAssignmentMatchedDeletesNothing)
{
    // 6B gets "Devoir 2", "Interro" and an HIST assignment titled "DS".
    Exec(QStringLiteral("INSERT INTO classe_matiere (classe, matiere) VALUES ('6B', 'HIST');"
                        "INSERT INTO config_nb_devoir_seq (id, classe, matiere, `sequence`) VALUES (13, '6B', 'HIST', '1');"
                        "UPDATE proportion_devoirs SET intitule = 'Interro' WHERE id = 12;"
                        "INSERT INTO proportion_devoirs (id, intitule, idconfig) VALUES (14, 'Devoir 2', 11), (15, 'DS', 13)"));
    TransfererEleves(Eleves({"E1", "E2"}), QStringLiteral("6A"), QStringLiteral("6B"), QStringLiteral("admin"));
    EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id, id_proportion")),
              (QStringList{"101|11", "102|14", "103|12", "104|15", "105|5", "201|11", "202|14"}));
    EXPECT_EQ(Count(QStringLiteral("modifications_notes")), 3);
    EXPECT_EQ(Count(QStringLiteral("notes_sequentielles")), 5);
}

TEST_F(ClassTransferTest, ALevelChangeRefusesStudentsWithAValidatedReceiptAndResetsTheOthersFees)
{
    Exec(QStringLiteral("INSERT INTO recu (numero, mat_eleve, etat) VALUES ('R1', 'E2', 'V'), ('R2', 'E1', 'A');"
                        "INSERT INTO tranche_eleve (id_tranche, mat_eleve, montant, etat) VALUES"
                        " (2, 'E1', 25000, 'N'), (3, 'E1', 25000, 'N'), (2, 'E2', 25000, 'N')"));
    const TResultatTransfert r =
        TransfererEleves(Eleves({"E1", "E2", kOdd}), QStringLiteral("6A"), QStringLiteral("5A"), QStringLiteral("admin"));
    ASSERT_EQ(r.Refuses.size(), 1);
    EXPECT_EQ(r.Refuses[0].Matricule, QStringLiteral("E2"));
    ASSERT_EQ(r.Acceptes.size(), 2);
    EXPECT_EQ(ClasseDe(QStringLiteral("E1")), QStringLiteral("5A"));
    EXPECT_EQ(ClasseDe(kOdd), QStringLiteral("5A"));
    EXPECT_EQ(ClasseDe(QStringLiteral("E2")), QStringLiteral("6A"));
    // E1's fees are those of level 5E now (its compulsory instalments), his cancelled
    // receipt is gone; E2's rows are untouched.
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche")),
              (QStringList{"E'4\\|1", "E'4\\|5", "E1|1", "E1|5", "E2|2"}));
    EXPECT_EQ(Dump(QStringLiteral("recu"), QStringLiteral("numero")), QStringList{"R1"});
    EXPECT_EQ(Effectif("6A"), 1);
    EXPECT_EQ(Effectif("5A"), 2);
    EXPECT_EQ(Dump(QStringLiteral("journal"), QStringLiteral("libelle")),
              QStringList{"Transfert des élèves ('E1', 'E''4\\') de la classe de 6A vers la classe de 5A"});
    // The box names the students moved, both classes and the students refused.
    EXPECT_EQ(ResumeTransfert(3, r), QStringLiteral("Nombre d'élèves à transférer : 3\r\nNombre d'élèves transférés : 2\r\n"
                                                    "Nombre d'élèves non transférés : 1\r\n"
                                                    "Transféré(s) de la classe de 6A (Sixième A) vers la classe de 5A (Cinquième A) :\r\n"
                                                    "E1 - Nom E1 Prénom\r\nE'4\\ - Nom E'4\\ Prénom\r\n"
                                                    "Resté(s) en classe de 6A (Sixième A) :\r\n  +++ E2 --- Nom E2 Prénom\r\n"
                                                    "  ---> Veuillez annuler tous les versements effectués par ces élèves avant "
                                                    "de les transférer"));

    // Everyone refused: nothing is written.
    const TResultatTransfert rien = TransfererEleves(Eleves({"E2"}), QStringLiteral("6A"), QStringLiteral("5A"), QStringLiteral("admin"));
    EXPECT_TRUE(rien.Acceptes.isEmpty());
    EXPECT_EQ(ClasseDe(QStringLiteral("E2")), QStringLiteral("6A"));
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
}

// The box after a transfer names twenty students of each group, then how many more.
TEST_F(ClassTransferTest, TheBoxNamesTwentyStudentsOfEachGroupThenCountsTheOthers)
{
    const auto eleves = [](const char* prefixe, int n) {
        QList<TEleveTransfert> l;
        for (int i = 1; i <= n; ++i)
            l << TEleveTransfert{QStringLiteral("%1%2").arg(QLatin1String(prefixe)).arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Nom"),
                                 QStringLiteral("Prénom")};
        return l;
    };
    const QString vers = QStringLiteral("Transféré(s) de la classe de 6A (Sixième A) vers la classe de 6B (Sixième B) :");
    const QString restes = QStringLiteral("Resté(s) en classe de 6A (Sixième A) :");
    const QString conseil = QStringLiteral("  ---> Veuillez annuler tous les versements effectués par ces élèves avant de les transférer");
    const struct {
        int acceptes, refuses;
        QStringList attendu;  // the lines after the three counts
    } cas[] = {
        {1, 0, {vers, "A01 - Nom Prénom"}},
        {20, 0, QStringList{vers} << "A01 - Nom Prénom" << QStringList(18, QString()) << "A20 - Nom Prénom"},
        {22, 0, QStringList{vers} << "A01 - Nom Prénom" << QStringList(19, QString()) << "… et 2 autre(s)."},
        {1, 21, QStringList{vers, "A01 - Nom Prénom", restes, "  +++ R01 --- Nom Prénom"} << QStringList(19, QString())
                                                                                        << "… et 1 autre(s)." << conseil},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.acceptes).arg(c.refuses).toStdString());
        TResultatTransfert r{eleves("A", c.acceptes), eleves("R", c.refuses), QStringLiteral("6A (Sixième A)"), QStringLiteral("6B (Sixième B)")};
        const QStringList lignes = ResumeTransfert(c.acceptes + c.refuses, r).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lignes.size(), 3 + c.attendu.size());
        EXPECT_EQ(lignes.mid(0, 3), (QStringList{QStringLiteral("Nombre d'élèves à transférer : %1").arg(c.acceptes + c.refuses),
                                                 QStringLiteral("Nombre d'élèves transférés : %1").arg(c.acceptes),
                                                 QStringLiteral("Nombre d'élèves non transférés : %1").arg(c.refuses)}));
        // The lines left empty in the table are the named students between the first and the last.
        for (int i = 0; i < c.attendu.size(); ++i)
            if (!c.attendu[i].isEmpty()) EXPECT_EQ(lignes[3 + i], c.attendu[i]) << i;
    }
}

TEST_F(ClassTransferTest, AFailedTransferLeavesNothingBehindFeesIncluded)
{
    // E1 already holds a mark on the destination's "Devoir 1": moving his own there collides.
    Exec(QStringLiteral("INSERT INTO note (id, eleve, note, id_proportion) VALUES (301, 'E1', 5, 21);"
                        "INSERT INTO tranche_eleve (id_tranche, mat_eleve, montant, etat) VALUES (2, 'E1', 25000, 'N')"));
    const QStringList notes = Dump(QStringLiteral("note"), QStringLiteral("id, id_proportion"));
    EXPECT_FALSE(Raised([&] {
                     TransfererEleves(Eleves({"E1"}), QStringLiteral("6A"), QStringLiteral("5A"), QStringLiteral("admin"));
                 }).isEmpty());
    EXPECT_EQ(ClasseDe(QStringLiteral("E1")), QStringLiteral("6A"));
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche")), QStringList{"E1|2"});
    EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id, id_proportion")), notes);
    EXPECT_EQ(Count(QStringLiteral("modifications_notes")), 3);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_EQ(Effectif("6A"), 9);  // as seeded: not recounted
}

// A fee step that fails is told in one box: what failed, that the transfer was undone, and why.
TEST_F(ClassTransferTest, AFailedFeeStepIsToldInOneBoxThatSaysTheTransferWasUndone)
{
    Session().Login = QStringLiteral("admin");
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '1';"
                        "CREATE TRIGGER refus_tranche_eleve BEFORE INSERT ON tranche_eleve FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du serveur'"));
    TFormTransfertEleve f;
    f.Preparer();
    Choisir(f.ComboBoxClasseDepart, "6A");
    Choisir(f.ComboBoxClasseDestination, "5A");  // another level: the fees are reset
    ASSERT_TRUE(f.CheckListBoxEleves->item(0)->text().startsWith(QStringLiteral("E1 ")));
    f.CheckListBoxEleves->item(0)->setCheckState(Qt::Checked);
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    f.CandidatsSelectionneClick();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[0], QStringLiteral("Confirmez-vous ce transfert?"));
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous ce transfert?")), mrNo);
    EXPECT_EQ(DialogTest::Texts()[1],
              QStringLiteral("Le transfert de la classe de 6A vers la classe de 5A n'a pas été fait : la mise à jour des frais de "
                             "scolarité des élèves qui changent de niveau a échoué.\r\nTout a été annulé : aucun élève n'a changé "
                             "de classe, leurs frais et leurs notes sont inchangés.\r\nCause : refus du serveur"));
    EXPECT_EQ(ClasseDe(QStringLiteral("E1")), QStringLiteral("6A"));
    EXPECT_EQ(Count(QStringLiteral("note"), QStringLiteral("eleve = 'E1'")), 5);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_EQ(f.CheckListBoxEleves->count(), 3);
}

TEST_F(ClassTransferTest, TheFormRefusesPicksAtRandomAndTransfers)
{
    Session().Login = QStringLiteral("admin");
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '1'"));
    TFormTransfertEleve f;
    f.Preparer();
    ASSERT_EQ(f.ComboBoxClasseDepart->currentText(), f.ComboBoxClasseDestination->currentText());
    Choisir(f.ComboBoxClasseDepart, "6A");
    Choisir(f.ComboBoxClasseDestination, "6A");
    EXPECT_EQ(f.ListeMatieresClasseDepart, (QStringList{"MATH", "FR", "HIST"}));
    ASSERT_EQ(f.CheckListBoxEleves->count(), 3);  // E1, E2, E'4\ (E3 excluded)
    EXPECT_EQ(f.LabelTotal->text(), QStringLiteral("Total : 3"));
    EXPECT_TRUE(f.CheckListBoxEleves->item(0)->text().startsWith(QStringLiteral("E1      - Abena Luc")));

    // Nobody ticked, then the same class on both sides.
    f.CandidatsSelectionneClick();
    f.CheckBoxElevesSelectionner->click();
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 3"));
    f.CandidatsSelectionneClick();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Vous devez sélectionner au moins un élève.",
                                                "Vous devez sélectionner des classes différentes."}));

    // The random pick: bounds, then exactly n and then one.
    DialogTest::Reset();
    for (const char* n : {"0", "4", ""}) {
        f.JvValidateEditNombre->setText(QLatin1String(n));
        f.ButtonSelectionAleatoireClick();
    }
    EXPECT_EQ(DialogTest::Texts(),
              QStringList(3, QStringLiteral("Le nombre d'élèves à sélectionner est incorrect.\r\nIl doit être compris entre 1 et 3")));
    f.JvValidateEditNombre->setText(QStringLiteral("3"));
    f.ButtonSelectionAleatoireClick();
    EXPECT_EQ(f.CheckBoxElevesSelectionner->checkState(), Qt::Checked);
    f.JvValidateEditNombre->setText(QStringLiteral("1"));
    f.ButtonSelectionAleatoireClick();
    EXPECT_EQ(f.CheckBoxElevesSelectionner->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 1"));

    // A filter holding a quote runs.
    f.EditRecherche->setText(QStringLiteral("o'n"));
    ASSERT_EQ(f.CheckListBoxEleves->count(), 1);
    EXPECT_EQ(f.LabelSelection->text(), QStringLiteral("Sélection : 0"));
    f.EditRecherche->clear();

    // Tick Abena, transfer to 6B after the confirmation.
    Choisir(f.ComboBoxClasseDestination, "6B");
    EXPECT_EQ(f.ListeMatieresClasseDestination, (QStringList{"MATH", "FR"}));
    f.CheckListBoxEleves->item(0)->setCheckState(Qt::Checked);
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    f.CandidatsSelectionneClick();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[0], QStringLiteral("Confirmez-vous ce transfert?"));
    EXPECT_EQ(DialogTest::Texts()[1], QStringLiteral("Nombre d'élèves à transférer : 1\r\nNombre d'élèves transférés : 1\r\n"
                                                     "Nombre d'élèves non transférés : 0\r\n"
                                                     "Transféré(s) de la classe de 6A (Sixième A) vers la classe de 6B (Sixième B) :\r\n"
                                                     "E1 - Abena Luc"));
    EXPECT_EQ(ClasseDe(QStringLiteral("E1")), QStringLiteral("6B"));
    EXPECT_EQ(f.CheckListBoxEleves->count(), 2);
    EXPECT_EQ(f.LabelTotal->text(), QStringLiteral("Total : 2"));
    EXPECT_EQ(f.CheckBoxElevesSelectionner->checkState(), Qt::Unchecked);
}

// The name filter of the transfer takes "%" and "_" as the letters typed, as the other searches do.
TEST_F(ClassTransferTest, TheNameFilterTakesPercentAndUnderscoreAsTyped)
{
    Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('E9', 'Remise 100%', 'Zoé', 'élève')"));
    Exec(QStringLiteral("INSERT INTO eleve (mat, sexe, idclasse, en_regle, exclu) VALUES ('E9', 'F', '6A', '1', '0')"));
    const auto mats = [](const QString& filtre) {
        QStringList out;
        for (const TEleveTransfert& e : LireElevesATransferer(QStringLiteral("6A"), false, filtre)) out << e.Matricule;
        return out;
    };
    EXPECT_EQ(mats(QStringLiteral("%")), QStringList{"E9"});
    EXPECT_EQ(mats(QStringLiteral("100%")), QStringList{"E9"});
    EXPECT_EQ(mats(QStringLiteral("_")), QStringList{});
    EXPECT_EQ(mats(QStringLiteral("B_lla")), QStringList{});
    EXPECT_EQ(mats(QStringLiteral("bella")), QStringList{"E2"});
}

// A student moved by another workstation since the list was read: nothing is transferred (his
// marks are on the other class's assignments now), the box names him and his class, and the form
// reads its list again.
TEST_F(ClassTransferTest, AStudentMovedElsewhereSinceTheListWasReadStopsTheTransfer)
{
    Session().Login = QStringLiteral("admin");
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '1'"));
    TFormTransfertEleve f;
    f.Preparer();
    Choisir(f.ComboBoxClasseDepart, "6A");
    Choisir(f.ComboBoxClasseDestination, "5A");
    ASSERT_EQ(f.CheckListBoxEleves->count(), 3);
    f.CheckBoxElevesSelectionner->click();

    // Another workstation moves E1 to 6B and his marks to 6B's assignment.
    Exec(QStringLiteral("UPDATE eleve SET idclasse = '6B' WHERE mat = 'E1'; UPDATE note SET id_proportion = 11 WHERE id = 101"));
    const QStringList notes = Dump(QStringLiteral("note"), QStringLiteral("id, eleve, id_proportion"));
    const QStringList eleves = Dump(QStringLiteral("eleve"), QStringLiteral("mat, idclasse"));
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    f.CandidatsSelectionneClick();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts()[1],
              QStringLiteral("Aucun élève n'a été transféré : cet élève n'est plus en classe de 6A (changement fait sur un autre "
                             "poste depuis la lecture de la liste) :\r\nE1 - Abena Luc (classe de 6B)"));
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id, eleve, id_proportion")), notes);
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, idclasse")), eleves);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    // The list shows the class as it now stands.
    EXPECT_EQ(f.CheckListBoxEleves->count(), 2);
    EXPECT_EQ(f.LabelTotal->text(), QStringLiteral("Total : 2"));

    // The routine alone, for two students moved out (one of them left without class).
    Exec(QStringLiteral("UPDATE eleve SET idclasse = NULL WHERE mat = 'E2'"));
    EXPECT_EQ(Raised([&] { TransfererEleves(Eleves({"E2", "E1"}), QStringLiteral("6A"), QStringLiteral("5A"), QStringLiteral("admin")); }),
              QStringLiteral("Aucun élève n'a été transféré : ces élèves ne sont plus en classe de 6A (changement fait sur un autre "
                             "poste depuis la lecture de la liste) :\r\nE1 - Nom E1 Prénom (classe de 6B)\r\nE2 - Nom E2 Prénom (sans classe)"));
}

// A class deleted on another workstation since the lists were read: the refusal names it, whether
// it is the destination or the departure, and nothing is transferred.
TEST_F(ClassTransferTest, AClassDeletedMeanwhileIsNamedAndNothingIsTransferred)
{
    Session().Login = QStringLiteral("admin");
    const QString suite = QStringLiteral(" n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Aucun élève n'a été transféré.");
    const struct {
        const char* nom;
        QString suppression;  // the other workstation's
        QString depart, arrivee;
        QString refus;
    } cas[] = {
        {"the destination, empty", QStringLiteral("DELETE FROM classe WHERE code = '5A'"), QStringLiteral("6A"), QStringLiteral("5A"),
         QStringLiteral("La classe « 5A »") + suite},
        {"the departure, once its students were moved out",
         QStringLiteral("UPDATE eleve SET idclasse = '6B' WHERE idclasse = '6A'; DELETE FROM classe WHERE code = '6A'"), QStringLiteral("6A"),
         QStringLiteral("6B"), QStringLiteral("La classe « 6A »") + suite},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec(c.suppression);
        const QStringList notes = Dump(QStringLiteral("note"), QStringLiteral("id, eleve, id_proportion"));
        const QStringList eleves = Dump(QStringLiteral("eleve"), QStringLiteral("mat, idclasse"));
        const QStringList classes = Dump(QStringLiteral("classe"), QStringLiteral("code, effectif"));
        EXPECT_EQ(Raised([&] { TransfererEleves(Eleves({"E1", "E2"}), c.depart, c.arrivee, QStringLiteral("admin")); }), c.refus);
        EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id, eleve, id_proportion")), notes);
        EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, idclasse")), eleves);
        EXPECT_EQ(Dump(QStringLiteral("classe"), QStringLiteral("code, effectif")), classes);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
