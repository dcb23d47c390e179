/*
 * Reads staff functions through one shared SELECT, to which the loader adds an order and each
 * finder a WHERE clause. Both paths use chain 1 of the data module and copy its rows into new
 * objects, so the results outlive the chain's next use.
 */
#include "UniteCFonctionPersonnel.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

namespace {
QString Select(const QString& annee)
{
    return QStringLiteral("SELECT F.id, F.code, F.nom, F.description FROM ") + YearTable(annee, QStringLiteral("fonction")) +
           QStringLiteral(" F");
}

TCFonctionPersonnel* Build(TDataSet& d)
{
    return new TCFonctionPersonnel(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("code")).AsString(),
                                   d.FieldByName(QStringLiteral("nom")).AsString(),
                                   d.FieldByName(QStringLiteral("description")).AsString());
}

// The name must match the placeholder in the statement, without its colon. A function that is
// found belongs to the caller.
TCFonctionPersonnel* Find(const QString& statement, const QString& name, const QVariant& value)
{
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, statement, {{name, value}});
    // Build reads the current row, so it has to run before the query is closed.
    TCFonctionPersonnel* f = PickResultRow(*d, TResultRule::ExactlyOne) ? Build(*d) : nullptr;
    TQDataModule->SQLQueryDonnees1->Close();
    return f;
}
} // namespace

void TCFonctionPersonnel::LoadComboboxFonctionPersonnel(QComboBox* Combobox, bool WithAllOption, bool WithEmptyOption,
                                                        const QString& Annee)
{
    ListeVide::Signaler(Combobox, ListeVide::Fonctions());
    if (!Combobox) throw Exception(MSG_COMPOSANT_NULL);
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    // Opened before the old items are freed: if opening raises an exception, the combo box keeps
    // its previous content.
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, Select(Annee) + QStringLiteral(" ORDER BY F.nom ASC, F.code ASC"));
    FreeComboboxFonctionPersonnel(Combobox);
    // WithAllOption wins when both flags are set. Id -1 marks either entry, so test for it before
    // using the selected id in a query.
    if (WithAllOption)
        AddItemObject(Combobox, QStringLiteral("Tout"), new TCFonctionPersonnel(-1, QStringLiteral("Tout"), QStringLiteral("Tout")));
    else if (WithEmptyOption)
        AddItemObject(Combobox, QString(), new TCFonctionPersonnel(-1, QString(), QString()));
    AddRowObjects(Combobox, *d, Build, &TCFonctionPersonnel::GetNom, false);  // the list was emptied: nothing selected
}

void TCFonctionPersonnel::FreeComboboxFonctionPersonnel(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}

TCFonctionPersonnel* TCFonctionPersonnel::FindById(int Id, const QString& Annee)
{
    return Find(Select(Annee) + QStringLiteral(" WHERE F.id = :id"), QStringLiteral("id"), Id);
}

TCFonctionPersonnel* TCFonctionPersonnel::FindByCode(const QString& Code, const QString& Annee)
{
    return Find(Select(Annee) + QStringLiteral(" WHERE F.code = :code"), QStringLiteral("code"), Code);
}

TCFonctionPersonnel* TCFonctionPersonnel::FindByNom(const QString& Nom, const QString& Annee)
{
    return Find(Select(Annee) + QStringLiteral(" WHERE F.nom = :nom"), QStringLiteral("nom"), Nom);
}
