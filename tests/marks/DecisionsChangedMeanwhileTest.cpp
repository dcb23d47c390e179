// The end-of-year decisions of a level against the writes of what a decision rests on besides the
// average, made on another workstation while the decisions run: a derogation, an absence, the
// level's thresholds. Each write is held once it has written, its transaction open (a trigger of
// the test, for its connection only, updates a row that another connection keeps locked), while
// the decisions of level N6 (classes 6A, 6B) start: the save of a class's decisions waits for the
// write (of its student, or of its level), then decides on what the write committed, never on what
// was there before.

#include "MarksFixture.h"

#include "AutrePoste.h"
#include "DonneesAbsences.h"
#include "DonneesDerogations.h"
#include "DonneesParametresNiveau.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport.h"

#include <functional>
#include <memory>

namespace {

class DecisionsChangedMeanwhile : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddClass(QStringLiteral("6B"), QStringLiteral("0"));
        Exec(QStringLiteral("UPDATE niveau SET moyenne_min = 8, moyenne_min_admi = 10, absence_max = 20, age_max = 30, "
                            "avertissement_max = 9, blame_max = 9, consigne_max = 9, exclusion_temp_max = 9, retard_max = 9, "
                            "retenue_max = 9 WHERE code = 'N6'"));
        Exec(QStringLiteral("REPLACE INTO parametres(nom, valeur_text, type_param) VALUES('REPORT_AUTORISER_TRIPLEMENT', '0', 'B')"));
        AddStudent(QStringLiteral("A1"), QStringLiteral("6A"));
        AddStudent(QStringLiteral("B1"), QStringLiteral("6B"));  // a repeater below the pass mark: he cannot repeat again
        AddStudent(QStringLiteral("B2"), QStringLiteral("6B"));
        AddStudent(QStringLiteral("B3"), QStringLiteral("6B"));
        Exec(QStringLiteral("UPDATE eleve SET redoublant = '1' WHERE mat = 'B1'"));
        Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ('A1', 12, '1'), ('B1', 9, '1'), ('B2', 12, '1'), "
                            "('B3', 9.5, '1')"));
        Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
        for (const char* quand : {"AFTER INSERT ON derogation", "AFTER INSERT ON absenceelv", "AFTER UPDATE ON niveau"})
            Direct->Execute(QStringLiteral("CREATE TRIGGER pause_%1 %2 FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                                           "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END")
                                .arg(QString::fromLatin1(quand).section(QLatin1Char(' '), 3, 3), QString::fromLatin1(quand)));
    }

    QString Decision(const QString& mat)
    {
        return Scalar(QStringLiteral("SELECT decision FROM decision WHERE mat = '%1'").arg(mat)).toString();
    }
};

} // namespace

TEST_F(DecisionsChangedMeanwhile, TheDecisionsWaitForAWriteOfWhatTheyRestOnAndDecideOnWhatItCommitted)
{
    const struct {
        const char* nom;
        std::function<void()> ecrire;
        QString eleve, avant, apres;
    } cas[] = {
        {"a derogation \"Redoublement\"",
         [] {
             EnregistrerDerogation({QStringLiteral("B1"), QStringLiteral("6B"), QStringLiteral("Redoublement"), QString(),
                                    QStringLiteral("Conseil de classe"), 0});
         },
         QStringLiteral("B1"), QStringLiteral("Exclu(e) pour : Ne peut tripler"), QStringLiteral("Redouble")},
        {"25 hours of absence",
         [] {
             if (EnregistrerAbsenceEleve(QStringLiteral("B2"), QStringLiteral("2"), 25, 0) != TResultatAbsence::Enregistree)
                 throw Exception("absences non enregistrées");
         },
         QStringLiteral("B2"), QStringLiteral("Promu(e) en classe supérieure"),
         QStringLiteral("Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite")},
        {"the level's minimum average raised to 10",
         [] {
             TParametresDuNiveau p;
             if (!LireParametresNiveau(QStringLiteral("Sixième"), p)) throw Exception("niveau introuvable");
             p.MoyenneMin = 10;
             if (!EnregistrerParametresNiveau(QStringLiteral("Sixième"), p)) throw Exception("paramètres non enregistrés");
         },
         QStringLiteral("B3"), QStringLiteral("Redouble"), QStringLiteral("Exclu(e) pour : Mauvais travail")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        CalculDecisionsNiveau(QStringLiteral("N6"), Year);
        ASSERT_EQ(Decision(c.eleve), c.avant);
        DialogTest::Reset();
        // The write stops once it has written, its transaction open.
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        QString echecEcriture, echecDecisions;
        TPoste ecriture([&] {
            TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            try {
                c.ecrire();
            } catch (const std::exception& e) {
                echecEcriture = ExceptionMessage(e);
            }
        });
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, ecriture)) << "the write did not stop: " << echecEcriture.toStdString();
        ASSERT_FALSE(ecriture.Fini()) << echecEcriture.toStdString();
        // The decisions meanwhile: seen waiting for the write.
        TBilanDecisionsNiveau bilan;
        TPoste decisions([&] {
            try {
                bilan = CalculDecisionsNiveau(QStringLiteral("N6"), Year);
            } catch (const std::exception& e) {
                echecDecisions = ExceptionMessage(e);
            }
        });
        const bool enAttente = AttendreSonAttenteDeVerrou(Direct, decisions);
        EXPECT_EQ(tenant.Finir(), "");
        EXPECT_EQ(ecriture.Attendre(), "");
        EXPECT_EQ(decisions.Attendre(), "");
        EXPECT_EQ(echecEcriture, "") << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(echecDecisions, "") << DialogTest::Texts().join('\n').toStdString();
        EXPECT_TRUE(enAttente) << "the decisions did not wait for the write";
        EXPECT_EQ(bilan.Classes, (QStringList{"6A", "6B"}));
        EXPECT_EQ(bilan.Decisions, 4);
        EXPECT_EQ(Decision(c.eleve), c.apres);
        // The decision stored is the one the student's record now gives.
        bool exclusion = false;
        QString motif, decision;
        CalculDecisionEleve(QStringLiteral("6B"), QStringLiteral("FR"), c.eleve, QStringLiteral("###"),
                            Scalar(QStringLiteral("SELECT moyenne FROM moyenne_an WHERE eleve = '%1'").arg(c.eleve)).toDouble(), exclusion,
                            motif, decision);
        EXPECT_EQ(decision, c.apres);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
