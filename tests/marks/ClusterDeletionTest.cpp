// A deletion on one node of a replicated cluster racing, on another node, a save of a row that
// depends on what it deletes (a student's absence, his first mark as the grid saves it, his photo;
// a class of a level, a student of a class, a mark of an assignment, marks imported for an
// assignment, an evaluation or a make-up subject of a class). Each node grants its own row
// locks, so the cluster settles the two by the rows they write: both orders are played, the save's
// transaction open and holding its lock when the deletion commits on the other node, and the
// deletion's open when the save commits. Whichever commits last runs again and sees the other:
// no row is left that belongs to nothing, and the write that lost says so in French.
//
// The interleaving is held by events: the write to hold stops at one of its statements (a trigger
// of the test, for its connection only, updates a row that another connection of its node keeps
// locked), and goes on when that connection commits.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT, see ClusterComputationTest.cpp);
// scripts/cluster-test.sh runs it. Skipped otherwise.

#include "MarksFixture.h"

#include "../workbook/SpreadsheetReader.h"

#include "AutrePoste.h"
#include "CoursesCluster.h"
#include "DonneesAbsences.h"
#include "DonneesClasses.h"
#include "DonneesEvaluations.h"
#include "DonneesImportationNotes.h"
#include "DonneesNiveaux.h"
#include "DonneesNouvelEleve.h"
#include "DonneesRattrapage.h"
#include "EcritureEnTransaction.h"
#include "ImportPhotosU.h"
#include "NoeudsDeGrappe.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// A save and the deletion it races.
struct TCourse {
    const char* nom;
    std::function<void()> preparer;      // the rows of the race, on node 1
    std::function<bool()> sauver;        // the save: false or a raise when it did not go through
    std::function<bool()> supprimer;     // the deletion, the same
    QString tableSauvee;                 // the save stops before its insert into this table
    QString tableSupprimee;              // the deletion stops after its deletion from this table
    QString orphelins;                   // counts the rows that belong to nothing
    QString refusSauvegarde;             // what the save says when it loses (part of it)
    QString refusSuppression;            // what the deletion says when it loses; empty: it runs again and deletes all
};

class ClusterDeletion : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        port2_ = qEnvironmentVariable("DURUZI_TEST_SECOND_PORT");
        if (port2_.isEmpty()) GTEST_SKIP() << "no second node of a cluster (DURUZI_TEST_SECOND_PORT; scripts/cluster-test.sh)";
        noeud2_ = Server;
        noeud2_.port = port2_;
        if (const QString h = qEnvironmentVariable("DURUZI_TEST_SECOND_HOST"); !h.isEmpty()) noeud2_.host = h;
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
        // The test's own reads wait until node 1 has applied what the cluster committed before them.
        Direct->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
        // The stops: only on a connection that asked for them (@pause_ici), never on the node that
        // applies the other's rows.
        const char* const arrets[][3] = {{"absenceelv", "BEFORE", "INSERT"}, {"note", "BEFORE", "INSERT"},
                                         {"photos", "BEFORE", "INSERT"},     {"classe", "BEFORE", "INSERT"},
                                         {"eleve", "BEFORE", "INSERT"},      {"eleve", "AFTER", "DELETE"},
                                         {"niveau", "AFTER", "DELETE"},      {"classe", "AFTER", "DELETE"},
                                         {"proportion_devoirs", "AFTER", "DELETE"}, {"proportion_devoirs", "BEFORE", "INSERT"}};
        for (const auto& a : arrets)
            Direct->Execute(QStringLiteral("CREATE TRIGGER pause_%1_%2_%3 %2 %3 ON %1 FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                                "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END")
                     .arg(QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2])));
    }

    // A workstation on the node of the port given, its writes stopping where a trigger stops them
    // when `arret`.
    std::unique_ptr<TPoste> Poste(const QString& port, bool arret, std::function<bool()> travail, QString& echec)
    {
        return grappe::PosteSurNoeud(port, [arret, travail = std::move(travail), &echec] {
            if (arret) TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            echec = grappe::EchecEcriture(travail);
        });
    }

    std::vector<TCourse> Courses()
    {
        const QString login = QStringLiteral("admin");
        return {
            {"absence / record's deletion",
             [this] { AddStudent(QStringLiteral("K1"), QStringLiteral("6A")); },
             [] { return EnregistrerAbsenceEleve(QStringLiteral("K1"), QStringLiteral("1"), 2, 0) == TResultatAbsence::Enregistree; },
             [login] { return SupprimerEleveConsulte(login, QStringLiteral("K1"), QStringLiteral("NomK1"), QStringLiteral("PrenomK1"),
                                                     QStringLiteral("6A")); },
             QStringLiteral("absenceelv"), QStringLiteral("eleve"),
             QStringLiteral("SELECT COUNT(*) FROM absenceelv A WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = A.eleve)"),
             QStringLiteral("Aucun élève n'a le matricule « K1 » : l'absence n'est pas enregistrée."), QString()},
            {"first mark of the grid / record's deletion",
             [this] {
                 AddStudent(QStringLiteral("K2"), QStringLiteral("6A"));
                 devoir_ = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}})
                               .value(0)
                               .toInt();
             },
             [this] {
                 TSaisieNotesDevoir s{devoir_, 100, QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("MATH"), true, {}};
                 s.Notes = {{QStringLiteral("K2"), QStringLiteral("NomK2 PrenomK2"), 12, 0, 0}};
                 ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
                 return true;
             },
             [login] { return SupprimerEleveConsulte(login, QStringLiteral("K2"), QStringLiteral("NomK2"), QStringLiteral("PrenomK2"),
                                                     QStringLiteral("6A")); },
             QStringLiteral("note"), QStringLiteral("eleve"),
             QStringLiteral("SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = N.eleve)"),
             QStringLiteral("ont été supprimés sur un autre poste depuis l'ouverture de la grille (aucun élève n'a plus leur "
                            "matricule) :\r\n --> K2 - NomK2 PrenomK2"),
             QString()},
            {"photo import / list deletion",
             [this] {
                 AddStudent(QStringLiteral("K3"), QStringLiteral("6A"));
                 QImage image(4, 4, QImage::Format_RGB32);
                 image.fill(Qt::blue);
                 ASSERT_TRUE(image.save(photos_.filePath(QStringLiteral("K3.bmp")), "BMP"));
             },
             [this] {
                 const TImportPhotosResultat r = ImporterPhotos(photos_.path());
                 if (!r.SansEleve.isEmpty()) throw ERefus(QStringLiteral("Sans élève : ") + r.SansEleve.join(QStringLiteral(", ")));
                 return r.Importes == 1;
             },
             [login] {
                 DeleteEleves(login, {QStringLiteral("K3")});
                 return true;
             },
             QStringLiteral("photos"), QStringLiteral("eleve"),
             QStringLiteral("SELECT COUNT(*) FROM photos P WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = P.matricule) "
                            "AND NOT EXISTS (SELECT 1 FROM personnel S WHERE S.mat = P.matricule)"),
             QStringLiteral("Sans élève : K3.bmp"), QString()},
            {"class / its level's deletion",
             [this] { Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('N9', 'Neuvième', 9)")); },
             [] {
                 TSaisieClasse s;
                 s.Code = QStringLiteral("C9");
                 s.Libelle = QStringLiteral("Classe neuf");
                 s.CodeNiveau = QStringLiteral("N9");
                 s.IdLangue = 1;
                 return AjouterClasse(s);
             },
             [] { return SupprimerNiveau(QStringLiteral("N9")); },
             QStringLiteral("classe"), QStringLiteral("niveau"),
             QStringLiteral("SELECT COUNT(*) FROM classe C WHERE NOT EXISTS (SELECT 1 FROM niveau N WHERE N.code = C.niv)"),
             QStringLiteral("Le niveau « N9 » n'existe plus"), QStringLiteral("Des classes appartiennent à ce niveau d'étude.")},
            {"new student / his class's deletion",
             [this] { AddClass(QStringLiteral("C8"), QStringLiteral("0")); },
             [login, this] {
                 TNouvelEleve e;
                 e.Matricule = QStringLiteral("K5");
                 e.Nom = QStringLiteral("Neuf");
                 e.Prenom = QStringLiteral("Paul");
                 e.Sexe = QStringLiteral("M");
                 e.Classe = QStringLiteral("C8");
                 return EcrireNouvelEleve(e, login, Year);
             },
             [] { return SupprimerClasse(QStringLiteral("C8")); },
             QStringLiteral("eleve"), QStringLiteral("classe"),
             QStringLiteral("SELECT COUNT(*) FROM eleve E WHERE NOT EXISTS (SELECT 1 FROM classe C WHERE C.code = E.idclasse)"),
             QStringLiteral("La classe « C8 » n'existe plus"), QStringLiteral("Des élèves sont inscrits dans cette classe.")},
            {"first mark / its assignment's removal",
             [this] {
                 AddStudent(QStringLiteral("K7"), QStringLiteral("6A"));
                 devoir_ = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("2"), {{QStringLiteral("Devoir 1"), 100}})
                               .value(0)
                               .toInt();
             },
             [this] {
                 TSaisieNotesDevoir s{devoir_, 100, QStringLiteral("2"), QStringLiteral("6A"), QStringLiteral("MATH"), true, {}};
                 s.Notes = {{QStringLiteral("K7"), QStringLiteral("NomK7 PrenomK7"), 14, 0, 0}};
                 ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
                 return true;
             },
             [this] {
                 const int id = devoir_;
                 ExecuterEnTransaction([id] { RetirerEvaluation({QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("2")}, id); });
                 return true;
             },
             QStringLiteral("note"), QStringLiteral("proportion_devoirs"),
             QStringLiteral("SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM proportion_devoirs P WHERE P.id = N.id_proportion)"),
             QStringLiteral("Cette évaluation n'existe plus"), QStringLiteral("Cette évaluation a déjà des notes")},
            {"marks import / record's deletion",
             [this] {
                 AddStudent(QStringLiteral("K8"), QStringLiteral("6A"));
                 devoir_ = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("3"), {{QStringLiteral("Devoir 1"), 100}})
                               .value(0)
                               .toInt();
                 // The teacher's workbook: one row, matricule, name, first name, mark.
                 RunPython({classeur_.filePath(QStringLiteral("notes.xlsx"))},
                           "import sys, openpyxl\n"
                           "wb = openpyxl.Workbook()\n"
                           "wb.active.append(['K8', 'NomK8', 'PrenomK8', 15])\n"
                           "wb.save(sys.argv[1])\n");
             },
             [this] {
                 const TCDevoir devoir(devoir_, QStringLiteral("Devoir 1"), 100);
                 TParamsImportNotes p;
                 p.Classe = QStringLiteral("6A");
                 p.Matiere = QStringLiteral("MATH");
                 p.LibelleMatiere = QStringLiteral("Mathématiques");
                 p.Sequence = QStringLiteral("3");
                 p.Devoirs = {&devoir};
                 p.Devoir = &devoir;
                 p.Fichier = classeur_.filePath(QStringLiteral("notes.xlsx"));
                 TWorkbookSession classeurs;
                 const TBilanImportNotes b = ImporterNotes(p, classeurs);
                 // What the import's report says of a matricule of no student of the class.
                 if (b.HorsClasse) throw ERefus(QStringLiteral("%1 note(s) d'élèves hors de la classe").arg(b.HorsClasse));
                 return b.Ajoutees == 1;
             },
             [login] { return SupprimerEleveConsulte(login, QStringLiteral("K8"), QStringLiteral("NomK8"), QStringLiteral("PrenomK8"),
                                                     QStringLiteral("6A")); },
             QStringLiteral("note"), QStringLiteral("eleve"),
             QStringLiteral("SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = N.eleve)"),
             QStringLiteral("1 note(s) d'élèves hors de la classe"), QString()},
            {"marks import / its assignment's removal",
             [this] {
                 AddStudent(QStringLiteral("K9"), QStringLiteral("6A"));
                 devoir_ = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("4"), {{QStringLiteral("Devoir 1"), 100}})
                               .value(0)
                               .toInt();
                 RunPython({classeur_.filePath(QStringLiteral("devoir.xlsx"))},
                           "import sys, openpyxl\n"
                           "wb = openpyxl.Workbook()\n"
                           "wb.active.append(['K9', 'NomK9', 'PrenomK9', 13])\n"
                           "wb.save(sys.argv[1])\n");
             },
             [this] {
                 const TCDevoir devoir(devoir_, QStringLiteral("Devoir 1"), 100);
                 TParamsImportNotes p;
                 p.Classe = QStringLiteral("6A");
                 p.Matiere = QStringLiteral("MATH");
                 p.LibelleMatiere = QStringLiteral("Mathématiques");
                 p.Sequence = QStringLiteral("4");
                 p.Devoirs = {&devoir};
                 p.Devoir = &devoir;
                 p.Fichier = classeur_.filePath(QStringLiteral("devoir.xlsx"));
                 TWorkbookSession classeurs;
                 return ImporterNotes(p, classeurs).Ajoutees == 1;
             },
             [this] {
                 const int id = devoir_;
                 ExecuterEnTransaction([id] { RetirerEvaluation({QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("4")}, id); });
                 return true;
             },
             QStringLiteral("note"), QStringLiteral("proportion_devoirs"),
             QStringLiteral("SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM proportion_devoirs P WHERE P.id = N.id_proportion)"),
             QStringLiteral("L'évaluation « Devoir 1 » n'existe plus"), QStringLiteral("Cette évaluation a déjà des notes")},
            {"evaluation set-up / its class's deletion",
             [this] {
                 AddClass(QStringLiteral("C6"), QStringLiteral("0"));
                 AddSubject(QStringLiteral("C6"), QStringLiteral("MATH"), 2);
             },
             [] {
                 ExecuterEnTransaction([] {
                     AjouterEvaluation({QStringLiteral("C6"), QStringLiteral("MATH"), QStringLiteral("1")}, QStringLiteral("Devoir 1"), 100);
                 });
                 return true;
             },
             [] { return SupprimerClasse(QStringLiteral("C6")); },
             QStringLiteral("proportion_devoirs"), QStringLiteral("classe"),
             QStringLiteral("SELECT COUNT(*) FROM config_nb_devoir_seq C WHERE NOT EXISTS (SELECT 1 FROM classe K WHERE K.code = C.classe)"),
             QStringLiteral("La classe « C6 » n'existe plus"), QString()},
            {"make-up subject / its class's deletion",
             [this] {
                 AddClass(QStringLiteral("C5"), QStringLiteral("0"));
                 AddSubject(QStringLiteral("C5"), QStringLiteral("MATH"), 2);
             },
             [] {
                 ExecuterEnTransaction([] { AjouterMatiereRattrapage(QStringLiteral("C5"), QStringLiteral("MATH")); });
                 return true;
             },
             [] { return SupprimerClasse(QStringLiteral("C5")); },
             QStringLiteral("proportion_devoirs"), QStringLiteral("classe"),
             QStringLiteral("SELECT COUNT(*) FROM config_nb_devoir_seq C WHERE NOT EXISTS (SELECT 1 FROM classe K WHERE K.code = C.classe)"),
             QStringLiteral("La classe « C5 » n'existe plus"), QString()},
        };
    }

    QString port2_;
    Installer::ServerSettings noeud2_;
    int devoir_ = 0;
    QTemporaryDir photos_;
    QTemporaryDir classeur_;
};

} // namespace

TEST_F(ClusterDeletion, TheSaveHeldOnOneNodeLosesToTheDeletionCommittedOnAnotherAndSaysSo)
{
    const QString port1 = Server.port;
    for (const TCourse& c : Courses()) {
        SCOPED_TRACE(c.nom);
        c.preparer();
        DialogTest::Reset();
        // The save stops on node 1 inside its transaction, its lock taken.
        QString echecSauvegarde, echecSuppression;
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        auto sauvegarde = Poste(port1, true, c.sauver, echecSauvegarde);
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, *sauvegarde)) << "the save did not stop: " << echecSauvegarde.toStdString();
        // The deletion commits on node 2 meanwhile, once node 2 has applied the rows of the race.
        ASSERT_TRUE(AttendreQueLeNoeudAitApplique(noeud2_, *Direct)) << "node 2 never applied what node 1 wrote";
        auto suppression = Poste(port2_, false, c.supprimer, echecSuppression);
        EXPECT_EQ(suppression->Attendre(), "");
        EXPECT_EQ(echecSuppression, "") << DialogTest::Texts().join('\n').toStdString();
        // The save goes on once node 1 has applied the deletion: the cluster ends the held save
        // there, in its stop, never at some later statement of it.
        EXPECT_TRUE(AttendreQueLeNoeudAitApplique(*Direct, noeud2_)) << "node 1 never applied the deletion";
        EXPECT_EQ(tenant.Finir(), "");
        EXPECT_EQ(sauvegarde->Attendre(), "");
        // The save lost: told, in French, naming what is gone.
        const QString dit = echecSauvegarde + DialogTest::Texts().join('\n');
        EXPECT_TRUE(dit.contains(c.refusSauvegarde)) << dit.toStdString();
        for (const DialogTest::Message& m : DialogTest::Messages())
            if (m.type != TMsgDlgType::mtInformation) EXPECT_EQ(m.type, TMsgDlgType::mtWarning) << m.text.toStdString();
        // Nothing belongs to nothing (read once node 1 has applied what the cluster committed).
        EXPECT_EQ(Scalar(c.orphelins).toInt(), 0) << "row(s) of nobody";
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

TEST_F(ClusterDeletion, TheDeletionHeldOnOneNodeLosesToTheSaveCommittedOnAnotherAndRunsAgain)
{
    for (const TCourse& c : Courses()) {
        SCOPED_TRACE(c.nom);
        c.preparer();
        DialogTest::Reset();
        // The deletion stops on node 2 inside its transaction, its rows deleted (once node 2 has
        // applied the rows of the race, the stops and their table).
        ASSERT_TRUE(AttendreQueLeNoeudAitApplique(noeud2_, *Direct)) << "node 2 never applied what node 1 wrote";
        QString echecSuppression;
        TAutrePosteTenant tenant(noeud2_, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        TSQLConnection lecteur(nullptr, QStringLiteral("LecteurNoeud2"));
        Installer::ConfigureServerConnection(lecteur, noeud2_);
        lecteur.Open();
        auto suppression = Poste(port2_, true, c.supprimer, echecSuppression);
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(&lecteur, *suppression)) << "the deletion did not stop: " << echecSuppression.toStdString();
        // The save commits on node 1 meanwhile; the deletion goes on once node 2 has applied it, so
        // that the cluster ends the held deletion in its stop, never at some later statement of it.
        EXPECT_EQ(grappe::EchecEcriture(c.sauver), "") << DialogTest::Texts().join('\n').toStdString();
        EXPECT_TRUE(AttendreQueLeNoeudAitApplique(noeud2_, *Direct)) << "node 2 never applied the save";
        EXPECT_EQ(tenant.Finir(), "");
        EXPECT_EQ(suppression->Attendre(), "");
        // The deletion lost: it ran again and either deleted what the save wrote or refused.
        if (c.refusSuppression.isEmpty()) EXPECT_EQ(echecSuppression, "") << DialogTest::Texts().join('\n').toStdString();
        else EXPECT_TRUE((echecSuppression + DialogTest::Texts().join('\n')).contains(c.refusSuppression))
            << (echecSuppression + DialogTest::Texts().join('\n')).toStdString();
        for (const DialogTest::Message& m : DialogTest::Messages())
            if (m.type != TMsgDlgType::mtInformation) EXPECT_EQ(m.type, TMsgDlgType::mtWarning) << m.text.toStdString();
        EXPECT_EQ(Scalar(c.orphelins).toInt(), 0) << "row(s) of nobody";
        lecteur.Close();
    }
}
