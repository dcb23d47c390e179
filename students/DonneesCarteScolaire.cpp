/*
 * Reads what the school cards need: the students of a class or level, how many there are, their
 * photos and the school's name. The list and the count build their conditions with the same two
 * helpers, Portee first and Recherche after it, so that they cover the same students. These reads
 * go through data sets shared in the data module; each function copies its results out and closes
 * the set before returning.
 */
#include "DonneesCarteScolaire.h"

#include "ImageBmp.h"
#include "TQDataModuleU.h"
#include "UniteCEleve.h"

#include <QStringList>

namespace {
// The statement's WHERE: the class of the filter, else its level (C, the class table), bound in p;
// false when the filter names neither.
bool Portee(const TFiltreCartes& Filtre, QStringList& sql, QMap<QString, QVariant>& p)
{
    // A class takes precedence: when both codes are filled, the level is ignored. This adds the
    // statement's only WHERE, so it must run before anything that appends a condition starting
    // with AND.
    if (!Filtre.CodeClasse.isEmpty()) {
        sql << QStringLiteral("WHERE C.code = :code_classe");
        p.insert(QStringLiteral("code_classe"), Filtre.CodeClasse);
    } else if (!Filtre.CodeNiveau.isEmpty()) {
        sql << QStringLiteral("WHERE C.niv = :code_niveau");
        p.insert(QStringLiteral("code_niveau"), Filtre.CodeNiveau);
    } else {
        // Nothing has been appended at this point. Callers must stop on false, or the statement
        // would have no WHERE.
        return false;
    }
    return true;
}

// The statement's conditions of the search typed (P, the person table): prefixes of the matricule
// and of the surname or first names, the wildcards of LIKE typed by the user taken as plain
// characters.
void Recherche(const TFiltreCartes& Filtre, QStringList& sql, QMap<QString, QVariant>& p)
{
    auto prefixe = [](const QString& s) {
        QString t = s.trimmed();
        // The escape character is doubled first; done last, it would also double the marks just
        // put before % and _. Typing "a_1!" gives "a!_1!!%".
        t.replace(QLatin1Char('!'), QLatin1String("!!")).replace(QLatin1Char('%'), QLatin1String("!%")).replace(QLatin1Char('_'), QLatin1String("!_"));
        return t + QLatin1Char('%');
    };
    if (!Filtre.Matricule.trimmed().isEmpty()) {
        sql << QStringLiteral("AND P.mat LIKE :matricule ESCAPE '!'");
        p.insert(QStringLiteral("matricule"), prefixe(Filtre.Matricule));
    }
    if (!Filtre.Nom.trimmed().isEmpty()) {
        // The parentheses are needed because AND binds tighter than OR: without them a first name
        // alone would let in students of other classes. Both places share the single value bound
        // as nom.
        sql << QStringLiteral("AND (P.nom LIKE :nom ESCAPE '!' OR P.pnom LIKE :nom ESCAPE '!')");
        p.insert(QStringLiteral("nom"), prefixe(Filtre.Nom));
    }
}
} // namespace

// The objects are created with new and handed to the caller; nothing here deletes them.
QList<TCEleve*> LireElevesCartes(const TFiltreCartes& Filtre)
{
    QList<TCEleve*> out;
    // The sex is turned into its label by the server, and a code other than F or M gives an empty
    // text.
    QStringList sql{
        QStringLiteral("SELECT P.mat, P.nom, P.pnom, P.nat, P.tel, P.adr, E.mat_nationnal AS IdUnique, pere, mere, lnais, dnais, "
                       "IF(E.sexe='F', 'Féminin', IF(E.sexe='M', 'Masculin', '')) AS sexe, C.code AS classe"),
        QStringLiteral("FROM personne P INNER JOIN eleve E ON (E.mat = P.mat AND E.exclu = '0') "
                       "INNER JOIN classe C ON C.code = E.idclasse"),
        // Every student of the class, with a photo row or without one; the photo box alone
        // narrows the list to those whose photo is stored.
        QStringLiteral("LEFT JOIN photos PP ON PP.matricule = P.mat")};
    QMap<QString, QVariant> p;
    if (!Portee(Filtre, sql, p)) return out;  // no level in the school year: nobody to list
    if (Filtre.EnRegleUniquement) sql << QStringLiteral("AND E.en_regle = '1' ");
    Recherche(Filtre, sql, p);
    if (Filtre.AvecPhotoUniquement) sql << QStringLiteral("AND PP.photo IS NOT NULL");
    sql << QStringLiteral("ORDER BY P.nom ASC, P.pnom ASC");
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql.join(QLatin1Char('\n')), p);
    for (d->First(); !d->Eof(); d->Next()) {
        auto s = [d](const char* f) { return d->FieldByName(QLatin1String(f)).AsString(); };
        const TField dn = d->FieldByName(QStringLiteral("dnais"));
        const TCPersonne personne(s("mat"), s("nom"), s("pnom"), s("nat"), s("tel"), s("adr"));
        // The statement selects no photo: LirePhotosCartes fetches the pictures separately, by
        // matricule.
        out << new TCEleve(&personne, s("IdUnique"), s("pere"), s("mere"), s("lnais"), s("classe"), s("sexe"),
                           dn.IsNull() ? QDate() : dn.AsDate(), TField());
    }
    d->Close();
    return out;
}

// Gives four totals in one read, ignoring the two check boxes of the filter. Three students, two
// in good standing, two with a photo and one with both give 3, 2, 2 and 1.
TCompteCartes CompterElevesCartes(const TFiltreCartes& Filtre)
{
    TCompteCartes n;
    // A comparison is worth 1 or 0 in MySQL, so SUM counts the rows where it holds. Over no rows
    // SUM is null, which COALESCE turns into 0.
    QStringList sql{QStringLiteral("SELECT COUNT(*) AS tous, COALESCE(SUM(E.en_regle = '1'), 0) AS en_regle, "
                                   "COALESCE(SUM(PP.photo IS NOT NULL), 0) AS avec_photo, "
                                   "COALESCE(SUM(E.en_regle = '1' AND PP.photo IS NOT NULL), 0) AS les_deux"),
                    QStringLiteral("FROM eleve E INNER JOIN classe C ON C.code = E.idclasse "
                                   "INNER JOIN personne P ON P.mat = E.mat LEFT JOIN photos PP ON PP.matricule = E.mat")};
    QMap<QString, QVariant> p;
    if (!Portee(Filtre, sql, p)) return n;
    // Same exclusion as in the join of LireElevesCartes; the two must agree for the totals to
    // match the list.
    sql << QStringLiteral("AND E.exclu = '0'");
    Recherche(Filtre, sql, p);
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d, sql.join(QLatin1Char('\n')), p);
    d->First();
    if (!d->Eof()) {
        n.Tous = d->FieldByName(QStringLiteral("tous")).AsInteger();
        n.EnRegle = d->FieldByName(QStringLiteral("en_regle")).AsInteger();
        n.AvecPhoto = d->FieldByName(QStringLiteral("avec_photo")).AsInteger();
        n.EnRegleAvecPhoto = d->FieldByName(QStringLiteral("les_deux")).AsInteger();
    }
    d->Close();
    return n;
}

QString TexteEleveCarte(const TCEleve& Eleve)
{
    // Negative widths pad on the right: the matricule to 7 characters, the name to 60. Longer
    // texts are not cut and shift what follows.
    return QStringLiteral("%1 - %2").arg(Eleve.GetMatricule(), -7).arg(Eleve.GetNom() + QLatin1Char(' ') + Eleve.GetPrenom(), -60);
}

QMap<QString, QImage> LirePhotosCartes(const QStringList& Matricules)
{
    QMap<QString, QImage> out;
    // An empty list would produce IN (), which is not valid SQL.
    if (Matricules.isEmpty()) return out;
    QStringList noms;
    QMap<QString, QVariant> p;
    for (const QString& m : Matricules) {
        // Numbered from the size before the append: :m0, :m1 and so on. The bound names drop the
        // colon, hence mid(1).
        noms << QStringLiteral(":m%1").arg(noms.size());
        p.insert(noms.last().mid(1), m);
    }
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, d,
                             QStringLiteral("select matricule, photo from photos where matricule IN (%1)").arg(noms.join(QStringLiteral(", "))), p);
    for (d->First(); !d->Eof(); d->Next()) {
        const TField f = d->FieldByName(QStringLiteral("photo"));
        if (f.IsNull()) continue;
        const QImage image = LireImageStockee(f.AsBytes());
        // A student with no photo row, a null photo or an unreadable image has no entry in the
        // map, so a caller must allow for a missing key.
        if (!image.isNull()) out.insert(d->FieldByName(QStringLiteral("matricule")).AsString(), image);
    }
    d->Close();
    return out;
}

QString NomEtablissementFr()
{
    // Uses the second pair of data sets, apart from the one the student reads go through.
    TClientDataSet* d = TQDataModule->ClientDataSetDonnees2;
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees2, d, QStringLiteral("SELECT nom_fr FROM configuration"));
    d->First();
    // Takes the first configuration row, and an empty name when the table has none.
    const QString nom = d->Eof() ? QString() : d->FieldByName(QStringLiteral("nom_fr")).AsString();
    d->Close();
    return nom;
}
