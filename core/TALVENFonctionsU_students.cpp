// Student checks and deletion.

#include "TALVENFonctionsU.h"

#include "JournalU.h"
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
    } catch (const std::exception&) {
        if (TQDataModule) TQDataModule->CloseAllDataSet();
        throw Exception(QStringLiteral("Une erreur est survenue. Opération annulée."));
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

void DeleteEleves(const QString& Login, const QStringList& Matricules)
{
    // The tables of a student's rows, with the column that holds his matricule, in deletion order.
    static const char* const kStatements[] = {
        "DELETE FROM sanction WHERE eleve = :mat",
        "DELETE FROM absenceelv WHERE eleve = :mat",
        "DELETE FROM moyenne_an WHERE eleve = :mat",
        "DELETE FROM moyenne_trim WHERE eleve = :mat",
        "DELETE FROM moyenne_seq WHERE eleve = :mat",
        "DELETE FROM notes_sequentielles WHERE eleve = :mat",
        "DELETE FROM note WHERE eleve = :mat",
        "DELETE FROM decision WHERE mat = :mat",
        "DELETE FROM derogation WHERE eleve = :mat",
        "DELETE FROM eleve_examen WHERE mat_eleve = :mat",
        "DELETE FROM photos WHERE matricule = :mat",
        "DELETE FROM recu_frais WHERE numero_recu IN (SELECT numero FROM Recu WHERE mat_eleve = :mat)",
        "DELETE FROM versement WHERE numero_recu IN (SELECT numero FROM Recu WHERE mat_eleve = :mat)",
        "DELETE FROM recu WHERE mat_eleve = :mat",
        "DELETE FROM reduction_frais WHERE mat_eleve = :mat",
        "DELETE FROM tranche_eleve WHERE mat_eleve = :mat",
        "DELETE FROM eleve WHERE mat = :mat",
        "DELETE FROM personne WHERE mat = :mat",
    };
    if (!TQDataModule) throw Exception(QStringLiteral("Le module de données n'est pas créé."));
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    const QString journal = QLatin1Char('[') + Matricules.join(QStringLiteral(", ")) + QLatin1Char(']');
    try {
        ExecuterEnTransaction(
            [&] {
                QStringList classes;
                for (const QString& mat : Matricules) {
                    const QMap<QString, QVariant> p{{QStringLiteral("mat"), mat}};
                    query.Close();
                    query.SQL = QStringList{QStringLiteral("SELECT idclasse FROM eleve WHERE mat = :mat")};
                    query.ClearParams();
                    query.Bind(QStringLiteral("mat"), mat);
                    query.Open();
                    if (query.IsEmpty()) throw Exception(QStringLiteral("Aucun élève ne porte le matricule « %1 ».").arg(mat));
                    query.First();
                    const QString classe = query.FieldByName(QStringLiteral("idclasse")).AsString();
                    if (!classes.contains(classe)) classes << classe;
                    for (const char* sql : kStatements) TTQDataModule::Exec(&query, QString::fromLatin1(sql), p);
                }
                UpdateEffectifClasses(classes);
            },
            {Login, QStringLiteral("Suppression des élèves : ") + journal, QStringLiteral("Suppression"),
             QStringLiteral("Gestion des eleves")});
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        throw Exception(QStringLiteral("Une erreur est survenue. Opération annulée.") + ExceptionMessage(e));
    }
}
