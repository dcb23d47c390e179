// The mark-change log: its writer inside the caller's transaction and the viewer.

#include "MarksEntryFixture.h"

#include "DonneesNotesEleve.h"
#include "IntervalleHorloge.h"
#include "JournalNotes.h"
#include "RoundTrips.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QLineEdit>
#include <QRadioButton>

class MarkChangeLog : public MarksEntryTest {
protected:
    // Changes A's MATH mark through the grid, as the consultation opens it.
    void Changer(const QString& note) { Envois({{"A", note}}); }
    // Changes MATH marks through the grid: the statements its save sent.
    qint64 Envois(const std::map<QString, QString>& notes)
    {
        TCDevoir d(math.toInt(), "Devoir 1", 100);
        TFormSaisieNotes f;
        f.D = &d;
        f.TousLesDevoirs = {&d, nullptr, nullptr};
        f.Appel = 2;
        f.Sequence = "1";
        f.Matiere = "MATH";
        f.Classe = "6B";
        f.Preparer();
        f.InitStringGrid();
        Saisir(&f, notes);
        const qint64 debut = StatementsRun();
        EXPECT_TRUE(f.BitBtnEnregistrerClick());
        return StatementsRun() - debut;
    }
    // A's mark of an assignment as the grids show it (-1 when dispensed).
    double NoteDeA(const QString& devoir)
    {
        return Scalar(QStringLiteral("SELECT IF(proportion = 0, -1, note) FROM note WHERE eleve = 'A' AND id_proportion = %1").arg(devoir))
            .toDouble();
    }
    // "eleve ancienne>nouvelle login poste" of the log rows, by student, and the moments they hold.
    QStringList LignesDuJournal(QSet<QDateTime>* Moments = nullptr)
    {
        QStringList l;
        for (const auto& r : Rows("SELECT N.eleve, M.ancienne_note, M.nouvelle_note, M.login_initiateur, M.poste_de_travail, "
                                  "M.date_operation FROM modifications_notes M INNER JOIN note N ON N.id = M.id_note "
                                  "ORDER BY N.eleve, M.id")) {
            l << QStringLiteral("%1 %2>%3 %4 %5").arg(r[0].toString()).arg(r[1].toDouble()).arg(r[2].toDouble()).arg(r[3].toString(),
                                                                                                                   r[4].toString());
            if (Moments) Moments->insert(r[5].toDateTime());
        }
        return l;
    }
    static QStringList Lignes(QTableWidget* g, int col)
    {
        QStringList l;
        for (int r = 0; r < g->rowCount(); ++r) l << g->item(r, col)->text();
        return l;
    }
    static void Selectionner(QComboBox* c, const QString& texte)
    {
        const int i = c->findText(texte, Qt::MatchContains);
        ASSERT_GE(i, 0) << texte.toStdString();
        c->setCurrentIndex(i);
    }
};

TEST_F(MarkChangeLog, TheViewerShowsEveryChangeOfTheStudentsMarkLatestFirst)
{
    Mark("A", math, 12);
    Mark("B", math, 10);
    Changer("12");  // unchanged: no row
    EXPECT_EQ(Count("modifications_notes"), 0);
    Changer("14");
    Changer("12");
    Changer("-1");
    EXPECT_EQ(Count("modifications_notes"), 3);

    TFormJournalNotes v;
    v.Preparer();
    Selectionner(v.ComboBoxClasse, "6B");
    Selectionner(v.ComboBoxMatiere, "MATH");
    EXPECT_EQ(v.ComboBoxSequence->count(), 1);
    EXPECT_EQ(v.ComboBoxDevoir->currentText(), "Devoir 1");
    EXPECT_EQ(Lignes(v.DBGrid1, 0), (QStringList{"A", "B", "C", "N", "X"}));  // the excluded student too
    v.DBGrid1->setCurrentCell(0, 0);
    EXPECT_EQ(Lignes(v.DBGridJournalNotes, 3), (QStringList{"12,00", "14,00", "12,00"}));
    EXPECT_EQ(Lignes(v.DBGridJournalNotes, 4), (QStringList{"-01,00", "12,00", "14,00"}));
    EXPECT_EQ(Lignes(v.DBGridJournalNotes, 1), QStringList(3, "admin"));
    EXPECT_EQ(v.DBGridJournalNotes->item(0, 2)->text(), PosteDeTravail());
    v.DBGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(v.DBGridJournalNotes->rowCount(), 0);

    v.ButtonImprimerClick();
    EXPECT_EQ(DialogTest::Texts().last(), "Cette fonctionnalité sera disponible prochainement.");
}

TEST_F(MarkChangeLog, StudentSearchAndSort)
{
    const QString long30 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    AddStudent(long30, "6B");
    TFormJournalNotes v;
    v.Preparer();
    Selectionner(v.ComboBoxClasse, "6B");
    v.RadioMatricule->setChecked(true);
    v.EditEleve->setText("a");
    EXPECT_EQ(Lignes(v.DBGrid1, 0), (QStringList{"A", long30}));  // a prefix
    v.EditEleve->setText(long30);
    EXPECT_EQ(Lignes(v.DBGrid1, 0), QStringList{long30});         // 30 characters: exactly
    v.EditEleve->setText("%");
    EXPECT_TRUE(Lignes(v.DBGrid1, 0).isEmpty());                   // literally
    v.RadioNoms->setChecked(true);
    EXPECT_TRUE(v.EditEleve->text().isEmpty());
    v.EditEleve->setText("nomb");
    EXPECT_EQ(Lignes(v.DBGrid1, 0), QStringList{"B"});

    v.EditEleve->clear();
    v.DBGrid1TitleClick(0);
    EXPECT_EQ(v.Trich, "matricule");
    EXPECT_EQ(v.Trisens, "DESC");  // the first click turns the opening's ASC over
    EXPECT_EQ(Lignes(v.DBGrid1, 0).first(), "X");
    v.DBGrid1TitleClick(0);
    EXPECT_EQ(v.Trisens, "ASC");
    EXPECT_EQ(Lignes(v.DBGrid1, 0).first(), "A");
}

TEST_F(MarkChangeLog, WriterAndSequenceListRefuseWhatTheyCannotDo)
{
    Mark("A", math, 12);
    const int id = Scalar("SELECT id FROM note WHERE eleve = 'A'").toInt();
    // Rolled back with the caller's transaction.
    TQDataModule->StartTransaction();
    EnregistrerModificationNote(id, "admin", 12, 15);
    TQDataModule->RollbackTransaction();
    EXPECT_EQ(Count("modifications_notes"), 0);

    QComboBox c;
    const struct {
        QComboBox* combo;
        QString annee, classe, matiere, message;
    } cas[] = {{nullptr, Year, "6B", "MATH", "Impossible de charger un composant null."},
               {&c, "", "6B", "MATH", "Vous devez passer l'annéée scolaire."},
               {&c, Year, "", "MATH", "Vous devez passer le code de la classe."},
               {&c, Year, "6B", "", "Vous devez passer le code de la matière."}};
    for (const auto& k : cas) {
        try {
            LoadComboboxSequenceByClasseAndMatiere(k.combo, k.annee, k.classe, k.matiere);
            ADD_FAILURE() << k.message.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, k.message);
        }
    }
    AddSetup("6B", "MATH", "3", {{"Devoir 1", 100}});
    LoadComboboxSequenceByClasseAndMatiere(&c, Year, "6B", "MATH");
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.currentText(), "1");
}

TEST_F(MarkChangeLog, TheMarksOfAnAssignmentAreFoundByStudent)
{
    EXPECT_TRUE(TCNote::FindByIdDevoir(math.toInt(), Year).isEmpty());
    Mark("B", math, 12);
    Mark("A", math, -1);
    const QMap<QString, TCNote> notes = TCNote::FindByIdDevoir(math.toInt(), Year);
    ASSERT_EQ(notes.keys(), (QStringList{"A", "B"}));
    EXPECT_EQ(notes["A"].GetNote(), -1);
    EXPECT_EQ(notes["A"].GetProportion(), 0);
    EXPECT_EQ(notes["B"].GetNote(), 12);
    EXPECT_EQ(notes["B"].GetProportion(), 100);
    EXPECT_EQ(notes["B"].GetIdNote(), Scalar("SELECT id FROM note WHERE eleve = 'B'").toInt());
    try {
        TCNote::FindByIdDevoir(math.toInt(), " ");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Vous devez passer l'annéée scolaire.");
    }
}

// The modification save sends the same statements for one changed mark as for every mark of the
// grid: the marks in one statement, their log rows in another, the server's time and the
// workstation read once for the save. Each row says the former and the new mark, who, where and
// when.
TEST_F(MarkChangeLog, TheModificationSaveSendsTheSameStatementsForOneChangedMarkOrForAll)
{
    Mark("A", math, 12);
    Mark("B", math, 10);
    Mark("C", math, 8);
    Mark("N", math, -1);
    Envois({{"A", "13"}});  // what the first save of the link sends once
    const qint64 une = Envois({{"A", "14"}});
    Exec("DELETE FROM modifications_notes");
    TIntervalleHorloge moment(TIntervalleHorloge::Serveur);
    const qint64 toutes = Envois({{"A", "15"}, {"B", "11,5"}, {"C", "-1"}, {"N", "9"}});
    moment.Fermer();
    EXPECT_EQ(toutes, une);
    EXPECT_EQ(Notes(math), (QStringList{"A 15 100", "B 11.5 100", "C -1 0", "N 9 100"}));
    const QString poste = PosteDeTravail();
    QSet<QDateTime> moments;
    EXPECT_EQ(LignesDuJournal(&moments), (QStringList{"A 14>15 admin " + poste, "B 10>11.5 admin " + poste, "C 8>-1 admin " + poste,
                                                     "N -1>9 admin " + poste}));
    ASSERT_EQ(moments.size(), 1);
    EXPECT_TRUE(moment.Contient(*moments.begin())) << moments.begin()->toString().toStdString();
}

// One student's save of several subjects writes the log rows of all of them at once: a subject
// more to log costs no statement.
TEST_F(MarkChangeLog, OneStudentsSaveLogsTheChangesOfEverySubjectTogether)
{
    Mark("A", math, 12);
    Mark("A", fran[0], 10);
    // A's marks of "Devoir 1" in MATH (logged) and FRAN (logged when asked) each raised by one.
    auto envois = [&](bool journaliserFran) {
        TEnregistrementEleve e{"A", "6B", "1", {}, "NomA PrenomA"};
        for (const auto& [matiere, devoir, poids, journaliser] : {std::tuple{QStringLiteral("MATH"), math, 100.0, true},
                                                                   std::tuple{QStringLiteral("FRAN"), fran[0], 40.0, journaliserFran}}) {
            TNoteEleveAEcrire n;
            n.IdDevoir = devoir.toInt();
            n.Matiere = matiere;
            n.PoidsDevoir = poids;
            n.Ancienne = NoteDeA(devoir);
            n.Valeur = n.Ancienne + 1;
            n.Journaliser = journaliser;
            e.Notes << n;
        }
        const qint64 debut = StatementsRun();
        EXPECT_TRUE(EnregistrerNotesEleve(e, {}));
        return StatementsRun() - debut;
    };
    envois(true);  // what the first save of the link sends once
    Exec("DELETE FROM modifications_notes");
    TIntervalleHorloge moment(TIntervalleHorloge::Serveur);
    const qint64 uneMatiere = envois(false);
    const qint64 deuxMatieres = envois(true);
    moment.Fermer();
    EXPECT_EQ(deuxMatieres, uneMatiere);
    EXPECT_EQ(Notes(math), QStringList{"A 15 100"});
    EXPECT_EQ(Notes(fran[0]), QStringList{"A 13 40"});
    // The second save's rows in the order it writes its subjects (by code).
    const QString poste = PosteDeTravail();
    QSet<QDateTime> moments;
    EXPECT_EQ(LignesDuJournal(&moments),
              (QStringList{"A 13>14 admin " + poste, "A 12>13 admin " + poste, "A 14>15 admin " + poste}));
    for (const QDateTime& m : moments) EXPECT_TRUE(moment.Contient(m)) << m.toString().toStdString();
}
