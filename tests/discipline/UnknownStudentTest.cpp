// Every routine that writes a row of one student refuses, under the lock of its write, a student
// who is not given or whom nobody is: nothing is written, not even a journal row. The forms of one
// student that the picker opens refuse to save when they were opened without one. A deletion of
// the student racing each of those writes on another workstation, in both orders, leaves no row
// of nobody and every head count right.

#include "DisciplineFixture.h"

#include "DonneesAbsences.h"
#include "DonneesConsultationEleves.h"
#include "DonneesDerogations.h"
#include "DonneesExamens.h"
#include "DonneesModificationEleve.h"
#include "DonneesOrientation.h"
#include "DonneesSanctions.h"
#include "DonneesTransfert.h"
#include "EnregDerogation.h"
#include "AutrePoste.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UniteCEleveExamen.h"
#include "LoginState.h"
#include "absenceelvpart.h"
#include "listinscU.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {
// What a routine of the table says when it refuses: the text it raised, or the messages it showed.
QString Refus(const std::function<void()>& appel)
{
    DialogTest::Reset();
    const QString leve = Raised(appel);
    return leve.isEmpty() ? DialogTest::Texts().join(QLatin1Char('\n')) : leve;
}

// E1's line of a grid, as the grid read it, Heures typed in its first cell and 0 in the second.
TLigneHeures LigneE1(const QVector<TLigneHeures>& Lues, const QString& Heures)
{
    for (TLigneHeures l : Lues)
        if (l.Matricule == QLatin1String("E1")) {
            l.Heures1 = Heures;
            l.Heures2 = QStringLiteral("0");
            return l;
        }
    return {QStringLiteral("E1"), QStringLiteral("Abena Luc"), Heures, QStringLiteral("0")};
}

// A routine that writes a row of one student: the words of its refusal, and a call of it for a
// student (with E1 beside him where it takes a list).
struct TEcritureDUnEleve {
    const char* routine;
    QString quoi, pasUn;
    std::function<void(const QString&)> appel;
};
std::vector<TEcritureDUnEleve> EcrituresDUnEleve()
{
    return {
        {"EnregistrerAbsenceEleve", "une absence", "l'absence n'est pas enregistrée",
         [](const QString& m) { EnregistrerAbsenceEleve(m, "1", 2, 0); }},
        {"EnregistrerAbsencesClasse", "une absence", "l'absence n'est pas enregistrée",
         [](const QString& m) {
             EnregistrerAbsencesClasse("6A", "1", {LigneE1(AbsencesClasse("6A", "1", TFiltreEnRegle::Tous), "2"), {m, "X", "3", "1"}}, true);
         }},
        {"EnregistrerDerogation", "une dérogation", "la dérogation n'est pas enregistrée",
         [](const QString& m) {
             TSaisieDerogation s;
             s.Matricule = m;
             s.CodeClasse = "6A";
             s.Type = "Discipline";
             s.Sequence = "1";
             s.Motif = "Maladie\r\n";
             EnregistrerDerogation(s);
         }},
        {"EnregistrerTraductionConseil", "une sanction", "la sanction n'est pas enregistrée",
         [](const QString& m) {
             TSaisieSanction s;
             s.Matricule = m;
             s.Sequence = "1";
             s.Motif = "Bagarre\r\n";
             EnregistrerTraductionConseil(s);
         }},
        {"EnregistrerRetardsConsignes", "une sanction", "la sanction n'est pas enregistrée",
         [](const QString& m) { EnregistrerRetardsConsignes("6A", "1", {LigneE1(RetardsConsignesClasse("6A", "1"), "1"), {m, "X", "2", "0"}}, true); }},
        {"EnregistrerModificationEleve", "une fiche d'élève", "la fiche n'est pas enregistrée",
         [](const QString& m) {
             TModificationEleve e;
             e.Matricule = m;
             e.Nom = "Nom";
             e.Classe = "6A";
             e.EcrirePhoto = true;
             e.Photo = "BMP";
             EnregistrerModificationEleve(e);
         }},
        {"ChangerSuspensionEleve", "une suspension", "la suspension n'est pas enregistrée",
         [](const QString& m) { ChangerSuspensionEleve(m, "6A", true, "0", m); }},
        {"EnregistrerOrientation", "une orientation", "l'orientation n'est pas enregistrée",
         [](const QString& m) { EnregistrerOrientation({2, "A4", {"E1", m}, {}, "admin"}); }},
        {"TransfererEleves", "un transfert", "aucun élève n'a été transféré",
         [](const QString& m) { TransfererEleves({{"E1", "Abena", "Luc"}, {m, "X", "Y"}}, "6A", "6B", "admin"); }},
        {"EnregistrerExclusionDefinitive", "une sanction", "la sanction n'est pas enregistrée",
         [](const QString& m) {
             TSaisieSanction s;
             s.Matricule = m;
             s.Sequence = "1";
             s.Motif = "Vol\r\n";
             EnregistrerExclusionDefinitive(s);
         }},
        {"EnregistrerCandidature", "une candidature", "la candidature n'est pas enregistrée",
         [](const QString& m) {
             const TCEleveExamen c(0, new TCEleve(QString(), m, "X", "Y", "0", "1", "M"), new TCExamen(1, "BEPC"), new TCSerie(1, "ALL"),
                                   "A", QString(), QString());
             EnregistrerCandidature(c, {"admin", "Candidature de " + m, "Ajout", "Gestion des examens"});
         }},
    };
}
} // namespace

class UnknownStudents : public DisciplineTest {
protected:
    // The tables a student's rows live in, and the journal, as the server sums them up.
    QList<QVariantList> Sommes()
    {
        return Rows("CHECKSUM TABLE absenceelv, derogation, sanction, eleve, personne, photos, tranche_eleve, note, "
                    "notes_sequentielles, moyenne_seq, moyenne_an, eleve_examen, classe, journal");
    }
};

TEST_F(UnknownStudents, EveryWriteOfAStudentsRowRefusesAnEmptyOrUnknownStudent)
{
    Session().Login = "admin";
    const std::vector<TEcritureDUnEleve> routines = EcrituresDUnEleve();
    const QList<QVariantList> avant = Sommes();
    for (const auto& r : routines)
        for (const QString& m : {QString(), QString("  "), QString("INCONNU")}) {
            SCOPED_TRACE(std::string(r.routine) + " « " + m.toStdString() + " »");
            const QString attendu =
                m.trimmed().isEmpty()
                    ? "Aucun élève n'est indiqué : " + r.quoi + " s'enregistre pour un élève choisi dans la liste des élèves inscrits."
                    : "Aucun élève n'a le matricule « " + m + " » : " + r.pasUn + ".";
            EXPECT_EQ(Refus([&] { r.appel(m); }), attendu);
            // A refusal is told as a warning, alone.
            for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
            EXPECT_EQ(Sommes(), avant);
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        }
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_EQ(Count("absenceelv"), 0);
    EXPECT_EQ(Count("derogation"), 0);
}

// A matricule names a student when it is his to the letter. The server's comparison holds equal
// what differs in letter case, accents or blanks at the end, and any two characters beyond the
// Basic Multilingual Plane: each such variant of a recorded matricule is refused by every routine,
// nothing written; the matricule itself is taken, and the class's absences grid then finds its rows.
TEST_F(UnknownStudents, AMatriculeIsAStudentsOnlyToTheLetter)
{
    Session().Login = "admin";
    const QString emoji = QString::fromUtf8("E\xF0\x9F\x98\x80" "8");  // E, U+1F600, 8
    Exec("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('" + emoji + "', 'Sourire', 'Ali', 'élève');"
         "INSERT INTO eleve (mat, sexe, idclasse, redoublant, en_regle, exclu) VALUES ('" + emoji + "', 'M', '6A', '0', '1', '0')");
    const QString variantes[] = {
        "e1",                                         // another letter case
        "E1 ",                                        // a blank at the end
        QString::fromUtf8("\xC3\x89" "1"),             // É1: an accent
        QString::fromUtf8("E\xF0\x9F\x98\x8E" "8"),  // U+1F60E for the recorded U+1F600
    };
    const QList<QVariantList> avant = Sommes();
    for (const auto& r : EcrituresDUnEleve())
        for (const QString& m : variantes) {
            SCOPED_TRACE(std::string(r.routine) + " « " + m.toStdString() + " »");
            EXPECT_EQ(Refus([&] { r.appel(m); }), "Aucun élève n'a le matricule « " + m + " » : " + r.pasUn + ".");
            EXPECT_EQ(Sommes(), avant);
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        }
    EXPECT_TRUE(JournalRows().isEmpty());

    // The matricules themselves: stored as recorded, byte for byte.
    EXPECT_EQ(EnregistrerAbsenceEleve(emoji, "1", 2, 0), TResultatAbsence::Enregistree);
    EXPECT_EQ(EnregistrerAbsenceEleve("E1", "1", 1, 1), TResultatAbsence::Enregistree);
    EXPECT_EQ(Count("absenceelv", "CAST(eleve AS BINARY) IN (CAST('" + emoji + "' AS BINARY), CAST('E1' AS BINARY))"), 2);
    EXPECT_EQ(Count("absenceelv"), 2);

    // The class's grid of the sequence: each stored row found on its student's line and changed.
    DialogTest::Reset();
    QVector<TLigneHeures> lignes = AbsencesClasse("6A", "1", TFiltreEnRegle::Tous);
    for (TLigneHeures& l : lignes)
        if (l.Matricule == emoji || l.Matricule == "E1") {
            EXPECT_FALSE(l.Heures1.isEmpty()) << l.Matricule.toStdString();
            l.Heures1 = "4";
            l.Heures2 = "0";
        }
    TBilanGrilleHeures bilan;
    EXPECT_EQ(Raised([&] { bilan = EnregistrerAbsencesClasse("6A", "1", lignes, false); }), QString());
    EXPECT_EQ(bilan.Modifications, 2);
    EXPECT_EQ(bilan.Ajouts, 0);
    EXPECT_EQ(Count("absenceelv", "heures = 4"), 2);
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

// The absences of one student and the derogation, opened through the picker's keys without a
// student (as another form or a shortcut may open them): the save refuses before anything.
TEST_F(UnknownStudents, TheFormsOfOneStudentOpenedWithoutOneSaveNothing)
{
    const QString refus = "Aucun élève n'est choisi : ouvrez ce formulaire en choisissant l'élève dans la liste des élèves inscrits.";
    for (int mode : {4, 3}) {
        SCOPED_TRACE(mode);
        DialogTest::Reset();
        DialogTest::OnForm("TAbscElvPart", [](QDialog* d) {
            auto* f = static_cast<TAbscElvPart*>(d);
            f->JvValidateEdit1->setValue(2);
            f->BitBtn1->click();
            return f->result();
        });
        DialogTest::OnForm("TFormEnregDerogation", [](QDialog* d) {
            auto* f = static_cast<TFormEnregDerogation*>(d);
            f->Memo1->setPlainText("Maladie");
            DialogTest::Answer(mrYes);
            DialogTest::Answer(mrYes);
            f->BitBtn1->click();
            return f->result();
        });
        ASSERT_TRUE(MenuRegistry::Open(TListInsc::CleAction(mode), TMenuContext{}));
        EXPECT_EQ(DialogTest::Texts(), QStringList{refus});
        for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
    }
    EXPECT_EQ(Count("absenceelv"), 0);
    EXPECT_EQ(Count("derogation"), 0);
    EXPECT_TRUE(JournalRows().isEmpty());
}

// A student deleted on one workstation while another saves a row of his, for every write of a
// student's row and both deletions. A third connection holds the interleaving:
//  - the deletion first: it holds the student's mark, so that the deletion, under way, waits on it;
//    the save then starts, waits for the deletion, and must find the student gone;
//  - the save first: a write of a workstation other than this program's stops at its first row
//    (triggers of the test) while the third connection holds their row; the deletion then starts,
//    waits for the save, and must delete what it wrote.
class DeletionRaces : public UnknownStudents {
protected:
    void SetUp() override
    {
        UnknownStudents::SetUp();
        Session().Login = "admin";
        Exec("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB");
        Exec("INSERT INTO pause_poste VALUES (1, 0)");
        // The exam and series of the candidacies, the series of the orientations.
        Exec("INSERT INTO examens(num, nom) VALUES (1, 'BEPC')");
        Exec("INSERT INTO series(num, nom) VALUES (1, 'ALL'), (2, 'A4')");
        Exec("INSERT INTO examens_series(num_examen, num_serie) VALUES (1, 1)");
        const int programme = LienDuProgramme();
        // The first row each write of the table writes for a student, after it locked him.
        const char* const ecritures[][2] = {{"absenceelv", "INSERT"},   {"sanction", "INSERT"}, {"derogation", "INSERT"},
                                            {"eleve_examen", "INSERT"}, {"eleve", "UPDATE"},    {"personne", "UPDATE"}};
        for (const auto& e : ecritures)
            Direct->Execute(QString("CREATE TRIGGER pause_%1_%2 BEFORE %2 ON %1 FOR EACH ROW BEGIN IF CONNECTION_ID() <> %3 THEN "
                                    "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END")
                                .arg(e[0], e[1])
                                .arg(programme));
    }

    // The tables of a student's rows, each with its column of the matricule.
    static constexpr const char* kColonnes[][2] = {
        {"sanction", "eleve"},       {"absenceelv", "eleve"},        {"moyenne_an", "eleve"},     {"moyenne_trim", "eleve"},
        {"moyenne_seq", "eleve"},    {"moyenne_evaluation", "matricule_eleve"}, {"notes_sequentielles", "eleve"},
        {"note", "eleve"},           {"decision", "mat"},            {"derogation", "eleve"},     {"eleve_examen", "mat_eleve"},
        {"photos", "matricule"},     {"recu", "mat_eleve"},          {"reduction_frais", "mat_eleve"},
        {"tranche_eleve", "mat_eleve"}, {"sms", "mat_eleve"},
    };

    // E2 as each race starts: in 6A, attending, with one mark; E1 back in 6A without orientation;
    // every head count that of the rows.
    void Remettre()
    {
        for (const auto& t : kColonnes) Exec(QString("DELETE FROM %1 WHERE %2 = 'E2'").arg(t[0], t[1]));
        Exec("DELETE FROM eleve WHERE mat = 'E2'");
        Exec("DELETE FROM personne WHERE mat = 'E2'");
        Exec("INSERT INTO personne (mat, nom, pnom, nat, typ) VALUES ('E2', 'Bella', 'Ines', 'CM', 'élève')");
        Exec("INSERT INTO eleve (mat, mat_nationnal, sexe, idclasse, enregistre_par, redoublant, en_regle, montant_verse, exclu) "
             "VALUES ('E2', 'N-002', 'F', '6A', 'admin', '1', '0', 0, '0')");
        Exec("INSERT INTO note (eleve, note, id_proportion) VALUES ('E2', 11, 9)");
        Exec("UPDATE eleve SET idclasse = '6A', exclu = '0', orientation_serie = NULL WHERE mat = 'E1'");
        Exec("UPDATE classe C SET effectif = (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code AND E.exclu = '0')");
    }

    // The rows of nobody: "table: n" for each table of a student's rows that holds rows whose
    // matricule no student has (and E2's person row once he is no student).
    QStringList LignesDePersonne()
    {
        QStringList out;
        for (const auto& t : kColonnes) {
            const int n = Scalar(QString("SELECT COUNT(*) FROM %1 T WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = T.%2)")
                                     .arg(t[0], t[1]))
                              .toInt();
            if (n) out << QString("%1: %2").arg(t[0]).arg(n);
        }
        const int personnes = Count("personne", "mat = 'E2' AND NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = personne.mat)");
        if (personnes) out << QString("personne: %1").arg(personnes);
        return out;
    }

    // The classes whose head count is not their number of attending students: "classe: stored / counted".
    QStringList EffectifsFaux()
    {
        QStringList out;
        for (const QVariantList& r : Rows("SELECT C.code, C.effectif, (SELECT COUNT(*) FROM eleve E WHERE E.idclasse = C.code "
                                          "AND E.exclu = '0') FROM classe C ORDER BY C.code"))
            if (r[1].toInt() != r[2].toInt()) out << QString("%1: %2 / %3").arg(r[0].toString()).arg(r[1].toInt()).arg(r[2].toInt());
        return out;
    }

    // Every row of a student's tables (eleve and personne too) but those of E2, as text, sorted.
    QStringList Autres()
    {
        QStringList out;
        auto lire = [&](const QString& table, const QString& colonne) {
            for (const QVariantList& r : Rows(QString("SELECT * FROM %1 WHERE %2 <> 'E2'").arg(table, colonne))) {
                QStringList cellules{table};
                for (const QVariant& v : r) cellules << (v.isNull() ? QString("NULL") : v.toString());
                out << cellules.join('|');
            }
        };
        for (const auto& t : kColonnes) lire(t[0], t[1]);
        lire("eleve", "mat");
        lire("personne", "mat");
        out.sort();
        return out;
    }
};

TEST_F(DeletionRaces, ADeletionRacingAWriteOfTheStudentLeavesNoRowOfNobodyAndTheHeadCountsRight)
{
    const struct {
        const char* nom;
        std::function<void(const QString&)> supprimer;
    } suppressions[] = {
        {"DeleteEleves", [](const QString& m) { DeleteEleves("admin", {m}); }},
        {"SupprimerEleveConsulte",
         [](const QString& m) {
             if (!SupprimerEleveConsulte("admin", m, "Bella", "Ines", "6A")) throw Exception("La suppression n'est pas faite.");
         }},
    };
    Remettre();
    ASSERT_TRUE(LignesDePersonne().isEmpty()) << LignesDePersonne().join('\n').toStdString();
    for (const auto& s : suppressions)
        for (const TEcritureDUnEleve& r : EcrituresDUnEleve()) {
            // The deletion first; the save waits for it and finds nobody.
            {
                SCOPED_TRACE(std::string(s.nom) + " then " + r.routine);
                Remettre();
                const QStringList avant = Autres();
                const int journal = Count("journal");
                TAutrePosteTenant note(Server, YearDb, {"SELECT id FROM note WHERE eleve = 'E2' FOR UPDATE"}, "TRUE", true);
                TPoste suppression([&] { s.supprimer("E2"); });
                EXPECT_TRUE(AttendreSonAttenteDeVerrou(Direct, suppression)) << "the deletion did not wait on the mark held";
                const QString refus = Refus([&] { r.appel("E2"); });
                EXPECT_EQ(note.Finir(), "");
                EXPECT_EQ(suppression.Attendre(), "");
                EXPECT_TRUE(note.Vu()) << "the save did not wait for the deletion";
                EXPECT_EQ(refus, "Aucun élève n'a le matricule « E2 » : " + r.pasUn + ".");
                for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
                EXPECT_EQ(Autres(), avant);
                EXPECT_EQ(Count("journal"), journal + 1);
                EXPECT_EQ(Scalar("SELECT operation FROM journal ORDER BY numero DESC LIMIT 1").toString(), "Suppression");
                EXPECT_EQ(LignesDePersonne(), QStringList());
                EXPECT_EQ(EffectifsFaux(), QStringList());
                EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
            }
            // The save first; the deletion waits for it and deletes what it wrote.
            {
                SCOPED_TRACE(r.routine + std::string(" then ") + s.nom);
                Remettre();
                DialogTest::Reset();
                TAutrePosteTenant pause(Server, YearDb, {"SELECT n FROM pause_poste FOR UPDATE"}, "TRUE", true);
                QString leve;
                TPoste ecriture([&] { leve = Raised([&] { r.appel("E2"); }); });
                EXPECT_TRUE(AttendreSonAttenteDeVerrou(Direct, ecriture)) << "the save did not stop at its first row";
                const QString erreur = Raised([&] { s.supprimer("E2"); });
                EXPECT_EQ(pause.Finir(), "");
                EXPECT_EQ(ecriture.Attendre(), "");
                EXPECT_TRUE(pause.Vu()) << "the deletion did not wait for the save";
                EXPECT_EQ(erreur, "");
                EXPECT_EQ(leve, "");
                EXPECT_EQ(DialogTest::Texts(), QStringList());
                EXPECT_EQ(Scalar("SELECT operation FROM journal ORDER BY numero DESC LIMIT 1").toString(), "Suppression");
                EXPECT_EQ(Count("eleve", "mat = 'E2'"), 0);
                EXPECT_EQ(LignesDePersonne(), QStringList());
                EXPECT_EQ(EffectifsFaux(), QStringList());
                EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
            }
        }
}
