/*
 * Turns a request for scholarship students into a dataset the caller owns. A computation fills one
 * or two work tables, a SELECT reads them back, and the rows are copied out before the tables are
 * dropped. The readers differ only in the computation they pass to Lire, the tables to drop and
 * the statement. A printed list and its workbook share the same computation and the same FROM and
 * ORDER BY parts, so they hold the same students in the same order under different column names.
 */
#include "DonneesBourses.h"

#include "TALVENFonctionsU.h"
#include "UniteFonctionReport.h"

#include <functional>

namespace {

using Params = QMap<QString, QVariant>;

// Builds the work tables, reads them, and drops them whatever happens.
std::unique_ptr<TClientDataSet> Lire(const std::function<void()>& construire, const QStringList& tables,
                                     const QString& provider, const QStringList& sql, const Params& p = {})
{
    // Used before the build as well as after it: a table of the same name still on the connection
    // must be gone before construire fills it anew.
    const auto supprimer = [&tables] {
        for (const QString& t : tables) DropTableDeTravail(t);
    };
    try {
        supprimer();
        construire();
        TEntityQuery q(provider, true);
        // d is only a reference obtained from the local q, so field names and rows are copied into
        // r, which can outlive both q and the work tables.
        TClientDataSet& d = q.Open(sql, p);
        auto r = std::make_unique<TClientDataSet>();
        r->SetData(d.FieldNames(), d.Rows());
        supprimer();
        return r;
    } catch (...) {
        // A second exception leaving this handler would replace the one being handled, hence the
        // inner try.
        try {
            supprimer();
        } catch (...) {
            // The tables go with the connection anyway; the first failure is the one to tell.
        }
        // The inner handler has ended here, so this rethrows the failure of the build or the read,
        // not that of the drop.
        throw;
    }
}

QString Table(const QString& nom) { return QuoteIdentifier(nom); }

// CONCAT yields NULL as soon as one argument is NULL, so a student without a first name would lose
// the surname too; IFNULL keeps it. The expression relies on the alias B for the work table, and
// serves both as a column and as a sort key.
const QString Noms = QStringLiteral("CONCAT(IFNULL(B.NOM, ''), ' ', IFNULL(B.PNOM, ''))");

QStringList SelectGeneral(bool Export)
{
    // The level is required, so a row whose NIVEAU matches no level is left out; the section is
    // optional, and a level without one stays with a NULL label.
    const QString from = QStringLiteral("FROM ") + Table(NomTableBourseGenerale()) +
                         QStringLiteral(" B INNER JOIN niveau N ON N.code = B.NIVEAU LEFT JOIN section S ON S.id = N.id_section");
    // The section, order and code of the level come first so that the rows of one groupe value
    // stay together, even when two levels share an order. B.MAT settles equal averages and names,
    // which keeps the order the same from one run to the next.
    const QString ordre = QStringLiteral("ORDER BY N.id_section ASC, N.ordre ASC, N.code ASC, B.MOYENNE DESC, ") + Noms +
                          QStringLiteral(" ASC, B.MAT ASC");
    if (Export)
        return {QStringLiteral("SELECT N.id_section AS id_section, N.ordre AS ordre_niveau, S.libelle AS `Section`, N.nom AS `Niveau`,"),
                QStringLiteral("B.MAT AS `Matricule`, ") + Noms + QStringLiteral(" AS `Noms et Prénoms`, B.MOYENNE AS `Moyenne`,"),
                QStringLiteral("B.CLASSE AS `Classe`, B.SEXE AS `Sexe`, B.DNAIS AS `Né(e) Le`, B.LNAIS AS `A`"), from, ordre};
    // groupe is the key the printed report breaks on. Section 2 with level code 6E gives "2|6E";
    // without a section the IFNULL gives "|6E" instead of a NULL key.
    return {QStringLiteral("SELECT B.MAT AS mat, ") + Noms + QStringLiteral(" AS noms, B.MOYENNE AS moyenne, B.CLASSE AS classe,"),
            QStringLiteral("B.SEXE AS sexe, B.DNAIS AS dnais, B.LNAIS AS lnais, N.nom AS niveau, N.code AS code_niveau, N.ordre AS ordre,"),
            QStringLiteral("N.id_section AS id, S.libelle AS section, CONCAT(IFNULL(N.id_section, ''), '|', N.code) AS groupe"), from,
            ordre};
}

QStringList SelectParMatiere(bool Export)
{
    const QString from = QStringLiteral("FROM ") + Table(NomTableBourseParMatiere()) + QStringLiteral(" B");
    const QString ordre = QStringLiteral("ORDER BY B.NOTE DESC, ") + Noms + QStringLiteral(" ASC, B.DNAIS ASC, B.MAT ASC");
    if (Export)
        return {QStringLiteral("SELECT B.MAT AS `Matricule`, ") + Noms + QStringLiteral(" AS `Noms et Prénoms`, B.NOTE AS `Note`,"),
                QStringLiteral("B.CLASSE AS `Classe`, B.SEXE AS `Sexe`, B.DNAIS AS `Né(e) Le`, B.LNAIS AS `A`"), from, ordre};
    return {QStringLiteral("SELECT B.MAT AS mat, ") + Noms + QStringLiteral(" AS noms, B.NOTE AS note, B.CLASSE AS classe,"),
            QStringLiteral("B.SEXE AS sexe, B.DNAIS AS dnais, B.LNAIS AS lnais"), from, ordre};
}

QString AnneeFichier(const QString& Annee)
{
    // replace changes the string in place, so it works on a copy: "A/B" becomes "A_B", since a
    // slash would be read as a folder separator in a file name.
    return QString(Annee).replace(QLatin1Char('/'), QLatin1Char('_'));
}

} // namespace

std::unique_ptr<TClientDataSet> LireBoursiersMoyenneGenerale(double MoyenneMin)
{
    return Lire([MoyenneMin] { CreateTableBourseGenerale(MoyenneMin); }, {NomTableBourseGenerale()},
                QStringLiteral("ProviderDonneeBoursiersGeneral"), SelectGeneral(false));
}

std::unique_ptr<TClientDataSet> ExportBoursiersMoyenneGenerale(double MoyenneMin)
{
    return Lire([MoyenneMin] { CreateTableBourseGenerale(MoyenneMin); }, {NomTableBourseGenerale()},
                QStringLiteral("ProviderDonneeExportBoursiersGeneral"), SelectGeneral(true));
}

std::unique_ptr<TClientDataSet> LireBoursiersParMatiere(const QString& CodeMatiere, int Nombre)
{
    // The SELECT reads only the second table, but both names are listed so that both are dropped.
    // Capturing by reference is enough because Lire runs the lambda before it returns.
    return Lire([&] { CreateTableBourseParMatiere(CodeMatiere, Nombre); }, {NomTableNotesAn(), NomTableBourseParMatiere()},
                QStringLiteral("ProviderDonneeBoursiersMatiere"), SelectParMatiere(false));
}

std::unique_ptr<TClientDataSet> ExportBoursiersParMatiere(const QString& CodeMatiere, int Nombre)
{
    return Lire([&] { CreateTableBourseParMatiere(CodeMatiere, Nombre); }, {NomTableNotesAn(), NomTableBourseParMatiere()},
                QStringLiteral("ProviderDonneeExportBoursiersMatiere"), SelectParMatiere(true));
}

std::unique_ptr<TClientDataSet> LirePremiers(int Nombre)
{
    const QString noms = Noms;
    // The average is named note, as the mark is in the subject list, because both lists are
    // printed by the same TFormBourseParMatiere.
    return Lire([Nombre] { CreateTableLesPremiers(Nombre); }, {NomTableLesPremiers()}, QStringLiteral("ProviderDonneePremiers"),
                {QStringLiteral("SELECT B.MAT AS mat, ") + noms + QStringLiteral(" AS noms, B.MOYENNE AS note, B.CLASSE AS classe,"),
                 QStringLiteral("B.SEXE AS sexe, B.DNAIS AS dnais FROM ") + Table(NomTableLesPremiers()) + QStringLiteral(" B"),
                 QStringLiteral("ORDER BY B.MOYENNE DESC, ") + noms + QStringLiteral(" ASC, B.MAT ASC")});
}

QString FichierBoursiersMoyenneGenerale(const QString& Annee)
{
    return QStringLiteral("LISTE_BOURSIERS_") + AnneeFichier(Annee);
}

QString FichierBoursiersParMatiere(const QString& CodeMatiere, const QString& Annee)
{
    return QStringLiteral("BOURSIERS_") + CodeMatiere + QLatin1Char('_') + AnneeFichier(Annee);
}
