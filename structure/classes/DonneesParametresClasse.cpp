/*
 * Reads and writes the two settings of a class row: its minimum coefficient and its head teacher.
 * Reading joins the teacher's name to the class in one query and builds the same kind of text the
 * form shows. Writing goes through EcrireEnTransaction, where each refusal is thrown as an ERefus
 * before the UPDATE is reached, and a journal text made beforehand goes along with the change.
 */
#include "DonneesParametresClasse.h"

#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <QLocale>

TParametresClasse LireParametresClasse(const QString& CodeClasse)
{
    TParametresClasse p;
    TEntityQuery q(QStringLiteral("providerdonneeParametresClasse"), true);
    // The LEFT JOIN keeps the class row when it has no head teacher or when his number matches
    // nobody in personne, so an empty result means only that the class is missing.
    TClientDataSet& d = q.Open({QStringLiteral("SELECT C.min_coefficient, C.prof_titulaire, P.nom, P.pnom"),
                                QStringLiteral("FROM classe C LEFT JOIN personne P ON P.mat = C.prof_titulaire"),
                                QStringLiteral("WHERE C.code = :code")},
                               {{QStringLiteral("code"), CodeClasse}});
    if (d.IsEmpty()) return p;
    d.First();
    p.Trouvee = true;
    // A NULL leaves the default of 5 from the struct; reading it as a number would lose that
    // default.
    if (!d.FieldByName(QStringLiteral("min_coefficient")).IsNull())
        p.MinCoefficient = d.FieldByName(QStringLiteral("min_coefficient")).AsFloat();
    p.Matricule = d.FieldByName(QStringLiteral("prof_titulaire")).AsString();
    if (!p.Matricule.isEmpty()) {
        // As the teacher picker writes it: "matricule -- nom pnom".
        const QString noms = (d.FieldByName(QStringLiteral("nom")).AsString() + QLatin1Char(' ')
                              + d.FieldByName(QStringLiteral("pnom")).AsString())
                                 .trimmed();
        // With matricule M12, nom A and an empty pnom, the trimmed text is "M12 -- A"; with both
        // names empty it is just "M12".
        p.TexteEnseignant = noms.isEmpty() ? p.Matricule : p.Matricule + QStringLiteral(" -- ") + noms;
    }
    return p;
}

bool EnregistrerParametresClasse(const QString& CodeClasse, double MinCoefficient, const QString& Matricule,
                                 const QString& TexteEnseignant)
{
    const QString libelle = QStringLiteral("Modification des paramètres de la classe ") + CodeClasse + QStringLiteral("\r\n")
                            + QStringLiteral("Prof Titulaire : ") + TexteEnseignant + QStringLiteral("\r\n")
                            + QStringLiteral("Nombre minimal de coefficient pour etre non classe : ")
                            + QLocale().toString(MinCoefficient, 'g', 15);
    return EcrireEnTransaction(
        [&] {
            // Written as a negated comparison so that a NaN is refused too, along with 0 and
            // negative values.
            if (!(MinCoefficient > 0))
                throw ERefus(QStringLiteral("Le nombre minimal de coefficients des matières dispensées pour être non classé doit être "
                                            "supérieur à 0."));
            // The class itself, locked: deleted meanwhile, nothing is changed and the user is told.
            if (!VerrouillerLigne(QStringLiteral("classe"), QStringLiteral("code"), CodeClasse))
                throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                            "Rien n'a été enregistré.")
                                 .arg(CodeClasse));
            // The head teacher, under the guard row his deletion takes: deleted meanwhile, he is named.
            if (!Matricule.isEmpty()) ExigerReference(TReference::Personnel, Matricule, TexteEnseignant);
            // The row count of this UPDATE cannot reveal a missing class, since saving unchanged
            // values may touch no row; the lock above settles that. An empty matricule is stored
            // as NULL, which LireParametresClasse reads back as no head teacher.
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE classe SET min_coefficient = :min_coefficient, "
                                               "prof_titulaire = :prof_titulaire WHERE code = :codeclasse"),
                                {{QStringLiteral("min_coefficient"), MinCoefficient},
                                 {QStringLiteral("prof_titulaire"), Matricule.isEmpty() ? QVariant() : QVariant(Matricule)},
                                 {QStringLiteral("codeclasse"), CodeClasse}});
        },
        {Session().Login, libelle, QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
}
