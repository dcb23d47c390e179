/*
 * Runs small reads through TEntityQuery on one provider, gives their rows back as plain values or
 * as a separate dataset, and builds the duplicate checks and the grid filling on top. Each read
 * helper opens a query object that lives only for the call, so whatever the caller needs leaves it
 * as values. Both duplicate searches go through LireLignes and compare with MemeCodeOuNom. The
 * grid is filled in dataset order, so grid row r stands for record r + 1 as long as neither is
 * refilled or moved.
 */
#include "StructureCommun.h"

#include "Database.h"
#include "TALVENFonctionsU.h"

#include <QTableWidget>

bool MemeCodeOuNom(const QString& a, const QString& b)
{
    // Takes its text by value because remove changes the string in place. « 6 eme a » and « 6EMEA
    // » both become « 6EMEA », so they count as the same.
    auto forme = [](QString t) { return UpperAZ(t.remove(QLatin1Char(' '))); };
    return forme(a) == forme(b);
}

QVariant LireValeur(const QString& statement, const QMap<QString, QVariant>& params)
{
    TEntityQuery q(QStringLiteral("ProviderStructureLecture"));
    TClientDataSet& d = q.Open({statement}, params);
    if (d.IsEmpty()) return {};
    d.First();
    return d.Fields(0).Value();
}

bool ExisteLigne(const QString& statement, const QMap<QString, QVariant>& params)
{
    TEntityQuery q(QStringLiteral("ProviderStructureLecture"));
    return !q.Open({statement}, params).IsEmpty();
}

QList<QVariantList> LireLignes(const QString& statement, const QMap<QString, QVariant>& params)
{
    TEntityQuery q(QStringLiteral("ProviderStructureLecture"));
    TClientDataSet& d = q.Open({statement}, params);
    QList<QVariantList> out;
    for (d.First(); !d.Eof(); d.Next()) {
        QVariantList row;
        for (int c = 0; c < d.FieldCount(); ++c) row << d.Fields(c).Value();
        out << row;
    }
    return out;
}

std::unique_ptr<TClientDataSet> LireDonnees(const QString& statement, const QMap<QString, QVariant>& params)
{
    TEntityQuery q(QStringLiteral("ProviderStructureLecture"));
    TClientDataSet& d = q.Open({statement}, params);
    // d is reached through the query, which ends with this function, so the rows go into a dataset
    // that outlives it.
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

void AfficherLignesGrille(QTableWidget* grille, TDataSet* data, const QStringList& champs)
{
    // A null or closed dataset counts as empty: the grid loses its rows and the dataset is not
    // moved.
    const int n = data && data->Active() ? data->RecordCount() : 0;
    grille->setRowCount(n);
    if (n == 0) return;
    int row = 0;
    for (data->First(); !data->Eof(); data->Next(), ++row)
        for (int c = 0; c < champs.size(); ++c)
            grille->setItem(row, c, new QTableWidgetItem(data->FieldByName(champs[c]).AsString()));
    data->First();
    grille->selectRow(0);
    grille->setCurrentCell(0, 0);
}

int LigneChoisie(const QTableWidget* grille)
{
    const int r = grille->currentRow();
    return r >= 0 && r < grille->rowCount() ? r : -1;
}

TDoublon ChercherDoublon(const QString& statement, const std::function<bool(const QVariant&)>& Exclue, const QString& Nom,
                         const QString& Code, bool AvecCode)
{
    for (const QVariantList& r : LireLignes(statement)) {
        if (Exclue && Exclue(r.value(0))) continue;
        const QVariant code = r.size() > 2 ? r.value(2) : r.value(0);
        if (AvecCode && MemeCodeOuNom(code.toString(), Code)) return TDoublon::Code;
        if (MemeCodeOuNom(r.value(1).toString(), Nom)) return TDoublon::Nom;
    }
    return TDoublon::Aucun;
}

QString DoublonCodeOuNom(const QString& statement, const QString& Code, const QString& Nom, bool Ajout,
                         const QString& CodeModifie, const QString& RefusAjout, const QString& RefusModification)
{
    for (const QVariantList& r : LireLignes(statement)) {
        const QString code = r.value(0).toString(), nom = r.value(1).toString();
        // The row being changed is known by its exact stored code and skipped, otherwise its own
        // unchanged name would refuse the change.
        if (!Ajout && code == CodeModifie) continue;
        if ((Ajout && MemeCodeOuNom(code, Code)) || MemeCodeOuNom(nom, Nom))
            return (Ajout ? RefusAjout : RefusModification) + QStringLiteral(" : « %1 » (%2).").arg(code, nom);
    }
    return {};
}
