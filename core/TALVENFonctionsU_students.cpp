// Student checks and deletion.

#include "TALVENFonctionsU.h"

#include "EcritureEnTransaction.h"
#include "TQDataModuleU.h"

bool MatriculeNationnalAlreadyUsed(const QString& Matricule, const QString& MatriculeNationnal)
{
    TEntityQuery q(QStringLiteral("providerdonneematricule_nationnal_already_used"));
    QMap<QString, QVariant> params{{QStringLiteral("mat_nationnal"), MatriculeNationnal}};
    QString sql = QStringLiteral("SELECT mat FROM eleve WHERE mat_nationnal = :mat_nationnal");
    if (!Matricule.isEmpty()) {
        sql = QStringLiteral("SELECT mat FROM eleve WHERE mat != :mat AND mat_nationnal = :mat_nationnal");
        params.insert(QStringLiteral("mat"), Matricule);
    }
    return !q.Open({sql}, params).IsEmpty();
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
// The statements that remove a student's rows, in order; each takes his matricule as :mat.
const TLignesEleve kLignesEleve[] = {
    {"DELETE FROM sanction WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM absenceelv WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM moyenne_an WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM moyenne_trim WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM moyenne_seq WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM moyenne_evaluation WHERE MATRICULE_ELEVE = :mat", TPortee::Consultation},
    {"DELETE FROM notes_sequentielles WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE M FROM note N STRAIGHT_JOIN modifications_notes M ON M.id_note = N.id WHERE N.eleve = :mat", TPortee::Consultation},
    {"DELETE FROM note WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM recu_frais WHERE numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :mat)", TPortee::Toutes},
    {"DELETE FROM versement WHERE numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :mat)", TPortee::Toutes},
    {"DELETE FROM recu WHERE mat_eleve = :mat", TPortee::Toutes},
    {"DELETE FROM reduction_frais WHERE mat_eleve = :mat", TPortee::Toutes},
    {"DELETE FROM tranche_eleve WHERE mat_eleve = :mat", TPortee::Toutes},
    {"DELETE FROM decision WHERE mat = :mat", TPortee::Toutes},
    {"DELETE FROM derogation WHERE eleve = :mat", TPortee::Toutes},
    {"DELETE FROM eleve_examen WHERE mat_eleve = :mat", TPortee::Liste},
    {"DELETE FROM sms WHERE mat_eleve = :mat", TPortee::Consultation},
    {"DELETE FROM eleve WHERE mat = :mat", TPortee::Toutes},
    {"DELETE FROM photos WHERE matricule = :mat", TPortee::Toutes},
    {"DELETE FROM personne WHERE mat = :mat", TPortee::Toutes},
};

// Removes the student's rows from the tables of the deletion given (Liste or Consultation).
void SupprimerLignesEleve(TSQLQuery* query, const QString& Matricule, TPortee Suppression)
{
    const QMap<QString, QVariant> p{{QStringLiteral("mat"), Matricule}};
    for (const TLignesEleve& l : kLignesEleve)
        if (l.Portee == TPortee::Toutes || l.Portee == Suppression) TTQDataModule::Exec(query, QString::fromLatin1(l.Sql), p);
}

const QString kDomaineEleves = QStringLiteral("Gestion des eleves");
} // namespace

void DeleteEleves(const QString& Login, const QStringList& Matricules)
{
    if (!TQDataModule) throw Exception(QStringLiteral("Le module de données n'est pas créé."));
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    const QString journal = QLatin1Char('[') + Matricules.join(QStringLiteral(", ")) + QLatin1Char(']');
    try {
        ExecuterEnTransaction(
            [&] {
                QStringList classes;
                for (const QString& mat : Matricules) {
                    query.Close();
                    query.SQL = QStringList{QStringLiteral("SELECT idclasse FROM eleve WHERE mat = :mat")};
                    query.ClearParams();
                    query.Bind(QStringLiteral("mat"), mat);
                    query.Open();
                    if (query.IsEmpty()) throw Exception(QStringLiteral("Aucun élève ne porte le matricule « %1 ».").arg(mat));
                    query.First();
                    const QString classe = query.FieldByName(QStringLiteral("idclasse")).AsString();
                    if (!classes.contains(classe)) classes << classe;
                    SupprimerLignesEleve(&query, mat, TPortee::Liste);
                }
                UpdateEffectifClasses(classes);
            },
            {Login, QStringLiteral("Suppression des élèves : ") + journal, QStringLiteral("Suppression"), kDomaineEleves});
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée."));
    }
}

bool SupprimerEleveConsulte(const QString& Login, const QString& Matricule, const QString& Nom, const QString& Prenom,
                            const QString& Classe)
{
    const QString libelle = QStringLiteral("Suppression de l'élève : ") + Matricule + QStringLiteral(" - ") + Nom + QLatin1Char(' ')
                            + Prenom + QStringLiteral(" - ") + Classe;
    const bool ok = EcrireEnTransaction(
        [&] {
            TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
            SupprimerLignesEleve(&query, Matricule, TPortee::Consultation);
            UpdateEffectifClasses({Classe});
        },
        {Login, libelle, QStringLiteral("Suppression"), kDomaineEleves}, true);
    TQDataModule->CloseAllDataSet();
    return ok;
}
