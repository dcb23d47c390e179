/*
 * Reads the subjects of a class and the student rows of one assignment for the entry of marks.
 * LireGrilleSaisieNotes has two modes, chosen by Entree: students still without a mark, or marks
 * already stored. Both come back in the same row shape, and Ordre builds the sort for either one.
 */
#include "DonneesSaisieNotes.h"

#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

namespace {

// Critere1 picks the first key, the name when 0 and sexe otherwise, and a Critere2 of 1 adds the
// other as second key; Sens1 goes with the first key, Sens2 with the second. With Entree true,
// Critere1 0, Critere2 1, Sens1 0 and Sens2 1, the result is "NOMS ASC, sexe DESC, MATRICULE ASC".
QString Ordre(const TLectureSaisieNotes& L)
{
    const auto sens = [](int s) { return s == 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); };
    const QString noms = L.Entree ? QStringLiteral("NOMS") + sens(L.Sens1)
                                  : QStringLiteral("nom") + sens(L.Sens1) + QStringLiteral(", pnom") + sens(L.Sens1);
    const QString noms2 = L.Entree ? QStringLiteral("NOMS") + sens(L.Sens2)
                                   : QStringLiteral("nom") + sens(L.Sens2) + QStringLiteral(", pnom") + sens(L.Sens2);
    QString ordre;
    if (L.Critere1 != 0) {
        ordre = QStringLiteral("sexe") + sens(L.Sens1);
        if (L.Critere2 == 1) ordre += QStringLiteral(", ") + noms2;
    } else {
        ordre = noms;
        if (L.Critere2 == 1) ordre += QStringLiteral(", sexe") + sens(L.Sens2);
    }
    // The matricule last, so that equal names keep one order from a load to the next.
    return ordre + QStringLiteral(", MATRICULE ASC");
}

} // namespace

QList<QPair<QString, QString>> MatieresSaisie(const QString& CodeClasse, const QString& Enseignant, bool Decroissant)
{
    QMap<QString, QVariant> p{{QStringLiteral("classe"), CodeClasse}};
    QStringList sql{QStringLiteral("SELECT CODE, LIB FROM classe_matiere C, matiere M WHERE C.MATIERE = M.CODE"),
                    QStringLiteral("AND C.CLASSE = :classe")};
    // An empty Enseignant lists the subjects whoever teaches them; the parameter is bound only
    // along with its clause.
    if (!Enseignant.isEmpty()) {
        sql << QStringLiteral("AND C.ENSEIGNANT = :enseignant");
        p.insert(QStringLiteral("enseignant"), Enseignant);
    }
    sql << QStringLiteral("ORDER BY LIB ") + (Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    TEntityQuery q(QStringLiteral("ProviderDonneeSelectSCM"), true);
    TClientDataSet& d = q.Open(sql, p);
    QList<QPair<QString, QString>> matieres;
    for (d.First(); !d.Eof(); d.Next())
        matieres.append({d.FieldByName(QStringLiteral("CODE")).AsString(), d.FieldByName(QStringLiteral("LIB")).AsString()});
    return matieres;
}

QList<TLigneSaisieNotes> LireGrilleSaisieNotes(const TLectureSaisieNotes& L)
{
    QStringList sql;
    if (L.Entree) {
        // These students have no mark yet, so ID and NOTE are constant zeros and PROPORTION is the
        // assignment's own weight. The NOT IN test drops a student as soon as a mark row exists,
        // even a dispensed one.
        sql << QStringLiteral("SELECT PD.PROPORTION, (0) AS ID, (0.0) AS NOTE, E.MAT AS MATRICULE,")
            << QStringLiteral("TRIM(CONCAT(P.NOM, ' ', IF(P.PNOM IS NULL, '', P.PNOM))) AS NOMS")
            << QStringLiteral("FROM eleve E INNER JOIN personne P ON P.MAT = E.MAT")
            << QStringLiteral("INNER JOIN classe C ON C.CODE = E.IDCLASSE")
            << QStringLiteral("INNER JOIN config_nb_devoir_seq CN ON CN.CLASSE = C.CODE")
            << QStringLiteral("INNER JOIN proportion_devoirs PD ON PD.IDCONFIG = CN.ID")
            << QStringLiteral("WHERE E.EXCLU = '0' AND PD.ID = :ID_PROPORTION AND E.MAT NOT IN (SELECT N.ELEVE FROM note N WHERE N.ID_PROPORTION = PD.ID)");
        if (L.EnRegleUniquement) sql << QStringLiteral("AND E.en_regle = '1' ");
    } else {
        // A weight of 0 stands for a dispensation and is told to the caller as a note of -1,
        // whatever note is stored: NOTE 12 with PROPORTION 0 comes back as -1. The en_regle filter
        // does not apply in this mode, so marks already stored stay listed.
        sql << QStringLiteral("SELECT N.ID, IF(N.PROPORTION = 0.0, -1.0, N.NOTE) AS NOTE, N.PROPORTION, E.MAT AS MATRICULE,")
            << QStringLiteral("TRIM(CONCAT(P.NOM, ' ', IF(P.PNOM IS NULL, '', P.PNOM))) AS NOMS")
            << QStringLiteral("FROM note N INNER JOIN eleve E ON E.MAT = N.ELEVE INNER JOIN personne P ON P.MAT = E.MAT")
            << QStringLiteral("WHERE N.ID_PROPORTION = :ID_PROPORTION AND E.exclu = '0'");
    }
    sql << QStringLiteral("ORDER BY ") + Ordre(L);
    TEntityQuery q(QStringLiteral("ProviderDonneeSaisieNotes"), true);
    TClientDataSet& d = q.Open(sql, {{QStringLiteral("ID_PROPORTION"), L.IdDevoir}});
    QList<TLigneSaisieNotes> lignes;
    for (d.First(); !d.Eof(); d.Next())
        lignes.append({d.FieldByName(QStringLiteral("MATRICULE")).AsString(), d.FieldByName(QStringLiteral("NOMS")).AsString(),
                       d.FieldByName(QStringLiteral("NOTE")).AsFloat(), d.FieldByName(QStringLiteral("PROPORTION")).AsFloat(),
                       d.FieldByName(QStringLiteral("ID")).AsInteger()});
    return lignes;
}
