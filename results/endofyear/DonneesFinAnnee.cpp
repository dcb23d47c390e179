/*
 * Reads the annual averages of a class or level and turns them into lists and export rows. The
 * statements share the joins in Jointures and the WHERE part made by Condition, which also binds
 * the scope value. LireElevesFinAnnee yields plain records; ElevesRetenus and LireDecisionsConseil
 * pass such records to CalculDecisionsEleves in one batch and look the results up by matricule.
 * The two exports skip the records and return a detached dataset, whose column names come from the
 * SQL aliases.
 */
#include "DonneesFinAnnee.h"

#include "TALVENFonctionsU.h"
#include "UniteFonctionReport.h"

namespace {

using Params = QMap<QString, QVariant>;

// The condition of the scope on the students (E), their class (C) and its level (N).
QString Condition(const TPerimetreFinAnnee& P, Params& p)
{
    // The value is bound and never pasted into the SQL; only the column compared depends on the
    // scope. Level code "5" gives "C.niv = :perimetre" with perimetre bound to "5".
    p.insert(QStringLiteral("perimetre"), P.Valeur);
    switch (P.Portee) {
    case TPerimetreFinAnnee::Classe: return QStringLiteral("E.idclasse = :perimetre");
    case TPerimetreFinAnnee::Niveau: return QStringLiteral("C.niv = :perimetre");
    case TPerimetreFinAnnee::NomNiveau: return QStringLiteral("N.nom = :perimetre");
    }
    // Not reached for the three scopes above. A new one needs its own case, as an empty condition
    // would leave the WHERE incomplete.
    return QString();
}

// Inner joins throughout: a student without an annual average, or whose class or level has no row,
// is in no list. The aliases E, C and N are those Condition uses.
const QString Jointures = QStringLiteral(
    "FROM eleve E INNER JOIN personne P ON P.mat = E.mat INNER JOIN moyenne_an M ON M.eleve = E.mat\n"
    "INNER JOIN classe C ON C.code = E.idclasse INNER JOIN niveau N ON N.code = C.niv");

QString Texte(TDataSet& d, const char* champ)
{
    return d.FieldByName(QLatin1String(champ)).AsString();
}

// The rows of a statement as a dataset of its own (the shared chains are left free).
std::unique_ptr<TClientDataSet> Copie(TDataSet& d)
{
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

} // namespace

QString TEleveFinAnnee::DateNaissanceTexte() const
{
    return Naissance.isValid() ? Naissance.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QVector<TEleveFinAnnee> LireElevesFinAnnee(const TPerimetreFinAnnee& Perimetre, bool Demissionnaires)
{
    Params p;
    // Building the list calls Condition, which fills p, so this must come before the query is
    // opened with p.
    QStringList sql{QStringLiteral("SELECT E.mat, E.dnais, E.sexe, P.nom, P.pnom, E.idclasse AS classe, M.moyenne"), Jointures,
                    QStringLiteral("WHERE ") + Condition(Perimetre, p)};
    // An average below 0 marks a student who resigned. The matricule ends both orders so that
    // students with the same name keep a fixed order.
    if (Demissionnaires)
        sql << QStringLiteral("AND M.moyenne < 0.0 ORDER BY P.nom ASC, P.pnom ASC, E.mat ASC");
    else
        sql << QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, M.moyenne DESC, E.idclasse ASC, E.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesFinAnnee"), true);
    TClientDataSet& d = q.Open(sql, p);
    QVector<TEleveFinAnnee> eleves;
    eleves.reserve(d.RecordCount());
    for (d.First(); !d.Eof(); d.Next()) {
        // A new record for each row, so a missing birth date leaves Naissance invalid instead of
        // keeping the previous student's.
        TEleveFinAnnee e;
        e.Matricule = Texte(d, "mat");
        e.Nom = Texte(d, "nom");
        e.Prenom = Texte(d, "pnom");
        e.Sexe = Texte(d, "sexe");
        e.Classe = Texte(d, "classe");
        const TField dnais = d.FieldByName(QStringLiteral("dnais"));
        if (!dnais.IsNull()) e.Naissance = dnais.AsDate();
        e.Moyenne = d.FieldByName(QStringLiteral("moyenne")).AsFloat();
        eleves.append(e);
    }
    return eleves;
}

bool ExclusionPourConduite(const QString& Motif)
{
    // Looks for either phrase anywhere in the text, whatever the case: "Absences, mauvaise
    // conduite" counts as conduct.
    return Motif.contains(QStringLiteral("Mauvaise conduite"), Qt::CaseInsensitive) ||
           Motif.contains(QStringLiteral("Poor conduct"), Qt::CaseInsensitive);
}

std::vector<TDecisionEleve> ElevesRetenus(const QVector<TEleveFinAnnee>& Eleves, TListeFinAnnee Liste,
                                          const TFiltreExclusion& Filtre)
{
    // All candidates go to the calculation in one call; calling it per student would repeat the
    // statements it runs for a class.
    QList<TCandidatDecision> candidats;
    for (const TEleveFinAnnee& e : Eleves) candidats.append({e.Matricule, e.Classe, e.Moyenne});
    const QMap<QString, TDecisionAnnuelle> decisions = CalculDecisionsEleves(candidats);
    const bool parConduite = Filtre.OrdreNiveau == 6 || Filtre.OrdreNiveau == 7;
    std::vector<TDecisionEleve> retenus;
    for (const TEleveFinAnnee& e : Eleves) {
        // A matricule without a result gives a default decision, not an error.
        const TDecisionAnnuelle d = decisions.value(e.Matricule);
        bool garde = false;
        switch (Liste) {
        case TListeFinAnnee::Promus: garde = DecisionPromu(d, e.Moyenne); break;
        case TListeFinAnnee::Redoublants: garde = DecisionRedouble(d); break;
        case TListeFinAnnee::Exclus:
            // With order 7 and ExclusionDefinitive false, a reason naming "Poor conduct" gives
            // true == false and the student is left out, while an exclusion for other reasons is
            // kept. With order 3 the reason is not looked at.
            garde = d.Exclusion && (!parConduite || ExclusionPourConduite(d.Motif) == Filtre.ExclusionDefinitive);
            break;
        }
        if (!garde) continue;
        // The reason is passed on for excluded students only; the other lists get an empty one.
        retenus.emplace_back(e.Matricule, e.Classe, e.Nom, e.Prenom, e.Sexe, e.DateNaissanceTexte(), e.Moyenne,
                             Liste == TListeFinAnnee::Exclus ? d.Motif : QString());
    }
    return retenus;
}

QVector<TDecisionConseil> LireDecisionsConseil(const QString& CodeClasse)
{
    // Read without the resigned filter, so students with a negative average are included; unlike
    // ElevesRetenus, every student read gets a line.
    const QVector<TEleveFinAnnee> eleves = LireElevesFinAnnee(TPerimetreFinAnnee::DeClasse(CodeClasse));
    QList<TCandidatDecision> candidats;
    for (const TEleveFinAnnee& e : eleves) candidats.append({e.Matricule, e.Classe, e.Moyenne});
    const QMap<QString, TDecisionAnnuelle> decisions = CalculDecisionsEleves(candidats);
    QVector<TDecisionConseil> lignes;
    for (const TEleveFinAnnee& e : eleves)
        lignes.append({e.Matricule, e.Nom + QLatin1Char(' ') + e.Prenom, decisions.value(e.Matricule).Decision});
    return lignes;
}

std::unique_ptr<TClientDataSet> LireExportDecision(const TPerimetreFinAnnee& Perimetre, const QStringList& Matricules)
{
    // Stops before any statement is built, because MySQL does not accept an empty IN ().
    if (Matricules.isEmpty()) throw Exception(QStringLiteral("Il n'y a aucun élève à exporter."));
    Params p;
    const QString condition = Condition(Perimetre, p);
    TEntityQuery q(QStringLiteral("ProviderDonneeExportFinAnnee"), true);
    // The aliases become the column names of the dataset, in this order. IFNULL is needed because
    // CONCAT gives NULL as soon as one part is NULL, which would lose the whole name when the
    // first name is missing.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT E.mat AS `Matricule`, CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) AS `Noms et Prénoms`,"),
         QStringLiteral("E.dnais AS `Né(e) le`, E.lnais AS `A`, E.sexe AS `Sexe`, E.idclasse AS `Classe`, M.moyenne AS `Moyenne`"),
         Jointures, QStringLiteral("WHERE ") + condition + QStringLiteral(" AND E.mat IN (") + InListe(Matricules, p) + QLatin1Char(')'),
         QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC, M.moyenne DESC")},
        p);
    // The rows are copied because d belongs to the query q, which ends with this function.
    auto r = Copie(d);
    // Must match the alias in the SELECT to the letter.
    r->SetIndexFieldNames(QStringLiteral("Noms et Prénoms"));
    return r;
}

std::unique_ptr<TClientDataSet> LireExportDemissionnaires(const TPerimetreFinAnnee& Perimetre)
{
    Params p;
    const QString condition = Condition(Perimetre, p);
    TEntityQuery q(QStringLiteral("ProviderDonneeExportDemissionnaires"), true);
    // Takes no list of matricules: the negative average alone selects the students. Class and
    // average are left out of the columns.
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT E.mat AS `Matricule`, CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, '')) AS `Noms et Prénoms`,"),
         QStringLiteral("E.sexe AS `Sexe`, E.dnais AS `Né(e) le`, E.lnais AS `A`"), Jointures,
         QStringLiteral("WHERE ") + condition + QStringLiteral(" AND M.moyenne < 0.0"),
         QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC")},
        p);
    auto r = Copie(d);
    r->SetIndexFieldNames(QStringLiteral("Noms et Prénoms"));
    return r;
}
