/*
 * Checks a matricule format and stores it as the row of its scope in generation_matricule.
 * RefusFormatMatricule is a pure check on the values it is given and returns the text to show the
 * user. EnregistrerFormatMatricule runs that check again before it touches the database, then does
 * the rest in one transaction: guard the scope, lock the entity the scope names, look for an
 * existing row, and update or insert. That order matters, because the choice between update and
 * insert holds only while the guard is held.
 */
#include "DonneesMatricule.h"

#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "TQDataModuleU.h"
#include "UniteCParamMatricule.h"
#include "VerrouLignes.h"

#include <memory>

namespace {
// One part of a format, as the checks below see it. Valeur carries the state as well as the text:
// "*" marks a generated part, "#" an absent one, and other text is the fixed value itself.
struct TComposante {
    QString Nom;  // "du préfixe", ...
    QString Valeur;
    int Min, Max;
    bool Generee() const { return Valeur == QLatin1String("*"); }
    bool Absente() const { return Valeur == QLatin1String("#"); }
    // The greatest number of characters the part can add to a matricule. Min and Max count only
    // for a generated part; a fixed value adds its own length, whatever its Max says.
    int Plus() const { return Absente() ? 0 : Generee() ? Max : int(Valeur.size()); }
};
} // namespace

// Takes prefix, infix and suffix in that order and returns the first refusal found, so a format
// with two faults shows one message at a time. A format with no generated part passes here; the
// form's ReadParams is what stops it.
QString RefusFormatMatricule(const TCParamMatricule& p)
{
    const TComposante composantes[] = {
        {QStringLiteral("du préfixe"), p.GetPrefixe(), p.GetPrefixeMin(), p.GetPrefixeMax()},
        {QStringLiteral("de l'infixe"), p.GetInfixe(), p.GetInfixeMin(), p.GetInfixeMax()},
        {QStringLiteral("du suffixe"), p.GetSuffixe(), p.GetSuffixeMin(), p.GetSuffixeMax()},
    };
    int longueur = 0;
    for (const TComposante& c : composantes) {
        // The lengths of fixed and absent parts are not judged, since nothing is generated from
        // them.
        if (c.Generee()) {
            if (c.Min < 0) return QStringLiteral("La longueur minimale %1 ne peut pas être négative.").arg(c.Nom);
            if (c.Max < 1) return QStringLiteral("La longueur maximale %1 généré doit être d'au moins 1.").arg(c.Nom);
            if (c.Min > c.Max)
                return QStringLiteral("La longueur minimale %1 (%2) dépasse sa longueur maximale (%3).").arg(c.Nom).arg(c.Min).arg(c.Max);
        }
        longueur += c.Plus();
    }
    // The worst case is what counts. Prefix "AB", an infix generated with 3 to 5 characters and no
    // suffix give 2 + 5 + 0 = 7, which is accepted; three generated parts of at most 12 give 36
    // and are refused, even if their least lengths are small.
    if (longueur > LongueurMaximaleMatricule)
        return QStringLiteral("Ce format peut produire des matricules de %1 caractères : un matricule en compte au plus %2.")
            .arg(longueur)
            .arg(LongueurMaximaleMatricule);
    return {};
}

// An ERefus thrown inside the lambda leaves through ExecuterEnTransaction, so the caller gets
// refusals and database errors alike as exceptions.
void EnregistrerFormatMatricule(const TCParamMatricule& p)
{
    // A format that can make no matricule is never stored, whoever calls.
    if (const QString refus = RefusFormatMatricule(p); !refus.isEmpty()) throw ERefus(refus);
    ExecuterEnTransaction([&] {
        // Two saves of one scope wait for each other: the second changes the row the first made.
        TCParamMatricule::GarderPortee(p);
        // The class, level or section of the scope, deleted meanwhile, gets no format (a class's
        // deletion takes its formats with it, under the class's lock).
        const QString code = p.GetCodeEntite();
        // Level "3" is a class, "2" a level and "1" a section, the strings the form's Portee
        // produces. Level "0", the whole school, matches none of the three tests, as it has no
        // entity to lock.
        if (p.GetLevel() == QLatin1String("3") && !VerrouillerParent(TParentGarde::Classe, code))
            throw ERefus(QStringLiteral("La classe « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                        "Rien n'a été enregistré.")
                             .arg(code));
        if (p.GetLevel() == QLatin1String("2") && !VerrouillerParent(TParentGarde::Niveau, code))
            throw ERefus(QStringLiteral("Le niveau « %1 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
                                        "Rien n'a été enregistré.")
                             .arg(code));
        if (p.GetLevel() == QLatin1String("1") && !VerrouillerLigne(QStringLiteral("section"), QStringLiteral("code"), code))
            throw ERefus(QStringLiteral("La section « %1 » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                        "Rien n'a été enregistré.")
                             .arg(code));
        // Looked up only now, under the guard: read earlier, it could miss a row another save was
        // adding, and the scope would end with two.
        const std::unique_ptr<TCParamMatricule> existant(TCParamMatricule::FindByLevelCodeEntite(p.GetLevel(), p.GetCodeEntite()));
        // One map serves both statements, so its keys must match the placeholders of each. A new
        // column has to be added here, in the UPDATE and in the INSERT.
        QMap<QString, QVariant> v{
            {QStringLiteral("prefixe"), p.GetPrefixe()},      {QStringLiteral("prefixe_min"), p.GetPrefixeMin()},
            {QStringLiteral("prefixe_max"), p.GetPrefixeMax()}, {QStringLiteral("prefixe_char"), p.GetPrefixeChar()},
            {QStringLiteral("infixe"), p.GetInfixe()},        {QStringLiteral("infixe_min"), p.GetInfixeMin()},
            {QStringLiteral("infixe_max"), p.GetInfixeMax()},   {QStringLiteral("infixe_char"), p.GetInfixeChar()},
            {QStringLiteral("suffixe"), p.GetSuffixe()},      {QStringLiteral("suffixe_min"), p.GetSuffixeMin()},
            {QStringLiteral("suffixe_max"), p.GetSuffixeMax()}, {QStringLiteral("suffixe_char"), p.GetSuffixeChar()},
            {QStringLiteral("level"), p.GetLevel()},          {QStringLiteral("code_entite"), p.GetCodeEntite()}};
        if (existant) {
            // Bound only for the UPDATE; the INSERT has no :id placeholder.
            v.insert(QStringLiteral("id"), existant->GetId());
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE generation_matricule SET prefixe = :prefixe, prefixe_min = :prefixe_min, "
                                               "prefixe_max = :prefixe_max, prefixe_char = :prefixe_char, infixe = :infixe, "
                                               "infixe_min = :infixe_min, infixe_max = :infixe_max, infixe_char = :infixe_char, "
                                               "suffixe = :suffixe, suffixe_min = :suffixe_min, suffixe_max = :suffixe_max, "
                                               "suffixe_char = :suffixe_char, `level` = :level, code_entite = :code_entite "
                                               "WHERE id = :id"),
                                v);
        } else {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO generation_matricule(prefixe, prefixe_min, prefixe_max, prefixe_char, "
                                               "infixe, infixe_min, infixe_max, infixe_char, suffixe, suffixe_min, suffixe_max, "
                                               "suffixe_char, `level`, code_entite) VALUES(:prefixe, :prefixe_min, :prefixe_max, "
                                               ":prefixe_char, :infixe, :infixe_min, :infixe_max, :infixe_char, :suffixe, "
                                               ":suffixe_min, :suffixe_max, :suffixe_char, :level, :code_entite)"),
                                v);
        }
    });
}
