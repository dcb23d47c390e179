#include "DonneesNouvelEleve.h"

#include "ClesUniques.h"
#include "ElevesEnregistres.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCEleve.h"
#include "UniteCParamMatricule.h"
#include "UnitParametres.h"

#include <memory>

namespace {
const QString kDomaine = QStringLiteral("Gestion des eleves");

// True when a person of the year already holds the matricule (read inside the caller's transaction).
bool MatriculePris(const QString& Matricule)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << QStringLiteral("SELECT mat FROM personne WHERE mat = :mat");
    q.Bind(QStringLiteral("mat"), Matricule);
    q.Open();
    return !q.IsEmpty();
}
} // namespace

bool EcrireNouvelEleve(TNouvelEleve& e, const QString& Login, const QString& Annee)
{
    const QString affiche = e.Matricule.trimmed();
    QString matricule;
    const bool ok = EcrireEnTransaction(
        [&] {
            // The matricule on show was made when the class was chosen: another workstation may
            // have given it meanwhile, in which case the student gets a new one. Read under the
            // guard of the format's scope, a matricule another save is giving at this moment (in
            // another class of the scope) is seen once that save has ended, and the next is taken.
            matricule = affiche;
            VerrouillerClasseDesEleves(e.Classe, QStringLiteral("L'élève n'est pas enregistré."));
            // A class whose level or section cannot be found has no format: a matricule given is kept
            // when free, as ever; one to generate is refused in the format's words.
            std::unique_ptr<TCParamMatricule> format;
            try {
                format = TCParamMatricule::FormatOfClass(e.Classe, Annee);
            } catch (const std::exception& ex) {
                if (dynamic_cast<const EDatabaseError*>(&ex) || matricule.isEmpty()) throw;
            }
            if (format) TCParamMatricule::GarderPortee(*format);
            if (matricule.isEmpty() || MatriculePris(matricule)) {
                if (!format) format = TCParamMatricule::FormatOfClass(e.Classe, Annee);
                matricule = TCParamMatricule::Generate(format.get(), false);
            }
            // One student per national number: one saved meanwhile with it, on this workstation or
            // another, is named.
            RefuserMatriculeNationalPris(QString(), e.MatNational, QStringLiteral("L'élève n'est pas enregistré."));
            const QByteArray photo = TParametre::PictureToBlob(e.Photo);
            TTQDataModule* dm = TQDataModule;
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ)\n"
                                               "VALUES(:matricule, :nom, :prenom, :nationalite, :telephone, :adresse, :type)"),
                                {{QStringLiteral("matricule"), matricule},
                                 {QStringLiteral("nom"), e.Nom.trimmed()},
                                 {QStringLiteral("prenom"), e.Prenom.trimmed()},
                                 {QStringLiteral("nationalite"), e.Nationalite.trimmed()},
                                 {QStringLiteral("telephone"), e.Telephone.trimmed()},
                                 {QStringLiteral("adresse"), e.Adresse.trimmed()},
                                 {QStringLiteral("type"), QStringLiteral("élève")}});
            TTQDataModule::Exec(dm->SQLQuery2, QStringLiteral("INSERT INTO photos (matricule, photo) VALUES(:matricule, :PHOTO)"),
                                {{QStringLiteral("matricule"), matricule},
                                 {QStringLiteral("PHOTO"), photo.isEmpty() ? QVariant() : QVariant(photo)}});
            TTQDataModule::Exec(
                dm->SQLQuery1,
                QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idClasse, enregistre_par, redoublant, "
                               "en_regle, montant_verse, mat_nationnal)\n"
                               "VALUES(:matricule, :sexe, :pere, :mere, :tuteur, :dnais, :lnais, :classe, :enregistre_par, "
                               ":redoublant, :en_regle, :montant_verse, :mat_nationnal)"),
                {{QStringLiteral("matricule"), matricule},
                 {QStringLiteral("sexe"), e.Sexe},
                 {QStringLiteral("pere"), e.Pere.trimmed()},
                 {QStringLiteral("mere"), e.Mere.trimmed()},
                 {QStringLiteral("tuteur"), e.Tuteur.trimmed()},
                 {QStringLiteral("dnais"), e.DateNaissance.isValid() ? QVariant(e.DateNaissance.toString(QStringLiteral("yyyy/MM/dd")))
                                                                     : QVariant()},
                 {QStringLiteral("lnais"), e.LieuNaissance.trimmed()},
                 {QStringLiteral("classe"), e.Classe},
                 {QStringLiteral("enregistre_par"), Login},
                 {QStringLiteral("redoublant"), e.Redoublant ? QStringLiteral("1") : QStringLiteral("0")},
                 {QStringLiteral("en_regle"), QStringLiteral("0")},
                 {QStringLiteral("montant_verse"), 0},
                 {QStringLiteral("mat_nationnal"), e.MatNational.trimmed()}});
            // The head count is the number of the class's attending students.
            UpdateEffectifClasses({e.Classe});
            ParametrageDesFraisParEleve({matricule}, e.Classe);
            InitNotesNouvelEleve(matricule);
            // Journalled here, under the matricule the student was given.
            EcrireLigneJournal({Login,
                                QStringLiteral("Ajout de l'élève : ") + matricule + QStringLiteral(" - ")
                                    + (e.Nom.trimmed() + QLatin1Char(' ') + e.Prenom.trimmed()).trimmed()
                                    + QStringLiteral(" en classe de ") + e.Classe,
                                QStringLiteral("Ajout"), kDomaine});
        },
        {}, true);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    // A year made before the key of the national numbers gets it once they differ.
    AssurerCleUnique(CleMatriculeNational);
    if (!ok) return false;
    e.Matricule = matricule;
    return true;
}

