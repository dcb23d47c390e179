/*
 * Reads, adds, changes and deletes the rows of the table grade, following the same scheme as the
 * staff functions. Additions and changes test the uniqueness of code and title inside their own
 * transaction, so an earlier answer of DoublonGrade is never what protects the table. Deletion and
 * its refusal go through the routines shared with the functions, told apart by the personnel
 * column id_grade.
 */
#include "DonneesGrades.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "StaffListes.h"
#include "TQDataModuleU.h"

std::unique_ptr<TClientDataSet> LireGrades(const QString& Recherche, const QString& Sens)
{
    QStringList sql{QStringLiteral("SELECT id, code, intitule, volume_horaire_hebdomadaire FROM grade")};
    QMap<QString, QVariant> params;
    // The text may stand anywhere in the title: "B" finds "AB" as well as "BA". An empty text adds
    // no condition, so the whole table is listed.
    if (!Recherche.isEmpty()) {
        sql << QStringLiteral("WHERE UPPER(intitule) LIKE :recherche");
        params.insert(QStringLiteral("recherche"), MotifContient(Recherche));
    }
    // The sort column is fixed and only the direction comes from the caller. The id as second key
    // gives a settled order to titles that compare as equal.
    sql << ClauseTri(QStringLiteral("intitule"), Sens, QStringLiteral(", id ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')), params);
}

// Takes the title before the code, the reverse of AjouterGrade and ModifierGrade. The SELECT below
// follows the same order after the key: title, then code.
TDoublon DoublonGrade(const QString& Intitule, const QString& Code, int IdModifie)
{
    return ChercherDoublon(QStringLiteral("SELECT id, intitule, code FROM grade"),
                           [IdModifie](const QVariant& cle) { return cle.toInt() == IdModifie; }, Intitule, Code, true);
}

namespace {
// These texts are shared by the addition and the change, so the same conflict reads the same in
// both.
const QString RefusCodeGrade = QStringLiteral("Il existe un grade ayant ce code");
const QString RefusIntituleGrade = QStringLiteral("Il existe un grade ayant cet intitulé");
const QString RefusGradeUtilise =
    QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant ce grade.");
} // namespace

bool AjouterGrade(const QString& Code, const QString& Intitule, int Volume)
{
    const bool ok = EcrireEnTransaction([&] {
        // The column name is passed along because a grade's label is in intitule, where a
        // function's is in nom. The -1 exempts no existing grade, as the new one has no id yet.
        ExigerCodeEtNomLibres(QStringLiteral("grade"), QStringLiteral("intitule"), -1, Code, Intitule, RefusCodeGrade,
                              RefusIntituleGrade);
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO grade(code, intitule, volume_horaire_hebdomadaire) "
                                           "VALUES(:code, :intitule, :volume)"),
                            {{QStringLiteral("code"), Code.trimmed()},
                             {QStringLiteral("intitule"), Intitule.trimmed()},
                             {QStringLiteral("volume"), Volume}});
    });
    // Also runs after a refusal or an error; the outcome is already held in ok.
    TQDataModule->CloseAllDataSet();
    return ok;
}

bool ModifierGrade(int Id, const QString& Code, const QString& Intitule, int Volume, const QString& Ancien)
{
    const bool ok = EcrireEnTransaction([&] {
        // After the guard that its deletion takes: a grade deleted meanwhile is not told changed.
        ExigerReference(TReference::Grade, Id, Ancien.isEmpty() ? Code : Ancien);
        ExigerCodeEtNomLibres(QStringLiteral("grade"), QStringLiteral("intitule"), Id, Code, Intitule, RefusCodeGrade,
                              RefusIntituleGrade);
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE grade SET code = :code, intitule = :intitule, "
                                           "volume_horaire_hebdomadaire = :volume WHERE id = :id"),
                            {{QStringLiteral("code"), Code},
                             {QStringLiteral("intitule"), Intitule},
                             {QStringLiteral("volume"), Volume},
                             {QStringLiteral("id"), Id}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

QString RefusSuppressionGrade(int Id)
{
    return RefusSuppressionReferencePersonnel(QStringLiteral("id_grade"), Id, RefusGradeUtilise);
}

bool SupprimerGrade(int Id, const QString& Nom)
{
    // Uses the same column and text as RefusSuppressionGrade; the two calls must stay in step, or
    // the answer given beforehand and the deletion would follow different rules.
    return SupprimerReferencePersonnel(TReference::Grade, QStringLiteral("id_grade"), Id, Nom, RefusGradeUtilise);
}
