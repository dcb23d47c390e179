#include "DonneesFichePersonnel.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QMap>
#include <QStringList>

QString MessagePersonnelEnregistre(const TSaisiePersonnel& s, bool Modification, const QString& Departement)
{
    const QString qui = QStringList{s.Civilite, s.Nom, s.Prenom}.join(QLatin1Char(' ')).simplified();
    const QString suite = QStringLiteral(", département « %1 », %2.")
                              .arg(Departement, s.PhotoValide ? QStringLiteral("avec sa photo") : QStringLiteral("sans photo"));
    if (Modification)
        return QStringLiteral("La fiche du membre du personnel %1 -- %2 a été modifiée").arg(s.Matricule.trimmed(), qui) + suite;
    return QStringLiteral("Le membre du personnel %1 -- %2 a été enregistré").arg(s.Matricule.trimmed(), qui) + suite;
}

bool MatriculePersonnelPris(const QString& Matricule)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT mat FROM personne WHERE mat = :m");
    q.Bind(QStringLiteral("m"), Matricule);
    q.Open();
    return !q.IsEmpty();
}

bool EnregistrerPersonnel(const TSaisiePersonnel& s, bool Modification)
{
    const QMap<QString, QVariant> personne{{QStringLiteral("mat"), s.Matricule},
                                           {QStringLiteral("nom"), s.Nom},
                                           {QStringLiteral("pnom"), s.Prenom},
                                           {QStringLiteral("nat"), s.Nationalite},
                                           {QStringLiteral("tel"), s.Telephone},
                                           {QStringLiteral("adr"), s.Adresse}};
    const QMap<QString, QVariant> personnel{{QStringLiteral("mat"), s.Matricule},
                                            {QStringLiteral("civilite"), s.Civilite},
                                            {QStringLiteral("stat"), s.Statut},
                                            {QStringLiteral("spec"), s.Specialite},
                                            {QStringLiteral("dept"), s.Departement},
                                            {QStringLiteral("cni"), s.Cni},
                                            {QStringLiteral("id_fonction"), s.IdFonction},
                                            {QStringLiteral("id_grade"), s.IdGrade},
                                            {QStringLiteral("date_naissance"),
                                             s.DateNaissance.isValid() ? QVariant(s.DateNaissance) : QVariant()},
                                            {QStringLiteral("diplome"), s.Diplome},
                                            {QStringLiteral("matricule_professionnel"), s.MatriculeProfessionnel},
                                            {QStringLiteral("date_entree_administration"), s.DateEntreeAdministration},
                                            {QStringLiteral("date_nomination"), s.DateNomination},
                                            {QStringLiteral("date_prise_service"), s.DatePriseService},
                                            {QStringLiteral("situation_matrimoniale"), s.SituationMatrimoniale}};
    const QVariant photo = s.PhotoValide && !s.Photo.isNull() ? QVariant(TParametre::PictureToBlob(s.Photo)) : QVariant();
    return EcrireEnTransaction([&] {
        TTQDataModule* dm = TQDataModule;
        if (!Modification) {
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO personne(mat, nom, pnom, nat, tel, adr, typ) "
                                               "VALUES(:mat, :nom, :pnom, :nat, :tel, :adr, 'personnel')"),
                                personne);
            TTQDataModule::Exec(dm->SQLQuery2,
                                QStringLiteral("INSERT INTO personnel(mat, civilite, stat, spec, dept, cni, id_fonction, id_grade, "
                                               "date_naissance, diplome, matricule_professionnel, date_entree_administration, "
                                               "date_nomination, date_prise_service, situation_matrimoniale) "
                                               "VALUES(:mat, :civilite, :stat, :spec, :dept, :cni, :id_fonction, :id_grade, "
                                               ":date_naissance, :diplome, :matricule_professionnel, :date_entree_administration, "
                                               ":date_nomination, :date_prise_service, :situation_matrimoniale)"),
                                personnel);
        } else {
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE personne SET nom = :nom, pnom = :pnom, nat = :nat, tel = :tel, adr = :adr "
                                               "WHERE mat = :mat"),
                                personne);
            TTQDataModule::Exec(dm->SQLQuery2,
                                QStringLiteral("UPDATE personnel SET civilite = :civilite, stat = :stat, spec = :spec, dept = :dept, "
                                               "cni = :cni, id_fonction = :id_fonction, id_grade = :id_grade, "
                                               "date_naissance = :date_naissance, diplome = :diplome, "
                                               "matricule_professionnel = :matricule_professionnel, "
                                               "date_entree_administration = :date_entree_administration, "
                                               "date_nomination = :date_nomination, date_prise_service = :date_prise_service, "
                                               "situation_matrimoniale = :situation_matrimoniale WHERE mat = :mat"),
                                personnel);
        }
        // One photo row per person: created at the first save, replaced afterwards.
        TTQDataModule::Exec(dm->SQLQuery3,
                            QStringLiteral("INSERT INTO photos(matricule, photo) VALUES(:matricule, :photo) "
                                           "ON DUPLICATE KEY UPDATE photo = VALUES(photo)"),
                            {{QStringLiteral("matricule"), s.Matricule.trimmed()}, {QStringLiteral("photo"), photo}});
    });
}
