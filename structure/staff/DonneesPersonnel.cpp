#include "DonneesPersonnel.h"

#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QStringList>

bool SupprimerPersonnel(const QString& Matricule)
{
    if (!Session().HasRight(QStringLiteral("GESTION_PERSONNEL"))) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Vos droits ne vous permettent pas de supprimer un membre du personnel."), TMsgDlgType::mtWarning,
                   mbOK);
        return false;
    }
    const QMap<QString, QVariant> p{{QStringLiteral("mat"), Matricule}};
    return EcrireEnTransaction([&] {
        TTQDataModule* dm = TQDataModule;
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM classe_lecon WHERE matricule_enseignant = :mat"), p);
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM personnel WHERE mat = :mat"), p);
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM photos WHERE matricule = :mat"), p);
        TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM personne WHERE mat = :mat"), p);
    });
}

QString RefusSuppressionPersonnel(const QString& Matricule)
{
    const struct {
        const char* sql;
        QString message;
    } refus[] = {{"SELECT id FROM classe_lecon WHERE matricule_enseignant = :m LIMIT 1",
                  QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'un cours.\r\n"
                                 "Bien vouloir annuler tous les cours en question via TALVEN TimeTable")},
                 {"SELECT enseignant FROM classe_matiere WHERE enseignant = :m LIMIT 1",
                  QStringLiteral("Impossible d'effectuer cette opération\r\nCet enseignant est responsable d'une matière.\r\n"
                                 "Bien vouloir annuler tous les cours en question via TALVEN Duruzi")}};
    for (const auto& r : refus) {
        TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, QLatin1String(r.sql),
                                 {{QStringLiteral("m"), Matricule}});
        if (!TQDataModule->ClientDataSetDonnees1->IsEmpty()) {
            TQDataModule->CloseAllDataSet();
            return r.message;
        }
    }
    TQDataModule->CloseAllDataSet();
    return QString();
}

std::unique_ptr<TClientDataSet> LireFichesPersonnel(const QString& Recherche, bool ParMatricule, const QString& Tri, bool Decroissant)
{
    QStringList sql{
        QStringLiteral("SELECT P.mat AS matricule, P.nom, P.pnom AS prenom, P.adr AS adresse, D.num AS num_departement, "
                       "D.nom AS nom_departement, G.intitule AS intitule_grade, G.code AS code_grade, E.civilite, "
                       "P.tel AS numero_telephone, P.nat AS nationalite, E.stat AS statut, E.spec AS specialite, E.cni, "
                       "E.date_naissance, E.diplome, E.matricule_professionnel, E.date_entree_administration, E.date_nomination, "
                       "E.date_prise_service, E.situation_matrimoniale, F.id AS id_fonction, F.code AS code_fonction, "
                       "F.nom AS nom_fonction"),
        QStringLiteral("FROM personnel E INNER JOIN personne P ON P.mat = E.mat"),
        QStringLiteral("LEFT JOIN departement D ON D.num = E.dept LEFT JOIN grade G ON G.id = E.id_grade"),
        QStringLiteral("LEFT JOIN fonction F ON F.id = E.id_fonction")};
    QMap<QString, QVariant> p;
    if (!Recherche.isEmpty()) {
        sql << (ParMatricule ? QStringLiteral("WHERE UPPER(P.mat) LIKE :recherche")
                             : QStringLiteral("WHERE UPPER(CONCAT(P.nom, IFNULL(CONCAT(' ', P.pnom), ''))) LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), MotifDebut(Recherche));
    }
    const QString sens = Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC");
    if (Tri.isEmpty())
        sql << QStringLiteral("ORDER BY P.nom %1, P.pnom ASC").arg(sens);
    else
        sql << QStringLiteral("ORDER BY %1 %2").arg(Tri, sens);  // a field of the grid
    return LireDonnees(sql.join(QLatin1Char('\n')), p);
}

QImage LirePhotoPersonnel(const QString& Matricule)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT photo FROM photos WHERE matricule = :m");
    q.Bind(QStringLiteral("m"), Matricule);
    q.Open();
    if (!q.IsEmpty() && !q.FieldByName(QStringLiteral("photo")).IsNull())
        return TParametre::BlobToPicture(q.FieldByName(QStringLiteral("photo")).AsBytes());
    return QImage();
}

std::unique_ptr<TClientDataSet> LireListePersonnel(const TFiltreListePersonnel& Filtre)
{
    QStringList sql{QStringLiteral("SELECT DISTINCT E.mat, P.nom, P.pnom, D.nom AS dept"),
                    QStringLiteral("FROM personnel E INNER JOIN personne P ON P.mat = E.mat"),
                    QStringLiteral("INNER JOIN departement D ON D.num = E.dept"), QStringLiteral("WHERE 1 = 1")};
    QMap<QString, QVariant> p;
    if (!Filtre.Recherche.isEmpty()) {
        if (Filtre.ParMatricule)
            sql << (Filtre.Egal ? QStringLiteral("AND E.mat = :recherche") : QStringLiteral("AND E.mat LIKE :recherche"));
        else
            sql << (Filtre.Egal ? QStringLiteral("AND P.nom = :recherche") : QStringLiteral("AND P.nom LIKE :recherche"));
        p.insert(QStringLiteral("recherche"), Filtre.Egal ? Filtre.Recherche : MotifDebut(Filtre.Recherche));
    }
    if (Filtre.ParDepartement) {
        sql << QStringLiteral("AND D.nom = :departement");
        p.insert(QStringLiteral("departement"), Filtre.Departement);
    }
    const QString sens = Filtre.Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC");
    if (Filtre.Trich == QLatin1String("mat"))
        sql << QStringLiteral("ORDER BY E.mat %1, P.nom ASC, P.pnom ASC").arg(sens);
    else if (Filtre.Trich == QLatin1String("pnom"))
        sql << QStringLiteral("ORDER BY P.pnom %1, P.nom ASC, E.mat ASC").arg(sens);
    else if (Filtre.Trich == QLatin1String("dept"))
        sql << QStringLiteral("ORDER BY D.nom %1, P.nom ASC, P.pnom ASC, E.mat ASC").arg(sens);
    else
        sql << QStringLiteral("ORDER BY P.nom %1, P.pnom ASC, E.mat ASC").arg(sens);
    return LireDonnees(sql.join(QLatin1Char('\n')), p);
}
