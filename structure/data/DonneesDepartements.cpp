#include "DonneesDepartements.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "StructureCommun.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

namespace {
QVariant OuNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}
} // namespace

QString RefusDepartement(const QString& Nom, int NumModifie)
{
    if (Nom.isEmpty()) return QStringLiteral("Veuillez saisir le nom du département");
    if (const QString r = RefusSaisie({{QStringLiteral("Le nom du département"), Nom, QStringLiteral("departement"), QStringLiteral("nom")}});
        !r.isEmpty())
        return r;
    const TDoublon doublon = ChercherDoublon(QStringLiteral("SELECT num, nom FROM departement"),
                                             [NumModifie](const QVariant& num) { return num.toInt() == NumModifie; }, Nom);
    return doublon != TDoublon::Aucun ? QStringLiteral("Il existe un département portant ce nom.") : QString();
}

int AjouterDepartement(const QString& Nom, const QString& Animateur, const QString& prefixeErreur)
{
    TTQDataModule* dm = TQDataModule;
    int num = 0;
    const bool ok = EcrireEnTransaction(
        [&] {
            // Its leader, under the guard row his deletion takes.
            if (!Animateur.isEmpty()) ExigerReference(TReference::Personnel, Animateur);
            TTQDataModule::Exec(dm->SQLQuery1,
                                QStringLiteral("INSERT INTO departement(nom, animateur_pedagogique) VALUES(:nom, :animateur)"),
                                {{QStringLiteral("nom"), Nom.trimmed()}, {QStringLiteral("animateur"), OuNull(Animateur)}});
            TTQDataModule::OpenChain(dm->SQLQueryDonnees3, dm->ClientDataSetDonnees3,
                                     QStringLiteral("SELECT LAST_INSERT_ID() AS num"));
            num = dm->ClientDataSetDonnees3->FieldByName(QStringLiteral("num")).AsInteger();
            dm->ClientDataSetDonnees3->Close();
        },
        {}, false, prefixeErreur);
    dm->CloseAllDataSet();
    return ok ? num : 0;
}

bool ModifierDepartement(int Num, const QString& Nom, const QString& Animateur)
{
    const bool ok = EcrireEnTransaction([&] {
        // Its leader, under the guard row his deletion takes.
        if (!Animateur.isEmpty()) ExigerReference(TReference::Personnel, Animateur);
        TTQDataModule::Exec(TQDataModule->SQLQuery1,
                            QStringLiteral("UPDATE departement SET nom = :nom, animateur_pedagogique = :animateur WHERE num = :num"),
                            {{QStringLiteral("nom"), Nom}, {QStringLiteral("animateur"), OuNull(Animateur)},
                             {QStringLiteral("num"), Num}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

QString RefusSuppressionDepartement(int Num)
{
    auto existe = [Num](const QString& sql) { return ExisteLigne(sql, {{QStringLiteral("num"), Num}}); };
    if (existe(QStringLiteral("SELECT mat FROM personnel WHERE dept = :num LIMIT 1")))
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants appartenant à ce département.");
    if (existe(QStringLiteral("SELECT id FROM lecon WHERE id_departement = :num LIMIT 1")))
        return QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des leçons non supprimées dans ce département.");
    return QString();
}

bool SupprimerDepartement(int Num)
{
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM departement WHERE num = :num"),
                            {{QStringLiteral("num"), Num}});
    });
    TQDataModule->CloseAllDataSet();
    return ok;
}

std::unique_ptr<TClientDataSet> LireDepartements(const QString& Texte, bool Decroissant)
{
    QString sql = QStringLiteral(
        "SELECT d.num, d.nom, d.animateur_pedagogique,\n"
        "IF(d.animateur_pedagogique IS NULL, '', CONCAT(d.animateur_pedagogique, ' -- ', IFNULL(p.nom, ''), ' ', "
        "IFNULL(p.pnom, ''))) AS enseignant\n"
        "FROM departement d LEFT JOIN personne p ON p.mat = d.animateur_pedagogique");
    QMap<QString, QVariant> params;
    if (!Texte.isEmpty()) {
        // A text that fills the whole field is a complete name.
        if (Texte.size() >= 40) {
            sql += QStringLiteral(" WHERE UPPER(d.nom) = :texte");
            params.insert(QStringLiteral("texte"), Texte);
        } else {
            sql += QStringLiteral(" WHERE UPPER(d.nom) LIKE :texte");
            params.insert(QStringLiteral("texte"), MotifContient(Texte));
        }
    }
    sql += QStringLiteral(" ORDER BY d.nom ") + (Decroissant ? QStringLiteral("DESC") : QStringLiteral("ASC")) + QStringLiteral(", d.num ASC");
    return LireDonnees(sql, params);
}
