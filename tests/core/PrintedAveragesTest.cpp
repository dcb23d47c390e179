// Thresholds judged on the average as it prints ("00.00", FormatMask), and ranks that tie averages
// differing only by binary noise: the same outcome in C++, in the statements the server runs, and
// beside the printed text.

#include "DbTest.h"

#include "DonneesBilanPedagogique.h"
#include "DonneesResultats.h"
#include "DonneesStatistiques.h"
#include "DonneesTableauHonneur.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteFonctionReport.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"
#include "UniteStatistiquesBulletin.h"

namespace {
QString Imprime(double v) { return FormatMask(QStringLiteral("00.00"), v); }
} // namespace

// Level N6 (pass mark 10, poor work below 8), class 6A, students A to E attending.
class PrintedAverages : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Session().Login = QStringLiteral("admin");
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 8, 10)");
        Exec("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('6A', 'Classe 6A', 'N6', 3, 1)");
        for (const char* m : {"A", "B", "C", "D", "E"}) {
            Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('%1', 'Nom%1', 'Prenom%1')").arg(QLatin1String(m)));
            Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe) VALUES('%1', '6A', '0', '1', 'M')")
                     .arg(QLatin1String(m)));
        }
    }

    // Averages written by an INSERT taking :e and :m, each bound as the double it is (no decimal
    // text on the way).
    void Moyennes(const QString& insert, const QList<QPair<QString, double>>& valeurs)
    {
        for (const auto& [mat, v] : valeurs)
            TTQDataModule::Exec(TQDataModule->SQLQuery1, insert, {{QStringLiteral("e"), mat}, {QStringLiteral("m"), v}});
    }
    void Sequence1(const QList<QPair<QString, double>>& valeurs)
    {
        Moyennes("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES(:e, '1', :m, '1')", valeurs);
    }
    void Annee(const QList<QPair<QString, double>>& valeurs)
    {
        Moyennes("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES(:e, :m, '1')", valeurs);
    }
};

// The printed value, in C++ and as the server computes it, is the text FormatMask prints.
TEST_F(PrintedAverages, ServerAndProgramRoundAsTheMaskPrints)
{
    const double valeurs[] = {9.99997, 9.995,   12.0225, 12.022499999999, 9.994999999, 19.994999999999997, 9.99499999999996,
                              0.125,   8.075,   8.065,   11.995,          13.995,      2.675,              1.005,
                              0,       20,      0.004999999999999999,     12.345678901234567};
    for (const double v : valeurs) {
        const QString texte = DecimalDigits(v, 2);
        SCOPED_TRACE(QString::number(v, 'g', 17).toStdString() + " prints " + Imprime(v).toStdString());
        EXPECT_EQ(QString::number(MoyenneImprimee(v), 'f', 2), texte);
        TEntityQuery q(QStringLiteral("ProviderTest"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT CAST(") + SqlMoyenneImprimee(QStringLiteral(":v")) + " AS CHAR) AS p"},
                                   {{QStringLiteral("v"), v}});
        EXPECT_EQ(d.FieldByName(QStringLiteral("p")).AsString(), texte);
    }
    EXPECT_EQ(Imprime(9.99997), Imprime(10));
    EXPECT_EQ(Imprime(12.0225), Imprime(12.022499999999));
}

// The server's printed value at the ends: NULL stays NULL, 0 and 20 print as such, and a student
// not ranked (-1) stays below every threshold, 0 included.
TEST_F(PrintedAverages, ServerPrintedValueKeepsNullZeroTwentyAndNotRanked)
{
    const struct { QVariant v; const char* texte; bool atteintZero; } cas[] = {
        {QVariant(-1.0), "-1.00", false}, {QVariant(0.0), "0.00", true}, {QVariant(20.0), "20.00", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        TEntityQuery q(QStringLiteral("ProviderTest"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT CAST(") + SqlMoyenneImprimee(QStringLiteral(":v")) + " AS CHAR) AS p, " +
                                    SqlMoyenneImprimee(QStringLiteral(":v")) + " >= " + SqlMoyenneImprimee(QStringLiteral(":s")) + " AS a"},
                                   {{QStringLiteral("v"), c.v}, {QStringLiteral("s"), 0.0}});
        EXPECT_EQ(d.FieldByName(QStringLiteral("p")).AsString(), QString::fromLatin1(c.texte));
        EXPECT_EQ(d.FieldByName(QStringLiteral("a")).AsInteger(), c.atteintZero ? 1 : 0);
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT ") + SqlMoyenneImprimee(QStringLiteral("NULL")) + " IS NULL"), (QList<QVariantList>{{1}}));
}

// The end-of-year decision at the pass mark (10) and at the poor-work minimum (8).
TEST_F(PrintedAverages, DecisionFollowsTheAverageAsPrinted)
{
    const struct { double moyenne, imprimee; const char* decision; } cas[] = {
        {9.99997, 10, "Promu(e) en classe supérieure"},
        {9.995, 10, "Promu(e) en classe supérieure"},
        {9.994999999, 9.99, "Redouble"},
        {7.995, 8, "Redouble"},
        {7.99499, 7.99, "Exclu(e) pour : Mauvais travail"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.moyenne);
        EXPECT_EQ(Imprime(c.moyenne), Imprime(c.imprimee));
        bool exclusion = false;
        QString motif, decision;
        CalculDecisionEleve("6A", "FR", "A", "###", c.moyenne, exclusion, motif, decision);
        EXPECT_EQ(decision, QString::fromUtf8(c.decision));
    }
    // The level's stored decisions judge the same way.
    Annee({{"A", 9.99997}, {"B", 9.994999999}});
    CalculDecisionsNiveau("N6", Year);
    EXPECT_EQ(Rows("SELECT mat, decision FROM decision ORDER BY mat"),
              (QList<QVariantList>{{"A", QStringLiteral("Promu(e) en classe supérieure")}, {"B", "Redouble"}}));
}

// Pass counts and statistics bands count the averages as printed: A 9.99997 ("10.00") passes,
// B 11.995 ("12.00") is on the honour roll, C 13.995 ("14.00") has the congratulations, D
// 9.994999999 ("09.99") fails, E 12.0225 ("12.02").
TEST_F(PrintedAverages, PassRatesAndBandsCountTheAveragesAsPrinted)
{
    Sequence1({{"A", 9.99997}, {"B", 11.995}, {"C", 13.995}, {"D", 9.994999999}, {"E", 12.0225}});
    EXPECT_EQ(GetStatSession(Year, "6A", 0, 1).NbMoyennesSup10, 4);
    EXPECT_EQ(CalcStatBulletin("6A", 0, 1, false, 10).NbMoyennes, 4);
    EXPECT_EQ(CalcStatBulletin("6A", 0, 1, false, 12).NbMoyennes, 3) << "B prints 12.00";

    TParamsResultats r;
    r.Periode = "1";
    r.CodeClasse = "6A";
    EXPECT_EQ(LireReussiteResultats(r).Admis, 4);
    r.Intervalle = true;
    r.MoyenneMin = 12;
    r.MoyenneMax = 13.99;
    EXPECT_EQ(LireResultats(r)->RecordCount(), 2) << "B and E; C prints 14.00";

    const QVector<TLigneStatGenerale> generales = LireStatistiquesGenerales(STAT_SEQUENTIEL, "1", -1, false);
    ASSERT_EQ(generales.size(), 1);
    EXPECT_EQ(generales[0].NbMoy, 4);
    EXPECT_EQ(Scalar("SELECT nb_moy_all FROM statistiques_sequentielles WHERE code_classe = '6A' AND `sequence` = '1'").toInt(), 4);

    const QVector<TClasseBilan> bilan = LireBilanPedagogique(BILAN_SEQUENTIEL, "1");
    ASSERT_EQ(bilan.size(), 1);
    EXPECT_EQ(bilan[0].Moyennes.Total, 4);
    EXPECT_EQ(bilan[0].TableauHonneur.Total, 2);
    EXPECT_EQ(bilan[0].Encouragements.Total, 0);
    EXPECT_EQ(bilan[0].Felicitations.Total, 1);

    // The work mention and the appreciation band of a card.
    EXPECT_EQ(GetLibMentionTravail("FR", false, 11.995), QStringLiteral("Tableau d'Honneur"));
    EXPECT_EQ(GetLibMentionTravail("FR", false, 13.995), QStringLiteral("Tableau d'Honneur, Félicitations"));
    EXPECT_EQ(GetLibAppreciation("FR", 9.995), GetLibAppreciation("FR", 10));
}

// The honour roll and the scholarship list take the averages that print at their minimum.
TEST_F(PrintedAverages, HonourRollAndScholarshipsReachTheirMinimumAsPrinted)
{
    Sequence1({{"A", 11.995}, {"B", 11.994999}, {"C", 13.995}});
    TCritereTableauHonneur c;
    c.CodeNiveau = "N6";
    c.MoyenneMin = 12;
    QStringList retenus;
    for (const TCandidatTableauHonneur& e : LireCandidatsTableauHonneur(c)) retenus << e.Matricule;
    EXPECT_EQ(retenus, (QStringList{"A", "C"}));
    EXPECT_EQ(MentionTableauHonneur("FR", 13.995, 14), QStringLiteral("Félicitations"));
    EXPECT_EQ(MentionTableauHonneur("FR", 13.994999, 14), QStringLiteral("Encouragements"));

    Annee({{"A", 9.99997}, {"B", 9.994999999}, {"C", 15}});
    ASSERT_TRUE(CreateTableBourseGenerale(10));
    TEntityQuery q(QStringLiteral("ProviderTest"), true);
    TClientDataSet& d = q.Open({"SELECT MAT, MOYENNE FROM " + QuoteIdentifier(NomTableBourseGenerale()) + " ORDER BY MAT"});
    QStringList lignes;
    for (d.First(); !d.Eof(); d.Next()) lignes << d.Fields(0).AsString() + "|" + Imprime(d.Fields(1).AsFloat());
    EXPECT_EQ(lignes, (QStringList{"A|" + Imprime(10), "C|" + Imprime(15)}));
    DropTableDeTravail(NomTableBourseGenerale());
}

// A 12.0225 and B 12.022499999999 print alike and share a rank; D 12.0224999 is lower by more
// than the noise and ranks after them; the rank after a tie skips.
TEST_F(PrintedAverages, AveragesDifferingByBinaryNoiseShareARank)
{
    Sequence1({{"A", 12.0225}, {"B", 12.022499999999}, {"C", 15}, {"D", 12.0224999}, {"E", 9}});
    const struct { const char* mat; int rang; int exaequo; } cas[] = {{"C", 1, 1}, {"A", 2, 2}, {"B", 2, 2}, {"D", 4, 1}, {"E", 5, 1}};
    TDonneesBlocsClasse blocs;
    blocs.Charger(Year, 0, 1, "6A");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mat);
        const TMoyenneRang m = GetMoyenneRang(Year, 0, 1, c.mat, "6A");
        EXPECT_EQ(m.Rang, c.rang);
        EXPECT_EQ(m.NbExAequo, c.exaequo);
        ASSERT_TRUE(blocs.Rangs.contains(c.mat));
        EXPECT_EQ(blocs.Rangs[c.mat].Rang, c.rang);
        EXPECT_EQ(blocs.Rangs[c.mat].NbExAequo, c.exaequo);
    }
    EXPECT_EQ(Imprime(GetMoyenneRang(Year, 0, 1, "A", "6A").Moyenne), Imprime(GetMoyenneRang(Year, 0, 1, "B", "6A").Moyenne));
    EXPECT_TRUE(ExAequo(12.0225, 12.022499999999));
    EXPECT_FALSE(RangeAvant(12.0225, 12.022499999999));
    EXPECT_TRUE(RangeAvant(12.0225, 12.0224999));
}
