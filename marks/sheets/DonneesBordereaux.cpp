/*
 * Reads the data behind the mark sheets: the students of a class, its subjects, the two combined,
 * and the marks of one student; it also exports a class list to Excel. Each reader opens its own
 * query with the class or student bound as a parameter and returns its result by value or as a
 * data set the caller owns. The student lists share one base query, to which each caller adds its
 * order.
 */
#include "DonneesBordereaux.h"

#include "TALVENFonctionsU.h"

namespace {

// The copy takes field names and rows into a new data set, so the result does not depend on the
// query object, which is local to each caller.
std::unique_ptr<TClientDataSet> Copie(TClientDataSet& d)
{
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

// Returns the lines without ORDER BY so that each caller can append its own, and the caller must
// bind :classe. Colonnes goes into the SQL as it is, so it must be fixed text, never user input.
QStringList ElevesClasse(const QString& Colonnes, bool EnRegle)
{
    QStringList sql{QStringLiteral("SELECT ") + Colonnes, QStringLiteral("FROM eleve E INNER JOIN personne P ON P.mat = E.mat"),
                    QStringLiteral("WHERE E.idclasse = :classe AND E.exclu = '0'")};
    if (EnRegle) sql << QStringLiteral("AND E.en_regle = '1'");
    return sql;
}

} // namespace

// A first criterion on Sexe, descending, with a second on the name, ascending, gives "sexe DESC,
// noms ASC". A second criterion that is Aucun or repeats the first is dropped. Whatever is not
// Sexe sorts by name.
QString OrdreBordereau(const TTriBordereau& Tri)
{
    auto champ = [](TTriBordereau::Critere c, bool desc) {
        return (c == TTriBordereau::Sexe ? QStringLiteral("sexe") : QStringLiteral("noms")) +
               (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    };
    QString ordre = champ(Tri.Critere1, Tri.Descendant1);
    if (Tri.Critere2 != TTriBordereau::Aucun && Tri.Critere2 != Tri.Critere1) ordre += QStringLiteral(", ") + champ(Tri.Critere2, Tri.Descendant2);
    return ordre;
}

std::unique_ptr<TClientDataSet> LireElevesBordereau(const QString& CodeClasse, bool EnRegle, const TTriBordereau& Tri)
{
    // The alias noms is the one OrdreBordereau sorts on, so the two must change together. A null
    // first name is replaced by an empty text, since CONCAT would otherwise make the whole name
    // null.
    QStringList sql = ElevesClasse(QStringLiteral("E.mat, P.nom, P.pnom, E.sexe, E.lnais, E.dnais, "
                                                  "TRIM(CONCAT(P.nom, ' ', IF(P.pnom IS NULL, '', P.pnom))) AS noms"),
                                   EnRegle);
    // The matricule comes last to settle ties, so that students with the same name keep a stable
    // order.
    sql << QStringLiteral("ORDER BY ") + OrdreBordereau(Tri) + QStringLiteral(", E.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeBordereauNotes"), true);
    return Copie(q.Open(sql, {{QStringLiteral("classe"), CodeClasse}}));
}

// Pairs every subject with every student: 3 subjects and 40 students give 120 rows, grouped by
// subject, with the students in the order received. The left joins keep a subject that has no
// teacher, whose name is then empty, or no label, in which case its code is shown.
std::unique_ptr<TClientDataSet> LireFichesParMatiere(const QString& CodeClasse, const TDataSet& Eleves)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeBordereauFiches"), true);
    TClientDataSet& m = q.Open({QStringLiteral("SELECT CM.matiere, IFNULL(M.lib, CM.matiere) AS lib_matiere,"),
                                QStringLiteral("TRIM(CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))) AS enseignant"),
                                QStringLiteral("FROM classe_matiere CM LEFT JOIN matiere M ON M.code = CM.matiere"),
                                QStringLiteral("LEFT JOIN personne P ON P.mat = CM.enseignant"),
                                QStringLiteral("WHERE CM.classe = :classe ORDER BY CM.matiere ASC")},
                               {{QStringLiteral("classe"), CodeClasse}});
    QVector<QVector<QVariant>> rows;
    for (const QVector<QVariant>& matiere : m.Rows())
        for (const QVector<QVariant>& eleve : Eleves.Rows()) rows.append(matiere + eleve);
    auto r = std::make_unique<TClientDataSet>();
    // The field names are joined in the same order as the values of each row, subject first;
    // reversing one without the other would shift every column.
    r->SetData(m.FieldNames() + Eleves.FieldNames(), rows);
    return r;
}

QList<QPair<QString, double>> LireMatieresBordereau(const QString& CodeClasse)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeBordereauMatieres"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT matiere, coefficient FROM classe_matiere WHERE classe = :classe"),
                                QStringLiteral("ORDER BY matiere ASC, coefficient ASC")},
                               {{QStringLiteral("classe"), CodeClasse}});
    QList<QPair<QString, double>> l;
    for (d.First(); !d.Eof(); d.Next())
        l.append({d.FieldByName(QStringLiteral("matiere")).AsString(), d.FieldByName(QStringLiteral("coefficient")).AsFloat()});
    return l;
}

void ExporterBordereauExcel(const QString& CodeClasse, bool EnRegle)
{
    QStringList sql = ElevesClasse(QStringLiteral("E.mat, P.nom, P.pnom"), EnRegle);
    sql << QStringLiteral("ORDER BY nom ASC, pnom ASC, E.mat ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeBordereauExcel"), true);
    const std::unique_ptr<TClientDataSet> d = Copie(q.Open(sql, {{QStringLiteral("classe"), CodeClasse}}));
    // Spaces become underscores in the name: class "6e A" gives "LISTE_ELEVES_6e_A". The
    // replacement works on a copy because it changes the text in place.
    ExportDataSetToExcel(d.get(), QStringLiteral("LISTE_ELEVES_") + QString(CodeClasse).replace(QLatin1Char(' '), QLatin1Char('_')),
                         QString(), QString(), true);
}

// The inner joins decide what appears: a mark is listed only if its subject is among those of the
// student's present class and its sequence has a row in Moyenne_seq. The average of the sequence
// is repeated on each of its lines.
std::unique_ptr<TClientDataSet> LireReleveNotes(const QString& Matricule)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeReleveDeNote"), true);
    return Copie(q.Open(
        {QStringLiteral("SELECT NS.sequence as sequence, NS.note, NS.dispense, M.lib as matiere, CM.coefficient, MS.moyenne"),
         QStringLiteral("FROM NOTES_SEQUENTIELLES NS INNER JOIN ELEVE E ON E.mat = NS.eleve"),
         QStringLiteral("INNER JOIN CLASSE_MATIERE CM ON CM.classe = E.idClasse INNER JOIN Matiere M on M.code = CM.matiere"),
         QStringLiteral("INNER JOIN CLASSE C ON C.code = E.IdClasse INNER JOIN Moyenne_seq MS ON MS.eleve = E.mat"),
         QStringLiteral("WHERE NS.matiere = M.code and MS.sequence = NS.sequence AND E.mat = :matricule"),
         QStringLiteral("ORDER BY NS.sequence ASC, M.lib ASC")},
        {{QStringLiteral("matricule"), Matricule}}));
}
