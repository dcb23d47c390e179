/*
 * Builds and runs the two reads behind the mark-change log: the students of a class, then the
 * changes of one student's mark. Both bind the search values as named parameters and copy the rows
 * into plain lists, so the caller does not depend on the query once the call is over. The sort
 * goes into the SQL as text, which is why its column is first checked against a fixed list.
 */
#include "DonneesJournalNotes.h"

#include "GridList.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

QList<TEleveJournalNotes> ElevesJournalNotes(const TRechercheJournalNotes& R)
{
    QMap<QString, QVariant> p{{QStringLiteral("classe"), R.Classe}};
    QStringList sql{QStringLiteral("SELECT E.mat AS matricule, nom, pnom AS prenom, idclasse AS classe"),
                    QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat WHERE E.idclasse = :classe")};
    // Upper case here pairs with UPPER on the column side. A text made only of spaces becomes
    // empty, adds no condition and binds no :texte.
    const QString texte = R.Texte.trimmed().toUpper();
    if (!texte.isEmpty()) {
        if (!R.ParMatricule) {
            // CONCAT gives NULL as soon as one part is NULL, so a missing first name is replaced
            // by an empty text; otherwise that student would never match.
            sql << QStringLiteral("AND UPPER(TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom)))) LIKE CONCAT(:texte, '%')");
        } else if (texte.size() >= 30) {
            sql << QStringLiteral("AND UPPER(E.mat) = :texte");
        } else {
            sql << QStringLiteral("AND UPPER(E.mat) LIKE CONCAT(:texte, '%')");
        }
        // The search text is matched literally: its "%" and "_" are ordinary characters.
        QString litteral = texte;
        // The backslash must be doubled first: done later, it would double the ones just put
        // before "%" and "_". "A_1%" becomes "A\_1\%". The equality test knows no wildcards, so
        // its text stays as typed.
        if (!R.ParMatricule || texte.size() < 30)
            litteral.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
        p.insert(QStringLiteral("texte"), litteral);
    }
    static const QStringList colonnes{QStringLiteral("matricule"), QStringLiteral("nom"), QStringLiteral("prenom"),
                                      QStringLiteral("classe")};
    const QString colonne = colonnes.contains(R.Trich) ? R.Trich : QStringLiteral("nom");
    // Rows equal on the sort column follow the name, then the matricule. As a single class is
    // read, sorting by "classe" comes down to that order.
    sql << (colonne == QLatin1String("nom") ? ClauseTri(QStringLiteral("nom"), R.Trisens, QStringLiteral(", E.mat ASC"))
                                            : ClauseTri(colonne, R.Trisens, QStringLiteral(", nom ASC, E.mat ASC")));
    TEntityQuery q(QStringLiteral("ProviderDonneeJournalNotesEleves"), true);
    TClientDataSet& d = q.Open(sql, p);
    QList<TEleveJournalNotes> eleves;
    for (d.First(); !d.Eof(); d.Next())
        eleves.append({d.FieldByName(QStringLiteral("matricule")).AsString(), d.FieldByName(QStringLiteral("nom")).AsString(),
                       d.FieldByName(QStringLiteral("prenom")).AsString(), d.FieldByName(QStringLiteral("classe")).AsString()});
    return eleves;
}

QList<TModificationNote> ModificationsNote(const QString& CodeClasse, const QString& CodeMatiere, const QString& Sequence,
                                           int IdDevoir, const QString& Matricule)
{
    // The joins are all inner, so a log row whose mark no longer exists is not returned. The class
    // is compared with the student's current one: after a change of class, the old class code
    // finds nothing. The log ID settles the order of changes stamped with the same time.
    TEntityQuery q(QStringLiteral("ProviderDonneeJournalNotes"), true);
    TClientDataSet& d = q.Open(
        {QStringLiteral("SELECT N.ID, M.POSTE_DE_TRAVAIL, M.ANCIENNE_NOTE, M.NOUVELLE_NOTE, E.MAT,"),
         QStringLiteral("TRIM(CONCAT(P.NOM, IF(P.PNOM IS NULL, '', CONCAT(' ', P.PNOM)))) AS NOMS, M.LOGIN_INITIATEUR, M.DATE_OPERATION"),
         QStringLiteral("FROM note N INNER JOIN modifications_notes M ON M.ID_NOTE = N.ID"),
         QStringLiteral("INNER JOIN eleve E ON E.MAT = N.ELEVE INNER JOIN personne P ON P.MAT = E.MAT"),
         QStringLiteral("INNER JOIN classe C ON C.CODE = E.IDCLASSE"),
         QStringLiteral("INNER JOIN proportion_devoirs PD ON PD.ID = N.ID_PROPORTION"),
         QStringLiteral("INNER JOIN config_nb_devoir_seq CN ON CN.ID = PD.IDCONFIG"),
         QStringLiteral("INNER JOIN matiere MA ON MA.CODE = CN.MATIERE"),
         QStringLiteral("WHERE CN.`SEQUENCE` = :SEQUENCE AND MA.CODE = :code_matiere AND PD.ID = :devoir AND C.CODE = :code_classe "
                        "AND E.MAT = :matricule"),
         QStringLiteral("ORDER BY M.DATE_OPERATION DESC, M.ID DESC")},
        {{QStringLiteral("SEQUENCE"), Sequence},
         {QStringLiteral("code_matiere"), CodeMatiere},
         {QStringLiteral("devoir"), IdDevoir},
         {QStringLiteral("code_classe"), CodeClasse},
         {QStringLiteral("matricule"), Matricule}});
    QList<TModificationNote> modifications;
    for (d.First(); !d.Eof(); d.Next())
        modifications.append({d.FieldByName(QStringLiteral("DATE_OPERATION")).AsDateTime(),
                              d.FieldByName(QStringLiteral("LOGIN_INITIATEUR")).AsString(),
                              d.FieldByName(QStringLiteral("POSTE_DE_TRAVAIL")).AsString(),
                              d.FieldByName(QStringLiteral("ANCIENNE_NOTE")).AsFloat(),
                              d.FieldByName(QStringLiteral("NOUVELLE_NOTE")).AsFloat()});
    return modifications;
}
