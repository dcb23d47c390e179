// Transactions of the marks routines opened inside a caller's transaction, and the one annual mark
// of a subject read by the view and by the annual work table.

#include "MarksFixture.h"

#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"

class MarksTransactions : public MarksTest {};

// A routine that opens its own transaction, called while one is open, refuses and leaves the
// caller's transaction and what it wrote as they were. The message it would show with its refusal
// is refused too (no window opens while a transaction is open): it raises instead.
TEST_F(MarksTransactions, RoutinesLeaveTheCallersTransactionAlone)
{
    SeedClass6A();
    TQDataModule->StartTransaction();
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO salle(nom) VALUES('S1')"));
    DialogTest::Reset();
    EXPECT_THROW(CalculNotesSequentiellesClasse(QStringLiteral("1"), QStringLiteral("6A"), 1), EFenetreEnTransaction);
    ASSERT_EQ(DialogTest::RefusEnTransaction().size(), 1);
    EXPECT_TRUE(DialogTest::RefusEnTransaction()[0].contains(QStringLiteral("Une transaction est déjà ouverte.")));
    EXPECT_TRUE(DialogTest::Messages().empty());
    EXPECT_TRUE(TQDataModule->TQSQLConnection->InTransaction());
    EXPECT_THROW(CreateTableNotesTrimEnseignant(1, QStringLiteral("PMATH")), Exception);
    EXPECT_TRUE(TQDataModule->TQSQLConnection->InTransaction());
    TQDataModule->CommitTransaction();
    EXPECT_EQ(Count(QStringLiteral("salle"), QStringLiteral("nom = 'S1'")), 1);
    DialogTest::Reset();
}

// The annual mark of a subject is the same unrounded mean in the view and in the work table.
TEST_F(MarksTransactions, AnnualMarkHasOneDefinition)
{
    Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('6Z', 'Z', 'N6', 0, 1)"));
    Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe) VALUES('Z1', '6Z', '0', '1', 'M')"));
    Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) VALUES('6Z', 'MATH', 2, 1, 'P')"));
    const double notes[] = {10, 10, 10, 10, 10, 10.01};  // mean 10.001666...
    for (int s = 1; s <= 6; ++s)
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                            "VALUES('Z1', 'MATH', '%1', %2, '0', '1')").arg(s).arg(notes[s - 1]));
    const double vue = Scalar(QStringLiteral("SELECT note FROM notes_annuelles WHERE eleve = 'Z1'")).toDouble();
    Exec(QStringLiteral("CREATE TEMPORARY TABLE notes_annuelles_tout (note DOUBLE, dispense VARCHAR(2), valide VARCHAR(2), "
                        "matiere VARCHAR(40), eleve VARCHAR(30))"));
    Exec(QStringLiteral("CALL CREATE_TABLE_NOTES_ANNUELLES('MATH')"));
    const double table = Scalar(QStringLiteral("SELECT note FROM notes_annuelles_tout WHERE eleve = 'Z1'")).toDouble();
    EXPECT_NEAR(vue, 60.01 / 6, 1e-9);
    EXPECT_DOUBLE_EQ(table, vue);
}
