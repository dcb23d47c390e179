#pragma once
// A small class with marks, and the helpers that seed and compare marks tables.
//
// Class 6A (min_coefficient 3), subjects MATH (coefficient 4), FRAN (3), ANG (2), SPORT (1).
// Attending students A, B, C, D (in good standing); X excluded. Sequence 1:
//   MATH  "Devoir 1" 40 + "Devoir 2" 60     A 10/15   B 12/disp.  C disp./disp.  D placeholders  X 20/20
//   FRAN  "Devoir 1" 30 + "Devoir 2" 50     A 8/16    B 10/10     C 14/disp.     D 6/12  (weights add to 80)
//   ANG   "Evaluation séquentielle" 100     A 11      B disp.     C disp.        D 16
//   SPORT "Evaluation séquentielle" 100     everyone dispensed
// Sequence 2 (one assignment of 100 each):
//   MATH A 14 B 9 C 12 D 8; FRAN A 12 B 11 C disp. D 10; ANG A 15 B 13 C 10 D disp.; SPORT no mark
//   (its rows exist: mark 0, dispensed, not valid, as written when the subject was given).
// C holds a "Classement séquentiel" derogation for sequence 1.

#include "DbTest.h"
#include "Exceptions.h"

#include "LoginState.h"

#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <vector>

struct MarkRow {
    QString eleve;
    QString matiere;
    double note;  // NaN: NULL expected
    QString dispense;
    QString valide;
};

struct AverageRow {
    QString eleve;
    double moyenne;
    QString classe;
};

class MarksTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Session().Login = QStringLiteral("admin");
    }

    QString Id(const QString& sql) { return Scalar(sql).toString(); }

    // What a write said when it did not go through: the text it raised, else the boxes it showed.
    static QString RefusDe(const std::function<void()>& appel)
    {
        DialogTest::Reset();
        try {
            appel();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return DialogTest::Texts().join(QLatin1Char('\n'));
    }

    void AddStudent(const QString& mat, const QString& classe, const QString& exclu = QStringLiteral("0"),
                    const QString& enRegle = QStringLiteral("1"), const QString& sexe = QStringLiteral("M"))
    {
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('%1', 'Nom%1', 'Prenom%1')").arg(mat));
        Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe) VALUES('%1', '%2', '%3', '%4', '%5')")
                 .arg(mat, classe, exclu, enRegle, sexe));
    }

    void AddClass(const QString& code, const QString& minCoefficient)
    {
        Exec(QStringLiteral("INSERT IGNORE INTO niveau(code, nom, ordre) VALUES('N6', 'Sixième', 1)"));
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('%1', 'Classe %1', 'N6', %2, 1)")
                 .arg(code, minCoefficient));
    }

    void AddSubject(const QString& classe, const QString& matiere, double coefficient)
    {
        Exec(QStringLiteral("INSERT IGNORE INTO matiere(code, lib) VALUES('%1', 'Libellé %1')").arg(matiere));
        Exec(QStringLiteral("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) VALUES('%1', '%2', %3, 1, 'P%2')")
                 .arg(classe, matiere).arg(coefficient));
    }

    // A set-up with its assignments (title, weight); returns the assignment ids in order.
    QStringList AddSetup(const QString& classe, const QString& matiere, const QString& sequence,
                         const std::vector<std::pair<QString, double>>& devoirs)
    {
        Exec(QStringLiteral("INSERT INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES('%1', '%2', '%3', %4)")
                 .arg(classe, matiere, sequence)
                 .arg(devoirs.size()));
        const QString config = Id(QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = '%1' AND matiere = '%2' AND `sequence` = '%3'")
                                      .arg(classe, matiere, sequence));
        QStringList ids;
        for (const auto& [titre, poids] : devoirs) {
            Exec(QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) VALUES('%1', %2, %3)")
                     .arg(titre)
                     .arg(poids)
                     .arg(config));
            ids << Id(QStringLiteral("SELECT MAX(id) FROM proportion_devoirs"));
        }
        return ids;
    }

    // A mark; weight -1 means the assignment's own weight; note -1 is a dispensation (weight 0).
    void Mark(const QString& eleve, const QString& devoir, double note, double poids = -1)
    {
        if (note < 0) poids = 0;
        const QString p = poids < 0 ? QStringLiteral("(SELECT proportion FROM proportion_devoirs WHERE id = %1)").arg(devoir)
                                    : QString::number(poids);
        Exec(QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) VALUES('%1', %2, %3, %4)")
                 .arg(eleve)
                 .arg(note)
                 .arg(devoir, p));
    }

    void SetParam(const QString& nom, const QString& valeur)
    {
        Exec(QStringLiteral("REPLACE INTO parametres(nom, valeur_text, type_param) VALUES('%1', '%2', 'LOV')").arg(nom, valeur));
    }

    // The class of the header comment, marks entered for sequences 1 and 2.
    void SeedClass6A()
    {
        AddClass(QStringLiteral("6A"), QStringLiteral("3"));
        AddSubject("6A", "MATH", 4);
        AddSubject("6A", "FRAN", 3);
        AddSubject("6A", "ANG", 2);
        AddSubject("6A", "SPORT", 1);
        for (const char* m : {"A", "B", "C", "D"}) AddStudent(QString::fromLatin1(m), "6A");
        AddStudent("X", "6A", "1");

        const QStringList math1 = AddSetup("6A", "MATH", "1", {{"Devoir 1", 40}, {"Devoir 2", 60}});
        const QStringList fran1 = AddSetup("6A", "FRAN", "1", {{"Devoir 1", 30}, {"Devoir 2", 50}});
        const QString ang1 = AddSetup("6A", "ANG", "1", {{"Evaluation séquentielle", 100}}).first();
        const QString sport1 = AddSetup("6A", "SPORT", "1", {{"Evaluation séquentielle", 100}}).first();
        Mark("A", math1[0], 10); Mark("A", math1[1], 15);
        Mark("B", math1[0], 12); Mark("B", math1[1], -1);
        Mark("C", math1[0], -1); Mark("C", math1[1], -1);
        Mark("D", math1[0], 0, 0); Mark("D", math1[1], 0, 0);
        Mark("X", math1[0], 20); Mark("X", math1[1], 20);
        Mark("A", fran1[0], 8); Mark("A", fran1[1], 16);
        Mark("B", fran1[0], 10); Mark("B", fran1[1], 10);
        Mark("C", fran1[0], 14); Mark("C", fran1[1], -1);
        Mark("D", fran1[0], 6); Mark("D", fran1[1], 12);
        Mark("A", ang1, 11); Mark("B", ang1, -1); Mark("C", ang1, -1); Mark("D", ang1, 16);
        for (const char* m : {"A", "B", "C", "D", "X"}) Mark(QString::fromLatin1(m), sport1, -1);

        const QString math2 = AddSetup("6A", "MATH", "2", {{"Evaluation séquentielle", 100}}).first();
        const QString fran2 = AddSetup("6A", "FRAN", "2", {{"Evaluation séquentielle", 100}}).first();
        const QString ang2 = AddSetup("6A", "ANG", "2", {{"Evaluation séquentielle", 100}}).first();
        AddSetup("6A", "SPORT", "2", {{"Evaluation séquentielle", 100}});
        Mark("A", math2, 14); Mark("B", math2, 9); Mark("C", math2, 12); Mark("D", math2, 8);
        Mark("A", fran2, 12); Mark("B", fran2, 11); Mark("C", fran2, -1); Mark("D", fran2, 10);
        Mark("A", ang2, 15); Mark("B", ang2, 13); Mark("C", ang2, 10); Mark("D", ang2, -1);

        // SPORT was given to the class with rows of its own for sequence 2 (mark 0, dispensed, not valid).
        for (const char* m : {"A", "B", "C", "D"})
            Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES('%1', 'SPORT', '2', 0, '1', '0')").arg(QString::fromLatin1(m)));

        Exec(QStringLiteral("INSERT INTO derogation(eleve, type, session, valeur) VALUES('C', 'Classement séquentiel', '1', '0')"));
    }

    // Sequence marks of sequences 3 to 6 as the class computation would have stored them: every
    // subject but SPORT counted, with one mark per student (A 12, B 10, C 8, D 14); SPORT dispensed.
    void SeedSequences3To6()
    {
        const std::vector<std::pair<QString, QString>> marks{{"A", "12"}, {"B", "10"}, {"C", "8"}, {"D", "14"}};
        for (int s = 3; s <= 6; ++s)
            for (const auto& [eleve, note] : marks) {
                for (const char* m : {"MATH", "FRAN", "ANG"})
                    Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES('%1', '%2', '%3', %4, '0', '1')")
                             .arg(eleve, QString::fromLatin1(m))
                             .arg(s)
                             .arg(note));
                Exec(QStringLiteral("INSERT INTO notes_sequentielles VALUES('%1', 'SPORT', '%2', -1, '1', '0')").arg(eleve).arg(s));
            }
    }

    // Runs the class computation of sequence marks for the sequence (mode as the form decides it).
    void ComputeSequence(const QString& sequence)
    {
        const int existing = Count(QStringLiteral("notes_sequentielles NS INNER JOIN eleve E ON E.mat = NS.eleve"),
                                   QStringLiteral("E.idclasse = '6A' AND NS.`sequence` = '%1'").arg(sequence));
        ASSERT_TRUE(CalculNotesSequentiellesClasse(sequence, QStringLiteral("6A"), existing == 0 ? 1 : 0));
    }

    // Computes averages of a class and expects success.
    void ComputeAverages(int type, int periode)
    {
        QString message;
        TQDataModule->StartTransaction();
        const bool ok = CalculMoyenneAllStudentsInClasse(Year, type, periode, QStringLiteral("6A"), false, message);
        TQDataModule->CommitTransaction();
        ASSERT_TRUE(ok) << message.toStdString();
    }

    static bool Same(double expected, const QVariant& actual)
    {
        if (std::isnan(expected)) return actual.isNull();
        return !actual.isNull() && std::fabs(actual.toDouble() - expected) < 1e-9;
    }

    // Compares rows (eleve, matiere, note, dispense, valide) read by the statement, in its order.
    void ExpectMarks(const QString& sql, const std::vector<MarkRow>& expected)
    {
        const auto rows = Rows(sql);
        ASSERT_EQ(rows.size(), int(expected.size())) << sql.toStdString();
        for (int i = 0; i < rows.size(); ++i) {
            const MarkRow& e = expected[i];
            const QVariantList& r = rows[i];
            const std::string where = (e.eleve + QLatin1Char('/') + e.matiere).toStdString();
            EXPECT_EQ(r.value(0).toString(), e.eleve) << "row " << i;
            EXPECT_EQ(r.value(1).toString(), e.matiere) << "row " << i;
            EXPECT_TRUE(Same(e.note, r.value(2))) << where << ": note " << r.value(2).toString().toStdString()
                                                   << " expected " << e.note;
            EXPECT_EQ(r.value(3).toString(), e.dispense) << where << ": dispense";
            EXPECT_EQ(r.value(4).toString(), e.valide) << where << ": valide";
        }
    }

    // Compares rows (eleve, moyenne, classe) read by the statement, in its order.
    void ExpectAverages(const QString& sql, const std::vector<AverageRow>& expected)
    {
        const auto rows = Rows(sql);
        ASSERT_EQ(rows.size(), int(expected.size())) << sql.toStdString();
        for (int i = 0; i < rows.size(); ++i) {
            const AverageRow& e = expected[i];
            EXPECT_EQ(rows[i].value(0).toString(), e.eleve) << "row " << i;
            EXPECT_TRUE(Same(e.moyenne, rows[i].value(1)))
                << e.eleve.toStdString() << ": moyenne " << rows[i].value(1).toString().toStdString() << " expected " << e.moyenne;
            EXPECT_EQ(rows[i].value(2).toString(), e.classe) << e.eleve.toStdString() << ": classe";
        }
    }

    QString SeqAverages(const QString& sequence)
    {
        return QStringLiteral("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE `sequence` = '%1' ORDER BY eleve").arg(sequence);
    }
    QString TermAverages(const QString& trimestre)
    {
        return QStringLiteral("SELECT eleve, moyenne, classe FROM moyenne_trim WHERE trimestre = '%1' ORDER BY eleve").arg(trimestre);
    }
    QString YearAverages() { return QStringLiteral("SELECT eleve, moyenne, classe FROM moyenne_an ORDER BY eleve"); }
};
