#include "ClesUniques.h"

#include "AnneeModifiable.h"
#include "Database.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QRegularExpression>
#include <QtDebug>

namespace {

// What each key of the year's schema holds, as a refusal names it (its index's name: the server
// names the key alone, not its table).
struct TSensCle {
    const char* index;
    const char* quoi;
};
constexpr TSensCle kSensCles[] = {
    {"uq_langue_code", "le code d'une langue"},
    {"uq_section_code", "le code d'une section"},
    {"uq_niveau_nom", "le nom d'un niveau"},
    {"uq_classe_matiere", "une matière de cette classe"},
    {"uq_config_nb_devoir_seq", "le paramétrage de cette matière pour cette séquence"},
    {"uq_proportion_devoirs_titre", "l'intitulé d'un devoir de cette matière"},
    {"uq_note_eleve_devoir", "la note de cet élève à ce devoir"},
    {"uq_competences_periode", "la compétence de cette matière pour cette période"},
    {"uq_absenceelv_eleve_sequence", "la ligne d'absences de cet élève pour cette séquence"},
    {"uq_derogation", "une dérogation de cet élève"},
    {"uq_eleve_examen_eleve", "la candidature de cet élève"},
    {"uq_generation_matricule_scope", "le format de matricule de ce niveau"},
};

bool Existe(const QString& sql, const QMap<QString, QVariant>& params)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeCleUnique"), true);
    return !q.Open({sql}, params).IsEmpty();
}

} // namespace

void AssurerCleUnique(const TCleUnique& Cle)
{
    // Only where a write may go, and never inside a transaction (the change of a table ends it).
    if (!TQDataModule || !RefusAnneeNonModifiable().isEmpty() || TQDataModule->TQSQLConnection->InTransaction()) return;
    try {
        if (Existe(QStringLiteral("SELECT 1 FROM information_schema.STATISTICS WHERE table_schema = DATABASE() "
                                  "AND table_name = :t AND index_name = :i LIMIT 1"),
                   {{QStringLiteral("t"), Cle.Table}, {QStringLiteral("i"), Cle.Index}}))
            return;
        // Rows already sharing a value stay as they are: the key waits until they are told apart
        // (the writes' own checks refuse a new one meanwhile).
        TEntityQuery q(QStringLiteral("ProviderDonneeDoublonsCle"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT v FROM (SELECT %1 AS v FROM %2) R WHERE v IS NOT NULL GROUP BY v "
                                                   "HAVING COUNT(*) > 1 LIMIT 1")
                                        .arg(ValeurComparee(Cle, Cle.Source), Cle.Table)});
        if (!d.IsEmpty()) {
            qWarning().noquote() << "Clé" << Cle.Index << "non ajoutée : des lignes de" << Cle.Table
                                 << "partagent déjà une valeur ; elle attend qu'elles soient distinguées.";
            return;
        }
        // A table held by another workstation is not waited for long: the next write tries again.
        // Another workstation may have added the key meanwhile (1060, 1061: nothing left to do).
        const bool colonne = Existe(QStringLiteral("SELECT 1 FROM information_schema.COLUMNS WHERE table_schema = DATABASE() "
                                                   "AND table_name = :t AND column_name = :c LIMIT 1"),
                                    {{QStringLiteral("t"), Cle.Table}, {QStringLiteral("c"), Cle.Colonne}});
        TQDataModule->TQSQLConnection->Execute(
            QStringLiteral("ALTER TABLE %1 WAIT 5 ").arg(Cle.Table) +
            (colonne ? QString()
                     : QStringLiteral("ADD COLUMN %1 %2 AS (%3) PERSISTENT INVISIBLE, ").arg(Cle.Colonne, Cle.Type, Cle.Expression())) +
            QStringLiteral("ADD UNIQUE KEY %1 (%2)").arg(Cle.Index, Cle.Colonne));
    } catch (const std::exception& e) {
        auto* db = dynamic_cast<const EDatabaseError*>(&e);
        if (db && (db->Code == 1060 || db->Code == 1061)) return;
        // The key is the schema's second guard; the writes' own checks hold without it.
        qWarning().noquote() << "Clé" << Cle.Index << "non ajoutée :" << ExceptionMessage(e);
    }
}

QString TexteDoublonServeur(const std::exception& e)
{
    auto* db = dynamic_cast<const EDatabaseError*>(&e);
    if (!db || db->Code != 1062) return {};
    static const QRegularExpression re(QStringLiteral("Duplicate entry '(.*)' for key '([^']*)'"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(db->Message);
    const QString valeur = m.hasMatch() ? m.captured(1) : QString();
    const QString index = m.hasMatch() ? m.captured(2) : QString();
    QString quoi;
    for (const TSensCle& s : kSensCles)
        if (index.compare(QLatin1String(s.index), Qt::CaseInsensitive) == 0) quoi = QString::fromUtf8(s.quoi);
    for (const TCleUnique* c : {&CleNomNiveau, &CleLibelleSection, &CleLibelleMatiere, &CleNomSalle, &CleNomDepartement,
                                &CleNomExamen, &CleNomSerie, &CleMatriculeNational})
        if (index.compare(c->Index, Qt::CaseInsensitive) == 0) quoi = c->Quoi;
    if (quoi.isEmpty())
        return QStringLiteral("« %1 » est déjà enregistré : une autre ligne porte cette valeur (sur ce poste ou sur un autre). "
                              "Rien n'a été enregistré.")
            .arg(valeur);
    return QStringLiteral("« %1 » est déjà %2 (sur ce poste ou sur un autre). Rien n'a été enregistré.").arg(valeur, quoi);
}

QString ValeurComparee(const TCleUnique& Cle, const QString& terme)
{
    return QStringLiteral("CAST(%1 AS BINARY)").arg(Cle.Forme.arg(terme));
}

// The keys added since the first years: each compares its value as the forms do (every space
// removed, letters in upper case), and an empty value takes no part.
namespace {
TCleUnique CleNom(const char* table, const char* index, const char* source, const char* colonne, int taille, const char* quoi)
{
    return {QString::fromLatin1(table),
            QString::fromLatin1(index),
            QString::fromLatin1(colonne),
            QString::fromLatin1(source),
            QStringLiteral("NULLIF(UPPER(REPLACE(%1, ' ', '')), '')"),
            QStringLiteral("VARBINARY(%1)").arg(taille * 4),
            QString::fromUtf8(quoi)};
}
} // namespace

const TCleUnique CleNomNiveau{QStringLiteral("niveau"),          QStringLiteral("uq_niveau_nom"),
                              QStringLiteral("cle_nom"),         QStringLiteral("nom"),
                              QStringLiteral("UPPER(REPLACE(%1, ' ', ''))"), QStringLiteral("VARBINARY(160)"),
                              QStringLiteral("le nom d'un niveau")};
const TCleUnique CleLibelleSection = CleNom("section", "uq_section_libelle", "libelle", "cle_libelle", 60, "le libellé d'une section");
const TCleUnique CleLibelleMatiere = CleNom("matiere", "uq_matiere_lib", "lib", "cle_lib", 40, "l'intitulé d'une matière");
const TCleUnique CleNomSalle = CleNom("salle", "uq_salle_nom", "nom", "cle_nom", 40, "le nom d'une salle");
const TCleUnique CleNomDepartement = CleNom("departement", "uq_departement_nom", "nom", "cle_nom", 40, "le nom d'un département");
const TCleUnique CleNomExamen = CleNom("examens", "uq_examens_nom", "nom", "cle_nom", 60, "le nom d'un examen");
const TCleUnique CleNomSerie = CleNom("series", "uq_series_nom", "nom", "cle_nom", 60, "le nom d'une série");
const TCleUnique CleMatriculeNational =
    CleNom("eleve", "uq_eleve_mat_nationnal", "mat_nationnal", "cle_mat_nationnal", 40, "le matricule national d'un élève");
