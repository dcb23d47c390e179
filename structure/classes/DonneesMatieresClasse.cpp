#include "DonneesMatieresClasse.h"

#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "ParametresParClasseU.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"

bool ReconduireParametrage(const QString& Source, const QString& Destination)
{
    const QString login = Session().Login;
    return EcrireEnTransaction(
        [&] {
            const QMap<QString, QVariant> p{{QStringLiteral("source"), Source}, {QStringLiteral("destination"), Destination}};
            QStringList copiees;
            for (const QVariantList& r :
                 LireLignes(QStringLiteral("SELECT matiere FROM classe_matiere WHERE classe = :source AND matiere NOT IN "
                                           "(SELECT matiere FROM classe_matiere WHERE classe = :destination) FOR UPDATE"),
                            p))
                copiees << r.value(0).toString();
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("INSERT INTO classe_matiere (classe, matiere, enseignant, coefficient, groupe, id_langue) "
                                               "SELECT :destination, matiere, enseignant, coefficient, groupe, id_langue "
                                               "FROM classe_matiere WHERE classe = :source AND matiere NOT IN "
                                               "(SELECT M.matiere FROM (SELECT matiere FROM classe_matiere "
                                               "WHERE classe = :destination) M) ORDER BY num"),
                                p);
            // Without their set-ups the copied subjects could never receive marks.
            CreerConfigurationMatieres(Destination, copiees);
        },
        {login,
         QStringLiteral("[") + login + QStringLiteral("] ") +
             QStringLiteral("Reconducion de la configuration des matières du bulletin par enseignant de la classe ") + Source +
             QStringLiteral(" vers la classe ") + Destination,
         QStringLiteral("Ajout"), QStringLiteral("Gestion des elements de base")});
}

QList<QPair<QString, QString>> LireMatieresProposees(const QString& CodeClasse, const QString& Matiere)
{
    const QList<QVariantList> rows =
        Matiere.isEmpty()
            ? LireLignes(QStringLiteral("SELECT code, lib FROM matiere WHERE code NOT IN "
                                        "(SELECT matiere FROM classe_matiere WHERE classe = :classe) ORDER BY lib, code"),
                         {{QStringLiteral("classe"), CodeClasse}})
            : LireLignes(QStringLiteral("SELECT code, lib FROM matiere WHERE code = :code"), {{QStringLiteral("code"), Matiere}});
    QList<QPair<QString, QString>> out;
    for (const QVariantList& r : rows) out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

std::unique_ptr<TClientDataSet> LireEnseignantsMatiere(const TFiltreEnseignantsMatiere& Filtre)
{
    QStringList sql{QStringLiteral("SELECT DISTINCT P.mat, CONCAT(IFNULL(PL.civilite, ''), ' ', IFNULL(P.nom, ''), ' ', "
                                   "IFNULL(P.pnom, '')) AS noms"),
                    QStringLiteral("FROM personnel PL INNER JOIN personne P ON P.mat = PL.mat WHERE 1 = 1")};
    QMap<QString, QVariant> params;
    const QString& texte = Filtre.Texte;
    if (!texte.isEmpty()) {
        if (Filtre.ParMatricule && texte.size() >= 5) {
            sql << QStringLiteral("AND P.mat = :texte");
            params.insert(QStringLiteral("texte"), texte);
        } else {
            sql << (Filtre.ParMatricule ? QStringLiteral("AND P.mat LIKE :texte") : QStringLiteral("AND P.nom LIKE :texte"));
            params.insert(QStringLiteral("texte"), MotifContient(texte));
        }
    }
    if (Filtre.NumDepartement > 0) {
        sql << QStringLiteral("AND PL.dept = :dept");
        params.insert(QStringLiteral("dept"), Filtre.NumDepartement);
    }
    // The sort column is one of the list's fields, never text from elsewhere.
    const QString tri = Filtre.Tri == QLatin1String("mat") ? QStringLiteral("mat") : QStringLiteral("noms");
    sql << ClauseTri(tri, Filtre.Sens, QStringLiteral(", mat ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    return LireDonnees(sql.join(QLatin1Char('\n')), params);
}
