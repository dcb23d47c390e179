// A computation of a class's results (its sequence marks, its averages) and a write of what it
// reads (the deletion of an assignment, a save of marks, another computation) on two workstations of
// one server, the second started while the first stands in the middle of its write: the second
// waits for the first, then sees what it committed. The class's sequence marks are always those of
// the assignments and marks committed when the computation ends, and a deletion that finds them
// computed is refused in French; never both "done" with the marks of a deleted assignment kept.
//
// The interleaving is held by events: the first write stops at its first row (a trigger of the
// test, for its connection only, updates a row that another connection keeps locked), and goes on
// when that connection commits.

#include "MarksFixture.h"

#include "AutrePoste.h"
#include "CoursesCluster.h"
#include "DonneesAnnulation.h"
#include "EcritureEnTransaction.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// One race: the write that stands first (its connection stops at the first row it writes in the
// table of `arret`) and the one started meanwhile, on class <classe> (students <classe>a and
// <classe>b, MATH: "Devoir 1" 12 at 40 %, "Devoir 2" 14 at 60 % each).
struct TCourse {
    const char* nom;
    std::function<QString(const QString& classe)> premier, second;  // what each said (empty: done)
    QString refusSecond;  // of class %1; empty: both go through
    QString notes;        // the stored sequence marks of MATH in sequence 1 afterwards, of class %1
    QString lues;         // a statement of the class (%1) whose value is checked afterwards
    QString attendu;      // its value
    bool calculees = false;  // the class's sequence marks computed before the race
};

class ComputationAndWrites : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
        const QString pause = QStringLiteral("BEGIN IF @pause_ici = 1 THEN UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END");
        const char* evenements[] = {"AFTER DELETE ON note", "AFTER UPDATE ON note", "BEFORE INSERT ON notes_sequentielles",
                                    "BEFORE INSERT ON moyenne_seq", "BEFORE INSERT ON moyenne_trim"};
        for (int i = 0; i < int(std::size(evenements)); ++i)
            Direct->Execute(QStringLiteral("CREATE TRIGGER pause_%1 %2 FOR EACH ROW ").arg(i).arg(QLatin1String(evenements[i])) + pause);
    }

    // The class, its subject MATH and its two students, each with 12 and 14.
    QStringList Classe(const QString& c)
    {
        AddClass(c, QStringLiteral("0"));
        AddSubject(c, QStringLiteral("MATH"), 2);
        AddStudent(c + QLatin1Char('a'), c);
        AddStudent(c + QLatin1Char('b'), c);
        const QStringList ids = AddSetup(c, QStringLiteral("MATH"), QStringLiteral("1"),
                                         {{QStringLiteral("Devoir 1"), 40}, {QStringLiteral("Devoir 2"), 60}});
        for (const QChar e : {QLatin1Char('a'), QLatin1Char('b')}) {
            Mark(c + e, ids[0], 12);
            Mark(c + e, ids[1], 14);
        }
        return ids;
    }

    QString NotesSequentielles(const QString& c)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(eleve, ' ', note) ORDER BY eleve SEPARATOR ', ') FROM notes_sequentielles "
                                     "WHERE matiere = 'MATH' AND `sequence` = '1' AND eleve LIKE '%1_'")
                          .arg(c))
            .toString();
    }

    // The class's sequence marks, computed by the form's routine.
    static QString Calculer(const QString& c)
    {
        return grappe::EchecEcriture([&] { return CalculNotesSequentiellesClasse(QStringLiteral("1"), c, 1); });
    }

    // The deletion of "Devoir 1", as the cancellation window makes it from the two it listed.
    static QString Supprimer(const QString& c, const QStringList& ids)
    {
        return grappe::EchecEcriture([&] {
            const TCDevoir d1(ids[0].toInt(), QStringLiteral("Devoir 1"), 40), d2(ids[1].toInt(), QStringLiteral("Devoir 2"), 60);
            return SupprimerDevoir({c, QStringLiteral("MATH"), QStringLiteral("Maths"), QStringLiteral("1"), &d1, {&d1, &d2}}, {});
        });
    }

    // The save of student a's "Devoir 2" changed from 14 to 18 (its mark's row: note), as the grid of
    // stored marks saves it.
    static QString Enregistrer(const QString& c, const QStringList& ids, int note)
    {
        const QString eleve = c + QLatin1Char('a');
        TSaisieNotesDevoir s{ids[1].toInt(), 60, QStringLiteral("1"), c, QStringLiteral("MATH"), false, {}};
        s.Notes << TNoteGrille{eleve, QStringLiteral("Nom") + eleve, 18, note, 14};
        return grappe::EchecEcriture([s] {
            ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
            return true;
        });
    }

    static QString Moyennes(int type, int periode, const QString& c)
    {
        return grappe::EchecEcriture([&] {
            ExecuterEnTransaction([&] {
                QString message;
                if (!CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, c, false, message)) throw EEcritureAbandonnee(message);
            });
            return true;
        });
    }

    // A workstation of this server; when `arret`, its writes stop at the first trigger of the test.
    static std::unique_ptr<TPoste> Poste(bool arret, std::function<QString()> travail, QString& dit)
    {
        return std::make_unique<TPoste>([arret, travail = std::move(travail), &dit] {
            if (arret) TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            dit = travail();
        });
    }

    std::vector<TCourse> Courses()
    {
        const QString refusCalculees =
            QStringLiteral("Le devoir « Devoir 1 » n'a pas été supprimé : les notes séquentielles de la matière Maths (classe %1, "
                           "séquence 1) ont été calculées, sur ce poste ou sur un autre, depuis l'ouverture de cette fenêtre. "
                           "Vous ne pouvez plus annuler ce devoir.");
        const QString devoir1 = QStringLiteral("SELECT COUNT(*) FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                                               "WHERE C.classe = '%1' AND P.intitule = 'Devoir 1'");
        const QString moyenneA = QStringLiteral("SELECT moyenne FROM moyenne_seq WHERE eleve = '%1a' AND `sequence` = '1'");
        return {
            // The deletion of an assignment under way: the computation waits for it, then computes
            // without the assignment deleted.
            {"an assignment's deletion, then the class's sequence marks",
             [this](const QString& c) { return Supprimer(c, ids_); }, [](const QString& c) { return Calculer(c); }, QString(),
             "%1a 14, %1b 14", devoir1, "0"},
            // The computation under way: the deletion waits for it, then finds the sequence marks
            // computed and is refused, naming why.
            {"the class's sequence marks, then an assignment's deletion", [](const QString& c) { return Calculer(c); },
             [this](const QString& c) { return Supprimer(c, ids_); }, refusCalculees, "%1a 13.2, %1b 13.2", devoir1, "1"},
            // The computation under way: the save waits for it, then stores its sequence mark over it.
            {"the class's sequence marks, then a save of a mark", [](const QString& c) { return Calculer(c); },
             [this](const QString& c) { return Enregistrer(c, ids_, note_); }, QString(), "%1a 15.6, %1b 13.2", devoir1, "1"},
            // A save under way: the computation waits for it, then computes from its mark.
            {"a save of a mark, then the class's sequence marks", [this](const QString& c) { return Enregistrer(c, ids_, note_); },
             [](const QString& c) { return Calculer(c); }, QString(), "%1a 15.6, %1b 13.2", devoir1, "1"},
            // The sequence averages under way: the save waits for them; they are those of the
            // sequence marks committed when they end.
            {"the class's sequence averages, then a save of a mark",
             [](const QString& c) { return Moyennes(MOYENNE_SEQUENTIELLE, 1, c); },
             [this](const QString& c) { return Enregistrer(c, ids_, note_); }, QString(), "%1a 15.6, %1b 13.2", moyenneA, "13.2", true},
        };
    }

    QStringList ids_;
    int note_ = 0;
};

} // namespace

TEST_F(ComputationAndWrites, TheSecondOfAComputationAndAWriteOfItsInputsWaitsForTheFirstAndSeesWhatItCommitted)
{
    const std::vector<TCourse> courses = Courses();
    for (size_t k = 0; k < courses.size(); ++k) {
        const TCourse& c = courses[k];
        SCOPED_TRACE(c.nom);
        const QString classe = QStringLiteral("K%1").arg(k + 1);
        ids_ = Classe(classe);
        // Read here: the workstations' threads never use the test's own link.
        note_ = Scalar(QStringLiteral("SELECT id FROM note WHERE eleve = '%1a' AND id_proportion = %2").arg(classe, ids_[1])).toInt();
        if (c.calculees) ASSERT_EQ(Calculer(classe), "");
        DialogTest::Reset();
        QString ditPremier, ditSecond;
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        auto premier = Poste(true, [&] { return c.premier(classe); }, ditPremier);
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, *premier)) << "the first write did not stop: " << ditPremier.toStdString();
        auto second = Poste(false, [&] { return c.second(classe); }, ditSecond);
        const bool secondEnAttente = AttendreSonAttenteDeVerrou(Direct, *second);
        EXPECT_EQ(tenant.Finir(), "");
        EXPECT_EQ(premier->Attendre(), "");
        EXPECT_EQ(second->Attendre(), "");
        EXPECT_TRUE(secondEnAttente) << "the second write did not wait for the first";
        EXPECT_EQ(ditPremier, "") << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(ditSecond, c.refusSecond.isEmpty() ? QString() : c.refusSecond.arg(classe))
            << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(NotesSequentielles(classe), c.notes.arg(classe));
        EXPECT_EQ(Scalar(c.lues.arg(classe)).toString(), c.attendu);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// A term's averages under way while the averages of one of its sequences are computed again: the
// sequence's computation waits for the term's, which is made of the sequence averages as they were
// committed when it ended.
TEST_F(ComputationAndWrites, ATermsAveragesUnderWayHoldTheSequenceAveragesTheyRestOn)
{
    Classe(QStringLiteral("T1"));
    for (const char* e : {"T1a", "T1b"}) {
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('%1', '1', 10, '1'), ('%1', '2', 12, '1')")
                 .arg(QLatin1String(e)));
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) VALUES ('%1', 'MATH', '1', "
                            "16, '0', '1')")
                 .arg(QLatin1String(e)));
    }
    QString ditTrimestre, ditSequence;
    TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")}, QStringLiteral("FALSE"));
    auto trimestre = Poste(true, [&] { return Moyennes(MOYENNE_TRIMESTRIELLE, 1, QStringLiteral("T1")); }, ditTrimestre);
    ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, *trimestre)) << ditTrimestre.toStdString();
    auto sequence = Poste(false, [&] { return Moyennes(MOYENNE_SEQUENTIELLE, 1, QStringLiteral("T1")); }, ditSequence);
    const bool enAttente = AttendreSonAttenteDeVerrou(Direct, *sequence);
    EXPECT_EQ(tenant.Finir(), "");
    EXPECT_EQ(trimestre->Attendre(), "");
    EXPECT_EQ(sequence->Attendre(), "");
    EXPECT_EQ(ditTrimestre, "");
    EXPECT_EQ(ditSequence, "");
    EXPECT_TRUE(enAttente) << "the sequence averages did not wait for the term's";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(moyenne ORDER BY eleve) FROM moyenne_trim WHERE trimestre = '1'")).toString(), "11,11");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(moyenne ORDER BY eleve) FROM moyenne_seq WHERE `sequence` = '1'")).toString(), "16,16");
}
