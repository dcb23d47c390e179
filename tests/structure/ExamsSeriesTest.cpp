// The exam and series lists and their editors driven offscreen: the duplicate rule, the series
// picker, the rewrite of an exam's series, and the deletions refused while levels, exams or
// candidates name the row.

#include "ExamsFixture.h"
#include "UnitEditExamen.h"
#include "UnitEditSerie.h"
#include "UnitExamen.h"
#include "UnitSerie.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
} // namespace

TEST_F(ExamsTest, SeriesEditorAddsAndRenamesUnderTheDuplicateRule)
{
    ASSERT_TRUE(MenuRegistry::IsRegistered(QStringLiteral("ParametresParExamensSeriesSeriesMenuItem")));
    TFormSerie liste;
    liste.Rafraichgrid();
    EXPECT_EQ(Column(liste.DBGrid1), (QStringList{"A4", "ALL", "C"}));

    QStringList refus;
    DialogTest::OnForm(QStringLiteral("TEditSerieEditSerie"), [&](QDialog* d) {
        auto* e = static_cast<TEditSerieEditSerie*>(d);
        EXPECT_FALSE(e->Edit);
        for (const char* nom : {"a 4", " c", "D"}) {
            e->Edit1->setText(QString::fromUtf8(nom));
            refus << Shown([&] { e->BitBtn1Click(); }).join(QLatin1Char('|'));
        }
        EXPECT_TRUE(e->Edit1->text().isEmpty());  // emptied for the next series
        return int(mrCancel);
    });
    liste.BitBtn1Click();
    EXPECT_EQ(refus, (QStringList{"Il existe une série avec ce nom.", "Il existe une série avec ce nom.", "La série « D » a été enregistrée."}));
    EXPECT_EQ(Column(liste.DBGrid1), (QStringList{"A4", "ALL", "C", "D"}));

    // Changing D: another series' name is refused, its own name in another case is accepted.
    Choose(liste.DBGrid1, QStringLiteral("D"));
    DialogTest::OnForm(QStringLiteral("TEditSerieEditSerie"), [&](QDialog* d) {
        auto* e = static_cast<TEditSerieEditSerie*>(d);
        EXPECT_TRUE(e->Edit);
        EXPECT_EQ(e->Edit1->text(), QStringLiteral("D"));
        e->Edit1->setText(QStringLiteral("A4"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"Il existe une autre série avec ce nom."});
        e->Edit1->setText(QStringLiteral("d"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"La série « d » a été modifiée."});
        return e->result();
    });
    liste.BitBtn2Click();
    EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("nom = 'd' COLLATE utf8mb4_bin")), 1);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

TEST_F(ExamsTest, ExamEditorPicksSeriesAndRewritesThemOnEachSave)
{
    Exec(QStringLiteral("INSERT INTO series(num, nom) VALUES (4, 'D')"));
    TFormExamen liste;
    liste.Preparer();
    EXPECT_EQ(Column(liste.DBGrid1), (QStringList{"BAC", "BEPC"}));
    EXPECT_TRUE(liste.BitBtn1->isEnabled());

    // The picker: a double-click hands the series over once and closes the list.
    auto picker = [&](const QString& serie) {
        DialogTest::OnForm(QStringLiteral("TFormSerie"), [serie](QDialog* d) {
            auto* s = static_cast<TFormSerie*>(d);
            EXPECT_EQ(s->Origine, 1);
            EXPECT_TRUE(s->BitBtn1->isEnabled());
            Choose(s->DBGrid1, serie);
            s->DBGrid1DblClick();
            return s->result();
        });
    };
    DialogTest::OnForm(QStringLiteral("TFormEditExamen"), [&](QDialog* d) {
        auto* e = static_cast<TFormEditExamen*>(d);
        e->Edit1->setText(QStringLiteral("PROBATOIRE"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"Aucune série sélectionnée."});
        for (const char* s : {"C", "D", "C"}) {
            picker(QString::fromUtf8(s));
            e->BitBtn3Click();
        }
        EXPECT_EQ(Items(e->ListBox1), (QStringList{"C", "D"}));
        e->Edit1->setText(QStringLiteral("b a c"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"Il existe un examen avec ce nom."});
        e->Edit1->setText(QStringLiteral("PROBATOIRE"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"L'examen « PROBATOIRE » a été enregistré avec 2 série(s) : C, D."});
        EXPECT_TRUE(e->Edit1->text().isEmpty());  // stays open, emptied
        EXPECT_EQ(e->ListBox1->count(), 0);
        return int(mrCancel);
    });
    liste.BitBtn1Click();
    const int probatoire = Scalar(QStringLiteral("SELECT num FROM examens WHERE nom = 'PROBATOIRE'")).toInt();
    EXPECT_EQ(SeriesOf(probatoire), (QStringList{"C", "D"}));
    EXPECT_EQ(Column(liste.DBGrid1), (QStringList{"BAC", "BEPC", "PROBATOIRE"}));

    // Changing it: D taken away, A4 added; the rows of the exam are replaced, the editor closes.
    Choose(liste.DBGrid1, QStringLiteral("PROBATOIRE"));
    DialogTest::OnForm(QStringLiteral("TFormEditExamen"), [&](QDialog* d) {
        auto* e = static_cast<TFormEditExamen*>(d);
        EXPECT_TRUE(e->Edit);
        EXPECT_EQ(Items(e->ListBox1), (QStringList{"C", "D"}));
        e->ListBox1->setCurrentRow(1);
        e->BitBtn4Click();
        picker(QStringLiteral("A4"));
        e->BitBtn3Click();
        e->Edit1->setText(QStringLiteral("Probatoire"));  // its own name, another case
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"L'examen « Probatoire » a été modifié avec 2 série(s) : C, A4."});
        EXPECT_EQ(e->result(), int(QDialog::Accepted));
        return e->result();
    });
    liste.BitBtn2Click();
    EXPECT_EQ(SeriesOf(probatoire), (QStringList{"A4", "C"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM examens WHERE num = %1").arg(probatoire)).toString(), QStringLiteral("Probatoire"));
    EXPECT_EQ(Count(QStringLiteral("examens_series")), 5);  // the seeds' three and these two
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);

    // A series renamed behind the editor's back fails the whole save: nothing of it stays.
    DialogTest::OnForm(QStringLiteral("TFormEditExamen"), [&](QDialog* d) {
        auto* e = static_cast<TFormEditExamen*>(d);
        e->Edit1->setText(QStringLiteral("CAP"));
        e->ListBox1->addItems({QStringLiteral("C"), QStringLiteral("FANTOME")});
        // Gone meanwhile: a refusal, its own text as a warning.
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{QStringLiteral("La série « FANTOME » n'existe plus.")});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        return int(mrCancel);
    });
    liste.BitBtn1Click();
    EXPECT_EQ(Count(QStringLiteral("examens"), QStringLiteral("nom = 'CAP'")), 0);
    EXPECT_EQ(Count(QStringLiteral("examens_series")), 5);
}

TEST_F(ExamsTest, NoCandidacyIsLeftPointingAtADeletedExamOrSeries)
{
    AddStudent({QStringLiteral("E1"), QStringLiteral("TA"), QStringLiteral("ABENA"), QStringLiteral("Marie")});
    AddCandidacy(QStringLiteral("E1"), 2, 2);  // BAC, series A4
    Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (3, 'CAP'); INSERT INTO series(num, nom) VALUES (4, 'F'), (5, 'G');"
                        "INSERT INTO examens_series(num_examen, num_serie) VALUES (3, 4)"));
    TFormExamen examens;
    examens.Preparer();

    // An exam a level ends with, or that has candidates, stays (the refusal names them); an exam
    // without either goes with its series rows, without a question.
    const struct {
        const char* examen;
        QString message;
    } refus[] = {{"BEPC", QStringLiteral("Impossible de supprimer cet examen.\rIl existe des niveaux liés à cet examen : « 3E » (Troisième).")},
                 {"BAC", QStringLiteral("Impossible de supprimer cet examen.\rIl existe des candidats inscrits à cet examen : 1 candidat.")}};
    // Each refusal says why, in a box with the warning's icon.
    for (const auto& r : refus) {
        Choose(examens.DBGrid1, QString::fromUtf8(r.examen));
        EXPECT_EQ(Shown([&] { examens.BitBtn4Click(); }), QStringList{r.message});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
    }
    EXPECT_EQ(Count(QStringLiteral("examens")), 3);
    Choose(examens.DBGrid1, QStringLiteral("CAP"));
    EXPECT_EQ(Shown([&] { examens.BitBtn4Click(); }), QStringList{QStringLiteral("L'examen « CAP » a été supprimé.")});
    EXPECT_EQ(Column(examens.DBGrid1), (QStringList{"BAC", "BEPC"}));
    EXPECT_EQ(Count(QStringLiteral("examens_series"), QStringLiteral("num_examen = 3")), 0);

    // A4 cannot be taken away from the BAC while E1 sits it there: the editor stays open.
    Choose(examens.DBGrid1, QStringLiteral("BAC"));
    DialogTest::OnForm(QStringLiteral("TFormEditExamen"), [&](QDialog* d) {
        auto* e = static_cast<TFormEditExamen*>(d);
        const auto a4 = e->ListBox1->findItems(QStringLiteral("A4"), Qt::MatchExactly);
        EXPECT_EQ(a4.size(), 1);
        qDeleteAll(a4);
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }),
                  QStringList{"Impossible de retirer la série A4 de cet examen.\rIl existe des candidats inscrits à cet examen dans "
                              "cette série"});
        EXPECT_EQ(e->result(), 0);
        return int(mrCancel);
    });
    examens.BitBtn2Click();
    EXPECT_EQ(SeriesOf(2), (QStringList{"A4", "C"}));

    // Series: one an exam offers stays, one a candidacy names stays, a free one goes.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom) VALUES ('E2', 'BELLO'); INSERT INTO eleve(mat, idclasse) VALUES ('E2', 'TA')"));
    AddCandidacy(QStringLiteral("E2"), 3, 5);  // a candidacy of older days whose exam row was lost
    TFormSerie series;
    series.Rafraichgrid();
    const struct {
        const char* serie;
        QString message;
    } refusSeries[] = {{"C", QStringLiteral("Impossible de supprimer cette série.\rIl existe des examens liés à cette série : « BAC ».")},
                       {"G", QStringLiteral("Impossible de supprimer cette série.\rIl existe des candidats inscrits dans cette série : 1 candidat.")}};
    for (const auto& r : refusSeries) {
        Choose(series.DBGrid1, QString::fromUtf8(r.serie));
        EXPECT_EQ(Shown([&] { series.BitBtn3Click(); }), QStringList{r.message});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
    }
    Choose(series.DBGrid1, QStringLiteral("F"));
    EXPECT_EQ(Shown([&] { series.BitBtn3Click(); }), QStringList{QStringLiteral("La série « F » a été supprimée.")});
    EXPECT_EQ(Column(series.DBGrid1), (QStringList{"A4", "ALL", "C", "G"}));

    // With an empty list "Modifier" and "Supprimer" say that no row is selected.
    Exec(QStringLiteral("DELETE FROM examens_series; DELETE FROM eleve_examen; UPDATE niveau SET examen = NULL"));
    for (const char* nom : {"A4", "ALL", "C", "G"}) {
        Choose(series.DBGrid1, QString::fromUtf8(nom));
        series.BitBtn3Click();
    }
    EXPECT_EQ(Shown([&] { series.BitBtn2Click(); }), QStringList{"Aucune ligne sélectionnée."});
    EXPECT_EQ(Shown([&] { series.BitBtn3Click(); }), QStringList{"Aucune ligne sélectionnée."});
    EXPECT_EQ(Count(QStringLiteral("series")), 0);
}
