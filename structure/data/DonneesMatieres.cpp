#include "DonneesMatieres.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"

namespace {
const QString kDomaine = QStringLiteral("Gestion des elements de base");
} // namespace

QString RefusMatiere(const TSaisieMatiere& s, bool Ajout, const QString& CodeModifie)
{
    if (s.Code.isEmpty()) return QStringLiteral("Veuillez saisir le code de la matière");
    if (s.Libelle.isEmpty()) return QStringLiteral("Veuillez saisir l'intitulé de la matière");
    QList<TChampSaisi> champs{{QStringLiteral("L'intitulé de la matière"), s.Libelle, QStringLiteral("matiere"), QStringLiteral("lib")}};
    if (Ajout) champs.prepend({QStringLiteral("Le code de la matière"), s.Code, QStringLiteral("matiere"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    // On a change, the subject changed is left out by its code written in any way.
    auto exclue = [&](const QVariant& code) { return !Ajout && MemeCodeOuNom(code.toString(), CodeModifie); };
    if (ChercherDoublon(QStringLiteral("SELECT code, lib FROM matiere"), exclue, s.Libelle, s.Code, Ajout) == TDoublon::Aucun)
        return {};
    return Ajout ? QStringLiteral("Il existe une matière avec ce code ou ce libellé.")
                 : QStringLiteral("Il existe une matière avec ce libellé.");
}

bool AjouterMatiere(const TSaisieMatiere& s)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO matiere(code, lib) VALUES(:code, :lib)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("lib"), s.Libelle}});
        },
        {Session().Login, QStringLiteral("Ajout de la matière: ") + s.Code + QStringLiteral("--") + s.Libelle,
         QStringLiteral("Ajout"), kDomaine});
}

bool ModifierMatiere(const QString& Code, const QString& Libelle)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE matiere SET lib = :lib WHERE code = :code"),
                                {{QStringLiteral("code"), Code}, {QStringLiteral("lib"), Libelle}});
        },
        {Session().Login, QStringLiteral("Modification de la matière: ") + Code + QStringLiteral("--") + Libelle,
         QStringLiteral("Modification"), kDomaine});
}

QString RefusSuppressionMatiere(const QString& Code)
{
    const bool enseignee = ExisteLigne(QStringLiteral("SELECT matiere FROM classe_matiere WHERE matiere = :code LIMIT 1"),
                                       {{QStringLiteral("code"), Code}});
    return enseignee ? QStringLiteral("Impossible d'effectuer cette opération.\r\nCette matière est enseignée dans des classes.")
                     : QString();
}

bool SupprimerMatiere(const QString& Code)
{
    return EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM matiere WHERE code = :code"),
                                {{QStringLiteral("code"), Code}});
        },
        {Session().Login, QStringLiteral("Suppression de la matière: ") + Code, QStringLiteral("Suppression"), kDomaine});
}

std::unique_ptr<TClientDataSet> LireMatieres(const QString& Texte, bool ParCode, const QString& Trich, const QString& Trisens)
{
    QString sql = QStringLiteral("SELECT code, lib FROM matiere");
    QMap<QString, QVariant> params;
    if (!Texte.isEmpty()) {
        sql += ParCode ? QStringLiteral(" WHERE UPPER(code) LIKE :motif") : QStringLiteral(" WHERE UPPER(lib) LIKE :motif");
        params.insert(QStringLiteral("motif"), MotifDebut(Texte));
    }
    const QString sens = Trisens == QLatin1String("desc") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sql += Trich == QLatin1String("code") ? QStringLiteral(" ORDER BY code ") + sens + QStringLiteral(", lib ASC")
                                          : QStringLiteral(" ORDER BY lib ") + sens + QStringLiteral(", code ASC");
    return LireDonnees(sql, params);
}
