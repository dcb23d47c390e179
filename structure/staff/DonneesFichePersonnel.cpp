/*
 * Saves a staff member across the tables personne, personnel and photos, and words the outcome for
 * the user. EnregistrerPersonnel prepares the bound values first, then makes its checks and its
 * writes in one transaction, so that the writes act on the state the checks saw.
 * RefusMatriculePris serves it twice: before the insertion, and again if the insertion meets a
 * duplicate key. MatriculePersonnelPris is a separate reading that takes no guard, so its answer
 * may no longer hold when the save runs.
 */
#include "DonneesFichePersonnel.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"
#include "VerrouLignes.h"

#include <QMap>
#include <QStringList>

QString MessagePersonnelEnregistre(const TSaisiePersonnel& s, bool Modification, const QString& Departement)
{
    // simplified() removes the blanks that an empty part leaves: "M.", "" and "X" join as "M.  X"
    // with two blanks and come out as "M. X".
    const QString qui = QStringList{s.Civilite, s.Nom, s.Prenom}.join(QLatin1Char(' ')).simplified();
    // This ending is common to both messages. It is appended after their own arg calls, so a "%1"
    // inside a department name stays as typed.
    const QString suite = QStringLiteral(", département « %1 », %2.")
                              .arg(Departement, s.PhotoValide ? QStringLiteral("avec sa photo") : QStringLiteral("sans photo"));
    if (Modification)
        return QStringLiteral("La fiche du membre du personnel %1 -- %2 a été modifiée").arg(s.Matricule.trimmed(), qui) + suite;
    return QStringLiteral("Le membre du personnel %1 -- %2 a été enregistré").arg(s.Matricule.trimmed(), qui) + suite;
}

bool MatriculePersonnelPris(const QString& Matricule)
{
    // A query object of its own leaves the shared SQLQuery1 to SQLQuery3 of the data module as
    // they are.
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT mat FROM personne WHERE mat = :m");
    q.Bind(QStringLiteral("m"), Matricule);
    q.Open();
    return !q.IsEmpty();
}

namespace {
// The refusal of an addition under a matricule that a person holds, naming him; empty when nobody
// holds it.
QString RefusMatriculePris(const QString& Matricule)
{
    // One reading gives the holder's name and his kind. The IFNULL calls matter because CONCAT
    // returns NULL as soon as one part is NULL, which would lose the whole name when only the
    // first name is absent.
    const QList<QVariantList> l =
        LireLignes(QStringLiteral("SELECT TRIM(CONCAT(IFNULL(P.nom, ''), ' ', IFNULL(P.pnom, ''))), "
                                  "EXISTS(SELECT 1 FROM personnel E WHERE E.mat = P.mat), EXISTS(SELECT 1 FROM eleve L WHERE L.mat = P.mat) "
                                  "FROM personne P WHERE P.mat = :m"),
                   {{QStringLiteral("m"), Matricule}});
    if (l.isEmpty()) return QString();
    // Staff is tested before student, so a matricule present in both tables is described as a
    // staff member's. A personne row found in neither is simply called a person.
    const QString qui = l[0].value(1).toInt() ? QStringLiteral("du membre du personnel")
                        : l[0].value(2).toInt() ? QStringLiteral("de l'élève")
                                                : QStringLiteral("de la personne");
    // The text tells the user that another matricule is proposed to him, so whoever shows this
    // refusal has to offer one.
    return QStringLiteral("Le matricule « %1 » est déjà celui %2 %3, enregistré sur ce poste ou sur un autre. Rien n'a été "
                          "enregistré : un autre matricule vous est proposé, enregistrez à nouveau.")
        .arg(Matricule, qui, l[0].value(0).toString());
}
} // namespace

bool EnregistrerPersonnel(const TSaisiePersonnel& s, bool Modification)
{
    // Both maps serve the INSERT and the UPDATE of their table, so their keys must match the
    // placeholders of the two statements. mat is a stored value in the first and the WHERE key in
    // the second.
    const QMap<QString, QVariant> personne{{QStringLiteral("mat"), s.Matricule},
                                           {QStringLiteral("nom"), s.Nom},
                                           {QStringLiteral("pnom"), s.Prenom},
                                           {QStringLiteral("nat"), s.Nationalite},
                                           {QStringLiteral("tel"), s.Telephone},
                                           {QStringLiteral("adr"), s.Adresse}};
    // IdFonction and IdGrade are already variants: a null one goes through unchanged and records
    // that the member has no function or no grade.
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
    // Converted before the transaction opens, so that no guard row is held during the encoding. A
    // false PhotoValide and a null image both give an empty variant, which replaces the stored
    // photo with NULL.
    const QVariant photo = s.PhotoValide && !s.Photo.isNull() ? QVariant(TParametre::PictureToBlob(s.Photo)) : QVariant();
    return EcrireEnTransaction([&] {
        TTQDataModule* dm = TQDataModule;
        // Under the guard rows that the staff member's deletion and those of his department, grade
        // and function take: what they left is read here.
        const bool existe = GarderReference(TReference::Personnel, s.Matricule);
        // GarderReference reports whether the member exists instead of refusing by itself, because
        // the answer matters only to a modification. An addition takes the same guard although no
        // staff row is expected under its matricule.
        if (Modification && !existe)
            throw ERefus(ReferenceSupprimee(TReference::Personnel, s.Matricule.trimmed() + QStringLiteral(" -- ") +
                                                                       QStringList{s.Nom, s.Prenom}.join(QLatin1Char(' ')).trimmed()));
        // Looks in personne and does not rely on existe: a student has no personnel row, yet his
        // matricule blocks the addition just as much.
        if (!Modification)
            if (const QString refus = RefusMatriculePris(s.Matricule); !refus.isEmpty()) throw ERefus(refus);
        // The department is required, so it is checked without condition, and the default -1 gets
        // no exemption. Grade and function are optional and checked only when given. The guards
        // are taken in the same order at each save, which keeps two simultaneous saves from each
        // holding what the other waits for.
        ExigerReference(TReference::Departement, s.Departement, s.NomDepartement);
        if (!s.IdGrade.isNull()) ExigerReference(TReference::Grade, s.IdGrade, s.NomGrade);
        if (!s.IdFonction.isNull()) ExigerReference(TReference::Fonction, s.IdFonction, s.NomFonction);
        if (!Modification) {
            // personne is inserted first because its key reveals a matricule taken in the
            // meantime. The personnel row is attempted only once that has succeeded.
            try {
                TTQDataModule::Exec(dm->SQLQuery1,
                                    QStringLiteral("INSERT INTO personne(mat, nom, pnom, nat, tel, adr, typ) "
                                                   "VALUES(:mat, :nom, :pnom, :nat, :tel, :adr, 'personnel')"),
                                    personne);
            } catch (const EDatabaseError& e) {
                // A student's record, which takes no staff guard, took the matricule at that moment.
                if (e.Code != 1062) throw;
                // Reached on MySQL's duplicate key error, 1062, although the check before the
                // insertion found nobody. Reading the holder again turns the raw error into a
                // refusal that names him.
                if (const QString refus = RefusMatriculePris(s.Matricule); !refus.isEmpty()) throw ERefus(refus);
                // With no holder to name, the database error itself goes on to
                // EcrireEnTransaction. The bare throw keeps the original exception with its type
                // and code.
                throw;
            }
            TTQDataModule::Exec(dm->SQLQuery2,
                                QStringLiteral("INSERT INTO personnel(mat, civilite, stat, spec, dept, cni, id_fonction, id_grade, "
                                               "date_naissance, diplome, matricule_professionnel, date_entree_administration, "
                                               "date_nomination, date_prise_service, situation_matrimoniale) "
                                               "VALUES(:mat, :civilite, :stat, :spec, :dept, :cni, :id_fonction, :id_grade, "
                                               ":date_naissance, :diplome, :matricule_professionnel, :date_entree_administration, "
                                               ":date_nomination, :date_prise_service, :situation_matrimoniale)"),
                                personnel);
        } else {
            // The number of rows touched is not looked at here: the existence test made above
            // under the guard has already settled that the member is there.
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("UPDATE personne SET nom = :nom, pnom = :pnom, nat = :nat, tel = :tel, adr = :adr "
                                               "WHERE mat = :mat"),
                                personne);
            // Each column of the form is written again, changed or not, so the caller must hand
            // over a complete TSaisiePersonnel. A field left at its default would overwrite the
            // stored value.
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
