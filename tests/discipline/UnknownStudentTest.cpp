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
    const struct {
        const char* routine;
        QString quoi, pasUn;  // the words of its refusal
        std::function<void(const QString&)> appel;
    } routines[] = {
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
