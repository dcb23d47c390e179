/*
 * Reads from the database what the marks statements of one evaluation need: the students, whether
 * averages are lacking, and the subject lines. The first three functions use a query of their own
 * and return plain values. OuvrirLignesReleve returns nothing and leaves its rows open in
 * TQDataModule's ClientDataSetDonnees1, so one student's lines must be used before the next
 * student's are opened.
 */
#include "DonneesReleveEvaluation.h"

#include "Database.h"
#include "GridList.h"
#include "MoyenneImprimee.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

// The tables are joined by equality, so a student without a matching person, class or level is not
// listed.
QStringList LireMatriculesReleveEvaluation(const QString& CodeClasse, bool EnRegle)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesReleves"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT E.mat, P.nom, P.pnom, E.dnais, E.lnais, E.idclasse"),
                                QStringLiteral("FROM eleve E, personne P, classe C, niveau N"),
                                QStringLiteral("WHERE E.mat = P.mat AND E.idclasse = C.code AND C.niv = N.code"),
                                QStringLiteral("AND E.idclasse = :classe AND exclu = '0'") + (EnRegle ? QStringLiteral(" AND (E.en_regle = '1')") : QString()),
                                QStringLiteral("ORDER BY nom ASC, pnom ASC, E.mat ASC")},
                               {{QStringLiteral("classe"), CodeClasse}});
    QStringList matricules;
    for (d.First(); !d.Eof(); d.Next()) matricules << d.FieldByName(QStringLiteral("mat")).AsString();
    return matricules;
}

// Each optional condition adds its placeholder to the text and its value to the parameters
// together, so that the two keep matching. With no option set, the students of all classes are
// listed.
QList<TEleveReleve> LireElevesReleve(const TFiltreElevesReleve& Filtre)
{
    QStringList sql{QStringLiteral("SELECT E.mat, lnais, dnais, P.nom, pnom, E.idclasse, C.effectif, E.orientation_serie AS num_serie_orientation"),
                    QStringLiteral("FROM eleve E, personne P, classe C, niveau N"),
                    QStringLiteral("WHERE E.mat = P.mat AND E.idclasse = C.code AND C.niv = N.code AND E.exclu = '0'")};
    QMap<QString, QVariant> p;
    if (Filtre.ParClasse) {
        sql << QStringLiteral("AND E.idclasse = :classe");
        p.insert(QStringLiteral("classe"), Filtre.Classe);
    }
    if (Filtre.EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    // The query puts only the family name in upper case; the matricule is compared as stored.
    if (!Filtre.Recherche.isEmpty()) {
        sql << (Filtre.ParMatricule ? QStringLiteral("AND E.mat LIKE :recherche") : QStringLiteral("AND UPPER(P.nom) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifDebut(Filtre.Recherche));
    }
    // A column and a direction cannot be bound as values, so both go in as text and must be set:
    // TFiltreElevesReleve leaves them empty by default.
    sql << QStringLiteral("ORDER BY ") + Filtre.Tri + QLatin1Char(' ') + Filtre.Sens + QStringLiteral(", P.nom ASC, E.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeElevesReleve"), true);
    TClientDataSet& d = q.Open(sql, p);
    QList<TEleveReleve> r;
    for (d.First(); !d.Eof(); d.Next())
        r.append({d.FieldByName(QStringLiteral("mat")).AsString(), d.FieldByName(QStringLiteral("nom")).AsString(),
                  d.FieldByName(QStringLiteral("pnom")).AsString(), d.FieldByName(QStringLiteral("idclasse")).AsString()});
    return r;
}

// Looks for a student of the class whose matricule is not among those with an average for this
// sequence and evaluation; one is enough, hence LIMIT 1. A class with no student to check gives
// false.
bool NotesEvaluationIncompletes(const QString& CodeClasse, bool EnRegle, const QString& Sequence, const QString& Evaluation)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeCompletReleve"), true);
    const TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT E.mat FROM eleve E WHERE ") + (EnRegle ? QStringLiteral("E.en_regle = '1' AND ") : QString()) +
             QStringLiteral("E.exclu = '0' AND E.idclasse = :classe AND E.mat NOT IN ("),
         QStringLiteral("SELECT matricule_eleve FROM moyennes_evaluation WHERE `sequence` = :sequence AND evaluation = :intitule) LIMIT 1")},
        {{QStringLiteral("classe"), CodeClasse}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("intitule"), Evaluation}});
    return !d.IsEmpty();
}

void OuvrirLignesReleve(const QString& Matricule, const QString& Sequence, const QString& Evaluation)
{
    // Shared end of the four subqueries: it leaves excluded classmates out, and its parenthesis
    // closes the subquery. E is there the subquery's own eleve, not the student of the statement.
    const QString exclu = QStringLiteral(" AND E.exclu = '0')");
    // The subqueries compare the marks that share the line's id_proportion. The rank is one plus
    // the marks counted by SqlRangeAvant's condition, so two such marks give rank 3. It counts
    // only marks above 0, while the mean, lowest and highest also take a mark of 0.
    TTQDataModule::OpenChain(
        TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
        QStringList{
            QStringLiteral("SELECT M.lib, N.note, C.groupe, C.coefficient AS coef, L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue,"),
            QStringLiteral("TRIM(CONCAT(H.nom, ' ', H.pnom)) AS enseignant, P.civilite,"),
            QStringLiteral("((SELECT COUNT(*) FROM note NN, eleve E WHERE NN.eleve = E.mat AND NN.id_proportion = N.id_proportion AND NN.note > 0 "
                           "AND ") + SqlRangeAvant(QStringLiteral("NN.note"), QStringLiteral("N.note")) + exclu + QStringLiteral(" + 1) AS rang,"),
            QStringLiteral("(SELECT AVG(NN.note) FROM note NN, eleve E WHERE NN.eleve = E.mat AND NN.id_proportion = N.id_proportion AND NN.note >= 0") +
                exclu + QStringLiteral(" AS moyClasse,"),
            QStringLiteral("(SELECT MIN(NN.note) FROM note NN, eleve E WHERE NN.eleve = E.mat AND NN.id_proportion = N.id_proportion AND NN.note >= 0") +
                exclu + QStringLiteral(" AS minNote,"),
            QStringLiteral("(SELECT MAX(NN.note) FROM note NN, eleve E WHERE NN.eleve = E.mat AND NN.id_proportion = N.id_proportion AND NN.note >= 0") +
                exclu + QStringLiteral(" AS maxNote"),
            QStringLiteral("FROM note N, eleve E, classe_matiere C, personnel P, personne H, matiere M, langue L, proportion_devoirs PD, config_nb_devoir_seq CF"),
            QStringLiteral("WHERE N.eleve = E.mat AND E.idclasse = C.classe AND N.id_proportion = PD.id AND PD.idconfig = CF.id AND C.enseignant = P.mat AND P.mat = H.mat"),
            QStringLiteral("AND C.id_langue = L.id AND C.matiere = M.code AND E.mat = :mat AND CF.`sequence` = :sequence AND PD.intitule = :intitule"),
            QStringLiteral("AND CF.classe = C.classe AND CF.matiere = C.matiere"),
            QStringLiteral("ORDER BY groupe ASC, M.lib ASC")}
            .join(QLatin1Char('\n')),
        {{QStringLiteral("mat"), Matricule}, {QStringLiteral("sequence"), Sequence}, {QStringLiteral("intitule"), Evaluation}});
}
