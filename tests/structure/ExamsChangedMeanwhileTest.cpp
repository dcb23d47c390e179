// Exams, series and candidacies changed by another workstation between what a form read and its
// save, or at the same moment: each write checks its rules on what it has locked, refuses in French
// naming what changed, and writes nothing; no exam or series name is stored twice, and no row is
// left naming a series or an exam that is gone.

#include "ExamsFixture.h"
#include "AutrePoste.h"
#include "Poste.h"

#include "DonneesExamens.h"
#include "DonneesOrientation.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "UnitEditExamen.h"
#include "UnitEditSerie.h"
#include "UnitExamen.h"
#include "UnitParamCandidatExamen.h"
#include "UnitSaisiFicheCandidatureExamen.h"
#include "UnitSerie.h"
#include "UniteCEleveExamen.h"

#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <memory>

namespace {

class ExamsMeanwhile : public ExamsTest {
protected:
    void SetUp() override
    {
        ExamsTest::SetUp();
        Session().Login = QStringLiteral("admin");
        AddStudent({QStringLiteral("E1"), QStringLiteral("3A"), QStringLiteral("ABENA"), QStringLiteral("Marie")});
        AddStudent({QStringLiteral("E2"), QStringLiteral("3A"), QStringLiteral("BELLO"), QStringLiteral("Paul")});
        Exec(QStringLiteral("INSERT INTO series(num, nom) VALUES (5, 'F')"));
        // A workstation that sets @pause_ici stops before its first row of these tables, its
        // transaction open, while the test holds the row of pause_poste.
        Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
        const char* const ecritures[][2] = {{"series", "INSERT"},       {"series", "DELETE"},        {"examens", "DELETE"},
                                            {"examens_series", "INSERT"}, {"examens_series", "DELETE"}, {"eleve", "UPDATE"},
                                            {"eleve_examen", "INSERT"}};
        for (const auto& e : ecritures)
            Direct->Execute(QStringLiteral("CREATE TRIGGER pause_%1_%2 BEFORE %2 ON %1 FOR EACH ROW BEGIN IF @pause_ici = 1 THEN "
                                           "UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END")
                                .arg(QString::fromLatin1(e[0]), QString::fromLatin1(e[1])));
    }

    // Another workstation does its work (saying nothing) and ends before the test goes on.
    static void AutrePoste(const std::function<void()>& travail)
    {
        const qsizetype avant = DialogTest::Texts().size();
        TPoste poste(travail);
        EXPECT_EQ(poste.Attendre(), QString());
        EXPECT_EQ(DialogTest::Texts().mid(avant), QStringList());
    }

    // Two workstations at once: the first stops before its first row of a paused table, its
    // transaction open; the second then starts. Whether the second was seen waiting for the first.
    bool Course(const std::function<void()>& premier, const std::function<void()>& second)
    {
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        TPoste p1([&] {
            TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            premier();
        });
        EXPECT_TRUE(AttendreSonAttenteDeVerrou(Direct, p1)) << "the first write did not stop";
        TPoste p2(second);
        const bool attendu = AttendreSonAttenteDeVerrou(Direct, p2);
        EXPECT_EQ(tenant.Finir(), QString());
        EXPECT_EQ(p1.Attendre(), QString());
        EXPECT_EQ(p2.Attendre(), QString());
        return attendu;
    }

    // The writes of the forms, as a workstation makes them (each shows its own refusal).
    static void Ecrire(const std::function<void()>& ecriture) { EcrireExamensSeries(ecriture); }
    static void Candidature(const QString& mat, int examen, const QString& nomExamen, int serie, const QString& nomSerie)
    {
        const TCEleveExamen c(0, new TCEleve(QString(), mat, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("0"),
                                             QStringLiteral("1"), QStringLiteral("M")),
                              new TCExamen(examen, nomExamen), new TCSerie(serie, nomSerie), QStringLiteral("A"), QString(), QString());
        EnregistrerCandidature(c, {QStringLiteral("admin"), QStringLiteral("Candidature de ") + mat, QStringLiteral("Ajout"),
                                   QStringLiteral("Gestion des examens")});
    }

    // Every row that names a series or an exam that does not exist: "table: n".
    QStringList LignesOrphelines()
    {
        const char* const liens[][3] = {{"examens_series", "num_serie", "series"}, {"examens_series", "num_examen", "examens"},
                                        {"eleve_examen", "num_serie", "series"},   {"eleve_examen", "num_examen", "examens"},
                                        {"classe", "serie", "series"},             {"eleve", "orientation_serie", "series"},
                                        {"niveau", "examen", "examens"}};
        QStringList out;
        for (const auto& l : liens) {
            const int n = Count(QString::fromLatin1(l[0]), QStringLiteral("%1 IS NOT NULL AND %1 <> 0 AND NOT EXISTS (SELECT 1 FROM %2 R "
                                                                          "WHERE R.num = %1)")
                                                               .arg(QString::fromLatin1(l[1]), QString::fromLatin1(l[2])));
            if (n) out << QStringLiteral("%1.%2: %3").arg(QString::fromLatin1(l[0]), QString::fromLatin1(l[1])).arg(n);
        }
        return out;
    }

    bool CleNomPresente(const QString& table)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE table_schema = DATABASE() AND "
                                     "table_name = '%1' AND column_name = 'cle_nom'")
                          .arg(table))
                   .toInt() > 0;
    }
    // The year database as made before the schema held exam and series names unique (the first
    // write of either gives it the keys again).
    void SansClesDeNoms()
    {
        if (CleNomPresente(QStringLiteral("examens"))) Exec(QStringLiteral("ALTER TABLE examens DROP INDEX uq_examens_nom, DROP COLUMN cle_nom"));
        if (CleNomPresente(QStringLiteral("series"))) Exec(QStringLiteral("ALTER TABLE series DROP INDEX uq_series_nom, DROP COLUMN cle_nom"));
    }
};

const QString kSerieFSupprimee =
    QStringLiteral("La série « F » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré.");

} // namespace

// A series deleted while another workstation links it (an exam's series, a student's orientation):
// whichever starts first, the other waits for it and then sees what it did: the link refused on a
// series gone, or the deletion refused naming what now holds the series. No row names a series that
// does not exist.
TEST_F(ExamsMeanwhile, ASeriesDeletedWhileItIsLinkedIsNeverLeftNamedByARow)
{
    const auto supprimerF = [] { Ecrire([] { SupprimerSerie(5, QStringLiteral("F")); }); };
    const struct {
        const char* lien;
        std::function<void()> lier;
        QString refusSuppression;  // the deletion's refusal once the link is stored
        QString etatLie;           // what holds F once linked
        QString etat;              // the same read
    } cas[] = {
        {"a new exam offering it", [] { Ecrire([] { AjouterExamen(QStringLiteral("CAP"), {QStringLiteral("F")}); }); },
         QStringLiteral("Impossible de supprimer cette série.\rIl existe des examens liés à cette série : « CAP »."), QStringLiteral("CAP"),
         QStringLiteral("SELECT IFNULL(GROUP_CONCAT(E.nom), '') FROM examens_series ES INNER JOIN examens E ON E.num = ES.num_examen "
                        "WHERE ES.num_serie = 5")},
        {"an exam given it",
         [] { Ecrire([] { ModifierExamen(2, QStringLiteral("BAC"), {QStringLiteral("A4"), QStringLiteral("C"), QStringLiteral("F")},
                                         QStringLiteral("BAC")); }); },
         QStringLiteral("Impossible de supprimer cette série.\rIl existe des examens liés à cette série : « BAC »."), QStringLiteral("BAC"),
         QStringLiteral("SELECT IFNULL(GROUP_CONCAT(E.nom), '') FROM examens_series ES INNER JOIN examens E ON E.num = ES.num_examen "
                        "WHERE ES.num_serie = 5")},
        {"a student oriented to it",
         [] { EnregistrerOrientation({5, QStringLiteral("F"), {QStringLiteral("E1")}, {}, QStringLiteral("admin")}); },
         QStringLiteral("Impossible de supprimer cette série.\rDes élèves sont orientés dans cette série : « E1 » (ABENA Marie)."),
         QStringLiteral("E1"), QStringLiteral("SELECT IFNULL(GROUP_CONCAT(mat), '') FROM eleve WHERE orientation_serie = 5")},
    };
    for (const auto& c : cas) {
        // The link first: the deletion waits for it, then is refused naming it.
        {
            SCOPED_TRACE(std::string(c.lien) + ", then the deletion");
            DialogTest::Reset();
            EXPECT_TRUE(Course(c.lier, supprimerF)) << "the deletion did not wait for the link";
            EXPECT_EQ(DialogTest::Texts().filter(QStringLiteral("supprimer")), QStringList{c.refusSuppression});
            EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("num = 5")), 1);
            EXPECT_EQ(Scalar(c.etat).toString(), c.etatLie);
            EXPECT_EQ(LignesOrphelines(), QStringList());
        }
        // Put back as the case found it.
        Exec(QStringLiteral("DELETE FROM examens_series WHERE num_serie = 5; DELETE FROM examens WHERE nom = 'CAP'; "
                             "UPDATE eleve SET orientation_serie = NULL"));
        const int journal = Count(QStringLiteral("journal"));
        // The deletion first: the link waits for it, then is refused on a series gone.
        {
            SCOPED_TRACE(std::string("the deletion, then ") + c.lien);
            DialogTest::Reset();
            EXPECT_TRUE(Course(supprimerF, c.lier)) << "the link did not wait for the deletion";
            EXPECT_EQ(DialogTest::Texts(), QStringList{kSerieFSupprimee});
            EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("num = 5")), 0);
            EXPECT_EQ(Scalar(c.etat).toString(), QString());
            EXPECT_EQ(Count(QStringLiteral("examens"), QStringLiteral("nom = 'CAP'")), 0);
            EXPECT_EQ(SeriesOf(2), (QStringList{"A4", "C"}));
            EXPECT_EQ(Count(QStringLiteral("journal")), journal);
            EXPECT_EQ(LignesOrphelines(), QStringList());
        }
        Exec(QStringLiteral("INSERT INTO series(num, nom) VALUES (5, 'F')"));
    }
    EXPECT_EQ(Count(QStringLiteral("verrou_ligne")), 0);
}

// A series is not deleted while a class follows it or students are oriented to it (the list the
// user read did not show it); the refusal names them.
TEST_F(ExamsMeanwhile, ASeriesThatAClassFollowsOrStudentsAreOrientedToStays)
{
    TFormSerie liste;
    liste.Rafraichgrid();
    const struct {
        const char* lien;
        QString statement, refus;
    } cas[] = {
        {"a class", QStringLiteral("UPDATE classe SET serie = 5 WHERE code IN ('3B', 'TA')"),
         QStringLiteral("Impossible de supprimer cette série.\rDes classes suivent cette série : « 3B » (3e B), « TA » (Tle A).")},
        {"students", QStringLiteral("UPDATE eleve SET orientation_serie = 5"),
         QStringLiteral("Impossible de supprimer cette série.\rDes élèves sont orientés dans cette série : « E1 » (ABENA Marie), "
                        "« E2 » (BELLO Paul).")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.lien);
        Exec(c.statement);
        Choose(liste.DBGrid1, QStringLiteral("F"));
        EXPECT_EQ(Shown([&] { liste.BitBtn3Click(); }), QStringList{c.refus});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("num = 5")), 1);
        Exec(QStringLiteral("UPDATE classe SET serie = NULL; UPDATE eleve SET orientation_serie = NULL"));
    }
}

// A candidacy in a series that another workstation takes away from the exam: the candidacy saved
// while the question is up, or while the exam's save is under way, is refused naming the series;
// the exam's save under way while a candidacy is saved is refused naming the series it keeps.
TEST_F(ExamsMeanwhile, ACandidacyIsNeverStoredInASeriesTheExamNoLongerHas)
{
    const QString retiree = QStringLiteral("La série « C » n'est plus une série de l'examen « BAC » : elle lui a été retirée, sur ce poste "
                                           "ou sur un autre. La candidature n'est pas enregistrée.");
    const auto retirerC = [] { Ecrire([] { ModifierExamen(2, QStringLiteral("BAC"), {QStringLiteral("A4")}, QStringLiteral("BAC")); }); };
    const auto candidatureE2 = [] { Candidature(QStringLiteral("E2"), 2, QStringLiteral("BAC"), 3, QStringLiteral("C")); };
    Exec(QStringLiteral("UPDATE niveau SET examen = 2 WHERE code = '3E'"));

    // Through the forms: C taken away from the BAC while the candidacy's question is up.
    {
        TParamCandidatExamenForm f;
        ASSERT_TRUE(f.Preparer());
        f.ComboBoxExamen->setCurrentIndex(f.ComboBoxExamen->findText(QStringLiteral("BAC")));
        f.ComboBoxSerie->setCurrentIndex(f.ComboBoxSerie->findText(QStringLiteral("C")));
        f.CheckListBoxCandidatExamen->clearSelection();
        for (int i = 0; i < f.CheckListBoxCandidatExamen->count(); ++i)
            if (f.CheckListBoxCandidatExamen->item(i)->text().startsWith(QStringLiteral("E2 ")))
                f.CheckListBoxCandidatExamen->item(i)->setSelected(true);
        ASSERT_EQ(f.CheckListBoxCandidatExamen->selectedItems().size(), 1);
        DialogTest::OnForm(QStringLiteral("TFormSaisiFicheCandidatureExamen"), [&](QDialog* d) {
            auto* fiche = static_cast<TFormSaisiFicheCandidatureExamen*>(d);
            DialogTest::AnswerAfter(mrYes, [&] { AutrePoste(retirerC); });
            const QStringList shown = Shown([&] { fiche->BitBtn1Click(); });
            EXPECT_EQ(shown.mid(1), QStringList{retiree});
            EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
            return int(mrCancel);
        });
        f.BitBtnEditeFicheClick();
        EXPECT_EQ(Candidacy(QStringLiteral("E2")), QString());
        EXPECT_EQ(SeriesOf(2), QStringList{"A4"});
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    }

    // At the same moment, either first.
    Exec(QStringLiteral("INSERT INTO examens_series(num_examen, num_serie) VALUES (2, 3)"));
    DialogTest::Reset();
    EXPECT_TRUE(Course(retirerC, candidatureE2)) << "the candidacy did not wait for the exam's save";
    EXPECT_EQ(DialogTest::Texts(), QStringList{retiree});
    EXPECT_EQ(Candidacy(QStringLiteral("E2")), QString());
    EXPECT_EQ(SeriesOf(2), QStringList{"A4"});

    Exec(QStringLiteral("INSERT INTO examens_series(num_examen, num_serie) VALUES (2, 3)"));
    DialogTest::Reset();
    EXPECT_TRUE(Course(candidatureE2, retirerC)) << "the exam's save did not wait for the candidacy";
    EXPECT_EQ(DialogTest::Texts().filter(QStringLiteral("retirer")),
              QStringList{"Impossible de retirer la série C de cet examen.\rIl existe des candidats inscrits à cet examen dans cette série"});
    EXPECT_EQ(Candidacy(QStringLiteral("E2")), QStringLiteral("2/3 A  "));
    EXPECT_EQ(SeriesOf(2), (QStringList{"A4", "C"}));
    EXPECT_EQ(LignesOrphelines(), QStringList());
}

// Two editors give one name (blanks and letter case aside), each having checked it before either
// saved: the later save is refused naming the row that holds the name, in a year that has the key
// of the names and in one made before it (which gets the key at that write).
TEST_F(ExamsMeanwhile, TwoEditorsCannotStoreOneExamOrSeriesName)
{
    const struct {
        const char* cas;
        std::function<QString()> verifier;  // the editor's check
        std::function<void()> autre;        // the other workstation's save meanwhile
        std::function<void()> ecrire;       // the editor's save
        QString refus;
        QString table, nom;                 // the rows of the name, as the key compares it
    } cas[] = {
        {"a new exam", [] { return RefusNomExamen(QStringLiteral("CAP"), false, 0); },
         [] { Ecrire([] { AjouterExamen(QStringLiteral("C A P"), {QStringLiteral("F")}); }); },
         [] { Ecrire([] { AjouterExamen(QStringLiteral("CAP"), {QStringLiteral("A4")}); }); },
         QStringLiteral("Il existe un examen avec ce nom : « C A P », enregistré sur ce poste ou sur un autre. Rien n'a été enregistré."),
         QStringLiteral("examens"), QStringLiteral("CAP")},
        {"an exam renamed", [] { return RefusNomExamen(QStringLiteral("PROBATOIRE"), true, 1); },
         [] { Ecrire([] { AjouterExamen(QStringLiteral("Probatoire"), {QStringLiteral("F")}); }); },
         [] { Ecrire([] { ModifierExamen(1, QStringLiteral("PROBATOIRE"), {QStringLiteral("ALL")}, QStringLiteral("BEPC")); }); },
         QStringLiteral("Il existe un autre examen avec ce nom : « Probatoire », enregistré sur ce poste ou sur un autre. Rien n'a été "
                        "enregistré."),
         QStringLiteral("examens"), QStringLiteral("PROBATOIRE")},
        {"a new series", [] { return RefusNomSerie(QStringLiteral("TI"), false, 0); },
         [] { Ecrire([] { AjouterSerie(QStringLiteral("t i")); }); }, [] { Ecrire([] { AjouterSerie(QStringLiteral("TI")); }); },
         QStringLiteral("Il existe une série avec ce nom : « t i », enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré."),
         QStringLiteral("series"), QStringLiteral("TI")},
        {"a series renamed", [] { return RefusNomSerie(QStringLiteral("E"), true, 5); },
         [] { Ecrire([] { AjouterSerie(QStringLiteral("e")); }); },
         [] { Ecrire([] { ModifierSerie(5, QStringLiteral("E"), QStringLiteral("F")); }); },
         QStringLiteral("Il existe une autre série avec ce nom : « e », enregistrée sur ce poste ou sur un autre. Rien n'a été "
                        "enregistré."),
         QStringLiteral("series"), QStringLiteral("E")},
    };
    for (const bool cle : {true, false}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(c.cas) + (cle ? ", the year holding the key" : ", a year made before the key"));
            ASSERT_EQ(c.verifier(), QString());
            AutrePoste(c.autre);
            if (!cle) SansClesDeNoms();
            c.ecrire();
            EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
            EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
            EXPECT_EQ(Count(c.table, QStringLiteral("UPPER(REPLACE(nom, ' ', '')) = '%1'").arg(c.nom)), 1);
            EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM examens WHERE num = 1")).toString(), QStringLiteral("BEPC"));
            EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM series WHERE num = 5")).toString(), QStringLiteral("F"));
            // A year made before the key gets it at that write.
            EXPECT_TRUE(CleNomPresente(c.table));
            DialogTest::Reset();
        }
        Exec(QStringLiteral("DELETE FROM examens_series WHERE num_examen > 2; DELETE FROM examens WHERE num > 2; "
                            "DELETE FROM series WHERE num > 5"));
    }

    // Two editors saving one name at the same moment, in a year made before the key: the second
    // waits for the first, then is refused naming it.
    SansClesDeNoms();
    DialogTest::Reset();
    EXPECT_TRUE(Course([] { Ecrire([] { AjouterSerie(QStringLiteral("TI")); }); }, [] { Ecrire([] { AjouterSerie(QStringLiteral("ti")); }); }))
        << "the second save did not wait for the first";
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Il existe une série avec ce nom : « TI », enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("UPPER(nom) = 'TI'")), 1);
}

// A name of blanks only is refused by the editor and by the write itself: nothing is stored.
TEST_F(ExamsMeanwhile, AnExamOrSeriesOfNoNameIsRefused)
{
    TFormSerie series;
    DialogTest::OnForm(QStringLiteral("TEditSerieEditSerie"), [&](QDialog* d) {
        auto* e = static_cast<TEditSerieEditSerie*>(d);
        for (const char* nom : {"", "   "}) {
            e->Edit1->setText(QString::fromUtf8(nom));
            EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"Veuillez saisir le nom de la série."});
        }
        return int(mrCancel);
    });
    series.BitBtn1Click();
    TFormExamen examens;
    DialogTest::OnForm(QStringLiteral("TFormEditExamen"), [&](QDialog* d) {
        auto* e = static_cast<TFormEditExamen*>(d);
        e->ListBox1->addItem(QStringLiteral("F"));
        e->Edit1->setText(QStringLiteral("  "));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{"Veuillez saisir le nom de l'examen."});
        return int(mrCancel);
    });
    examens.BitBtn1Click();

    const struct {
        std::function<void()> ecrire;
        QString refus;
    } ecritures[] = {
        {[] { AjouterSerie(QStringLiteral(" ")); }, QStringLiteral("Veuillez saisir le nom de la série.")},
        {[] { ModifierSerie(5, QString(), QStringLiteral("F")); }, QStringLiteral("Veuillez saisir le nom de la série.")},
        {[] { AjouterExamen(QString(), {QStringLiteral("F")}); }, QStringLiteral("Veuillez saisir le nom de l'examen.")},
        {[] { ModifierExamen(1, QStringLiteral("  "), {QStringLiteral("ALL")}, QStringLiteral("BEPC")); },
         QStringLiteral("Veuillez saisir le nom de l'examen.")},
    };
    for (const auto& e : ecritures) {
        DialogTest::Reset();
        EXPECT_FALSE(EcrireExamensSeries(e.ecrire));
        EXPECT_EQ(DialogTest::Texts(), QStringList{e.refus});
    }
    EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("TRIM(IFNULL(nom, '')) = ''")), 0);
    EXPECT_EQ(Count(QStringLiteral("examens"), QStringLiteral("TRIM(IFNULL(nom, '')) = ''")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(nom ORDER BY num) FROM series")).toString(), QStringLiteral("ALL,A4,C,F"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(nom ORDER BY num) FROM examens")).toString(), QStringLiteral("BEPC,BAC"));
}

// The editor of a series or an exam that another workstation deleted while it was open, or the list
// that still shows it: the save or the deletion says the row is gone, never that it was changed or
// deleted, and changes nothing.
TEST_F(ExamsMeanwhile, AnExamOrSeriesDeletedMeanwhileIsNotReportedChangedOrDeleted)
{
    Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (3, 'CAP'); INSERT INTO examens_series(num_examen, num_serie) VALUES (3, 3)"));
    const QString capSupprime =
        QStringLiteral("L'examen « CAP » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré.");

    TFormSerie series;
    series.Rafraichgrid();
    Choose(series.DBGrid1, QStringLiteral("F"));
    DialogTest::OnForm(QStringLiteral("TEditSerieEditSerie"), [&](QDialog* d) {
        auto* e = static_cast<TEditSerieEditSerie*>(d);
        AutrePoste([] { Ecrire([] { SupprimerSerie(5, QStringLiteral("F")); }); });
        e->Edit1->setText(QStringLiteral("G"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{kSerieFSupprimee});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        return int(mrCancel);
    });
    series.BitBtn2Click();
    // The list read before the deletion still shows it.
    Exec(QStringLiteral("INSERT INTO series(num, nom) VALUES (5, 'F')"));
    series.Rafraichgrid();
    Exec(QStringLiteral("DELETE FROM series WHERE num = 5"));
    Choose(series.DBGrid1, QStringLiteral("F"));
    EXPECT_EQ(Shown([&] { series.BitBtn3Click(); }), QStringList{kSerieFSupprimee});
    EXPECT_EQ(Count(QStringLiteral("series"), QStringLiteral("nom IN ('F', 'G')")), 0);

    TFormExamen examens;
    examens.Preparer();
    Choose(examens.DBGrid1, QStringLiteral("CAP"));
    DialogTest::OnForm(QStringLiteral("TFormEditExamen"), [&](QDialog* d) {
        auto* e = static_cast<TFormEditExamen*>(d);
        AutrePoste([] { Ecrire([] { SupprimerExamen(3, QStringLiteral("CAP")); }); });
        e->Edit1->setText(QStringLiteral("CAP 2"));
        EXPECT_EQ(Shown([&] { e->BitBtn1Click(); }), QStringList{capSupprime});
        return int(mrCancel);
    });
    examens.BitBtn2Click();
    Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (3, 'CAP')"));
    examens.RafraichGrid();
    Exec(QStringLiteral("DELETE FROM examens WHERE num = 3"));
    Choose(examens.DBGrid1, QStringLiteral("CAP"));
    EXPECT_EQ(Shown([&] { examens.BitBtn4Click(); }), QStringList{capSupprime});
    EXPECT_EQ(Count(QStringLiteral("examens"), QStringLiteral("nom LIKE 'CAP%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("examens_series"), QStringLiteral("num_examen = 3")), 0);
}
