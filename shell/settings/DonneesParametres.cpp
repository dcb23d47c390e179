/*
 * Builds the query behind the parameter list and reads the values offered for a list parameter.
 * The list query starts from a fixed selection, gains one condition for each filter that is set,
 * and ends with its order clause; the texts to match travel as bound values. The parameter form
 * calls ValeursParametre only when the selected parameter has type LOV.
 */
#include "DonneesParametres.h"

#include "Database.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

std::unique_ptr<TClientDataSet> LireListeParametres(const TFiltreParametres& Filtre)
{
    static const QStringList champsTri{QStringLiteral("description"), QStringLiteral("display_val")};
    QStringList sql{
        QStringLiteral("SELECT P.nom, P.valeur_text, P.valeur_blob, P.type_param, P.description, "),
        QStringLiteral("IF(P.type_param = 'IM', '(IMAGE)', IF(P.type_param = 'B', IF(P.valeur_text = '1', 'Oui/Vrai', "
                       "'Non/Faux') , P.valeur_text)) AS display_val"),
        QStringLiteral("FROM Parametres P Where P.display = '1' AND (P.nom LIKE :prefix"),
        QStringLiteral(" OR P.nom LIKE :talven)")};
    // The prefix REPORT_ gives the pattern REPORT_%, and an empty prefix gives %, which matches
    // any key. The parentheses round the two LIKE tests make the conditions added below apply to
    // both.
    QMap<QString, QVariant> p{{QStringLiteral("prefix"), Filtre.Prefixe + QLatin1Char('%')},
                              {QStringLiteral("talven"), QStringLiteral("TALVEN_%")}};
    if (!Filtre.TypeParam.isEmpty()) {
        sql << QStringLiteral(" AND P.type_param = :type_param");
        p.insert(QStringLiteral("type_param"), Filtre.TypeParam);
    }
    const QString description = Filtre.Description.trimmed();
    if (!description.isEmpty()) {
        sql << QStringLiteral(" AND P.description LIKE :description");
        p.insert(QStringLiteral("description"), MotifContient(description));
    }
    // Only the list's own fields may name the sort column; this list writes its directions in
    // lower case.
    if (Filtre.Trie && champsTri.contains(Filtre.Trich))
        sql << ClauseTri(Filtre.Trich, Filtre.Trisens, QStringLiteral(", nom ASC"), QStringLiteral("asc"), QStringLiteral("desc"));
    else
        sql << QStringLiteral("ORDER BY description ASC, nom ASC, type_param ASC");
    TEntityQuery q(QStringLiteral("ProviderDonneeListeParametres"), true);
    // d is a reference obtained from q, which ends with this function, so the rows go into a
    // dataset the caller owns.
    const TClientDataSet& d = q.Open(sql, p);
    auto r = std::make_unique<TClientDataSet>();
    r->SetData(d.FieldNames(), d.Rows());
    return r;
}

QStringList ValeursParametre(const QString& Nom)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT * FROM parametres_values WHERE nom_parametre = :nom ORDER BY id"),
                             {{QStringLiteral("nom"), Nom}});
    // A name without recorded values gives an empty list, which the form reports instead of
    // opening an editor.
    QStringList valeurs;
    for (TClientDataSet* d = dm->ClientDataSetDonnees1; !d->Eof(); d->Next())
        valeurs << d->FieldByName(QStringLiteral("valeur")).AsString();
    dm->ClientDataSetDonnees1->Close();
    return valeurs;
}
