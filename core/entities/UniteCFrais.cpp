/*
 * Loads school fees into combo boxes, returns them as lists and tells whether a fee has been paid.
 * The statements are built as lists of SQL pieces: ByNiveau makes the common start for the two
 * loaders by level, which then add their own conditions and order. The rows pass through Build, on
 * the way either to AddFees for a combo box or to FindList for a list. A returned list goes back
 * through FreeListe, which frees the fees as well.
 */
#include "UniteCFrais.h"

#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <memory>

namespace {
// The columns carry the alias F, so whatever FROM piece follows must give the fee table that
// alias.
const QString kSelect = QStringLiteral("SELECT F.id, F.libelle, F.montant, F.priorite");

TCFrais* Build(TDataSet& d)
{
    return new TCFrais(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("libelle")).AsString(),
                       d.FieldByName(QStringLiteral("montant")).AsFloat(), d.FieldByName(QStringLiteral("priorite")).AsInteger());
}

void AddFees(QComboBox* ComboBox, TDataSet& d)
{
    AddRowObjects(ComboBox, d, Build, &TCFrais::GetLibelle, true);
}

// Each loader calls this first, so a null combo box raises an exception before a query is opened
// or an item is created.
void CheckCombo(QComboBox* ComboBox)
{
    if (!ComboBox) throw Exception(MSG_COMPOSANT_NULL);
}

// The rows as a new list of fees, owned by the caller; a database error is raised (nothing leaks).
QList<TCFrais*>* FindList(const QStringList& sql, const QMap<QString, QVariant>& params)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, params);
    // FreeListe as the deleter frees the fees already in the list too, not just the list, if
    // reading a later row raises an exception.
    std::unique_ptr<QList<TCFrais*>, void (*)(QList<TCFrais*>*)> list(new QList<TCFrais*>(), &TCFrais::FreeListe);
    for (d.First(); !d.Eof(); d.Next()) {
        // The fee stays owned by f until append has succeeded. Releasing it earlier would leak it
        // if append threw; not releasing it at all would leave the list with a pointer to a freed
        // fee.
        std::unique_ptr<TCFrais> f(Build(d));
        list->append(f.get());
        f.release();
    }
    return list.release();
}

// The main statement of the two loaders by level.
QStringList ByNiveau(const QString& Annee, const QString& ConnectedUser, QMap<QString, QVariant>& params)
{
    // The join keeps only attachments of the level in state 'V'. Its :code_niveau is not bound
    // here: the caller must already have put it in params.
    QStringList sql = {kSelect,
                       QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("frais")) + QStringLiteral(" F"),
                       QStringLiteral("INNER JOIN ") + YearTable(Annee, QStringLiteral("frais_niveau")) +
                           QStringLiteral(" FN ON FN.id_frais = F.id AND FN.etat = 'V' AND FN.code_niveau = :code_niveau")};
    // The join and its :login parameter are added together. Without a user neither is present and
    // the fees are not restricted by authorisation.
    if (!ConnectedUser.isEmpty()) {
        sql << QStringLiteral("INNER JOIN ") + YearTable(Annee, QStringLiteral("auth_frais")) +
                   QStringLiteral(" AF ON AF.id_frais = F.id AND AF.login_utilisateur = :login");
        params.insert(QStringLiteral("login"), ConnectedUser);
    }
    // Always true; it lets the callers append conditions that begin with AND, whether or not there
    // are any.
    sql << QStringLiteral("WHERE 1 = 1");
    return sql;
}

// Begins with AND, so it must come after a WHERE clause, and needs :matricule in the parameters. A
// subquery is used rather than a join so that a fee with several validated instalments is not
// listed several times.
const QString kValidatedInstalment = QStringLiteral(
    "AND F.id IN (SELECT T.id_frais FROM tranche T INNER JOIN tranche_eleve TE ON TE.id_tranche = T.id "
    "WHERE TE.etat = 'V' AND TE.mat_eleve = :matricule)");

TCFrais* AllItem(const QString& label) { return new TCFrais(-1, label, 0, -1); }
} // namespace

bool TCFrais::Equals(const TObject* Other) const
{
    // The cast gives null for a null Other and for an object of another class, so both compare as
    // different.
    const auto* f = dynamic_cast<const TCFrais*>(Other);
    return f && f->Id == Id;
}

void TCFrais::LoadComboBox(QComboBox* ComboBox, bool WithAllOption)
{
    CheckCombo(ComboBox);
    if (WithAllOption) AddItemObject(ComboBox, QStringLiteral("Tout"), AllItem(QStringLiteral("Tout")));
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT id, libelle, montant, priorite FROM frais ORDER BY libelle ASC"));
    AddFees(ComboBox, *TQDataModule->ClientDataSetDonnees1);
    // The items hold their own fee objects, so the chain can be closed once they are added.
    TQDataModule->ClientDataSetDonnees1->Close();
}

void TCFrais::LoadComboBoxByNiveau(QComboBox* ComboBox, const QString& CodeNiveau, const QString& Annee,
                                   const QString& MatriculeEleve, const QString& ConnectedUser, bool WithAllOption)
{
    CheckCombo(ComboBox);
    QMap<QString, QVariant> params{{QStringLiteral("code_niveau"), CodeNiveau}};
    QStringList sql = ByNiveau(Annee, ConnectedUser, params);
    // An empty matricule leaves the instalment condition out, so the fees of the level are listed
    // whatever the student has. In LoadComboBoxByNiveauSansVersement the condition is always
    // there.
    if (!MatriculeEleve.isEmpty()) {
        sql << kValidatedInstalment;
        params.insert(QStringLiteral("matricule"), MatriculeEleve);
    }
    sql << QStringLiteral("ORDER BY F.libelle ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadComboBoxByNiveau"));
    TClientDataSet& d = q.Open(sql, params);
    if (WithAllOption) AddItemObject(ComboBox, QStringLiteral("Tout"), AllItem(QStringLiteral("Tout")));
    AddFees(ComboBox, d);
}

void TCFrais::LoadComboBoxByNiveauSansVersement(QComboBox* ComboBox, const QString& CodeNiveau, const QString& Annee,
                                                const QString& MatriculeEleve, const QString& ConnectedUser)
{
    CheckCombo(ComboBox);
    QMap<QString, QVariant> params{{QStringLiteral("code_niveau"), CodeNiveau}, {QStringLiteral("matricule"), MatriculeEleve}};
    QStringList sql = ByNiveau(Annee, ConnectedUser, params);
    // Both conditions use the same :matricule, bound once by name. If the student has validated
    // instalments for fees 3 and 7 and a validated receipt with a line for fee 3, only fee 7 is
    // listed. The receipt need only have a line for the fee; no amount is compared.
    sql << kValidatedInstalment
        << QStringLiteral("AND F.id NOT IN (SELECT FN2.id_frais FROM recu_frais RF "
                          "INNER JOIN recu R ON R.numero = RF.numero_recu AND R.etat = 'V' AND R.mat_eleve = :matricule "
                          "INNER JOIN frais_niveau FN2 ON FN2.id = RF.id_frais_niveau AND FN2.etat = 'V')")
        << QStringLiteral("ORDER BY F.libelle ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadComboBoxByNiveau"));
    AddFees(ComboBox, q.Open(sql, params));
}

void TCFrais::LoadComboBoxFraisNotInNiveau(QComboBox* ComboBox, const QString& CodeNiveau, const QString& Annee,
                                           bool WithAllOption)
{
    CheckCombo(ComboBox);
    TEntityQuery q(QStringLiteral("ProviderDonneeLoadComboBoxFraisNotInNiveau"));
    // IS NOT NULL matters because NOT IN is never true against a set that holds a null: if the
    // subquery gave 3 and null, fee 7 would be dropped as well and the list would come out empty.
    TClientDataSet& d = q.Open({kSelect, QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("frais")) + QStringLiteral(" F"),
                                QStringLiteral("WHERE F.id NOT IN (SELECT FN.id_frais FROM ") +
                                    YearTable(Annee, QStringLiteral("frais_niveau")) +
                                    QStringLiteral(" FN WHERE FN.code_niveau = :code_niveau AND FN.etat = 'V' "
                                                   "AND FN.id_frais IS NOT NULL)"),
                                QStringLiteral("ORDER BY F.priorite ASC, F.libelle ASC")},
                               {{QStringLiteral("code_niveau"), CodeNiveau}});
    if (WithAllOption) AddItemObject(ComboBox, QString(), AllItem(QString()));
    AddFees(ComboBox, d);
}

// A null combo box is ignored here, whereas the loaders raise an exception for it.
void TCFrais::FreeCombobox(QComboBox* ComboBox)
{
    if (ComboBox) FreeItemObjects(ComboBox);
}

QList<TCFrais*>* TCFrais::FindAll(const QString& Annee)
{
    // No ORDER BY: the order of the fees is up to the database.
    return FindList({kSelect, QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("frais")) + QStringLiteral(" F")}, {});
}

QList<TCFrais*>* TCFrais::GetFraisToPay(const QString& LoginUtilisateur, const QString& MatriculeEleve)
{
    // The joins give one row per validated instalment, so a fee split into three of them would
    // come back three times without DISTINCT.
    return FindList({QStringLiteral("SELECT DISTINCT F.id, F.libelle, F.montant, F.priorite"),
                     QStringLiteral("FROM frais F INNER JOIN tranche T ON T.id_frais = F.id"),
                     QStringLiteral("INNER JOIN tranche_eleve TE ON TE.id_tranche = T.id AND TE.etat = 'V' AND TE.mat_eleve = :matricule"),
                     QStringLiteral("INNER JOIN auth_frais AF ON AF.id_frais = F.id"),
                     QStringLiteral("INNER JOIN utilisateur U ON U.login = AF.login_utilisateur AND U.login = :login"),
                     QStringLiteral("ORDER BY F.priorite ASC, F.libelle ASC")},
                    {{QStringLiteral("matricule"), MatriculeEleve}, {QStringLiteral("login"), LoginUtilisateur}});
}

QList<TCFrais*>* TCFrais::FindFraisUtilisateur(const QString& LoginUtilisateur, const QString& Annee)
{
    const QString auth = YearTable(Annee, QStringLiteral("auth_frais"));
    // The NOT EXISTS test looks at the whole table, not at this user. With auth_frais empty,
    // everybody gets every fee; as soon as one row exists for anyone, a user without rows of his
    // own gets an empty list.
    return FindList({kSelect, QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("frais")) + QStringLiteral(" F"),
                     QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM ") + auth + QStringLiteral(")"),
                     QStringLiteral("OR F.id IN (SELECT AF.id_frais FROM ") + auth + QStringLiteral(" AF INNER JOIN ") +
                         YearTable(Annee, QStringLiteral("utilisateur")) +
                         QStringLiteral(" U ON U.login = AF.login_utilisateur WHERE U.login = :login)")},
                    {{QStringLiteral("login"), LoginUtilisateur}});
}

bool TCFrais::IsInList(const QList<TCFrais*>* ListeFrais, const TCFrais* Frais)
{
    if (!ListeFrais || !Frais) return false;
    // Compares identifiers, not pointers, so a fee read by another query still matches. Null
    // entries are skipped.
    for (const TCFrais* f : *ListeFrais)
        if (f && f->Id == Frais->Id) return true;
    return false;
}

QList<int> TCFrais::ListeFraisToListeIntegerId(const QList<TCFrais*>* ListeFrais)
{
    QList<int> ids;
    // A null list gives an empty result, but the entries themselves must not be null.
    if (ListeFrais)
        for (const TCFrais* f : *ListeFrais) ids << f->Id;
    return ids;
}

QString TCFrais::ListeFraisToListeStringId(const QList<TCFrais*>* ListeFrais)
{
    QStringList ids;
    for (int id : ListeFraisToListeIntegerId(ListeFrais)) ids << QString::number(id);
    return ids.join(QStringLiteral(", "));
}

bool TCFrais::PaymentAlreadyRegistered(int Id_Frais, const QString& Annee)
{
    TEntityQuery q(QStringLiteral("ProviderDonneePaymentAlreadyRegistered"));
    // Both states must be 'V': a fee whose only receipts are in another state counts as not
    // registered. One row is enough for true.
    return !q.Open({QStringLiteral("SELECT DISTINCT FN.id_frais"),
                    QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("recu_frais")) +
                        QStringLiteral(" RF INNER JOIN recu R ON R.numero = RF.numero_recu AND R.etat = 'V'"),
                    QStringLiteral("INNER JOIN frais_niveau FN ON FN.id = RF.id_frais_niveau AND FN.etat = 'V' AND FN.id_frais = :id_frais")},
                   {{QStringLiteral("id_frais"), Id_Frais}})
                .IsEmpty();
}

void TCFrais::FreeListe(QList<TCFrais*>* ListeFrais)
{
    if (!ListeFrais) return;
    // The fees go first, since the list holds plain pointers and deleting it alone would leak
    // them. Fees that are still used elsewhere must be taken out of the list beforehand.
    qDeleteAll(*ListeFrais);
    delete ListeFrais;
}
