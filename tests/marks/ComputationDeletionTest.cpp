// A computation that stores rows of a whole class at once (its sequence marks, its averages, the
// decisions of its level, the copy of an assignment's marks into another), run while the deletion
// of one of the class's students is under way on another workstation of the same server: the
// computation waits for the deletion, then stores nothing for the student deleted, and everything
// for his classmate. On one server, and with the guard rows a node of a cluster writes; none of them
// stays.
//
// The interleaving is held by events: the deletion stops once it has deleted the student's record
// (a trigger of the test, for its connection only, updates a row that another connection keeps
// locked), and goes on when that connection commits.

#include "MarksFixture.h"

#include "AutrePoste.h"
#include "CoursesCluster.h"
#include "DonneesReconductionNotes.h"
#include "EcritureEnTransaction.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport.h"
#include "VerrouLignes.h"

#include <functional>
#include <memory>

namespace {

// A computation of class <prefixe>, whose student <prefixe>a is deleted meanwhile; <prefixe>b stays.
struct TCalculPendantSuppression {
    const char* nom;
    const char* prefixe;
    std::function<void(const QString& classe)> preparer;
    std::function<bool(const QString& classe)> calculer;
    QString lignesDuCamarade;  // counts the rows stored for the classmate (%1)
};

class ComputationDeletion : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
        Direct->Execute(QStringLiteral("CREATE TRIGGER pause_eleve_supprime AFTER DELETE ON eleve FOR EACH ROW BEGIN IF @pause_ici = 1 "
                                       "THEN UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END"));
    }

    void TearDown() override
    {
        EcrireGardesSurServeurSeul(false);
        MarksTest::TearDown();
    }

    // The class, its level, the subject MATH, the student to delete and his classmate.
    void Classe(const QString& c, const QString& niveau = QStringLiteral("N6"))
    {
        Exec(QStringLiteral("INSERT IGNORE INTO niveau(code, nom, ordre) VALUES('%1', 'Niveau %1', 1)").arg(niveau));
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('%1', 'Classe %1', '%2', 0, 1)")
                 .arg(c, niveau));
        AddSubject(c, QStringLiteral("MATH"), 2);
        AddStudent(c + QLatin1Char('a'), c);
        AddStudent(c + QLatin1Char('b'), c);
    }

    std::vector<TCalculPendantSuppression> Cas()
    {
        const auto notes = [this](const QString& c) {
            Classe(c);
            const QString devoir = AddSetup(c, QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}}).value(0);
            Mark(c + QLatin1Char('a'), devoir, 12);
            Mark(c + QLatin1Char('b'), devoir, 15);
            AddSetup(c, QStringLiteral("MATH"), QStringLiteral("2"), {{QStringLiteral("Devoir 1"), 100}});
        };
        const auto moyennes = [](int type, int periode, const QString& c) {
            ExecuterEnTransaction([&] {
                QString message;
                if (!CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, c, false, message)) throw EEcritureAbandonnee(message);
            });
            return true;
        };
        return {
            {"sequence marks", "S", notes, [](const QString& c) { return CalculNotesSequentiellesClasse(QStringLiteral("1"), c, 1); },
             QStringLiteral("SELECT COUNT(*) FROM notes_sequentielles WHERE eleve = '%1' AND `sequence` = '1' AND note = 15")},
            {"sequence averages", "M",
             [this](const QString& c) {
                 Classe(c);
                 for (const QChar e : {QLatin1Char('a'), QLatin1Char('b')})
                     Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                                         "VALUES('%1', 'MATH', '1', 13, '0', '1')")
                              .arg(c + e));
             },
             [moyennes](const QString& c) { return moyennes(MOYENNE_SEQUENTIELLE, 1, c); },
             QStringLiteral("SELECT COUNT(*) FROM moyenne_seq WHERE eleve = '%1' AND `sequence` = '1' AND moyenne = 13")},
            {"annual averages", "A",
             [this](const QString& c) {
                 Classe(c);
                 for (const QChar e : {QLatin1Char('a'), QLatin1Char('b')})
                     for (int s = 1; s <= 6; ++s)
                         Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '%2', 11, '1')")
                                  .arg(c + e)
                                  .arg(s));
             },
             [moyennes](const QString& c) { return moyennes(MOYENNE_ANNUELLE, -1, c); },
             QStringLiteral("SELECT COUNT(*) FROM moyenne_an WHERE eleve = '%1' AND moyenne = 11")},
            {"decisions of the level", "D",
             [this](const QString& c) {
                 Classe(c, QStringLiteral("V") + c);
                 for (const QChar e : {QLatin1Char('a'), QLatin1Char('b')})
                     Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES('%1', 12, '1')").arg(c + e));
             },
             [this](const QString& c) { return CalculDecisionsNiveau(QStringLiteral("V") + c, Year).Decisions == 1; },
             QStringLiteral("SELECT COUNT(*) FROM decision WHERE mat = '%1'")},
            {"carry-over of marks", "R", notes,
             [](const QString& c) {
                 const QString refus = ReconduireNotes(c, {QStringLiteral("MATH"), QStringLiteral("Maths"), QStringLiteral("1"), QStringLiteral("Devoir 1")},
                                                       {QStringLiteral("MATH"), QStringLiteral("Maths"), QStringLiteral("2"), QStringLiteral("Devoir 1")});
                 if (!refus.isEmpty()) throw ERefus(refus);
                 return true;
             },
             QStringLiteral("SELECT COUNT(*) FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                            "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE N.eleve = '%1' AND C.`sequence` = '2' "
                            "AND N.note = 15")},
        };
    }

    // A workstation of this server, its writes stopping where the trigger stops them when `arret`.
    static std::unique_ptr<TPoste> Poste(bool arret, std::function<bool()> travail, QString& echec)
    {
        return std::make_unique<TPoste>([arret, travail = std::move(travail), &echec] {
            if (arret) TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            echec = grappe::EchecEcriture(travail);
        });
    }
};

} // namespace

TEST_F(ComputationDeletion, AComputationDuringAStudentsDeletionWaitsForItAndStoresNothingForHim)
{
    // The rows left of the student deleted: rows of nobody.
    const QString lignesDuSupprime = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM notes_sequentielles WHERE eleve = '%1') + (SELECT COUNT(*) FROM moyenne_seq WHERE eleve = '%1') "
        "+ (SELECT COUNT(*) FROM moyenne_an WHERE eleve = '%1') + (SELECT COUNT(*) FROM decision WHERE mat = '%1') "
        "+ (SELECT COUNT(*) FROM note WHERE eleve = '%1')");
    for (const bool gardes : {false, true}) {
        EcrireGardesSurServeurSeul(gardes);
        for (const TCalculPendantSuppression& k : Cas()) {
            const QString classe = QLatin1String(k.prefixe) + (gardes ? QStringLiteral("2") : QStringLiteral("1"));
            SCOPED_TRACE(std::string(k.nom) + (gardes ? ", guard rows written" : ", one server"));
            k.preparer(classe);
            DialogTest::Reset();
            const QString eleve = classe + QLatin1Char('a');
            // The deletion stops once the student's record is deleted, its transaction open.
            QString echecSuppression, echecCalcul;
            TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                     QStringLiteral("FALSE"));
            auto suppression = Poste(true, [&] {
                return SupprimerEleveConsulte(QStringLiteral("admin"), eleve, QStringLiteral("Nom") + eleve,
                                              QStringLiteral("Prenom") + eleve, classe);
            }, echecSuppression);
            ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, *suppression)) << "the deletion did not stop: " << echecSuppression.toStdString();
            ASSERT_FALSE(suppression->Fini()) << echecSuppression.toStdString();
            // The computation meanwhile: seen waiting for the deletion (unless it ended first).
            auto calcul = Poste(false, [&] { return k.calculer(classe); }, echecCalcul);
            const bool calculEnAttente = AttendreSonAttenteDeVerrou(Direct, *calcul);
            EXPECT_EQ(tenant.Finir(), "");
            EXPECT_EQ(suppression->Attendre(), "");
            EXPECT_EQ(calcul->Attendre(), "");
            EXPECT_EQ(echecSuppression, "") << DialogTest::Texts().join('\n').toStdString();
            EXPECT_EQ(echecCalcul, "") << DialogTest::Texts().join('\n').toStdString();
            EXPECT_TRUE(calculEnAttente) << "the computation did not wait for the deletion";
            // Nothing of the student deleted; his classmate's row stored.
            EXPECT_EQ(Scalar(lignesDuSupprime.arg(eleve)).toInt(), 0) << "row(s) of nobody";
            EXPECT_EQ(Scalar(k.lignesDuCamarade.arg(classe + QLatin1Char('b'))).toInt(), 1);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM garde_eleve")).toInt(), 0);
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        }
    }
}

// Marks of nobody left in the source assignment (their student deleted, by an earlier program or by
// hand): the carry-over copies only the marks of recorded students, and with none left it refuses
// as for an assignment without marks, writing nothing.
TEST_F(ComputationDeletion, TheCarryOverCopiesNoMarkOfNobody)
{
    Classe(QStringLiteral("6R"));
    const QString devoir = AddSetup(QStringLiteral("6R"), QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}})
                               .value(0);
    const QString cible = AddSetup(QStringLiteral("6R"), QStringLiteral("MATH"), QStringLiteral("2"), {{QStringLiteral("Devoir 1"), 100}})
                              .value(0);
    Mark(QStringLiteral("6Ra"), devoir, 12);
    Mark(QStringLiteral("6Rb"), devoir, 15);
    Mark(QStringLiteral("ORPHELIN"), devoir, 9);
    const TDevoirDesigne source{QStringLiteral("MATH"), QStringLiteral("Maths"), QStringLiteral("1"), QStringLiteral("Devoir 1")};
    const TDevoirDesigne vers{QStringLiteral("MATH"), QStringLiteral("Maths"), QStringLiteral("2"), QStringLiteral("Devoir 1")};
    // The marks of the two students: the third is nobody's.
    TBilanReconduction bilan;
    EXPECT_EQ(ReconduireNotes(QStringLiteral("6R"), source, vers, &bilan), "");
    EXPECT_EQ(bilan.Notes, 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(eleve ORDER BY eleve) FROM note WHERE id_proportion = %1").arg(cible)).toString(),
              QStringLiteral("6Ra,6Rb"));
    // With nobody's marks alone: refused, nothing written.
    Exec(QStringLiteral("DELETE FROM note WHERE id_proportion = %1").arg(cible));
    Exec(QStringLiteral("DELETE FROM note WHERE eleve IN ('6Ra', '6Rb')"));
    EXPECT_EQ(ReconduireNotes(QStringLiteral("6R"), source, vers), QStringLiteral("La note de Maths pour la séquence 1 n'est pas encore saisie"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM note WHERE id_proportion = %1").arg(cible)).toInt(), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
