// A new student's fee instalments and marks rows, and the fee step of a class transfer.

#include "StudentFixture.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"

#include <memory>

TEST_F(StudentTest, NewStudentsGetTheInstalmentsOfTheirLevel)
{
    int before = Inserts();
    ParametrageDesFraisParEleve({QStringLiteral("E1"), kOdd}, QStringLiteral("6A"));
    EXPECT_EQ(Inserts() - before, 1);
    // Compulsory fees 1 and 2 of level 6E (instalments 1, 2, 3); the optional fee 3 is left out.
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche, montant, etat")),
              QStringList({QStringLiteral("E'4\\|1|10000|V"), QStringLiteral("E'4\\|2|25000|V"), QStringLiteral("E'4\\|3|25000|V"),
                           QStringLiteral("E1|1|10000|V"), QStringLiteral("E1|2|25000|V"), QStringLiteral("E1|3|25000|V")}));

    // The state of the level attachment is copied; a fractional amount keeps its "." whatever the locale.
    Exec(QStringLiteral("DELETE FROM tranche_eleve"));
    ParametrageDesFraisParEleve({QStringLiteral("E5")}, QStringLiteral("5A"));
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche, montant, etat")),
              QStringList({QStringLiteral("E5|1|10000|V"), QStringLiteral("E5|5|12500.5|N")}));

    // No compulsory fee, or no student: no statement at all.
    before = Inserts();
    ParametrageDesFraisParEleve({QStringLiteral("E1")}, QStringLiteral("F1A"));
    ParametrageDesFraisParEleve({}, QStringLiteral("6A"));
    EXPECT_EQ(Inserts() - before, 0);

    // 3 students and 67 instalments: 201 rows in two statements of 200 and 1.
    Exec(QStringLiteral("DELETE FROM tranche_eleve;"
                        "INSERT INTO niveau (code, nom, ordre, id_section) VALUES ('BIG', 'Big', 9, 1);"
                        "INSERT INTO classe (code, lib, niv, id_langue) VALUES ('BIGA', 'Big A', 'BIG', 1);"
                        "INSERT INTO frais (id, libelle, montant, priorite) VALUES (9, 'Multi', 67, 9);"
                        "INSERT INTO frais_niveau (id_frais, code_niveau, etat, optionnel) VALUES (9, 'BIG', 'V', '0');"
                        "INSERT INTO tranche (id_frais, montant) SELECT 9, seq FROM seq_1_to_67"));
    before = Inserts();
    ParametrageDesFraisParEleve({QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")}, QStringLiteral("BIGA"));
    EXPECT_EQ(Inserts() - before, 2);
    EXPECT_EQ(Count(QStringLiteral("tranche_eleve")), 201);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(montant) FROM tranche_eleve")).toInt(), 3 * 67 * 68 / 2);
}

// A level that asks no fee (a new school whose fees are not set up) leaves nothing to pay: its
// students are in good standing, so the "students in good standing only" printouts list them. A
// level whose instalments are due puts them out of standing until they pay.
TEST_F(StudentTest, StudentsOfALevelWithoutFeesAreInGoodStanding)
{
    const auto standing = [this] { return Dump(QStringLiteral("eleve"), QStringLiteral("mat, en_regle")); };
    ParametrageDesFraisParEleve({QStringLiteral("E2"), kOdd}, QStringLiteral("F1A"));  // F1: no compulsory fee
    EXPECT_EQ(standing(), QStringList({QStringLiteral("E'4\\|1"), QStringLiteral("E1|1"), QStringLiteral("E2|1"),
                                       QStringLiteral("E3|1"), QStringLiteral("E5|1")}));
    ParametrageDesFraisParEleve({QStringLiteral("E2"), QStringLiteral("E5")}, QStringLiteral("6A"));  // 6E: 60 000 due
    EXPECT_EQ(standing(), QStringList({QStringLiteral("E'4\\|1"), QStringLiteral("E1|1"), QStringLiteral("E2|0"),
                                       QStringLiteral("E3|1"), QStringLiteral("E5|0")}));
    // A level whose only instalments are of nothing asks nothing either.
    Exec(QStringLiteral("INSERT INTO frais (id, libelle, montant, priorite) VALUES (9, 'Gratuit', 0, 9);"
                        "INSERT INTO frais_niveau (id_frais, code_niveau, etat, optionnel) VALUES (9, 'F1', 'V', '0');"
                        "INSERT INTO tranche (id_frais, montant) VALUES (9, 0)"));
    ParametrageDesFraisParEleve({QStringLiteral("E5")}, QStringLiteral("F1A"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT en_regle FROM eleve WHERE mat = 'E5'")).toString(), QStringLiteral("1"));
}

TEST_F(StudentTest, NewStudentGetsTheMarksRowsOfHisClassmates)
{
    Exec(QString::fromUtf8(R"SQL(
INSERT INTO personne (mat, nom) VALUES ('N1', 'Nouveau'), ('N''2\', 'Nouveau'), ('N3', 'Nouveau'), ('E6', 'Form');
INSERT INTO eleve (mat, idclasse) VALUES ('N1', '6A'), ('N''2\', '6B'), ('N3', 'F1A'), ('E6', 'F1A');
INSERT INTO config_nb_devoir_seq (id, classe, matiere, `sequence`) VALUES
  (1, '6A', 'MATH', '1'), (2, '6A', 'FR', '1'), (3, '6B', 'MATH', '1');
INSERT INTO proportion_devoirs (id, intitule, proportion, idconfig) VALUES
  (1, 'D1', 50, 1), (2, 'D2', 50, 1), (3, 'D1', 100, 2), (4, 'D1', 100, 3), (5, 'D3', 50, 1);
INSERT INTO note (eleve, note, id_proportion, proportion) VALUES
  ('E1', 12, 1, 50), ('E1', 14, 2, 50), ('E1', 9, 3, 100), ('E2', 11, 1, 50), ('E5', 15, 4, 100);
INSERT INTO notes_sequentielles (eleve, matiere, `sequence`, note, dispense, valide) VALUES
  ('E1', 'MATH', '1', 13, '0', '1'), ('E2', 'MATH', '1', 11, '0', '0'), ('E1', 'FR', '1', 9, '0', '1');
INSERT INTO moyenne_seq (eleve, `sequence`, moyenne, classe) VALUES
  ('E1', '1', 12, '1'), ('E2', '1', 11, '1'), ('E1', '2', 10, '1'), ('E5', '3', 15, '1');
INSERT INTO moyenne_an (eleve, moyenne, classe) VALUES ('E1', 11, '1'), ('E6', 10, '1');
)SQL"));
    InitNotesNouvelEleve(QStringLiteral("N1"));
    // Assignments of the class that hold marks (not D3, not the other class's).
    EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id_proportion, note, proportion"), QStringLiteral("eleve = 'N1'")),
              QStringList({QStringLiteral("1|0|0"), QStringLiteral("2|0|0"), QStringLiteral("3|0|0")}));
    // One row per subject and sequence although two classmates differ in validation.
    const QStringList seq = Dump(QStringLiteral("notes_sequentielles"), QStringLiteral("matiere, `sequence`, note, dispense"),
                                 QStringLiteral("eleve = 'N1'"));
    EXPECT_EQ(seq, QStringList({QStringLiteral("FR|1|0|1"), QStringLiteral("MATH|1|0|1")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT valide FROM notes_sequentielles WHERE eleve = 'N1' AND matiere = 'FR'")).toString(),
              QStringLiteral("1"));
    // Sequence averages and the annual one, not ranked; no term average since the class has none.
    EXPECT_EQ(Dump(QStringLiteral("moyenne_seq"), QStringLiteral("`sequence`, moyenne, classe"), QStringLiteral("eleve = 'N1'")),
              QStringList({QStringLiteral("1|-1|0"), QStringLiteral("2|-1|0")}));
    EXPECT_EQ(Count(QStringLiteral("moyenne_trim"), QStringLiteral("eleve = 'N1'")), 0);
    EXPECT_EQ(Dump(QStringLiteral("moyenne_an"), QStringLiteral("moyenne, classe"), QStringLiteral("eleve = 'N1'")),
              QStringList({QStringLiteral("-1|0")}));

    // With term averages in the class the student gets them too.
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ('N4'); INSERT INTO eleve (mat, idclasse) VALUES ('N4', '6A');"
                        "INSERT INTO moyenne_trim (eleve, trimestre, moyenne, classe) VALUES ('E1', '1', 12, '1')"));
    InitNotesNouvelEleve(QStringLiteral("N4"));
    EXPECT_EQ(Dump(QStringLiteral("moyenne_trim"), QStringLiteral("trimestre, moyenne"), QStringLiteral("eleve = 'N4'")),
              QStringList({QStringLiteral("1|-1")}));

    // Marks but no sequence marks: only the marks (the class's sequence average is not reached).
    InitNotesNouvelEleve(QStringLiteral("N'2\\"));
    EXPECT_EQ(Dump(QStringLiteral("note"), QStringLiteral("id_proportion"), QStringLiteral("eleve = 'N''2\\'")),
              QStringList({QStringLiteral("4")}));
    for (const char* t : {"notes_sequentielles", "moyenne_seq", "moyenne_trim", "moyenne_an"})
        EXPECT_EQ(Count(QString::fromLatin1(t), QStringLiteral("eleve = 'N''2\\'")), 0) << t;

    // No mark in the class: no row at all, even with an annual average there.
    InitNotesNouvelEleve(QStringLiteral("N3"));
    for (const char* t : {"note", "notes_sequentielles", "moyenne_seq", "moyenne_trim", "moyenne_an"})
        EXPECT_EQ(Count(QString::fromLatin1(t), QStringLiteral("eleve = 'N3'")), 0) << t;

    EXPECT_EQ(Raised([] { InitNotesNouvelEleve(QStringLiteral("X'\\")); }),
              QStringLiteral("Une erreur est survenue. Opération annulée.\r\nImpossible de trouver un élève avec ce matricule : X'\\"));
}

class TransferTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        // E1 holds a valid receipt; E2 only a cancelled one, with a payment, a receipt line and a
        // reduction; E'4\ has no fee row at all.
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO tranche_eleve (id, id_tranche, mat_eleve, montant, etat) VALUES
  (10, 1, 'E1', 10000, 'V'), (11, 2, 'E1', 25000, 'V'), (20, 1, 'E2', 10000, 'V'), (21, 2, 'E2', 25000, 'V');
INSERT INTO recu (numero, mat_eleve, etat) VALUES ('R1', 'E1', 'V'), ('R2', 'E2', 'A');
INSERT INTO recu_frais (numero_recu, id_frais_niveau) VALUES ('R1', 1), ('R2', 1);
INSERT INTO versement (montant, id_tranche_eleve, numero_recu) VALUES (10000, 10, 'R1'), (5000, 20, 'R2');
INSERT INTO reduction_frais (montant, mat_eleve) VALUES (1000, 'E1'), (2000, 'E2');
)SQL"));
        for (const QString& m : {QStringLiteral("E1"), QStringLiteral("E2"), kOdd})
            Eleves << new TCEleve(QString(), m, QString(), QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("M"));
    }
    void TearDown() override
    {
        qDeleteAll(Eleves);
        StudentTest::TearDown();
    }

    QStringList FeeRows()
    {
        return Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche, montant, etat")) +
               Dump(QStringLiteral("recu"), QStringLiteral("numero, mat_eleve, etat")) +
               Dump(QStringLiteral("recu_frais"), QStringLiteral("numero_recu, id_frais_niveau")) +
               Dump(QStringLiteral("versement"), QStringLiteral("montant, id_tranche_eleve, numero_recu")) +
               Dump(QStringLiteral("reduction_frais"), QStringLiteral("montant, mat_eleve"));
    }

    static TCClasse* Classe(const char* code, const char* niveau)
    {
        return new TCClasse(new TCNiveau(QString::fromLatin1(niveau), QString(), 1), QString::fromLatin1(code), QString());
    }

    QList<TCEleve*> Eleves;
    QList<TCEleve*> Refuses, Acceptes;
};

TEST_F(TransferTest, SameLevelAcceptsEveryoneAndKeepsTheFees)
{
    const QStringList before = FeeRows();
    std::unique_ptr<TCClasse> from(Classe("6A", "6E")), to(Classe("6B", "6E"));
    TQDataModule->StartTransaction();
    PrepareFraisTransfertEleves(Eleves, from.get(), to.get(), Refuses, Acceptes);
    TQDataModule->CommitTransaction();
    EXPECT_TRUE(Refuses.isEmpty());
    EXPECT_EQ(Acceptes, Eleves);  // the very objects, in order
    EXPECT_EQ(FeeRows(), before);
}

TEST_F(TransferTest, OtherLevelReplacesTheFeesInsideTheTransfersTransaction)
{
    const QStringList before = FeeRows();
    std::unique_ptr<TCClasse> from(Classe("6A", "6E")), to(Classe("5A", "5E"));

    // Without the transfer's transaction the step refuses to run and changes nothing.
    EXPECT_TRUE(Raised([&] { PrepareFraisTransfertEleves(Eleves, from.get(), to.get(), Refuses, Acceptes); })
                    .startsWith(QStringLiteral("Une erreur est survenue :\r\n")));
    EXPECT_EQ(FeeRows(), before);
    EXPECT_TRUE(Refuses.isEmpty() && Acceptes.isEmpty());

    // A transfer that fails after the fee step rolls the fee step back with it.
    TQDataModule->StartTransaction();
    PrepareFraisTransfertEleves(Eleves, from.get(), to.get(), Refuses, Acceptes);
    // Inside the transaction the new level's instalments are there.
    EXPECT_EQ(ModuleScalar(QStringLiteral("SELECT COUNT(*) FROM tranche_eleve WHERE id_tranche = 5")).toInt(), 2);
    TQDataModule->RollbackTransaction();
    EXPECT_EQ(FeeRows(), before);

    Refuses.clear();
    Acceptes.clear();
    TQDataModule->StartTransaction();
    PrepareFraisTransfertEleves(Eleves, from.get(), to.get(), Refuses, Acceptes);
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Refuses, QList<TCEleve*>({Eleves[0]}));
    EXPECT_EQ(Acceptes, QList<TCEleve*>({Eleves[1], Eleves[2]}));
    // E1 keeps everything; E2 loses his receipts, payments, instalments and reductions; both accepted
    // students get the instalments of level 5E.
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche, montant, etat")),
              QStringList({QStringLiteral("E'4\\|1|10000|V"), QStringLiteral("E'4\\|5|12500.5|N"), QStringLiteral("E1|1|10000|V"),
                           QStringLiteral("E1|2|25000|V"), QStringLiteral("E2|1|10000|V"), QStringLiteral("E2|5|12500.5|N")}));
    EXPECT_EQ(Dump(QStringLiteral("recu"), QStringLiteral("numero")), QStringList({QStringLiteral("R1")}));
    EXPECT_EQ(Dump(QStringLiteral("recu_frais"), QStringLiteral("numero_recu")), QStringList({QStringLiteral("R1")}));
    EXPECT_EQ(Dump(QStringLiteral("versement"), QStringLiteral("numero_recu")), QStringList({QStringLiteral("R1")}));
    EXPECT_EQ(Dump(QStringLiteral("reduction_frais"), QStringLiteral("mat_eleve")), QStringList({QStringLiteral("E1")}));
    EXPECT_TRUE(ADejaEffectuerUnVersement(QStringLiteral("E1")));
    EXPECT_FALSE(ADejaEffectuerUnVersement(QStringLiteral("E2")));
    // The accepted students owe the new level's instalments; the refused one keeps his standing.
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, en_regle"), QStringLiteral("mat IN ('E1', 'E2', 'E''4\\')")),
              QStringList({QStringLiteral("E'4\\|0"), QStringLiteral("E1|1"), QStringLiteral("E2|0")}));
}

// A student moved to a level that asks no fee is in good standing there.
TEST_F(TransferTest, ALevelWithoutFeesPutsTheMovedStudentsInGoodStanding)
{
    Exec(QStringLiteral("UPDATE eleve SET en_regle = '0'"));
    std::unique_ptr<TCClasse> from(Classe("6A", "6E")), to(Classe("F1A", "F1"));
    TQDataModule->StartTransaction();
    PrepareFraisTransfertEleves(Eleves, from.get(), to.get(), Refuses, Acceptes);
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Acceptes, QList<TCEleve*>({Eleves[1], Eleves[2]}));
    EXPECT_EQ(Dump(QStringLiteral("eleve"), QStringLiteral("mat, en_regle"), QStringLiteral("mat IN ('E1', 'E2', 'E''4\\')")),
              QStringList({QStringLiteral("E'4\\|1"), QStringLiteral("E1|0"), QStringLiteral("E2|1")}));
}
