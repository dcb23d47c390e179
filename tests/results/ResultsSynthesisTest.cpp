// The results synthesis of the school: per class, per level and for the school, head counts,
// ranked students, averages at or above 10, rates, honour bands and the best and lowest students,
// against figures computed here from the seeded averages; a class without ranked students prints
// "--" and takes no part in its level's and the school's lowest average; the classes of a level
// stay together when another section has a level of the same order; the dialog's periods and titles.

#include "MarksPrintsFixture.h"

#include "BPedagogiqueU.h"
#include "DonneesBilanPedagogique.h"

#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace {

// Checks the printed synthesis by deriving the expected text from the same rows that fill the
// database. The fixture seeds levels, classes, students and sequence averages; Print then drives
// the dialog from its menu item and hands back the captured pages. On the expected side, DeClasse
// totals the rows of one class and Cumuler folds classes into levels and levels into the school,
// in print order. Because both sides share one table, changing a row moves both, and only the
// literal checks at the end of the first test pin particular cases.
struct Ligne {
    const char* mat;
    const char* nom;
    const char* pnom;
    const char* sexe;
    const char* classe;
    double moyenne;
    bool classe1;  // ranked
};
// An average of -1 goes with an unranked student and lies below every threshold, so A5 and D2 add
// to the head count alone. D1 is different: unranked, but with a 12 that still reaches the
// counters based on the average.
const Ligne kLignes[] = {
    {"A1", "AMOUGOU", "Anne", "F", "6A", 14, true},   {"A2", "ATEBA", "Alain", "M", "6A", 13, true},
    {"A3", "AWONO", "Alice", "F", "6A", 12, true},    {"A4", "AYISSI", "Ali", "M", "6A", 11.99, true},
    {"A5", "AZAMBO", "Aline", "F", "6A", -1, false},  {"A6", "ABEGA", "Alex", "M", "6A", 10, true},
    {"B1", "BIYA", "Ben", "M", "6B", 14, true},       {"B2", "BELLA", "Berthe", "F", "6B", 9, true},
    {"C1", "CAMARA", "Cléa", "F", "5A", 15, true},    {"C2", "CHEDJOU", "Carl", "M", "5A", 8, true},
    {"D1", "DOUALA", "Dan", "M", "5B", 12, false},    {"D2", "DIBA", "Dora", "F", "5B", -1, false},
    {"G1", "GWET", "Gina", "F", "4A", 16, true},      {"G2", "GOUFAN", "Guy", "M", "4A", 8, true},
    {"H1", "HAMAN", "Hope", "F", "6AB", 11, true},
};
// Levels in print order with their classes in print order.
const std::vector<std::pair<QString, QStringList>> kNiveaux = {
    {QStringLiteral("Form 1"), {QStringLiteral("6AB")}},
    {QStringLiteral("Sixième"), {QStringLiteral("6A"), QStringLiteral("6B")}},
    {QStringLiteral("Cinquième"), {QStringLiteral("5A"), QStringLiteral("5B")}},
    {QStringLiteral("Quatrième"), {QStringLiteral("4A")}},
};

// What the test expects of a group of rows (a class, a level, the school), computed from kLignes.
struct Attendu {
    // Counters come in threes: total, girls, boys. Here classes counts ranked students, not school
    // classes, and moy counts averages of at least 10, ranked or not.
    int effectif = 0, filles = 0, garcons = 0, classes = 0, classesF = 0, classesG = 0, moy = 0, moyF = 0, moyG = 0;
    // Honour bands, each closed below and open above: th from 12 to under 13, enc from 13 to under
    // 14, fel from 14 up.
    int th = 0, thF = 0, thG = 0, enc = 0, encF = 0, encG = 0, fel = 0, felF = 0, felG = 0;
    // Tells whether premier and dernier hold real averages. While it is false their 0 means
    // nothing, and Premier and Dernier give "--".
    bool valeurs = false;
    double premier = 0, dernier = 0;
    // The class lists run beside the name lists so that the school summary can print where the
    // extremes were found; a tie between classes leaves several entries in both.
    QStringList nomsPremier, nomsDernier, classesPremier, classesDernier;

    // The conditional picks one of two references, so the increment lands in the caller's own
    // counter and the total stays equal to girls plus boys.
    static void Compte(int& t, int& f, int& g, bool fille) { ++t; ++(fille ? f : g); }
    // The tests are independent, so one row can raise several counters: A1 with 14 enters the head
    // count, the ranked, the averages from 10 and fel. Only the ranked counter looks at classe1.
    void Ajouter(const Ligne& l)
    {
        // Any value other than "F" is counted as a boy.
        const bool f = QLatin1String(l.sexe) == QLatin1String("F");
        Compte(effectif, filles, garcons, f);
        if (l.classe1) Compte(classes, classesF, classesG, f);
        if (l.moyenne >= 10) Compte(moy, moyF, moyG, f);
        if (l.moyenne >= 12 && l.moyenne < 13) Compte(th, thF, thG, f);
        if (l.moyenne >= 13 && l.moyenne < 14) Compte(enc, encF, encG, f);
        if (l.moyenne >= 14) Compte(fel, felF, felG, f);
    }
    // Best and lowest of a class: over its ranked students; the names of every student holding them.
    void Extremes(const QString& classe)
    {
        // First pass: find the two values among the ranked rows only. The first ranked row sets
        // both, whatever its average, because valeurs is still false.
        for (const Ligne& l : kLignes)
            if (classe == QLatin1String(l.classe) && l.classe1) {
                if (!valeurs || l.moyenne > premier) premier = l.moyenne;
                if (!valeurs || l.moyenne < dernier) dernier = l.moyenne;
                // Set after both comparisons. If it came before them, the first row would be
                // compared with the initial 0, and a lowest value of 0 would never be replaced by
                // a positive average.
                valeurs = true;
            }
        // Without a ranked student the name and class lists stay empty, which lets Cumuler pass
        // over the class for the extremes. 5B takes this way out.
        if (!valeurs) return;
        std::vector<const Ligne*> v;
        // Second pass: collect the whole class, then sort by surname so that students sharing a
        // value are listed alphabetically.
        for (const Ligne& l : kLignes)
            if (classe == QLatin1String(l.classe)) v.push_back(&l);
        std::sort(v.begin(), v.end(), [](const Ligne* a, const Ligne* b) { return QString::fromUtf8(a->nom) < QString::fromUtf8(b->nom); });
        for (const Ligne* l : v) {
            const QString n = QString::fromUtf8(l->nom) + QLatin1Char(' ') + QString::fromUtf8(l->pnom);
            // Exact comparison of doubles works here because premier and dernier are copies of
            // values from this same table. A student who holds both extremes, as in 6AB with its
            // single row, goes into both lists.
            if (l->moyenne == premier) nomsPremier << n;
            if (l->moyenne == dernier) nomsDernier << n;
        }
        classesPremier = classesDernier = QStringList{classe};
    }
    // A level from its classes, the school from its levels: the highest (lowest) value wins, an
    // equal one adds its names and classes.
    void Cumuler(const Attendu& a)
    {
        // Pointers to members let one loop add all the counters. A counter added to the struct
        // must be listed here too, or it stays 0 for levels and the school.
        int Attendu::* const champs[] = {&Attendu::effectif, &Attendu::filles, &Attendu::garcons, &Attendu::classes,
                                        &Attendu::classesF, &Attendu::classesG, &Attendu::moy, &Attendu::moyF, &Attendu::moyG,
                                        &Attendu::th, &Attendu::thF, &Attendu::thG, &Attendu::enc, &Attendu::encF,
                                        &Attendu::encG, &Attendu::fel, &Attendu::felF, &Attendu::felG};
        for (const auto c : champs) this->*c += a.*c;
        // The counters above are already added at this point, so a group without ranked students
        // still weighs in the totals and only its extremes are skipped.
        if (!a.valeurs) return;
        // For Sixième, 6A brings 14 with AMOUGOU Anne and 6B an equal 14 with BIYA Ben, so both
        // names are kept in the order the classes are added. A strictly higher value would replace
        // the names and classes instead.
        if (!valeurs || a.premier > premier) {
            premier = a.premier;
            nomsPremier = a.nomsPremier;
            classesPremier = a.classesPremier;
        } else if (a.premier == premier) {
            nomsPremier += a.nomsPremier;
            classesPremier += a.classesPremier;
        }
        // Same rule downwards: 6A brings 10, then 6B brings 9 and replaces both the value and its
        // names.
        if (!valeurs || a.dernier < dernier) {
            dernier = a.dernier;
            nomsDernier = a.nomsDernier;
            classesDernier = a.classesDernier;
        } else if (a.dernier == dernier) {
            nomsDernier += a.nomsDernier;
            classesDernier += a.classesDernier;
        }
        // Both comparisons above must see the old flag, so that the first group with values is
        // taken over whole.
        valeurs = true;
    }
    // Multiplying by 100.0 first keeps the division in floating point: 6 of 7 gives 85.71...,
    // where integers would lose the fraction. A zero base gives a rate of 0 instead of a division
    // by zero.
    static QString Pct(int a, int b) { return Num(b ? a * 100.0 / b : 0); }
    QString Premier() const { return valeurs ? Num(premier) : QStringLiteral("--"); }
    QString Dernier() const { return valeurs ? Num(dernier) : QStringLiteral("--"); }
    QString Detail(int f, int g) const { return QStringLiteral("(%1 fille(s) et %2 garçon(s))").arg(f).arg(g); }
};

// Classes are matched on the full name, so asking for "6A" does not pick up the row of "6AB".
Attendu DeClasse(const QString& classe)
{
    Attendu a;
    for (const Ligne& l : kLignes)
        if (classe == QLatin1String(l.classe)) a.Ajouter(l);
    a.Extremes(classe);
    return a;
}

class ResultsSynthesis : public MarksPrintsTest {
protected:
    // Sixième and Form 1 have the same order in different sections, and 6AB sorts between 6A and
    // 6B. Ordering by level order and class name alone would therefore split Sixième in two, which
    // is the case this data sets up.
    void SetUp() override
    {
        MarksPrintsTest::SetUp();
        SchoolRow();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddLevel(QStringLiteral("F1"), QStringLiteral("Form 1"), 1, QString(), 2);
        AddLevel(QStringLiteral("N5"), QStringLiteral("Cinquième"), 2);
        AddLevel(QStringLiteral("N4"), QStringLiteral("Quatrième"), 3);
        // The map is walked by key, so 4A is added first although it prints last: the expected
        // order cannot come from the order of insertion.
        for (const auto& [c, n] : std::map<QString, QString>{{"6A", "N6"}, {"6B", "N6"}, {"6AB", "F1"}, {"5A", "N5"}, {"5B", "N5"}, {"4A", "N4"}})
            AddClass(c, n);
        for (const Ligne& l : kLignes) {
            AddStudent(QLatin1String(l.mat), QString::fromUtf8(l.nom), QString::fromUtf8(l.pnom), QLatin1String(l.classe), QLatin1String(l.sexe));
            SeqAverage(QLatin1String(l.mat), 1, l.moyenne, l.classe1);
        }
        // If the report mixed sequences, this 5 would become the lowest average of 6A in place of
        // 10.
        SeqAverage(QStringLiteral("A1"), 2, 5, true);  // another sequence
    }
    // Returns the last captured report, or an empty model when nothing was printed, so that the
    // caller's checks fail instead of last() being called on an empty list.
    TQRPageModel Print(int kind, const QString& periode)
    {
        CapturePreviews();
        // The handler is registered before the menu item is opened, because opening the item is
        // what brings up the dialog it has to drive.
        DialogTest::OnForm(QStringLiteral("TBilanPedagogique"), [&](QDialog* d) {
            auto* f = static_cast<TBilanPedagogique*>(d);
            // The kind is set before the period, since changing it refills the period list and
            // would undo an earlier choice. An empty period leaves the list alone, as the yearly
            // kind needs.
            f->ComboBoxSession->setCurrentIndex(kind);
            if (!periode.isEmpty()) Choose(f->ComboBox2, periode);
            f->BitBtn1->click();
            return int(mrClose);
        });
        Open(QStringLiteral("NotesImprimerBilanPedagogiqueMenuItem"));
        return Pages.isEmpty() ? TQRPageModel() : Pages.last();
    }
};

} // namespace

TEST_F(ResultsSynthesis, ClassesLevelsAndSchoolMatchTheAverages)
{
    const TQRPageModel m = Print(BILAN_SEQUENTIEL, QStringLiteral("1"));
    ASSERT_EQ(m.PageCount(), 5);  // a page per level, then the summary

    QStringList classes, effectifs, classes1, moy, reu, sm, ech, premier, nomsPremier, dernier, nomsDernier;
    QStringList nivEffectif, nivClasses, nivMoy, nivReu, nivSm, nivEch, nivPremier, nivDernier, nivMentions, niveaux;
    Attendu ecole;
    // Walking kNiveaux builds each list in print order, so the comparisons below check the order
    // of classes and levels as well as the figures.
    for (const auto& [nom, liste] : kNiveaux) {
        niveaux << nom;
        Attendu niveau;
        for (const QString& c : liste) {
            const Attendu a = DeClasse(c);
            classes << c;
            effectifs << QString::number(a.effectif);
            classes1 << QString::number(a.classes);
            moy << QString::number(a.moy);
            reu << Attendu::Pct(a.moy, a.classes);
            sm << QString::number(a.classes - a.moy);
            ech << Attendu::Pct(a.classes - a.moy, a.classes);
            premier << a.Premier();
            // Joining an empty list gives an empty string, so 5B still fills its place and the
            // entries after it stay aligned with their classes.
            nomsPremier << a.nomsPremier.join(QStringLiteral(", "));
            dernier << a.Dernier();
            nomsDernier << a.nomsDernier.join(QStringLiteral(", "));
            niveau.Cumuler(a);
        }
        // Sixième gives 8(4F,4M) here, and 7(3F,4M) for its ranked students on the next line.
        nivEffectif << QStringLiteral("%1(%2F,%3M)").arg(niveau.effectif).arg(niveau.filles).arg(niveau.garcons);
        nivClasses << QStringLiteral("%1(%2F,%3M)").arg(niveau.classes).arg(niveau.classesF).arg(niveau.classesG);
        nivMoy << QStringLiteral("%1(%2F,%3M)").arg(niveau.moy).arg(niveau.moyF).arg(niveau.moyG);
        nivReu << Attendu::Pct(niveau.moy, niveau.classes);
        nivSm << QString::number(niveau.classes - niveau.moy);
        nivEch << Attendu::Pct(niveau.classes - niveau.moy, niveau.classes);
        nivPremier << QStringLiteral("Premier (Moy. et Noms) : ") + niveau.Premier() + QStringLiteral(" --> ") + niveau.nomsPremier.join(QStringLiteral(", "));
        nivDernier << QStringLiteral("Dernier (Moy. et Noms) : ") + niveau.Dernier() + QStringLiteral(" --> ") + niveau.nomsDernier.join(QStringLiteral(", "));
        nivMentions << QString::number(niveau.th) + QStringLiteral(" Tableau(x) d'honneur ") + niveau.Detail(niveau.thF, niveau.thG) +
                           QStringLiteral(", ") + QString::number(niveau.enc) + QStringLiteral(" Encouragements ") +
                           niveau.Detail(niveau.encF, niveau.encG) + QStringLiteral(", ") + QString::number(niveau.fel) +
                           QStringLiteral(" Félicitations ") + niveau.Detail(niveau.felF, niveau.felG);
        // The school is built from the levels, not from the rows, so its tied names follow the
        // order of the levels.
        ecole.Cumuler(niveau);
    }
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNiveau")), niveaux);
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextClasse")), classes);
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextEffectif")), effectifs);
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextElevesClasse")), classes1);
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextNbMoyenne")), moy);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelTauxReussite")), reu);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNbSousMoyenne")), sm);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelTauxEchec")), ech);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyPremier")), premier);
    EXPECT_EQ(TextsParLigne(m, QStringLiteral("QRDBTextClasse"), QStringLiteral("QRLabelNomsPremier")), nomsPremier);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyDernier")), dernier);
    EXPECT_EQ(TextsParLigne(m, QStringLiteral("QRDBTextClasse"), QStringLiteral("QRLabelNomsDernier")), nomsDernier);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelEffectifNiveau")), nivEffectif);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelClassesNiveau")), nivClasses);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNbMoyenneNiveau")), nivMoy);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelTauxReussiteNiveau")), nivReu);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNbSousMoyenneNiveau")), nivSm);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelTauxEchecNiveau")), nivEch);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelPremierNiveau")), nivPremier);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelDernierNiveau")), nivDernier);
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMentionsNiveau")), nivMentions);

    const QString dont = QStringLiteral(" dont %1 fille(s) et %2 garçon(s)");
    // The rates have different bases: ranked students are measured against the head count, 12 of
    // 15 or 80%, while the averages from 10 and those below are measured against the ranked
    // students.
    const QStringList resume{
        QStringLiteral("Effectif Total : ") + QString::number(ecole.effectif) + dont.arg(ecole.filles).arg(ecole.garcons),
        QStringLiteral("Elèves Classés : ") + QString::number(ecole.classes) + dont.arg(ecole.classesF).arg(ecole.classesG) +
            QStringLiteral(" --> Soit ") + Attendu::Pct(ecole.classes, ecole.effectif) + QStringLiteral("%"),
        QStringLiteral("Nombre de Moyenne : ") + QString::number(ecole.moy) + dont.arg(ecole.moyF).arg(ecole.moyG) +
            QStringLiteral(" --> Soit ") + Attendu::Pct(ecole.moy, ecole.classes) + QStringLiteral("%"),
        QStringLiteral("Nombre de Sous moyenne : ") + QString::number(ecole.classes - ecole.moy) + QStringLiteral(" --> Soit ") +
            Attendu::Pct(ecole.classes - ecole.moy, ecole.classes) + QStringLiteral("%"),
        QStringLiteral("Moyenne, Noms et Classe(s) des(du) premier(s) : ") + ecole.Premier() + QStringLiteral("  --> ") +
            ecole.nomsPremier.join(QStringLiteral(", ")) + QStringLiteral("  -->") + ecole.classesPremier.join(QStringLiteral(", ")),
        QStringLiteral("Moyenne, Noms et Classe(s) des(du) dernier : ") + ecole.Dernier() + QStringLiteral("  --> ") +
            ecole.nomsDernier.join(QStringLiteral(", ")) + QStringLiteral("  -->") + ecole.classesDernier.join(QStringLiteral(", ")),
        QString::number(ecole.th) + QStringLiteral(" Tableaux d'honneur ") + ecole.Detail(ecole.thF, ecole.thG) + QStringLiteral(", ") +
            QString::number(ecole.enc) + QStringLiteral(" Encouragements ") + ecole.Detail(ecole.encF, ecole.encG) + QStringLiteral(" et ") +
            QString::number(ecole.fel) + QStringLiteral(" Félicitations ") + ecole.Detail(ecole.felF, ecole.felG)};
    // The labels are numbered from 1 and the list from 0, hence the shift.
    for (int i = 0; i < resume.size(); ++i) EXPECT_EQ(Text(m, QStringLiteral("QRLabelResume%1").arg(i + 1)), resume[i]) << i;

    // What the table itself says, so that the cases of the register stay covered: the two best of
    // Sixième tie; 5B has no ranked student and prints "--", so Cinquième's lowest is 5A's 08.00;
    // Cinquième and Quatrième share the school's lowest; 12, 13 and 14 enter their bands, 11.99 none.
    EXPECT_EQ(nomsPremier.value(1), QStringLiteral("AMOUGOU Anne"));
    EXPECT_EQ(nivPremier.value(1), QStringLiteral("Premier (Moy. et Noms) : ") + Num(14) + QStringLiteral(" --> AMOUGOU Anne, BIYA Ben"));
    EXPECT_EQ(premier.value(4), QStringLiteral("--"));
    EXPECT_EQ(nivDernier.value(2), QStringLiteral("Dernier (Moy. et Noms) : ") + Num(8) + QStringLiteral(" --> CHEDJOU Carl"));
    EXPECT_EQ(ecole.classesDernier, (QStringList{"5A", "4A"}));
    EXPECT_EQ(DeClasse(QStringLiteral("6A")).th, 1);
    EXPECT_EQ(DeClasse(QStringLiteral("6A")).enc, 1);
    EXPECT_EQ(DeClasse(QStringLiteral("6A")).fel, 1);
    // 14, 13, 12, 11.99 and 10 all count, so an average of exactly 10 is included.
    EXPECT_EQ(DeClasse(QStringLiteral("6A")).moy, 5);
    EXPECT_EQ(DeClasse(QStringLiteral("5B")).th, 1);  // an unranked 12 still counts in its band

    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTitre")), QStringLiteral("Synthèse des résultats de la première séquence"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTitreResume")), QStringLiteral("Synthèse des résultats de la première séquence / Résumé Général"));
    // A second rendering gives the same figures.
    const QStringList avant = Texts(m, QStringLiteral("QRLabelResume6"));
    CapturePreviews();
    const TQRPageModel m2 = Print(BILAN_SEQUENTIEL, QStringLiteral("1"));
    EXPECT_EQ(Texts(m2, QStringLiteral("QRLabelResume6")), avant);
    EXPECT_EQ(Texts(m2, QStringLiteral("QRLabelDernierNiveau")), nivDernier);
}

// Two different kinds of emptiness: a sequence with no averages prints no class at all, while
// averages without any ranking keep the classes and lose only their extremes and rates.
TEST_F(ResultsSynthesis, APeriodWithoutAveragesPrintsZerosAndNoExtremes)
{
    const TQRPageModel m = Print(BILAN_SEQUENTIEL, QStringLiteral("5"));
    EXPECT_TRUE(Texts(m, QStringLiteral("QRDBTextClasse")).isEmpty());
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelResume1")), QStringLiteral("Effectif Total : 0 dont 0 fille(s) et 0 garçon(s)"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelResume2")), QStringLiteral("Elèves Classés : 0"));
    // The arrows remain even though the value is "--" and the names and classes between them are
    // empty.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelResume5")), QStringLiteral("Moyenne, Noms et Classe(s) des(du) premier(s) : --  -->   -->"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelResume6")), QStringLiteral("Moyenne, Noms et Classe(s) des(du) dernier : --  -->   -->"));

    // Averages but nobody ranked: the two rates print 00.00.
    Exec(QStringLiteral("UPDATE moyenne_seq SET classe = '0'"));
    // The update above clears the ranking of every stored average, so the ranked count that serves
    // as base for both rates is zero.
    const TQRPageModel n = Print(BILAN_SEQUENTIEL, QStringLiteral("1"));
    EXPECT_TRUE(Text(n, QStringLiteral("QRLabelResume3")).endsWith(QStringLiteral(" --> Soit ") + Num(0) + QStringLiteral("%")));
    EXPECT_TRUE(Text(n, QStringLiteral("QRLabelResume4")).endsWith(QStringLiteral(" --> Soit ") + Num(0) + QStringLiteral("%")));
    // One "--" for each of the six classes, which shows that they are still printed.
    EXPECT_EQ(Texts(n, QStringLiteral("QRLabelMoyDernier")).join(QLatin1Char(' ')), QStringLiteral("-- -- -- -- -- --"));
}

TEST_F(ResultsSynthesis, TheDialogProposesTitlesAndOffersListedPeriodsOnly)
{
    TBilanPedagogique f;
    f.Preparer();
    EXPECT_FALSE(f.ComboBox2->isEditable());
    EXPECT_EQ(Items(f.ComboBox2), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(f.EditTitre->text(), QStringLiteral("Synthèse des résultats de la première séquence"));
    Choose(f.ComboBox2, QStringLiteral("6"));
    EXPECT_EQ(f.EditTitre->text(), QStringLiteral("Synthèse des résultats de la sixième séquence"));
    // The sixth sequence was selected just before. The shorter list of terms has no 6, and the
    // title shows that the choice falls back to the first term.
    f.ComboBoxSession->setCurrentIndex(BILAN_TRIMESTRIEL);
    EXPECT_EQ(Items(f.ComboBox2), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(f.EditTitre->text(), QStringLiteral("Synthèse des résultats du premier trimestre"));
    Choose(f.ComboBox2, QStringLiteral("3"));
    EXPECT_EQ(f.EditTitre->text(), QStringLiteral("Synthèse des résultats du troisième trimestre"));
    f.ComboBoxSession->setCurrentIndex(BILAN_ANNUEL);
    // This dialog is never shown, so isVisible would be false in any case; isVisibleTo asks
    // whether the list would appear if the dialog did.
    EXPECT_FALSE(f.ComboBox2->isVisibleTo(&f));
    EXPECT_EQ(f.EditTitre->text(), QStringLiteral("Synthèse des résultats annuels"));

    // Term and year read their own tables.
    TermAverage(QStringLiteral("A1"), 2, 12.5, true);
    YearAverage(QStringLiteral("G1"), 13.5, true);
    // An unranked student of the same class, so that the yearly report must count two students in
    // 4A yet give 13.5, not -1, as the lowest average.
    YearAverage(QStringLiteral("G2"), -1, false);
    const TQRPageModel t = Print(BILAN_TRIMESTRIEL, QStringLiteral("2"));
    // Only A1 has an average for this term. Any other class here would mean that sequence averages
    // had leaked in.
    EXPECT_EQ(Texts(t, QStringLiteral("QRDBTextClasse")), QStringList{"6A"});
    EXPECT_EQ(Texts(t, QStringLiteral("QRLabelMentionsNiveau")).value(0),
              QStringLiteral("1 Tableau(x) d'honneur (1 fille(s) et 0 garçon(s)), 0 Encouragements (0 fille(s) et 0 garçon(s)), "
                             "0 Félicitations (0 fille(s) et 0 garçon(s))"));
    // No period is passed because the yearly kind hides the list.
    const TQRPageModel a = Print(BILAN_ANNUEL, QString());
    EXPECT_EQ(Texts(a, QStringLiteral("QRDBTextClasse")), QStringList{"4A"});
    EXPECT_EQ(Texts(a, QStringLiteral("QRLabelMoyDernier")), QStringList{Num(13.5)});
    EXPECT_EQ(Texts(a, QStringLiteral("QRDBTextEffectif")), QStringList{"2"});
}

// Choosing the kind of synthesis leaves the rows where they were: the year hides the period row
// but keeps its room, and its label keeps its width, so the title field and the period list stay
// under the user's mouse.
TEST_F(ResultsSynthesis, TheKindOfSynthesisLeavesTheTitleFieldInPlace)
{
    TBilanPedagogique f;
    f.Preparer();
    f.show();
    // Activating the layout and processing the pending events settles the geometry first;
    // otherwise the positions could still be those from before the change. Mapping to the dialog
    // makes them comparable whatever container holds each widget.
    const auto places = [&f] {
        f.layout()->activate();
        QCoreApplication::processEvents();
        return QList<QPoint>{f.EditTitre->mapTo(&f, QPoint(0, 0)), f.ComboBox2->mapTo(&f, QPoint(0, 0)),
                             f.BitBtn1->mapTo(&f, QPoint(0, 0))};
    };
    const QList<QPoint> sequence = places();
    // The year is reached from the sequence and from the term, and left for each of them, so a
    // shift in either direction shows up against the first positions.
    for (int kind : {BILAN_ANNUEL, BILAN_TRIMESTRIEL, BILAN_ANNUEL, BILAN_SEQUENTIEL}) {
        SCOPED_TRACE(kind);
        f.ComboBoxSession->setCurrentIndex(kind);
        // isHidden reports the widget's own hidden state. The list must really be hidden for the
        // year, while the next check requires that its place is kept.
        EXPECT_EQ(f.ComboBox2->isHidden(), kind == BILAN_ANNUEL);
        EXPECT_EQ(places(), sequence);
    }
    f.hide();
}

