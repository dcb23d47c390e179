// Every routine that writes a row of one student refuses, under the lock of its write, a student
// who is not given or whom nobody is: nothing is written, not even a journal row. The forms of one
// student that the picker opens refuse to save when they were opened without one.

#include "DisciplineFixture.h"

#include "DonneesAbsences.h"
#include "DonneesConsultationEleves.h"
#include "DonneesDerogations.h"
#include "DonneesModificationEleve.h"
#include "DonneesOrientation.h"
#include "DonneesSanctions.h"
#include "DonneesTransfert.h"
#include "EnregDerogation.h"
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
// The routines that write a row of one student, each with the words of its refusal, called with the
// matricule given (beside E1's where it takes a list).
struct TRoutineDUnEleve {
    const char* routine;
    QString quoi, pasUn;  // the words of its refusal
    std::function<void(const QString&)> appel;
};
std::vector<TRoutineDUnEleve> RoutinesDUnEleve()
{
    return {
        {"EnregistrerAbsenceEleve", "une absence", "l'absence n'est pas enregistrée",
         [](const QString& m) { EnregistrerAbsenceEleve(m, "1", 2, 0); }},
        {"EnregistrerAbsencesClasse", "une absence", "l'absence n'est pas enregistrée",
         [](const QString& m) { EnregistrerAbsencesClasse("6A", "1", {{"E1", "Abena Luc", "2", "0"}, {m, "X", "3", "1"}}, true); }},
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
         [](const QString& m) { EnregistrerRetardsConsignes("6A", "1", {{"E1", "Abena Luc", "1", "0"}, {m, "X", "2", "0"}}, true); }},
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
         [](const QString& m) { ChangerSuspensionEleve(m, "6A", true); }},
        {"EnregistrerOrientation", "une orientation", "l'orientation n'est pas enregistrée",
         [](const QString& m) { EnregistrerOrientation({2, "A4", {"E1", m}, {}, "admin"}); }},
        {"TransfererEleves", "un transfert", "aucun élève n'a été transféré",
         [](const QString& m) { TransfererEleves({{"E1", "Abena", "Luc"}, {m, "X", "Y"}}, "6A", "6B", "admin"); }},
    };
}
} // namespace

class UnknownStudents : public DisciplineTest {
protected:
    // The tables a student's rows live in, and the journal, as the server sums them up.
    QList<QVariantList> Sommes()
    {
        return Rows("CHECKSUM TABLE absenceelv, derogation, sanction, eleve, personne, photos, tranche_eleve, note, "
                    "notes_sequentielles, moyenne_seq, moyenne_an, classe, journal");
    }
};

TEST_F(UnknownStudents, EveryWriteOfAStudentsRowRefusesAnEmptyOrUnknownStudent)
{
    Session().Login = "admin";
    const std::vector<TRoutineDUnEleve> routines = RoutinesDUnEleve();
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
    for (const auto& r : RoutinesDUnEleve())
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
