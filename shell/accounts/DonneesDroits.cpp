/*
 * Reads the right codes of an account, replaces them as a whole and words the outcome for the
 * user. Remplacer does its checks and its writes in one transaction: it takes the account's guard
 * row, looks at the account's state, compares the stored codes with those its caller had read,
 * then deletes and inserts. That comparison uses Lire, which works on the data module's shared
 * query and dataset, so whatever was open there before is lost.
 */
#include "DonneesDroits.h"

#include "Database.h"
#include "DonneesUtilisateurs.h"
#include "DroitsCatalogue.h"
#include "EcritureEnTransaction.h"
#include "LignesNommees.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "VerrouLignes.h"

#include <QRegularExpression>

namespace DonneesDroits {

namespace {
// The first column of the first row the statement reads for the login, as text.
QString LireValeur(const QString& statement, const QString& login)
{
    // No row gives an empty text. That differs from "0", so the test of the state in Remplacer
    // does not take an absent account for a deactivated one.
    TEntityQuery q(QStringLiteral("ProviderDonneeDroitsCompte"), true);
    TClientDataSet& d = q.Open({statement}, {{QStringLiteral("login"), login}});
    if (d.IsEmpty()) return QString();
    d.First();
    return d.Fields(0).AsString();
}
} // namespace

QStringList Lire(const QString& login)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT droit FROM DROITS WHERE utilisateur = :login"),
                             {{QStringLiteral("login"), login}});
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    QStringList codes;
    // The codes are copied out before CloseAllDataSet closes the dataset they come from. The
    // statement sets no order, so no caller may count on one.
    for (d->First(); !d->Eof(); d->Next()) codes << d->FieldByName(QStringLiteral("droit")).AsString();
    dm->CloseAllDataSet();
    return codes;
}

bool Remplacer(const QString& login, const QStringList& codes, const QString& libelle, const std::optional<QStringList>& lus)
{
    QStringList valeurs;
    QMap<QString, QVariant> params{{QStringLiteral("login"), login}};
    for (const QString& code : codes) {
        // The number is the size before the append, so text and parameter agree: two codes give
        // "(:d0, :login), (:d1, :login)" with d0 and d1 bound beside login.
        const QString nom = QStringLiteral("d%1").arg(valeurs.size());
        valeurs << QStringLiteral("(:") + nom + QStringLiteral(", :login)");
        params.insert(nom, code);
    }
    return EcrireEnTransaction(
        [&] {
            TTQDataModule* dm = TQDataModule;
            // Under the guard row of the account, which its other writes take (its closing among
            // them): what they left is read here.
            ExigerReference(TReference::Utilisateur, login);
            // A null state counts as active: only a stored "0" refuses, and it does so before any
            // row is deleted.
            if (LireValeur(QStringLiteral("SELECT IFNULL(etat, '1') FROM utilisateur WHERE login = :login"), login) == QLatin1String("0"))
                throw ERefus(QStringLiteral("Le compte « %1 » a été désactivé, sur ce poste ou sur un autre : ses droits ne sont pas "
                                            "enregistrés. Rien n'a été enregistré.")
                                 .arg(login));
            if (lus) {
                // Both lists are sorted because the table gives no fixed order: B, A stored and A,
                // B read are equal. Without `lus` the comparison is skipped and the last save
                // wins.
                QStringList stockes = Lire(login), attendus = *lus;
                stockes.sort();
                attendus.sort();
                if (stockes != attendus)
                    throw ERefus(QStringLiteral("Les droits de l'utilisateur %1 ont été modifiés depuis leur lecture, sur ce poste ou sur "
                                                "un autre : choisissez-le de nouveau pour les relire. Rien n'a été enregistré.")
                                     .arg(login));
            }
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DELETE FROM DROITS WHERE utilisateur = :login"),
                                {{QStringLiteral("login"), login}});
            // With no code, the deletion is the whole change: an INSERT with nothing after VALUES
            // would be a syntax error.
            if (!valeurs.isEmpty())
                TTQDataModule::Exec(dm->SQLQuery2,
                                    QStringLiteral("INSERT INTO droits (droit, utilisateur) VALUES ") + valeurs.join(QStringLiteral(", ")),
                                    params);
        },
        {Session().Login, libelle, QStringLiteral("Modification"), DomaineAdministration}, false,
        QStringLiteral("Opération annulée. Une erreur s'est produite "));
}

QString MessageEnregistres(const QString& login, const QString& nom, const QStringList& avant, const QStringList& apres)
{
    // A code without a box is shown as it is stored, so a change to it still appears in the
    // message.
    const auto libelles = [](const QStringList& codes) {
        QStringList out;
        for (const QString& code : codes) {
            const QVector<TDroitBox> boxes = DroitBoxes(code);
            if (boxes.isEmpty()) {
                out << code;
                continue;
            }
            // The box as the editor shows it: its tab, its inner tab, its caption.
            const TDroitBox& b = boxes.first();
            out << QStringList{b.Tab, b.SubTab, b.Caption}.filter(QRegularExpression(QStringLiteral("\\S"))).join(QStringLiteral(" > "));
        }
        return out;
    };
    // Two differences, each code named once: from A, B to B, C, C the message grants C, takes away
    // A and counts two rights held.
    QStringList accordes, retires;
    for (const QString& code : apres)
        if (!avant.contains(code) && !accordes.contains(code)) accordes << code;
    for (const QString& code : avant)
        if (!apres.contains(code) && !retires.contains(code)) retires << code;
    QStringList detenus = apres;
    detenus.removeDuplicates();
    const QString qui = nom.trimmed().isEmpty() ? login : login + QStringLiteral(" (") + nom.trimmed() + QLatin1Char(')');
    // arg() with two texts fills both places in one pass, so a "%2" inside a name stays as typed.
    if (accordes.isEmpty() && retires.isEmpty())
        return QStringLiteral("Les droits de l'utilisateur %1 n'ont pas changé : il en détient %2.").arg(qui, QString::number(detenus.size()));
    QStringList lignes{QStringLiteral("Les droits de l'utilisateur %1 ont été enregistrés : il en détient %2.")
                           .arg(qui, QString::number(detenus.size()))};
    if (!accordes.isEmpty())
        lignes << QStringLiteral("%1 droit(s) accordé(s) :").arg(accordes.size()) << LignesNommees(libelles(accordes));
    if (!retires.isEmpty()) lignes << QStringLiteral("%1 droit(s) retiré(s) :").arg(retires.size()) << LignesNommees(libelles(retires));
    return lignes.join(QStringLiteral("\r\n"));
}

} // namespace DonneesDroits
