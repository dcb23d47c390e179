#include "DonneesEtatSaisie.h"

#include "TALVENFonctionsU.h"

namespace {

// Each assignment (its id) of the chosen classes in the sequence, among the attending students of
// its class: how many are counted (every one, or those in good standing), how many marks it has,
// and how many counted students lack theirs. The section, the sequence and the other filters
// (Condition, on N, C and CF) stand inside the grouping, so that only the rows of the chosen
// classes are counted: read through the view statistiques_saisie_notes with them as bound values,
// the server groups every assignment of the school first. Grouped on the id alone, the names joined
// to the rows grouped (Noms) afterwards.
QString Devoirs(bool EnRegle, const QString& Condition)
{
    const QString compte = EnRegle ? QStringLiteral("E.en_regle = '1'") : QStringLiteral("E.mat IS NOT NULL");
    return QStringLiteral(
               "(SELECT PD.id, COUNT(CASE WHEN %1 THEN 1 END) AS comptes, COUNT(NT.id) AS notes, "
               "COUNT(CASE WHEN %1 AND NT.id IS NULL THEN 1 END) AS manquantes "
               "FROM niveau N INNER JOIN classe C ON C.niv = N.code "
               "INNER JOIN config_nb_devoir_seq CF ON CF.classe = C.code "
               "INNER JOIN proportion_devoirs PD ON PD.idconfig = CF.id "
               "LEFT JOIN eleve E ON E.idclasse = CF.classe AND E.exclu = '0' "
               "LEFT JOIN note NT ON NT.id_proportion = PD.id AND NT.eleve = E.mat "
               "WHERE N.id_section = :section AND CAST(CF.`sequence` AS SIGNED) = :sequence%2 GROUP BY PD.id) G")
        .arg(compte, Condition);
}

// The assignment, its subject (an assignment of a subject missing from the subjects is not
// shown), its class and level, for each row G.
const QString Noms = QStringLiteral(
    "INNER JOIN proportion_devoirs PD ON PD.id = G.id INNER JOIN config_nb_devoir_seq CF ON CF.id = PD.idconfig "
    "INNER JOIN matiere M ON M.code = CF.matiere INNER JOIN classe C ON C.code = CF.classe INNER JOIN niveau N ON N.code = C.niv");

} // namespace

std::unique_ptr<TClientDataSet> LireEtatSaisie(const TParamsEtatSaisie& P)
{
    QMap<QString, QVariant> p{{QStringLiteral("section"), P.IdSection}, {QStringLiteral("sequence"), P.Sequence}};
    QStringList sql;
    if (P.Resume) {
        // An assignment is complete when no counted student lacks his mark, nobody counted included:
        // the detailed status prints "RAS" for both.
        sql << QStringLiteral("SELECT N.code AS code_niveau, C.code AS code_classe, COUNT(CASE WHEN G.manquantes > 0 THEN 1 END) AS observation")
            << QStringLiteral("FROM ") + Devoirs(P.EnRegle, QString()) << Noms
            << QStringLiteral("GROUP BY C.code, N.code, N.ordre ORDER BY N.ordre ASC, N.code ASC, C.code ASC");
    } else {
        // As the view gives it: 0 nobody counted, -1 no mark at all, -2 none missing, else how many.
        sql << QStringLiteral("SELECT CF.matiere AS code_matiere, M.lib AS nom_matiere, PD.intitule AS intitule_devoir, "
                              "CASE WHEN G.comptes = 0 THEN 0 WHEN G.notes = 0 THEN -1 WHEN G.manquantes = 0 THEN -2 "
                              "ELSE G.manquantes END AS observation")
            << QStringLiteral("FROM ") + Devoirs(P.EnRegle, QStringLiteral(" AND N.code = :niveau AND C.code = :classe")) << Noms
            << QStringLiteral("ORDER BY M.lib ASC, CF.matiere ASC, PD.intitule ASC");
        p.insert(QStringLiteral("niveau"), P.CodeNiveau);
        p.insert(QStringLiteral("classe"), P.CodeClasse);
    }
    TEntityQuery q(QStringLiteral("ProviderDonneeEtatSaisie"), true);
    TClientDataSet& d = q.Open(sql, p);
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

QString TexteObservation(int Observation)
{
    if (Observation == -1) return QStringLiteral("Aucune note saisie");
    if (Observation == -2 || Observation == 0) return QStringLiteral("RAS");
    return QString::number(Observation) + QStringLiteral(" note(s) à saisir");
}
