/*
 * Reads, adds, changes and deletes the rows of the table fonction, and holds the refusal texts
 * that go with them. DoublonFonction and RefusSuppressionFonction can be asked ahead of a write,
 * but they do not replace the tests that the writes make inside their transaction. Deletion is
 * handed to a routine shared with the grades, which receives the personnel column to look at.
 */
#include "DonneesFonctions.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "StaffListes.h"
#include "TQDataModuleU.h"

std::unique_ptr<TClientDataSet> LireFonctions(const QString& Recherche, bool ParCode, const QString& Tri, const QString& Sens)
{
    QStringList sql{QStringLiteral("SELECT id, code, nom, description FROM fonction")};
    QMap<QString, QVariant> params;
    // The code chooses only the column; the text typed by the user travels as a bound parameter.
    if (!Recherche.isEmpty()) {
        sql << (ParCode ? QStringLiteral("WHERE UPPER(code) LIKE :recherche") : QStringLiteral("WHERE UPPER(nom) LIKE :recherche"));
        params.insert(QStringLiteral("recherche"), MotifDebut(Recherche));
    }
    // The sort column is one of the list's fields (checked), never text from elsewhere.
    const QString colonne =
        Tri == QLatin1String("nom") || Tri == QLatin1String("description") ? Tri : QStringLiteral("code");
    // Only a sort by code gets a second key, the name. Tri "nom" with Sens "desc" sorts by name
    // descending and nothing more, while an unknown Tri such as "xyz" becomes code, then name.
    sql << ClauseTri(colonne, Sens, colonne == QLatin1String("code") ? QStringLiteral(", nom ASC") : QString(), QStringLiteral("asc"),
                     QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')), params);
}

// Takes the name before the code, whereas AjouterFonction and ModifierFonction take the code
// first. Both are strings, so the compiler does not notice a swap.
TDoublon DoublonFonction(const QString& Nom, const QString& Code, int IdModifie)
{
    // The lambda recognises the function being edited, so that its own code and name do not count
    // as a repeat.
    return ChercherDoublon(QStringLiteral("SELECT id, nom, code FROM fonction"),
                           [IdModifie](const QVariant& cle) { return cle.toInt() == IdModifie; }, Nom, Code, true);
}

namespace {
const QString RefusCodeFonction = QStringLiteral("Il existe une fonction avec ce code");
const QString RefusNomFonction = QStringLiteral("Il existe une fonction avec ce nom");
// One text for the question asked beforehand and for the deletion itself, so both refuse in the
// same words.
const QString RefusFonctionUtilisee =
    QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant cette fonction.");
} // namespace

bool AjouterFonction(const QString& Code, const QString& Nom, const QString& Description)
{
    // A new function has no id yet: -1 exempts no existing row from the uniqueness test.
    const bool ok = EcrireEnTransaction([&] {
        ExigerCodeEtNomLibres(QStringLiteral("fonction"), QStringLiteral("nom"), -1, Code, Nom, RefusCodeFonction, RefusNomFonction);
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO fonction(code, nom, description) VALUES(:code, :nom, :description)"),
                            {{QStringLiteral("code"), Code.trimmed()},
                             {QStringLiteral("nom"), Nom.trimmed()},
                             {QStringLiteral("description"), Description}});
    });
    // Runs whether the write succeeded or not, which is why the result is kept in ok first.
    TQDataModule->CloseAllDataSet();
    return ok;
}

bool ModifierFonction(int Id, const QString& Code, const QString& Nom, const QString& Description, const QString& Ancien)
{
    const bool ok = EcrireEnTransaction([&] {
        // After the guard that its deletion takes: a function deleted meanwhile is not told changed.
        ExigerReference(TReference::Fonction, Id, Ancien.isEmpty() ? Code : Ancien);
        // Passing Id exempts the function from the test against itself; otherwise changing only
        // the description would be refused.
        ExigerCodeEtNomLibres(QStringLiteral("fonction"), QStringLiteral("nom"), Id, Code, Nom, RefusCodeFonction, RefusNomFonction);
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE fonction SET code = :code, nom = :nom, description = :description WHERE id = :id"),
                            {{QStringLiteral("code"), Code},
                             {QStringLiteral("nom"), Nom},
                             {QStringLiteral("description"), Description},
                             {QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

QString RefusSuppressionFonction(int Id)
{
    return RefusSuppressionReferencePersonnel(QStringLiteral("id_fonction"), Id, RefusFonctionUtilisee);
}

bool SupprimerFonction(int Id, const QString& Nom)
{
    return SupprimerReferencePersonnel(TReference::Fonction, QStringLiteral("id_fonction"), Id, Nom, RefusFonctionUtilisee);
}
