// Student checks and deletion.

#include "TALVENFonctionsU.h"

#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "TQDataModuleU.h"

#include <QSet>

#include <functional>

bool MatriculeNationnalAlreadyUsed(const QString& Matricule, const QString& MatriculeNationnal)
{
    // As the schema's key compares it (blanks removed, letter case ignored).
    return !TitulaireMatriculeNational(Matricule, MatriculeNationnal).isEmpty();
}

int GetAge(const QDate& DateNaissance)
{
    return GetServerDateTime().date().year() - DateNaissance.year();
}

bool CheckAgeEleve(const QDate& DateNaissance, QString& Message)
{
    try {
        const int age = GetAge(DateNaissance);
        TEntityQuery q(QStringLiteral("providerdonnee"));
        TClientDataSet& d = q.Open({QStringLiteral("SELECT age_min, age_max FROM configuration")});
        Message.clear();
        if (d.IsEmpty()) return true;
        d.First();
        // A bound left empty sets no limit.
        const TField min = d.FieldByName(QStringLiteral("age_min"));
        const TField max = d.FieldByName(QStringLiteral("age_max"));
        if (!min.IsNull() && age < min.AsInteger()) {
            Message = QStringLiteral("Élève trop jeune");
            return false;
        }
        if (!max.IsNull() && age > max.AsInteger()) {
            Message = QStringLiteral("Élève trop vieux");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (TQDataModule) TQDataModule->CloseAllDataSet();
        RelancerSous(e, QStringLiteral("Une erreur est survenue. Opération annulée."));
    }
}

void UpdateEffectifClasses(const QStringList& CodesClasses)
{
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    for (const QString& code : CodesClasses)
        TTQDataModule::Exec(&query,
                            QStringLiteral("UPDATE classe SET effectif = (SELECT COUNT(*) FROM eleve E "
                                           "WHERE E.idclasse = :code AND E.exclu = '0') WHERE code = :code"),
                            {{QStringLiteral("code"), code}});
}

namespace {
// Which deletion removes a table's rows: every deletion, only a list of students deleted at once
// (DeleteEleves), or only a student deleted from the browser (SupprimerEleveConsulte).
enum class TPortee { Toutes, Liste, Consultation };
struct TLignesEleve {
    const char* Sql;
    TPortee Portee;
};
// The statements that remove the students' rows, in order; %1 is the list of their matricules.
const TLignesEleve kLignesEleve[] = {
    {"DELETE FROM sanction WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM absenceelv WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM moyenne_an WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM moyenne_trim WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM moyenne_seq WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM moyenne_evaluation WHERE MATRICULE_ELEVE IN (%1)", TPortee::Consultation},
    {"DELETE FROM notes_sequentielles WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE M FROM note N STRAIGHT_JOIN modifications_notes M ON M.id_note = N.id WHERE N.eleve IN (%1)", TPortee::Consultation},
    {"DELETE FROM note WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM recu_frais WHERE numero_recu IN (SELECT numero FROM recu WHERE mat_eleve IN (%1))", TPortee::Toutes},
    {"DELETE FROM versement WHERE numero_recu IN (SELECT numero FROM recu WHERE mat_eleve IN (%1))", TPortee::Toutes},
    {"DELETE FROM recu WHERE mat_eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM reduction_frais WHERE mat_eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM tranche_eleve WHERE mat_eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM decision WHERE mat IN (%1)", TPortee::Toutes},
    {"DELETE FROM derogation WHERE eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM eleve_examen WHERE mat_eleve IN (%1)", TPortee::Toutes},
    {"DELETE FROM sms WHERE mat_eleve IN (%1)", TPortee::Consultation},
    {"DELETE FROM eleve WHERE mat IN (%1)", TPortee::Toutes},
    {"DELETE FROM photos WHERE matricule IN (%1)", TPortee::Toutes},
    {"DELETE FROM personne WHERE mat IN (%1)", TPortee::Toutes},
};

// The deletion of students, inside the caller's transaction. Their rows in table eleve are locked
// first (VerrouillerElevesASupprimer), as every write of a student's row locks them before it writes: a
// save under way for one of them ends before the deletion reads anything, and a save that comes
// after finds him gone and refuses. Their classes are read under that lock (a transfer committed
// meanwhile is seen), their rows removed from the tables of the deletion given, and the head
// count of each of those classes recounted from the students left. A matricule of the list that
// no student has (compared exactly) removes nothing: Inconnu raises naming it, before any row
// is removed.
void SupprimerEleves(const QStringList& Matricules, TPortee Suppression, const std::function<void(const QString&)>& Inconnu)
{
    if (Matricules.isEmpty()) return;
    VerrouillerElevesASupprimer(Matricules);
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    QSet<QString> trouves;
    QStringList classes;
    {
        TEntityQuery q(QStringLiteral("ProviderDonneeClassesElevesSupprimes"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT mat, idclasse FROM eleve WHERE mat IN (") + in + QLatin1Char(')')}, p);
        for (d.First(); !d.Eof(); d.Next()) {
            trouves << d.FieldByName(QStringLiteral("mat")).AsString();
            const QString classe = d.FieldByName(QStringLiteral("idclasse")).AsString();
            if (!classes.contains(classe)) classes << classe;
        }
    }
    for (const QString& m : Matricules)
        if (!trouves.contains(m)) Inconnu(m);
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    for (const TLignesEleve& l : kLignesEleve)
        if (l.Portee == TPortee::Toutes || l.Portee == Suppression) TTQDataModule::Exec(&query, QString::fromLatin1(l.Sql).arg(in), p);
    UpdateEffectifClasses(classes);
}

const QString kDomaineEleves = QStringLiteral("Gestion des eleves");

// A student of the list or of the browser that no student is now: deleted meanwhile, on this
// workstation or another. A refusal: nothing is deleted.
[[noreturn]] void RefuserDejaSupprime(const QString& m)
{
    throw ERefus(QStringLiteral("Aucun élève n'a le matricule « %1 » : il a déjà été supprimé, sur ce poste ou sur un autre. "
                                "Rien n'a été supprimé.")
                     .arg(m));
}
} // namespace

// A matricule that no student has (deleted meanwhile) is a refusal naming it, shown alone; any
// other error raises after "Une erreur est survenue. Opération annulée.".
void DeleteEleves(const QString& Login, const QStringList& Matricules)
{
    if (!TQDataModule) throw Exception(QStringLiteral("Le module de données n'est pas créé."));
    const QString journal = QLatin1Char('[') + Matricules.join(QStringLiteral(", ")) + QLatin1Char(']');
    try {
        ExecuterEnTransaction(
            [&] {
                SupprimerEleves(Matricules, TPortee::Liste, RefuserDejaSupprime);
            },
            {Login, QStringLiteral("Suppression des élèves : ") + journal, QStringLiteral("Suppression"), kDomaineEleves});
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée."));
    }
}

// The class recounted is the one the student is in under the lock (the journal names the class the
// browser showed); a student already deleted, on this workstation or another, is refused and
// nothing is journalled.
bool SupprimerEleveConsulte(const QString& Login, const QString& Matricule, const QString& Nom, const QString& Prenom,
                            const QString& Classe)
{
    const QString libelle = QStringLiteral("Suppression de l'élève : ") + Matricule + QStringLiteral(" - ") + Nom + QLatin1Char(' ')
                            + Prenom + QStringLiteral(" - ") + Classe;
    const bool ok = EcrireEnTransaction(
        [&] {
            SupprimerEleves({Matricule}, TPortee::Consultation, RefuserDejaSupprime);
        },
        {Login, libelle, QStringLiteral("Suppression"), kDomaineEleves}, true);
    TQDataModule->CloseAllDataSet();
    return ok;
}
