#include "DonneesEtatSaisie.h"

#include "TALVENFonctionsU.h"

std::unique_ptr<TClientDataSet> LireEtatSaisie(const TParamsEtatSaisie& P)
{
    const QString colonne = P.EnRegle ? QStringLiteral("observation_eleve_en_regle") : QStringLiteral("observation_tous_les_eleves");
    QMap<QString, QVariant> p{{QStringLiteral("section"), P.IdSection}, {QStringLiteral("sequence"), P.Sequence}};
    QStringList sql;
    if (P.Resume) {
        sql << QStringLiteral("SELECT code_niveau, code_classe, COUNT(CASE WHEN %1 <> -2 THEN 1 END) AS observation").arg(colonne)
            << QStringLiteral("FROM statistiques_saisie_notes WHERE id_section = :section AND `sequence` = :sequence")
            << QStringLiteral("GROUP BY code_classe, code_niveau, ordre_niveau ORDER BY ordre_niveau ASC, code_niveau ASC, code_classe ASC");
    } else {
        sql << QStringLiteral("SELECT code_matiere, nom_matiere, intitule_devoir, %1 AS observation").arg(colonne)
            << QStringLiteral("FROM statistiques_saisie_notes WHERE id_section = :section AND code_niveau = :niveau")
            << QStringLiteral("AND code_classe = :classe AND `sequence` = :sequence")
            << QStringLiteral("ORDER BY nom_matiere ASC, code_matiere ASC, intitule_devoir ASC");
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
