/*
 * Checks, writes and lists the appreciation bands. RefusAppreciation and
 * RefusSuppressionAppreciation give a reason to stop before a write is tried; the write functions
 * then take the guard, repeat the checks another workstation could have upset, and run their
 * statement, all inside one EcrireEnTransaction. A refusal found there is thrown as ERefus, which
 * leaves the block before its INSERT, UPDATE or DELETE. The rules of the scale itself are left to
 * RegleBandes, called with the table name.
 */
#include "DonneesAppreciations.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UniteRegleBandes.h"
#include "VerrouLignes.h"

namespace {
const QString kTable = QStringLiteral("appreciations");
}

QString RefusAppreciation(const TSaisieAppreciation& s, bool Edit)
{
    // The first failure is returned. Adding, the language and the bounds come first, since the
    // last check needs both to compare the band with the scale.
    if (!Edit) {
        if (s.IdLangue == 0) return QStringLiteral("Vous devez choisir une langue.");
        if (const QString r = RegleBandes::RefusBornes(s.Inf, s.Sup); !r.isEmpty()) return r;
    }
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez saisir le code (abréviation).");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez saisir le libellé.");
    if (const QString r = RefusSaisie({{QStringLiteral("Le code de l'appréciation"), s.Code, kTable, QStringLiteral("code"), true},
                                       {QStringLiteral("Le libellé de l'appréciation"), s.Libelle, kTable, QStringLiteral("libelle")}});
        !r.isEmpty())
        return r;
    if (!Edit) return RegleBandes::RefusNouvelleBande(kTable, s.IdLangue, s.Inf, s.Sup);
    return QString();
}

bool AjouterAppreciation(const TSaisieAppreciation& s)
{
    return EcrireEnTransaction(
        [&] {
            // Checked again inside the write, under the scale's guard: another workstation may
            // have added or deleted a band meanwhile, or deleted the language.
            RegleBandes::GarderBareme(kTable, s.IdLangue);
            ExigerReference(TReference::Langue, s.IdLangue, s.LibelleLangue);
            // This variant is for a scale already guarded. Without this second check, a band
            // accepted before the write could clash with one added since.
            if (const QString r = RegleBandes::RefusNouvelleBandeGardee(kTable, s.IdLangue, s.Inf, s.Sup); !r.isEmpty())
                throw ERefus(r);
            // inc_sup is stored as the text 1 or 0, which LireAppreciations compares with 1. The
            // value comes from IncSupEffectif and not straight from the typed IncSup, since the
            // bounds have a say in it.
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup)\n"
                                               "VALUES(:code, :libelle, :langue, :inf, :sup, :inc_sup)"),
                                {{QStringLiteral("code"), s.Code.trimmed()},
                                 {QStringLiteral("libelle"), s.Libelle.trimmed()},
                                 {QStringLiteral("langue"), s.IdLangue},
                                 {QStringLiteral("inf"), s.Inf},
                                 {QStringLiteral("sup"), s.Sup},
                                 {QStringLiteral("inc_sup"), RegleBandes::IncSupEffectif(s.Inf, s.Sup, s.IncSup)
                                                                 ? QStringLiteral("1") : QStringLiteral("0")}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une appréciation.\r\n"));
}

QString MessageAppreciationEnregistree(const TSaisieAppreciation& s, const QString& Langue, const QString& AncienCode, bool Edit)
{
    // The texts go to a single arg call, which replaces the markers in one pass: a label typed as
    // %1 is shown as it is. A change leaves out the bounds, which it does not write.
    if (Edit)
        return QStringLiteral("L'appréciation « %1 » de la langue %2 a été modifiée : code « %3 », libellé « %4 ».")
            .arg(AncienCode, Langue, s.Code.trimmed(), s.Libelle.trimmed());
    // The marks use the same IncSupEffectif as the INSERT, so the box shows what was stored, not
    // what was ticked.
    return QStringLiteral("L'appréciation « %1 » (%2) a été enregistrée pour la langue %3 : notes %4.")
        .arg(s.Code.trimmed(), s.Libelle.trimmed(), Langue,
             RegleBandes::TexteBande(s.Inf, s.Sup, RegleBandes::IncSupEffectif(s.Inf, s.Sup, s.IncSup)));
}

bool ModifierAppreciation(int Id, const QString& Code, const QString& Libelle, const QString& AncienCode)
{
    return EcrireEnTransaction(
        [&] {
            // An UPDATE on a deleted id would touch no row and raise no error, so the band's
            // existence is settled first. The old code names it, or the new one when AncienCode is
            // empty.
            if (!RegleBandes::GarderBande(kTable, Id))
                throw ERefus(AppreciationSupprimee(AncienCode.isEmpty() ? Code.trimmed() : AncienCode) +
                             QStringLiteral(" Rien n'a été enregistré."));
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE appreciations SET code = :code, libelle = :libelle WHERE id = :id"),
                                {{QStringLiteral("code"), Code.trimmed()}, {QStringLiteral("libelle"), Libelle.trimmed()},
                                 {QStringLiteral("id"), Id}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une appréciation.\r\n"));
}

QString RefusSuppressionAppreciation(int Id)
{
    // Asked without a guard, so the answer can be out of date by the time of the deletion;
    // SupprimerAppreciation asks again under it.
    return RegleBandes::RefusSuppression(kTable, Id);
}

QString AppreciationSupprimee(const QString& Code)
{
    return QStringLiteral("L'appréciation « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.").arg(Code);
}

bool SupprimerAppreciation(int Id, const QString& Code)
{
    return EcrireEnTransaction(
        [&] {
            // Under the scale's guard: a band added on top meanwhile keeps this one.
            if (!RegleBandes::GarderBande(kTable, Id)) throw ERefus(AppreciationSupprimee(Code));
            if (const QString r = RegleBandes::RefusSuppressionGardee(kTable, Id); !r.isEmpty()) throw ERefus(r);
            TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM appreciations WHERE id = :id"),
                                {{QStringLiteral("id"), Id}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la suppression d'une appréciation.\r\n"));
}

std::unique_ptr<TClientDataSet> LireAppreciations(const TFiltreAppreciations& Filtre)
{
    // Each condition is added together with its parameter, so no marker is left unbound. Language
    // 2 with code T gives WHERE L.id = :langue AND UPPER(A.code) LIKE :code; an empty filter gives
    // no WHERE.
    QStringList conditions;
    QMap<QString, QVariant> params;
    if (Filtre.IdLangue != 0) {
        conditions << QStringLiteral("L.id = :langue");
        params.insert(QStringLiteral("langue"), Filtre.IdLangue);
    }
    if (!Filtre.Code.isEmpty()) {
        conditions << QStringLiteral("UPPER(A.code) LIKE :code");
        params.insert(QStringLiteral("code"), MotifDebut(Filtre.Code));
    }
    if (!Filtre.Libelle.isEmpty()) {
        conditions << QStringLiteral("UPPER(A.libelle) LIKE :libelle");
        params.insert(QStringLiteral("libelle"), MotifDebut(Filtre.Libelle));
    }
    // The inner join drops a band whose language no longer exists. An inc_sup other than 1, null
    // included, reads "Non".
    QString sql = QStringLiteral(
        "SELECT A.id, A.code, A.libelle, A.inf, A.sup, IF(A.inc_sup = '1', 'Oui', 'Non') AS inc_sup,\n"
        "L.id AS id_langue, L.code AS code_langue, L.libelle AS libelle_langue\n"
        "FROM appreciations A INNER JOIN langue L ON L.id = A.id_langue");
    if (!conditions.isEmpty()) sql += QStringLiteral("\nWHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral("\nORDER BY L.code ASC, A.inf ASC");
    return LireDonnees(sql, params);
}
