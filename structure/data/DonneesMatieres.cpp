#include "DonneesMatieres.h"

#include "ClesUniques.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GardesReferences.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"

namespace {
const QString kDomaine = QStringLiteral("Gestion des elements de base");
const QString kTable = QStringLiteral("matiere");

// Inside the write: the guards of the code (an addition) and of the label the subject takes; then
// no other subject holds the code or the label (the label as the schema's key compares it), named
// when one does. Ajout: the code must be free too; else the subject of that code is changed and
// left out.
void VerifierMatiere(const QString& Code, const QString& Libelle, bool Ajout)
{
    QStringList gardes{GardeValeur(QStringLiteral("lib"), Libelle)};
    if (Ajout) gardes << GardeValeur(QStringLiteral("code"), Code);
    VerrouillerLignes(kTable, gardes);
    const QString codeCompare = QStringLiteral("REPLACE(code, ' ', '') = REPLACE(:code, ' ', '')");
    const QList<QVariantList> autres = LireLignes(
        QStringLiteral("SELECT code, lib, %1 AS meme_code FROM matiere WHERE ").arg(codeCompare) +
            (Ajout ? QStringLiteral("(%1 OR %2 = %3)") : QStringLiteral("NOT (%1) AND %2 = %3"))
                .arg(codeCompare, ValeurComparee(CleLibelleMatiere, QStringLiteral("lib")),
                     ValeurComparee(CleLibelleMatiere, QStringLiteral(":lib"))) +
            QStringLiteral(" ORDER BY meme_code DESC, code LIMIT 1"),
        {{QStringLiteral("code"), Code}, {QStringLiteral("lib"), Libelle}});
    if (autres.isEmpty()) return;
    const QVariantList& autre = autres.first();
    throw ERefus((autre.value(2).toInt() ? QStringLiteral("Il existe une matière avec ce code")
                                         : QStringLiteral("Il existe une matière avec ce libellé")) +
                 QStringLiteral(" : « %1 » (%2), enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré.")
                     .arg(autre.value(0).toString(), autre.value(1).toString()));
}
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
    const bool ok = EcrireEnTransaction(
        [&] {
            VerifierMatiere(s.Code, s.Libelle, true);
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO matiere(code, lib) VALUES(:code, :lib)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("lib"), s.Libelle}});
        },
        {Session().Login, QStringLiteral("Ajout de la matière: ") + s.Code + QStringLiteral("--") + s.Libelle,
         QStringLiteral("Ajout"), kDomaine});
    // A year made before the label's key gets it once its labels differ.
    AssurerCleUnique(CleLibelleMatiere);
    return ok;
}

bool ModifierMatiere(const QString& Code, const QString& Libelle)
{
    const bool ok = EcrireEnTransaction(
        [&] {
            // The subject itself, under its guard (which its deletion takes): gone, nothing is
            // changed, no journal row, and the user is told.
            ExigerReference(TReference::Matiere, Code);
            VerifierMatiere(Code, Libelle, false);
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("UPDATE matiere SET lib = :lib WHERE code = :code"),
                                {{QStringLiteral("code"), Code}, {QStringLiteral("lib"), Libelle}});
        },
        {Session().Login, QStringLiteral("Modification de la matière: ") + Code + QStringLiteral("--") + Libelle,
         QStringLiteral("Modification"), kDomaine});
    AssurerCleUnique(CleLibelleMatiere);
    return ok;
}

QString RefusSuppressionMatiere(const QString& Code)
{
    QStringList classes;
    for (const QVariantList& r : LireLignes(QStringLiteral("SELECT DISTINCT classe FROM classe_matiere WHERE matiere = :code ORDER BY classe"),
                                            {{QStringLiteral("code"), Code}}))
        classes << r.value(0).toString();
    if (classes.isEmpty()) return QString();
    return QStringLiteral("Impossible d'effectuer cette opération.\r\nCette matière est enseignée dans des classes : ") +
           EnumererNoms(classes) + QLatin1Char('.');
}

bool SupprimerMatiere(const QString& Code)
{
    return EcrireEnTransaction(
        [&] {
            // The subject's guard, which the writes giving it to a class take: the classes that
            // teach it are read as such a write left them.
            if (!GarderReference(TReference::Matiere, Code)) throw ERefus(ReferenceDejaSupprimee(TReference::Matiere, Code));
            if (const QString r = RefusSuppressionMatiere(Code); !r.isEmpty()) throw ERefus(r);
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
