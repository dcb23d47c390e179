// The computations of the forms "Calcul des notes séquentielles" (a class, one student) and of one
// student's average check what they rest on (every mark of the class entered, the class's
// sequence marks or averages computed) again under their locks, on the data as they are then: a
// change that another workstation committed after the form's checks (an assignment added, a marks
// entry cancelled, students deleted) stops the computation with the form's own French text, as a
// warning, and it writes nothing.
//
// The moment is held by events: a third workstation holds the set-up of the class's FRAN (a save
// of its marks under way), which the computation's locks meet first, after the form's checks; the
// other workstation, once the server shows the program's link waiting there, makes its change and
// commits, then lets the third go.

#include "MarksFixture.h"

#include "AutrePoste.h"
#include "CalCulNoteSeqU.h"
#include "CalculMoyenneU.h"
#include "DonneesAnnulation.h"
#include "DonneesEvaluations.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSqlQuery>

#include <functional>

namespace {

// On the link of the workstation that asks: true while the server shows the link `lien` waiting
// for a row lock.
bool EnAttenteDUnVerrou(int lien)
{
    QSqlQuery etat = TQDataModule->TQSQLConnection->Run(QStringLiteral("SHOW ENGINE INNODB STATUS"));
    return etat.next() && LiensEnAttenteDeVerrou(etat.value(2).toString()).contains(lien);
}

// What the computations write, and the journal, as one text, read on the link of the workstation
// that asks.
QString Etat()
{
    QStringList l;
    for (const char* sql :
         {"SELECT GROUP_CONCAT(CONCAT_WS(' ', eleve, matiere, `sequence`, note, dispense, valide) ORDER BY eleve, matiere, `sequence`) "
          "FROM notes_sequentielles",
          "SELECT GROUP_CONCAT(CONCAT_WS(' ', eleve, `sequence`, moyenne, classe) ORDER BY eleve, `sequence`) FROM moyenne_seq",
          "SELECT COUNT(*) FROM journal"}) {
        QSqlQuery q = TQDataModule->TQSQLConnection->Run(QString::fromLatin1(sql));
        l << (q.next() ? q.value(0).toString() : QStringLiteral("?"));
    }
    return l.join(QLatin1Char('\n'));
}

// The cancellation of the marks entry of a subject's only assignment of the sequence, as its
// window makes it.
void AnnulerSaisie(const QString& classe, const QString& matiere, const QString& sequence, const QString& devoir)
{
    const TCDevoir d(devoir.toInt(), QStringLiteral("Devoir 1"), 60);
    AnnulerSaisieNotes({classe, matiere, QStringLiteral("Libellé ") + matiere, sequence, &d, {&d}});
}

class ComputationChecks : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
    }

    // Class c: FRAN ("Devoir 1" 100) and MATH ("Devoir 1" 60) in sequences 1 and 2; <c>a and <c>b in
    // good standing with every mark, <c>z not in good standing with none. Sequence 1 and its
    // averages are computed; then <c>a's FRAN mark changes, which a computation would store.
    void Classe(const QString& c)
    {
        AddClass(c, QStringLiteral("0"));
        AddSubject(c, "FRAN", 2);
        AddSubject(c, "MATH", 3);
        AddStudent(c + "a", c);
        AddStudent(c + "b", c);
        AddStudent(c + "z", c, "0", "0");
        fran_.clear();
        math_.clear();
        for (const QString s : {"1", "2"}) {
            fran_ << AddSetup(c, "FRAN", s, {{"Devoir 1", 100}}).first();
            math_ << AddSetup(c, "MATH", s, {{"Devoir 1", s == "1" ? 60.0 : 100.0}}).first();
        }
        for (int s = 0; s < 2; ++s) {
            Mark(c + "a", fran_[s], 10);
            Mark(c + "b", fran_[s], 14);
            Mark(c + "a", math_[s], 12);
            Mark(c + "b", math_[s], 8);
        }
        ASSERT_TRUE(CalculNotesSequentiellesClasse(QStringLiteral("1"), c, 1));
        ExecuterEnTransaction([&] {
            QString message;
            if (!CalculMoyenneAllStudentsInClasse(Year, MOYENNE_SEQUENTIELLE, 1, c, true, message)) throw Exception(message);
        });
        Exec(QStringLiteral("UPDATE note SET note = 16 WHERE eleve = '%1a' AND id_proportion = %2").arg(c, fran_[0]));
    }

    // Runs the computation (on this link) while the other workstation makes its change (`ailleurs`,
    // on its link) once the computation waits for the set-up of the class's FRAN in sequence 1,
    // which a third workstation holds until then. Returns what the change left.
    QString PendantLeCalcul(const QString& c, const std::function<void()>& calcul, const std::function<void()>& ailleurs)
    {
        const int programme = LienDuProgramme();
        QString laisse;
        TAutrePosteTenant tiers(Server, YearDb,
                                {QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = '%1' AND matiere = 'FRAN' "
                                                "AND `sequence` = '1' FOR UPDATE")
                                     .arg(c)},
                                QStringLiteral("FALSE"));
        TPoste autre([&] {
            const bool vu = AttendreQue([&] { return EnAttenteDUnVerrou(programme); });
            try {
                if (vu) {
                    ailleurs();
                    laisse = Etat();
                }
            } catch (...) {
                tiers.Finir();
                throw;
            }
            tiers.Finir();
            if (!vu) throw Exception(QStringLiteral("le calcul n'a pas attendu le verrou de FRAN"));
        });
        calcul();
        EXPECT_EQ(autre.Attendre(), "");
        return laisse;
    }

    QStringList fran_, math_;  // the assignments of sequences 1 and 2 of the last class made
};

} // namespace

// The class's computation, one student's, one student's average: each started from its form once
// the form's checks passed, while another workstation adds an assignment with no mark, cancels a
// marks entry or deletes the students whose sequence marks the class had. Each is refused in
// French, naming what is missing now (of the students in good standing only, as the form asked),
// as a warning, and writes nothing.
TEST_F(ComputationChecks, AComputationIsRefusedWhenWhatItRestsOnChangedSinceTheFormChecked)
{
    enum class TCalcul { Classe, Eleve, MoyenneEleve };
    enum class TChangement { EvaluationAjoutee, SaisieAnnulee, ElevesSupprimes };
    const QString saisir = QStringLiteral("Veuillez saisir toutes les notes dans cette classe pour cette séquence\r\n");
    const QString annulee = saisir + QStringLiteral("Classe de %1, Séquence 1, Notes de : Libellé MATH non saisies");
    const struct {
        const char* nom;
        TCalcul calcul;
        const char* eleve;  // the student of a computation of one student, after the class's code
        TChangement ailleurs;
        QString refus;  // of class %1
    } cas[] = {
        {"the class, an assignment added", TCalcul::Classe, "", TChangement::EvaluationAjoutee,
         saisir + "Nom%1a Prenom%1a, Classe de : %1, Séquence 1, Note de : Libellé MATH non saisie\r\n"
                  "Nom%1b Prenom%1b, Classe de : %1, Séquence 1, Note de : Libellé MATH non saisie"},
        {"the class, a marks entry cancelled", TCalcul::Classe, "", TChangement::SaisieAnnulee, annulee},
        {"one student, a marks entry cancelled", TCalcul::Eleve, "a", TChangement::SaisieAnnulee, annulee},
        // A student who joined after the class's computation, his marks entered; the students
        // whose sequence marks the class had deleted.
        {"one student come late, his classmates deleted", TCalcul::Eleve, "l", TChangement::ElevesSupprimes,
         "Les notes de cette classe n'ont pas encore été calculées pour la séquence 1"},
        {"one student's average, a marks entry cancelled", TCalcul::MoyenneEleve, "a", TChangement::SaisieAnnulee,
         "Les moyennes de cette classe n'ont pas encore été calculées pour la séquence 1"},
    };
    int k = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString classe = QStringLiteral("K%1").arg(++k);
        Classe(classe);
        const QString eleve = classe + QLatin1String(c.eleve), math1 = math_[0];
        if (c.ailleurs == TChangement::ElevesSupprimes) {
            AddStudent(eleve, classe);
            Mark(eleve, fran_[0], 11);
            Mark(eleve, math1, 13);
        }
        const auto calcul = [&] {
            if (c.calcul == TCalcul::Classe) {
                TCalCulNoteSeq f;
                f.PrepareClasse();
                f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(classe, Qt::MatchContains));
                f.CheckBoxElevesEnRegle->setChecked(true);
                f.BitBtn1Click();
            } else if (c.calcul == TCalcul::Eleve) {
                TCalCulNoteSeq f;
                f.PrepareEleve(classe, eleve);
                f.BitBtn1Click();
            } else {
                TCalculMoyenne f;
                f.PrepareEleve(classe, eleve);
                f.BitBtn1Click();
            }
        };
        const auto ailleurs = [&] {
            if (c.ailleurs == TChangement::EvaluationAjoutee)
                ExecuterEnTransaction([&] { AjouterEvaluation({classe, "MATH", "1"}, QStringLiteral("Interro 2"), 40); });
            else if (c.ailleurs == TChangement::SaisieAnnulee)
                AnnulerSaisie(classe, QStringLiteral("MATH"), QStringLiteral("1"), math1);
            else
                DeleteEleves(Session().Login, {classe + "a", classe + "b"});
        };
        DialogTest::Reset();
        const QString laisse = PendantLeCalcul(classe, calcul, ailleurs);
        EXPECT_EQ(DialogTest::Texts(), QStringList{QString(c.refus).replace(QStringLiteral("%1"), classe)});
        for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        EXPECT_FALSE(laisse.isEmpty());
        EXPECT_EQ(Etat(), laisse);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// One student's average stands between its check and its write (its row about to be stored) when
// another workstation cancels a marks entry of another sequence, which erases the class's averages
// of every period: the cancellation waits for the computation's end, then erases its average with
// the others. No average of one student alone is left.
TEST_F(ComputationChecks, AMarksEntryCancelledInAnotherSequenceWaitsForOneStudentsAverageThenErasesIt)
{
    Classe("6A");
    Direct->Execute(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
    Direct->Execute(QStringLiteral("CREATE TRIGGER pause_moyenne BEFORE INSERT ON moyenne_seq FOR EACH ROW "
                                   "BEGIN IF @pause_ici = 1 THEN UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END"));
    const int programme = LienDuProgramme();
    const QString math2 = math_[1];
    bool annulationEnAttente = false;
    TAutrePosteTenant tiers(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")}, QStringLiteral("FALSE"));
    TPoste autre([&] {
        // The computation stopped at its write; then the cancellation, and the computation let go.
        const bool vu = AttendreQue([&] { return EnAttenteDUnVerrou(programme); });
        QString erreur = vu ? QString() : QStringLiteral("le calcul ne s'est pas arrêté à son écriture");
        if (vu) {
            TPoste annulation([&] { AnnulerSaisie(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("2"), math2); });
            annulationEnAttente = AttendreSonAttenteDeVerrou(TQDataModule->TQSQLConnection, annulation);
            tiers.Finir();
            erreur = annulation.Attendre();
        }
        tiers.Finir();
        if (!erreur.isEmpty()) throw Exception(erreur);
    });
    TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
    {
        TCalculMoyenne f;
        f.PrepareEleve(QStringLiteral("6A"), QStringLiteral("6Aa"));
        f.BitBtn1Click();
    }
    TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 0"));
    EXPECT_EQ(autre.Attendre(), "");
    EXPECT_TRUE(annulationEnAttente) << "the cancellation did not wait for the computation";
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Calcul des moyennes de la séquence 1 de l'élève 6Aa terminé : 1 élève traité."});
    EXPECT_EQ(Count("moyenne_seq"), 0);
    EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(math2)), 0);
}

// The make-up session is computed whatever marks are missing, as the form has always computed it.
TEST_F(ComputationChecks, TheMakeUpSessionIsComputedWhateverMarksAreMissing)
{
    Classe("6A");
    const QString rattrapage = AddSetup("6A", "MATH", "7", {{"Rattrapage", 100}}).first();
    Mark("6Aa", rattrapage, 9);  // none for 6Ab
    TCalCulNoteSeq f;
    f.PrepareClasse();
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("6A"), Qt::MatchContains));
    f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(QStringLiteral("7")));
    f.CheckBoxElevesEnRegle->setChecked(false);
    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Calcul des notes de la séquence 7 de la classe 6A terminé : 1 élève traité."});
    EXPECT_EQ(Scalar("SELECT note FROM notes_sequentielles WHERE eleve = '6Aa' AND matiere = 'MATH' AND `sequence` = '7'").toDouble(), 9);
}
