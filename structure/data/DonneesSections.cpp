/*
 * Checks, stores, deletes and lists the sections, each tied to one language. RefusSection answers
 * on the typed values through TCSection for the session's year, before any transaction.
 * AjouterSection and ModifierSection then go through VerifierSection, which repeats the uniqueness
 * test under guards and requires the language. SupprimerSection takes its guards before asking
 * RefusSuppressionSection, so that the levels are read once no guarded write can add one. Refusals
 * inside a transaction are thrown as ERefus and stop the function before its INSERT, UPDATE or
 * DELETE.
 */
#include "DonneesSections.h"

#include "ClesUniques.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "DonneesNiveaux.h"
#include "EcritureEnTransaction.h"
#include "GardesReferences.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "UniteCSection.h"

// The first failing test gives the message, so the order is the order in which the user is told:
// missing entries, then RefusSaisie, then clashes with stored sections.
QString RefusSection(const TSaisieSection& s, bool Edit, bool* avecSon)
{
    // False for the three missing entries, true from there on. It stays true when nothing is
    // refused, so it has a meaning only beside a non-empty message. The caller may pass no
    // pointer.
    if (avecSon) *avecSon = false;
    if (s.Code.isEmpty()) return QStringLiteral("Vous devez indiquer le code de la section.");
    if (s.Libelle.isEmpty()) return QStringLiteral("Vous devez indiquer le libellé de la section.");
    // The label is required along with the id because later messages name the language by it.
    if (s.IdLangue == 0 || s.LibelleLangue.isEmpty()) return QStringLiteral("Vous devez choisir la langue de la section.");
    if (avecSon) *avecSon = true;
    QList<TChampSaisi> champs{{QStringLiteral("Le libellé de la section"), s.Libelle, QStringLiteral("section"), QStringLiteral("libelle")}};
    // Put first so that a fault in the code is told before one in the label. On a change the code
    // is not checked here, as the UPDATE does not write it.
    if (!Edit) champs.prepend({QStringLiteral("Le code de la section"), s.Code, QStringLiteral("section"), QStringLiteral("code"), true});
    if (const QString r = RefusSaisie(champs); !r.isEmpty()) return r;
    const QString annee = Session().Annee;
    if (!Edit) {
        // The finders return an object the caller must delete; the temporary unique_ptr frees it
        // as soon as the test is made.
        if (std::unique_ptr<TCSection>(TCSection::FindByCode(s.Code, annee)))
            return QStringLiteral("Il existe une section avec ce code.");
        if (std::unique_ptr<TCSection>(TCSection::FindByLibelle(s.Libelle, annee)))
            return QStringLiteral("Il existe une section avec ce libellé.");
        return QString();
    }
    // A change relies on the code to find its section, so an unknown code is refused before the
    // label is looked at.
    if (!std::unique_ptr<TCSection>(TCSection::FindByCode(s.Code, annee)))
        return QStringLiteral("Il n'existe aucune section avec pour code \"") + s.Code + QLatin1Char('"');
    // Kept in a variable because its code is read next. Finding the label on the section being
    // changed is normal: changing FR, a match on FR passes and a match on EN is refused.
    const std::unique_ptr<TCSection> meme(TCSection::FindByLibelle(s.Libelle, annee));
    if (meme && meme->GetCode() != s.Code) return QStringLiteral("Il existe une autre section avec ce libellé.");
    return QString();
}

namespace {
const QString kTable = QStringLiteral("section");

// Inside the write: the guards of the code (an addition) and of the label the section takes, then
// of its language, which must still exist; then no other section holds the code or the label,
// named when one does. Ajout: the code must be free too; else the section of that code is
// changed and left out.
void VerifierSection(const TSaisieSection& s, bool Ajout)
{
    // Both guards are gathered and asked for in one call, before the SELECT that depends on them.
    // The code needs one for an addition alone, since a change gives no new code.
    QStringList gardes{GardeValeur(QStringLiteral("libelle"), s.Libelle)};
    if (Ajout) gardes << GardeValeur(QStringLiteral("code"), s.Code);
    VerrouillerLignes(kTable, gardes);
    ExigerReference(TReference::Langue, s.IdLangue, s.LibelleLangue);
    // meme_code is 1 on a row holding the same code and 0 on one that clashes by its label. The
    // descending sort puts the code first: adding A with label X while (A, Y) and (B, X) exist
    // finds both, keeps (A, Y) and blames the code. On a change the condition excludes the same
    // code, so the row found clashes by its label.
    const QList<QVariantList> autres = LireLignes(
        QStringLiteral("SELECT code, libelle, code = :code AS meme_code FROM section WHERE ") +
            (Ajout ? QStringLiteral("(code = :code OR %1 = %2)") : QStringLiteral("code <> :code AND %1 = %2"))
                .arg(ValeurComparee(CleLibelleSection, QStringLiteral("libelle")),
                     ValeurComparee(CleLibelleSection, QStringLiteral(":libelle"))) +
            QStringLiteral(" ORDER BY meme_code DESC, code LIMIT 1"),
        {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle}});
    if (autres.isEmpty()) return;
    const QVariantList& autre = autres.first();
    throw ERefus((autre.value(2).toInt() ? QStringLiteral("Il existe une section avec ce code")
                                         : QStringLiteral("Il existe une section avec ce libellé")) +
                 QStringLiteral(" : « %1 » (%2), enregistrée sur ce poste ou sur un autre. Rien n'a été enregistré.")
                     .arg(autre.value(0).toString(), autre.value(1).toString()));
}
} // namespace

bool AjouterSection(const TSaisieSection& s)
{
    // The empty argument after the function stands where the subjects' writes give their journal
    // row.
    const bool ok = EcrireEnTransaction(
        [&] {
            VerifierSection(s, true);
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES(:code, :libelle, :langue)"),
                                {{QStringLiteral("code"), s.Code}, {QStringLiteral("libelle"), s.Libelle},
                                 {QStringLiteral("langue"), s.IdLangue}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une section.\r\n"), true);
    // A year made before the label's key gets it once its labels differ.
    AssurerCleUnique(CleLibelleSection);
    return ok;
}

bool ModifierSection(const TSaisieSection& s)
{
    // The section is secured first, then the label and the language, and the UPDATE comes last; a
    // refusal at any step leaves the row as it was.
    const bool ok = EcrireEnTransaction(
        [&] {
            // The section itself, under its guard (which its deletion takes): gone, nothing is
            // changed and the user is told.
            const QVariant id = LireValeur(QStringLiteral("SELECT id FROM section WHERE code = :code"), {{QStringLiteral("code"), s.Code}});
            // TSaisieSection carries no id, so it is looked up by code. That read holds no guard:
            // the section may vanish between it and GarderReference, hence the two tests for one
            // message.
            if (id.isNull() || !GarderReference(TReference::Section, id)) throw ERefus(ReferenceSupprimee(TReference::Section, s.Code));
            VerifierSection(s, false);
            // The row is addressed by the id just guarded, and its code is left untouched.
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE section SET libelle = :libelle, id_langue = :langue WHERE id = :id"),
                                {{QStringLiteral("id"), id}, {QStringLiteral("libelle"), s.Libelle},
                                 {QStringLiteral("langue"), s.IdLangue}});
        },
        {}, false, QStringLiteral("Une erreur est survenue lors de la modification d'une section.\r\n"), true);
    // Outside the transaction and whatever its result, as in AjouterSection.
    AssurerCleUnique(CleLibelleSection);
    return ok;
}

QString MessageSectionEnregistree(const TSaisieSection& s, bool Edit)
{
    // The three texts go to one arg call, which fills the places in a single pass: a label
    // containing "%3" is shown as typed and not replaced.
    if (Edit)
        return QStringLiteral("La section « %1 » a été modifiée : libellé « %2 », langue %3.").arg(s.Code, s.Libelle, s.LibelleLangue);
    return QStringLiteral("La section « %1 » (%2, langue %3) a été enregistrée.").arg(s.Code, s.Libelle, s.LibelleLangue);
}

QString RefusSuppressionSection(int Id)
{
    // Each level is shown as « code » (name), in the order of the levels; EnumererNoms shows five
    // and counts the rest, so seven levels end with "et 2 autres".
    QStringList niveaux;
    for (const QVariantList& r :
         LireLignes(QStringLiteral("SELECT code, nom FROM niveau WHERE id_section = :id ORDER BY ordre, code"), {{QStringLiteral("id"), Id}}))
        niveaux << QStringLiteral("« %1 » (%2)").arg(r.value(0).toString(), r.value(1).toString());
    if (niveaux.isEmpty()) return QString();
    return QStringLiteral("Impossible de supprimer cette section.\r\nIl existe des niveaux liés à cette section : ") + EnumererNoms(niveaux) +
           QLatin1Char('.');
}

bool SupprimerSection(int Id, const QString& Code)
{
    return EcrireEnTransaction([&] {
        // The section's guard, which the writes naming it take, and the guard of its levels
        // (DonneesNiveaux.h): a level added to it meanwhile keeps it; then what uses it is read as
        // the other write left it.
        VerrouillerSectionNiveaux(Id);
        // False means that the row is gone. The message then names the section by its code, or by
        // its id when the caller gave no code.
        if (!GarderReference(TReference::Section, Id))
            throw ERefus(ReferenceDejaSupprimee(TReference::Section, Code.isEmpty() ? QString::number(Id) : Code));
        // Asked under both guards. Moved above them, it could miss a level being added at the same
        // time, and the DELETE would go through.
        if (const QString r = RefusSuppressionSection(Id); !r.isEmpty()) throw ERefus(r);
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM section WHERE id = :id"), {{QStringLiteral("id"), Id}});
    });
}

std::unique_ptr<TClientDataSet> LireSections()
{
    // The inner join supplies the language's label, and lists a section only when its id_langue
    // matches a row of langue.
    return LireDonnees(QStringLiteral("SELECT S.id, S.code, S.libelle, S.id_langue, L.libelle AS libelle_langue\n"
                                      "FROM section S INNER JOIN langue L ON L.id = S.id_langue\n"
                                      "ORDER BY S.code ASC, S.libelle ASC, L.libelle ASC"));
}
