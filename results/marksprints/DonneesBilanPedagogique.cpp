/*
 * Reads the synthesis of a period class by class, adds it up and words it for the report.
 * LireBilanPedagogique makes one query for the counts and extreme averages and a second for the
 * names behind those extremes. TCumulBilan then gathers classes into a level through
 * AjouterClasse, and levels into a wider total through AjouterNiveau. The remaining functions turn
 * counts, averages and totals into French text, and TitreBilan proposes the heading.
 */
#include "DonneesBilanPedagogique.h"

#include "MoyenneImprimee.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"

#include <QHash>
#include <QStringList>

namespace {

using Params = QMap<QString, QVariant>;

// The name goes straight into the SQL text, so it comes from this fixed list; an unknown kind
// falls back to the sequence table.
QString Table(int Type)
{
    switch (Type) {
    case BILAN_TRIMESTRIEL: return QStringLiteral("moyenne_trim");
    case BILAN_ANNUEL: return QStringLiteral("moyenne_an");
    default: return QStringLiteral("moyenne_seq");
    }
}

// The period condition on the average rows of alias A ("" for the year).
QString Periode(int Type, const QString& A)
{
    switch (Type) {
    case BILAN_SEQUENTIEL: return A + QStringLiteral(".`sequence` = :periode");
    case BILAN_TRIMESTRIEL: return A + QStringLiteral(".trimestre = :periode");
    // The year gives a condition that is true for every row, so the WHERE and the AND after it
    // stay valid SQL. It has no :periode, which is why the reader does not bind one.
    default: return QStringLiteral("1 = 1");
    }
}

// COUNT of the rows meeting the condition, in all, of the boys and of the girls, as three columns.
QString Compte(const QString& condition, const QString& nom)
{
    // CASE without ELSE yields NULL, which COUNT skips. The condition is inserted without
    // parentheses before AND, so it must not hold a bare OR: "a OR b AND sexe" would count every
    // row meeting a. A row whose sex is neither code counts in the total alone, so boys plus girls
    // may fall short of it.
    return QStringLiteral("COUNT(CASE WHEN %1 THEN 1 END) AS %2, COUNT(CASE WHEN %1 AND E.sexe = :garcon THEN 1 END) AS %2_garcon, "
                          "COUNT(CASE WHEN %1 AND E.sexe = :fille THEN 1 END) AS %2_fille")
        .arg(condition, nom);
}

// Reads back the three columns named by Compte, so the suffixes must stay the same in both. The
// values are given in the order total, boys, girls.
TEffectifs Effectifs(TDataSet& d, const QString& nom)
{
    return {d.FieldByName(nom).AsInteger(), d.FieldByName(nom + QStringLiteral("_garcon")).AsInteger(),
            d.FieldByName(nom + QStringLiteral("_fille")).AsInteger()};
}

// Keeps NULL apart from a real average of 0: MAX and MIN return NULL for a class without ranked
// students.
std::optional<double> Valeur(TDataSet& d, const char* champ)
{
    const TField f = d.FieldByName(QLatin1String(champ));
    if (f.IsNull()) return std::nullopt;
    return f.AsFloat();
}

void Ajouter(QString& liste, const QString& texte)
{
    if (texte.isEmpty()) return;
    if (!liste.isEmpty()) liste += QStringLiteral(", ");
    liste += texte;
}

QString Detail(const TEffectifs& e, const QString& garcons = QStringLiteral("garçon(s)"))
{
    return QStringLiteral("(%1 fille(s) et %2 %3)").arg(e.Filles).arg(e.Garcons).arg(garcons);
}

QString FM(double v) { return FormatMask(QStringLiteral("00.00"), v); }

} // namespace

// Returns one entry per class having at least one average row for the period; a class without any
// is absent. The head count is that of those rows, so a student with no average row is not in it.
QVector<TClasseBilan> LireBilanPedagogique(int Type, const QString& Periode_)
{
    Params p{{QStringLiteral("garcon"), QStringLiteral("M")}, {QStringLiteral("fille"), QStringLiteral("F")}};
    if (Type != BILAN_ANNUEL) p.insert(QStringLiteral("periode"), Periode_);
    QVector<TClasseBilan> classes;
    QHash<QString, int> index;
    {
        // The block ends the first query's life before the second is opened; the values needed
        // later are copied into classes.
        TEntityQuery q(QStringLiteral("ProviderDonneeBilanPedagogique"), true);
        // The bands are judged on the averages as they print.
        const QString m = SqlMoyenneImprimee(QStringLiteral("M.moyenne"));
        // The bands for mentions do not overlap: 12.99 falls under tableau d'honneur, 13 under
        // encouragement and 14 under félicitation, and each of them also counts in nb_moyenne. An
        // average of 11 counts there alone. Sorting by level code after the level's order keeps
        // the classes of a level together even when two levels share the same order.
        TClientDataSet& d = q.Open(
            {QStringLiteral("SELECT E.idclasse AS classe, N.code AS code_niveau, N.nom AS niveau, N.ordre AS ordre_niveau,"),
             Compte(QStringLiteral("1 = 1"), QStringLiteral("effectif")) + QLatin1Char(','),
             Compte(QStringLiteral("M.classe = '1'"), QStringLiteral("eleves_classe")) + QLatin1Char(','),
             Compte(QStringLiteral("%1 >= 10").arg(m), QStringLiteral("nb_moyenne")) + QLatin1Char(','),
             Compte(QStringLiteral("%1 >= 12 AND %1 < 13").arg(m), QStringLiteral("nb_tableau_honneur")) + QLatin1Char(','),
             Compte(QStringLiteral("%1 >= 13 AND %1 < 14").arg(m), QStringLiteral("nb_encouragement")) + QLatin1Char(','),
             Compte(QStringLiteral("%1 >= 14").arg(m), QStringLiteral("nb_felicitation")) + QLatin1Char(','),
             QStringLiteral("MAX(CASE WHEN M.classe = '1' THEN M.moyenne END) AS moy_premier,"),
             QStringLiteral("MIN(CASE WHEN M.classe = '1' THEN M.moyenne END) AS moy_dernier"),
             QStringLiteral("FROM ") + Table(Type) + QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve"),
             QStringLiteral("INNER JOIN classe C ON C.code = E.idclasse INNER JOIN niveau N ON N.code = C.niv"),
             QStringLiteral("WHERE ") + Periode(Type, QStringLiteral("M")),
             QStringLiteral("GROUP BY E.idclasse, N.code, N.nom, N.ordre"),
             QStringLiteral("ORDER BY N.ordre ASC, N.code ASC, E.idclasse ASC")},
            p);
        for (d.First(); !d.Eof(); d.Next()) {
            TClasseBilan c;
            c.Classe = d.FieldByName(QStringLiteral("classe")).AsString();
            c.CodeNiveau = d.FieldByName(QStringLiteral("code_niveau")).AsString();
            c.NomNiveau = d.FieldByName(QStringLiteral("niveau")).AsString();
            c.OrdreNiveau = d.FieldByName(QStringLiteral("ordre_niveau")).AsInteger();
            c.Effectif = Effectifs(d, QStringLiteral("effectif"));
            c.Classes = Effectifs(d, QStringLiteral("eleves_classe"));
            c.Moyennes = Effectifs(d, QStringLiteral("nb_moyenne"));
            c.TableauHonneur = Effectifs(d, QStringLiteral("nb_tableau_honneur"));
            c.Encouragements = Effectifs(d, QStringLiteral("nb_encouragement"));
            c.Felicitations = Effectifs(d, QStringLiteral("nb_felicitation"));
            c.Premier = Valeur(d, "moy_premier");
            c.Dernier = Valeur(d, "moy_dernier");
            // Remembers the position in the vector, so the second query's rows find their class
            // without a search. It holds as long as classes is neither sorted nor shortened
            // afterwards.
            index.insert(c.Classe, int(classes.size()));
            classes.append(c);
        }
    }
    if (classes.isEmpty()) return classes;
    // The students whose average equals the best or the lowest average of the ranked students of
    // their class, every class at once.
    TEntityQuery q(QStringLiteral("ProviderDonneeBilanPedagogiqueNoms"), true);
    // The second statement names neither :garcon nor :fille, so their values are taken out of the
    // shared parameters.
    p.remove(QStringLiteral("garcon"));
    p.remove(QStringLiteral("fille"));
    // The subquery X finds the highest and lowest ranked average of each class, and the outer
    // query keeps the students equal to one of them. These are the stored averages, not the
    // printed ones used for the bands, so two averages that print alike may still differ here.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT E.idclasse AS classe, CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) AS noms, M.moyenne,"),
         QStringLiteral("X.premier, X.dernier"),
         QStringLiteral("FROM ") + Table(Type) + QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve"),
         QStringLiteral("INNER JOIN personne P ON P.mat = E.mat"),
         QStringLiteral("INNER JOIN (SELECT E2.idclasse AS classe, MAX(M2.moyenne) AS premier, MIN(M2.moyenne) AS dernier"),
         QStringLiteral("FROM ") + Table(Type) + QStringLiteral(" M2 INNER JOIN eleve E2 ON E2.mat = M2.eleve"),
         QStringLiteral("WHERE ") + Periode(Type, QStringLiteral("M2")) + QStringLiteral(" AND M2.classe = '1'"),
         QStringLiteral("GROUP BY E2.idclasse) X ON X.classe = E.idclasse"),
         QStringLiteral("WHERE ") + Periode(Type, QStringLiteral("M")) + QStringLiteral(" AND (M.moyenne = X.premier OR M.moyenne = X.dernier)"),
         QStringLiteral("ORDER BY E.idclasse ASC, P.nom ASC, P.pnom ASC, E.mat ASC")},
        p);
    for (d.First(); !d.Eof(); d.Next()) {
        const auto it = index.constFind(d.FieldByName(QStringLiteral("classe")).AsString());
        // The two queries run one after the other, so a class that the first did not return is
        // skipped.
        if (it == index.constEnd()) continue;
        TClasseBilan& c = classes[it.value()];
        const double m = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        const QString noms = d.FieldByName(QStringLiteral("noms")).AsString();
        // Two separate tests, not an else: when the best and lowest averages are equal, as with a
        // single ranked student, the name belongs in both lists. Exact comparison fits because
        // premier and dernier are themselves values of the moyenne column.
        if (m == d.FieldByName(QStringLiteral("premier")).AsFloat()) Ajouter(c.NomsPremiers, noms);
        if (m == d.FieldByName(QStringLiteral("dernier")).AsFloat()) Ajouter(c.NomsDerniers, noms);
    }
    return classes;
}

// Adds one class to a running total. The counts are added before the early return, so a class
// without ranked students still weighs in them.
void TCumulBilan::AjouterClasse(const TClasseBilan& c)
{
    ++NbClasses;
    Effectif += c.Effectif;
    Classes += c.Classes;
    Moyennes += c.Moyennes;
    TableauHonneur += c.TableauHonneur;
    Encouragements += c.Encouragements;
    Felicitations += c.Felicitations;
    // A class without ranked students takes no part in the best and lowest averages.
    if (!c.Premier || !c.Dernier) return;
    // The first class with ranked students is taken whatever Premier holds. Afterwards a better
    // average replaces the names and an equal one extends them: with 15, 16 and 16 in turn, the
    // second class ousts the first and the third is appended.
    if (!AExtremes || *c.Premier > Premier) {
        Premier = *c.Premier;
        NomsPremiers = c.NomsPremiers;
        ClassesPremiers = c.Classe;
    } else if (*c.Premier == Premier) {
        Ajouter(NomsPremiers, c.NomsPremiers);
        Ajouter(ClassesPremiers, c.Classe);
    }
    if (!AExtremes || *c.Dernier < Dernier) {
        Dernier = *c.Dernier;
        NomsDerniers = c.NomsDerniers;
        ClassesDerniers = c.Classe;
    } else if (*c.Dernier == Dernier) {
        Ajouter(NomsDerniers, c.NomsDerniers);
        Ajouter(ClassesDerniers, c.Classe);
    }
    // Set last because both tests above rely on it: set earlier, the first class's lowest average
    // would be compared with a Dernier not yet filled.
    AExtremes = true;
}

// Merges a finished total into a wider one by the same rules as AjouterClasse, joining whole lists
// of names and classes on a tie. A class already counted in n must not also be added to this total
// directly, or it would count twice.
void TCumulBilan::AjouterNiveau(const TCumulBilan& n)
{
    NbClasses += n.NbClasses;
    Effectif += n.Effectif;
    Classes += n.Classes;
    Moyennes += n.Moyennes;
    TableauHonneur += n.TableauHonneur;
    Encouragements += n.Encouragements;
    Felicitations += n.Felicitations;
    if (!n.AExtremes) return;
    if (!AExtremes || n.Premier > Premier) {
        Premier = n.Premier;
        NomsPremiers = n.NomsPremiers;
        ClassesPremiers = n.ClassesPremiers;
    } else if (n.Premier == Premier) {
        Ajouter(NomsPremiers, n.NomsPremiers);
        Ajouter(ClassesPremiers, n.ClassesPremiers);
    }
    if (!AExtremes || n.Dernier < Dernier) {
        Dernier = n.Dernier;
        NomsDerniers = n.NomsDerniers;
        ClassesDerniers = n.ClassesDerniers;
    } else if (n.Dernier == Dernier) {
        Ajouter(NomsDerniers, n.NomsDerniers);
        Ajouter(ClassesDerniers, n.ClassesDerniers);
    }
    AExtremes = true;
}

// Multiplying by 100.0 first makes the division a floating one: 25 out of 40 gives 62.5, where
// integers would lose the fraction. A zero base gives 0 instead of dividing by it.
QString TauxBilan(int Part, int Sur)
{
    return FM(Sur != 0 ? Part * 100.0 / Sur : 0.0);
}

QString MoyenneBilan(const std::optional<double>& Moyenne)
{
    return Moyenne ? FM(*Moyenne) : QStringLiteral("--");
}

// Girls come before boys in the text: 40 students with 22 girls and 18 boys print as
// "40(22F,18M)".
QString EffectifsBilan(const TEffectifs& e)
{
    return QStringLiteral("%1(%2F,%3M)").arg(e.Total).arg(e.Filles).arg(e.Garcons);
}

namespace {
// Turns the AExtremes flag and its value into an optional, so a total without ranked students
// prints "--" and not the number the field happens to hold.
std::optional<double> Premier(const TCumulBilan& n) { return n.AExtremes ? std::optional<double>(n.Premier) : std::nullopt; }
std::optional<double> Dernier(const TCumulBilan& n) { return n.AExtremes ? std::optional<double>(n.Dernier) : std::nullopt; }
} // namespace

QString LignePremierNiveau(const TCumulBilan& n)
{
    return QStringLiteral("Premier (Moy. et Noms) : ") + MoyenneBilan(Premier(n)) + QStringLiteral(" --> ") + n.NomsPremiers;
}

QString LigneDernierNiveau(const TCumulBilan& n)
{
    return QStringLiteral("Dernier (Moy. et Noms) : ") + MoyenneBilan(Dernier(n)) + QStringLiteral(" --> ") + n.NomsDerniers;
}

QString LigneMentionsNiveau(const TCumulBilan& n)
{
    return QString::number(n.TableauHonneur.Total) + QStringLiteral(" Tableau(x) d'honneur ") + Detail(n.TableauHonneur) +
           QStringLiteral(", ") + QString::number(n.Encouragements.Total) + QStringLiteral(" Encouragements ") +
           Detail(n.Encouragements) + QStringLiteral(", ") + QString::number(n.Felicitations.Total) +
           QStringLiteral(" Félicitations ") + Detail(n.Felicitations);
}

// Returns seven lines in a fixed order, whatever the counts. With no students, the three lines
// that carry a percentage shrink to a plain 0.
QStringList LignesResumeGeneral(const TCumulBilan& t)
{
    auto dont = [](const TEffectifs& e) {
        return QStringLiteral(" dont %1 fille(s) et %2 garçon(s)").arg(e.Filles).arg(e.Garcons);
    };
    const bool effectif = t.Effectif.Total != 0;
    // The rates do not share one base: the ranked are measured against the head count, the other
    // two against the ranked. With 50 students, 40 ranked and 25 averages, the lines give 80 %,
    // 62.5 % and, for the 15 left, 37.5 %.
    const int sousMoyenne = t.Classes.Total - t.Moyennes.Total;
    QStringList l;
    l << QStringLiteral("Effectif Total : ") + QString::number(t.Effectif.Total) + dont(t.Effectif);
    // The parentheses around the choice are needed, since << binds tighter than the conditional
    // operator.
    l << (effectif ? QStringLiteral("Elèves Classés : ") + QString::number(t.Classes.Total) + dont(t.Classes) + QStringLiteral(" --> Soit ") +
                         TauxBilan(t.Classes.Total, t.Effectif.Total) + QStringLiteral("%")
                   : QStringLiteral("Elèves Classés : 0"));
    l << (effectif ? QStringLiteral("Nombre de Moyenne : ") + QString::number(t.Moyennes.Total) + dont(t.Moyennes) +
                         QStringLiteral(" --> Soit ") + TauxBilan(t.Moyennes.Total, t.Classes.Total) + QStringLiteral("%")
                   : QStringLiteral("Nombre de Moyenne : 0"));
    l << (effectif ? QStringLiteral("Nombre de Sous moyenne : ") + QString::number(sousMoyenne) + QStringLiteral(" --> Soit ") +
                         TauxBilan(sousMoyenne, t.Classes.Total) + QStringLiteral("%")
                   : QStringLiteral("Nombre de Sous moyenne : 0"));
    l << QStringLiteral("Moyenne, Noms et Classe(s) des(du) premier(s) : ") + MoyenneBilan(Premier(t)) + QStringLiteral("  --> ") +
             t.NomsPremiers + QStringLiteral("  -->") + t.ClassesPremiers;
    l << QStringLiteral("Moyenne, Noms et Classe(s) des(du) dernier : ") + MoyenneBilan(Dernier(t)) + QStringLiteral("  --> ") +
             t.NomsDerniers + QStringLiteral("  -->") + t.ClassesDerniers;
    l << QString::number(t.TableauHonneur.Total) + QStringLiteral(" Tableaux d'honneur ") + Detail(t.TableauHonneur) +
             QStringLiteral(", ") + QString::number(t.Encouragements.Total) + QStringLiteral(" Encouragements ") +
             Detail(t.Encouragements) + QStringLiteral(" et ") + QString::number(t.Felicitations.Total) +
             QStringLiteral(" Félicitations ") + Detail(t.Felicitations);
    return l;
}

// Index counts from 0, as the dialog's period list does: 0 gives "première séquence" or "premier
// trimestre". The year ignores it. An index outside the table, or an unknown kind, gives an empty
// title.
QString TitreBilan(int Type, int Index)
{
    // Feminine forms for séquence, masculine ones for trimestre below. They are decoded with
    // fromUtf8, so their accents rely on the source being compiled as UTF-8.
    static const char* const rangs[] = {"première", "deuxième", "troisième", "quatrième", "cinquième", "sixième"};
    static const char* const trimestres[] = {"premier", "deuxième", "troisième"};
    switch (Type) {
    case BILAN_SEQUENTIEL:
        if (Index >= 0 && Index < 6)
            return QStringLiteral("Synthèse des résultats de la ") + QString::fromUtf8(rangs[Index]) + QStringLiteral(" séquence");
        break;
    case BILAN_TRIMESTRIEL:
        if (Index >= 0 && Index < 3)
            return QStringLiteral("Synthèse des résultats du ") + QString::fromUtf8(trimestres[Index]) + QStringLiteral(" trimestre");
        break;
    case BILAN_ANNUEL: return QStringLiteral("Synthèse des résultats annuels");
    }
    return QString();
}
