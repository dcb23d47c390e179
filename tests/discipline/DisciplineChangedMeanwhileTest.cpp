// The discipline writes against another workstation's change made between the form's read and its
// save, at the moment the user acts: the hours grids write only what the user changed, over the rows
// as they read them (a row changed, written or deleted meanwhile is refused, named, nothing written,
// and the grid shows it as it is now; a row left as read keeps the other's change), and a derogation
// refuses, under the lock of its student, one recorded meanwhile and a class the student left.

#include "DisciplineFixture.h"

#include "DonneesAbsences.h"
#include "DonneesDerogations.h"
#include "DonneesSanctions.h"
#include "DonneesTransfert.h"
#include "EnregDerogation.h"
#include "GrilleHeures.h"
#include "LoginState.h"
#include "Poste.h"
#include "TQDataModuleU.h"
#include "enregabselU.h"
#include "enregsanc1U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {
const QString kSuite = QStringLiteral("\r\nRien n'a été enregistré. La grille montre maintenant ce qui est enregistré pour eux, vos autres "
                                      "saisies sont conservées : vérifiez, puis enregistrez à nouveau.");

// The lines of a grid as "matricule:cell1/cell2".
QStringList Cellules(const TGrilleHeures& g)
{
    QStringList out;
    for (const TLigneHeures& l : g.Lignes()) out << l.Matricule + ":" + l.Heures1 + "/" + l.Heures2;
    return out;
}
} // namespace

class DisciplineChangedMeanwhile : public DisciplineTest {
protected:
    void SetUp() override
    {
        DisciplineTest::SetUp();
        Session().Login = QStringLiteral("admin");
    }
    QStringList Absences()
    {
        QStringList rows = Dump(QStringLiteral("absenceelv"), QStringLiteral("eleve, heures, justifie"), QStringLiteral("`sequence` = '1'"));
        rows.sort();
        return rows;
    }
    QStringList Sanctions()
    {
        QStringList rows = Dump(QStringLiteral("sanction"), QStringLiteral("typ, eleve, nbjours"), QStringLiteral("`sequence` = '1'"));
        rows.sort();
        return rows;
    }
    // Another workstation saves the class's absences grid of sequence 1, read there, with the hours
    // of one student changed.
    static void AutreGrilleAbsences(const QString& Matricule, const QString& Heures, const QString& Justifiees, bool Ajout)
    {
        TPoste autre([&] {
            QVector<TLigneHeures> lignes = AbsencesClasse(QStringLiteral("6A"), QStringLiteral("1"), TFiltreEnRegle::Tous);
            for (TLigneHeures& l : lignes)
                if (l.Matricule == Matricule) {
                    l.Heures1 = Heures;
                    l.Heures2 = Justifiees;
                }
            EnregistrerAbsencesClasse(QStringLiteral("6A"), QStringLiteral("1"), lignes, Ajout);
        });
        EXPECT_EQ(autre.Attendre(), QString());
    }
};

// The absences grid, opened for corrections or for new entries; the other workstation saves its
// grid once this one has read the rows, then the user types and saves.
TEST_F(DisciplineChangedMeanwhile, TheAbsencesGridWritesOnlyWhatTheUserChangedOverTheRowsAsRead)
{
    const struct {
        const char* nom;
        bool corrections;
        std::function<void()> autre;
        QString eleve;             // the user's line
        QString heures, justifiees;
        QString refus;             // the box, empty when saved
        QStringList apres;         // the rows after the save
        QString ligneMontree;      // the user's line as the grid then shows it
    } cas[] = {
        {"a row changed meanwhile", true, [] { AutreGrilleAbsences("E1", "4", "0", false); }, "E1", "5", "1",
         "Les absences des élèves suivants ont changé sur un autre poste depuis l'ouverture de la grille :\r\n --> E1 - Abena Luc : 4 "
         "heure(s) dont 0 justifiée(s) (la grille lisait 3 heure(s) dont 1 justifiée(s))" + kSuite,
         {"E1|4|0", "E2|2|0"}, "E1:4/0"},
        {"a row deleted meanwhile", true, [] { AutreGrilleAbsences("E1", "0", "0", false); }, "E1", "5", "1",
         "Les absences des élèves suivants ont changé sur un autre poste depuis l'ouverture de la grille :\r\n --> E1 - Abena Luc : "
         "aucune absence (la grille lisait 3 heure(s) dont 1 justifiée(s))" + kSuite,
         {"E2|2|0"}, "E1:0/0"},
        {"a row written meanwhile for a line of a new entry", false, [] { AutreGrilleAbsences("E3", "2", "2", true); }, "E3", "6", "0",
         "Les absences des élèves suivants ont changé sur un autre poste depuis l'ouverture de la grille :\r\n --> E3 - Cheng Li : 2 "
         "heure(s) dont 2 justifiée(s) (la grille lisait aucune absence)" + kSuite,
         {"E1|3|1", "E2|2|0", "E3|2|2"}, "E3:2/2"},
        {"another row changed meanwhile, left as read here", true, [] { AutreGrilleAbsences("E2", "6", "1", false); }, "E1", "5", "1",
         QString(), {"E1|5|1", "E2|6|1"}, "E1:5/1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM absenceelv; DELETE FROM journal;"
             "INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES (3, 1, 'E1', '1'), (2, 0, 'E2', '1')");
        DialogTest::Reset();
        TAbscEleve f;
        if (c.corrections) {
            f.PreparerCorrections("Sixième", "Sixième A", "1", AbsencesClasse("6A", "1", TFiltreEnRegle::Tous));
        } else {
            f.PreparerNouvellesAbsences(1);
            f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText("Sixième"));
            f.CheckBoxEleveEnRegle->setChecked(false);
        }
        int ligne = -1;
        for (int i = 0; i < f.Grille->NombreLignes(); ++i)
            if (f.Grille->Lignes()[i].Matricule == c.eleve) ligne = i;
        ASSERT_GE(ligne, 0) << Cellules(*f.Grille).join(' ').toStdString();
        c.autre();
        const int journal = Count("journal");
        f.Grille->SaisirCellule(ligne, 2, c.heures);
        f.Grille->SaisirCellule(ligne, 3, c.justifiees);
        f.BitBtn1->click();
        if (c.refus.isEmpty()) {
            ASSERT_EQ(DialogTest::Messages().size(), 1u);
            EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtInformation);
            EXPECT_EQ(Count("journal"), journal + 1);
        } else {
            EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
            for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
            EXPECT_EQ(Count("journal"), journal) << "a journal row of a save refused";
        }
        EXPECT_EQ(Absences(), c.apres);
        EXPECT_TRUE(Cellules(*f.Grille).contains(c.ligneMontree)) << Cellules(*f.Grille).join(' ').toStdString();
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        if (c.refus.isEmpty()) continue;
        // Typed again over what the grid now shows, the line saves.
        DialogTest::Reset();
        f.Grille->SaisirCellule(ligne, 2, c.heures);
        f.Grille->SaisirCellule(ligne, 3, c.justifiees);
        f.BitBtn1->click();
        EXPECT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_TRUE(Absences().contains(c.eleve + "|" + c.heures + "|" + c.justifiees)) << Absences().join(' ').toStdString();
    }
}

// The late-arrival and detention grid, for corrections: each quantity is judged alone. The other
// workstation changed E1's late arrivals; the user's detention of E1 is saved beside it, his late
// arrival of E1 is refused.
TEST_F(DisciplineChangedMeanwhile, TheLateArrivalGridJudgesEachQuantityAgainstItsRowAsRead)
{
    const struct {
        const char* nom;
        int colonne;  // 2 late arrivals, 3 detentions
        QString refus;
        QStringList apres;
    } cas[] = {
        {"the detention, its row as read", 3, QString(), {"Consigne|E1|4", "Retard|E1|3"}},
        {"the late arrival, changed meanwhile", 2,
         "Les retards et consignes des élèves suivants ont changé sur un autre poste depuis l'ouverture de la grille :\r\n --> E1 - "
         "Abena Luc : retard 3 h, consigne 1 h (la grille lisait retard 2 h, consigne 1 h)" + kSuite,
         {"Consigne|E1|1", "Retard|E1|3"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM sanction; DELETE FROM journal;"
             "INSERT INTO sanction (typ, eleve, `sequence`, nbjours) VALUES ('Retard', 'E1', '1', 2), ('Consigne', 'E1', '1', 1)");
        DialogTest::Reset();
        TEnregSanc1 g;
        g.Preparer(0, "6A", "1", RetardsConsignesClasse("6A", "1"));
        ASSERT_EQ(Cellules(*g.Grille).value(0), "E1:2/1");
        TPoste autre([] {
            QVector<TLigneHeures> lignes = RetardsConsignesClasse("6A", "1");
            lignes[0].Heures1 = "3";
            EnregistrerRetardsConsignes("6A", "1", lignes, false);
        });
        ASSERT_EQ(autre.Attendre(), QString());
        const int journal = Count("journal");
        g.Grille->SaisirCellule(0, c.colonne, "4");
        g.BitBtnEnregistrer->click();
        if (c.refus.isEmpty()) {
            EXPECT_EQ(DialogTest::Messages().size(), 1u);
            EXPECT_EQ(Count("journal"), journal + 1);
        } else {
            EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
            EXPECT_EQ(Count("journal"), journal);
            EXPECT_EQ(Cellules(*g.Grille).value(0), "E1:3/1") << "the grid shows the rows as they are now";
        }
        EXPECT_EQ(Sanctions(), c.apres);
    }
}

// A derogation recorded through its form while its question is up: the other workstation records
// the same derogation, or moves the student (a sequence ranking recomputes his average in his
// class). Refused in French naming it, nothing written, the average as it was.
TEST_F(DisciplineChangedMeanwhile, ADerogationRefusesOneRecordedMeanwhileAndAClassTheStudentLeft)
{
    Exec("INSERT INTO classe_matiere (classe, matiere, coefficient) VALUES ('6A', 'FR', 4), ('6A', 'MATH', 2);"
         "INSERT INTO notes_sequentielles (eleve, matiere, `sequence`, note, dispense, valide) VALUES "
         "  ('E1', 'FR', '2', 8, '0', '1'), ('E1', 'MATH', '2', 14, '0', '1');"
         "INSERT INTO moyenne_seq (eleve, `sequence`, moyenne, classe) VALUES ('E1', '2', -1, '0')");
    const auto saisie = [](const QString& type) {
        TSaisieDerogation s;
        s.Matricule = "E1";
        s.CodeClasse = "6A";
        s.Type = type;
        s.Sequence = "2";
        s.Motif = "Maladie\r\n";
        return s;
    };
    const struct {
        const char* nom;
        QString type;
        std::function<void()> autre;
        QString refus;
        QStringList derogations;
    } cas[] = {
        {"the same derogation recorded meanwhile", "Discipline", [&] { EnregistrerDerogation(saisie("Discipline")); },
         "L'élève « E1 » a déjà la dérogation « Discipline » pour l'année : elle a été enregistrée sur ce poste ou sur un autre. "
         "Rien n'a été enregistré.",
         {"E1|Discipline|7"}},
        {"the student moved to 6B meanwhile", "Classement séquentiel",
         [] {
             const TResultatTransfert r = TransfererEleves({{"E1", "Abena", "Luc"}}, "6A", "6B", "admin");
             if (r.Acceptes.size() != 1) throw Exception("Le transfert n'est pas fait.");
         },
         "L'élève « E1 » n'est plus en classe 6A : il est passé en classe 6B, sur ce poste ou sur un autre. Rien n'a été enregistré.",
         {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec("DELETE FROM derogation; UPDATE eleve SET idclasse = '6A' WHERE mat = 'E1'");
        TMenuContext contexte;
        contexte.Params = {{"Matricule", "E1"}, {"Nom", "Abena"}, {"Prenom", "Luc"}, {"CodeClasse", "6A"}};
        TFormEnregDerogation f;
        f.Preparer(contexte);
        f.ComboBoxTypeDerogation->setCurrentIndex(f.ComboBoxTypeDerogation->findText(c.type));
        f.ComboBox1->setCurrentIndex(1);
        f.Memo1->setPlainText("Blessure");
        DialogTest::Reset();
        // The other workstation acts while the user reads the first question.
        DialogTest::AnswerAfter(mrYes, [&] {
            TPoste autre(c.autre);
            EXPECT_EQ(autre.Attendre(), QString());
        });
        DialogTest::Answer(mrYes);
        f.BitBtn1->click();
        ASSERT_EQ(DialogTest::Texts().size(), 3);
        EXPECT_EQ(DialogTest::Texts().last(), c.refus);
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(Dump("derogation", "eleve, type, session"), c.derogations);
        EXPECT_EQ(Dump("moyenne_seq", "eleve, `sequence`, moyenne, classe", "`sequence` = '2'"), QStringList{"E1|2|-1|0"});
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
