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
    if (!Recherche.isEmpty()) {
        sql << QStringLiteral("WHERE UPPER(intitule) LIKE :recherche");
        params.insert(QStringLiteral("recherche"), MotifContient(Recherche));
    }
    sql << ClauseTri(QStringLiteral("intitule"), Sens, QStringLiteral(", id ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')), params);
}

TDoublon DoublonGrade(const QString& Intitule, const QString& Code, int IdModifie)
{
    return ChercherDoublon(QStringLiteral("SELECT id, intitule, code FROM grade"),
                           [IdModifie](const QVariant& cle) { return cle.toInt() == IdModifie; }, Intitule, Code, true);
}

bool AjouterGrade(const QString& Code, const QString& Intitule, int Volume)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("INSERT INTO grade(code, intitule, volume_horaire_hebdomadaire) "
                                           "VALUES(:code, :intitule, :volume)"),
                            {{QStringLiteral("code"), Code.trimmed()},
                             {QStringLiteral("intitule"), Intitule.trimmed()},
                             {QStringLiteral("volume"), Volume}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

bool ModifierGrade(int Id, const QString& Code, const QString& Intitule, int Volume)
{
    const bool ok = EcrireEnTransaction([&] {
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
    return RefusSuppressionReferencePersonnel(
        QStringLiteral("id_grade"), Id,
        QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant ce grade."));
}

bool SupprimerGrade(int Id)
{
    return SupprimerReferencePersonnel(QStringLiteral("grade"), Id);
}
