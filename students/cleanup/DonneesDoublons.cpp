/*
 * Builds the two student queries, the duplicates and the students of a class, and turns their rows
 * into TLigneDoublon values and then into grid texts. Both queries share the column list, the
 * search condition and the reader Lignes, so a column added or renamed in kColonnes must be
 * matched there. The search text travels as a bound parameter, never as part of the SQL.
 */
#include "DonneesDoublons.h"

#include "Database.h"
#include "ReportTypes.h"
#include "TQDataModuleU.h"

#include <memory>

namespace {

// The sum is NULL, not 0, for a student without a validated receipt; the HAVING clause and Lignes
// both allow for it.
const QString kColonnes = QStringLiteral(
    "SELECT E.mat, TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS nomp, P.nom, P.pnom, E.dnais, E.lnais, E.sexe, "
    "E.idclasse, IF(E.en_regle = '1', 'Oui', 'Non') AS en_regle, \n"
    "(SELECT SUM(R.montant_du_versement) FROM RECU R where R.mat_eleve = E.mat AND R.etat = 'V') AS montant_verse\n");
const QString kOrdre = QStringLiteral("ORDER BY nom ASC, pnom ASC, dnais ASC, lnais ASC, E.en_regle ASC");
// Removing the spaces makes the split between the two name fields irrelevant: "NGO" + "BIYONG
// ANNE" and "NGO BIYONG" + "ANNE" both give NGOBIYONGANNE. The expression needs the alias P for
// personne wherever it is inserted.
const QString kCle = QStringLiteral("REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '')");

// The LIKE pattern of a search text, its own %, _ and \ standing for themselves.
QString Motif(const QString& texte, bool partout)
{
    // With partout false, "A_1" becomes "A\_1%", a prefix search; with partout true a leading % is
    // added. An empty text leaves just wildcards, which filter out no known value.
    QString out = partout ? QStringLiteral("%") : QString();
    for (QChar c : texte.trimmed()) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('%');
}

QString Condition(TChampRecherche champ)
{
    return champ == TChampRecherche::Matricule ? QStringLiteral("AND P.mat LIKE :recherche\n")
                                               : QStringLiteral("AND TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) LIKE :recherche\n");
}

// Runs a query built on kColonnes. The keys of params are the placeholder names without their
// colon, and a NULL text column becomes an empty string.
QList<TLigneDoublon> Lignes(const QString& sql, const QMap<QString, QVariant>& params)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << sql;
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.Bind(it.key(), it.value());
    q.Open();
    auto texte = [&q](const char* champ) {
        const TField f = q.FieldByName(QString::fromLatin1(champ));
        return f.IsNull() ? QString() : f.AsString();
    };
    QList<TLigneDoublon> out;
    for (q.First(); !q.Eof(); q.Next()) {
        TLigneDoublon l;
        l.Matricule = texte("mat");
        l.NomPrenom = texte("nomp");
        l.Nom = texte("nom");
        l.Prenom = texte("pnom");
        const TField dnais = q.FieldByName(QStringLiteral("dnais"));
        if (!dnais.IsNull()) l.Naissance = dnais.AsDate();
        l.LieuNaissance = texte("lnais");
        l.Sexe = texte("sexe");
        l.Classe = texte("idclasse");
        l.EnRegle = texte("en_regle");
        const TField m = q.FieldByName(QStringLiteral("montant_verse"));
        l.MontantVerse = m.IsNull() ? 0 : m.AsFloat();
        out << l;
    }
    return out;
}

} // namespace

// The search condition applies to the outer query alone. A duplicate whose namesake does not match
// the text is therefore still listed, by himself.
QList<TLigneDoublon> LireDoublons(TChampRecherche champ, const QString& texte)
{
    // The duplicate names and their students in one statement, a name's students together.
    const QString sql = kColonnes + QStringLiteral("FROM eleve E, personne P WHERE E.mat = P.mat AND ") + kCle
                        + QStringLiteral(" IN (\nSELECT D.cle FROM (SELECT ") + kCle
                        + QStringLiteral(" AS cle FROM personne P, eleve E WHERE P.mat = E.mat GROUP BY cle HAVING COUNT(*) > 1) D)\n")
                        + Condition(champ) + QStringLiteral("ORDER BY ") + kCle
                        + QStringLiteral(", nom ASC, pnom ASC, dnais ASC, lnais ASC, E.en_regle ASC, E.mat ASC");
    return Lignes(sql, {{QStringLiteral("recherche"), Motif(texte, false)}});
}

QList<TLigneDoublon> LireElevesASupprimer(const QString& codeClasse, TChampRecherche champ, const QString& texte, bool sansVersement)
{
    QString sql = kColonnes + QStringLiteral("FROM eleve E, personne P WHERE E.mat = P.mat\n") + Condition(champ)
                  + QStringLiteral("AND E.idClasse = :classe\n");
    // HAVING rather than WHERE, because montant_verse is an alias computed in the select list. The
    // NULL test catches students without a receipt, the other those whose receipts add up to zero.
    if (sansVersement) sql += QStringLiteral("HAVING (montant_verse IS NULL) OR (montant_verse = 0.0)\n");
    sql += kOrdre;
    return Lignes(sql, {{QStringLiteral("recherche"), Motif(texte, true)}, {QStringLiteral("classe"), codeClasse}});
}

// The order of these eight texts is that of the grid columns; other code reads the cells by
// position.
QStringList TextesDoublon(const TLigneDoublon& l)
{
    return {l.Matricule,
            l.NomPrenom,
            l.Naissance.isValid() ? l.Naissance.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            l.LieuNaissance,
            l.Sexe,
            l.Classe,
            l.EnRegle,
            FormatMask(QStringLiteral("#,##0.00"), l.MontantVerse)};
}
