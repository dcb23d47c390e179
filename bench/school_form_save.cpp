// Times the save and the opening of the school form (Paramètres > Paramètres globaux de
// l'établissement) with a logo of 1,200 x 1,200 pixels and a signature of 600 x 200, on a generated
// year. The save, three lines: as it was before it became set-based (each of the fifteen keys
// read twice and written twice, configuration written twice, each picture encoded three times
// and read back twice: FormerPath below), as the program saves now (EnregistrerIdentite), and the
// floor: the same values written into the same two places in the fewest statements (the row of
// configuration by one UPDATE, the parameters by one INSERT ... ON DUPLICATE KEY UPDATE, each
// picture encoded once, the journal row), in a transaction. The opening, three lines: as it was
// (the row, then every parameter of the year read and decoded), as it is now (the row and the
// fifteen parameters of the pairs), and the floor: the row of configuration alone. Each line
// gives the time (the best of its runs; the floor and the program's save are run both before and
// after the former save), its ratio to the floor, the statements sent and the rows read back.
//
//   bench_school_form_save [--port P]

#include "BenchSupport.h"

#include "ColonnesEtablissement.h"
#include "DonneesEtablissement.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QCoreApplication>
#include <QMap>
#include <QPainter>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

using BenchSupport::Measure;

// What the lines count: the statements sent, however many exchanges each takes.
const BenchSupport::Counter Compter = StatementsRun;

// The best of the runs, counting statements.
Measure BestOf(BenchSupport::Counter compteur, const std::function<void()>& travail) { return BenchSupport::BestOf(travail, compteur); }

// The save and the opening as they were before they became set-based. Kept here only to time the
// program's paths against them; the program never runs them.
namespace FormerPath {

// Pairs the 21 text columns of configuration with their values, untrimmed: the callers trim. Each
// name also serves as a bind name, so it must stay valid as a placeholder. The ages and the two
// pictures are added by the callers, and nom_fr is absent because neither save in this file writes
// it.
QList<QPair<QString, QString>> ColonnesTexte(const TIdentiteEtablissement& s)
{
    return {
        {QStringLiteral("nom_en"), s.NomEn},
        {QStringLiteral("devise_fr"), s.DeviseFr},
        {QStringLiteral("devise_en"), s.DeviseEn},
        {QStringLiteral("boite_postale"), s.BoitePostale},
        {QStringLiteral("telephone"), s.Telephone},
        {QStringLiteral("fax"), s.Fax},
        {QStringLiteral("adresse"), s.Adresse},
        {QStringLiteral("localisation"), s.Localisation},
        {QStringLiteral("ville"), s.Ville},
        {QStringLiteral("prefixe_region"), s.PrefixeRegion},
        {QStringLiteral("region"), s.Region},
        {QStringLiteral("region_en"), s.RegionEn},
        {QStringLiteral("prefixe_departement"), s.PrefixeDepartement},
        {QStringLiteral("departement"), s.Departement},
        {QStringLiteral("departement_en"), s.DepartementEn},
        {QStringLiteral("civilite_responsable"), s.CiviliteResponsable},
        {QStringLiteral("nom_responsable"), s.NomResponsable},
        {QStringLiteral("prefixe_qualite_responsable"), s.PrefixeQualiteResponsable},
        {QStringLiteral("qualite_responsable"), s.QualiteResponsable},
        {QStringLiteral("code_etablissement"), s.CodeEtablissement},
        {QStringLiteral("code_centre"), s.CodeCentre},
    };
}

// Copies one parameter into its column of configuration. A name with no paired column is left
// alone without an error. The UPDATE has no WHERE, so it sets the column in whatever rows the
// table holds and changes nothing if it is empty.
void EcrireColonneDuParametre(const QString& Annee, const QString& Nom, const QString& ValeurText, const QImage& ValeurBlob)
{
    const TColonneEtablissement* c = ParametreEtablissement(Nom);
    if (!c) return;
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    query.SQL << QStringLiteral("UPDATE ") + QuoteIdentifier(YearDatabaseName(Annee.trimmed()))
                     + QStringLiteral(".`configuration` SET `") + QLatin1String(c->Colonne) + QStringLiteral("` = :valeur");
    if (c->Image) {
        // Encodes the picture once more, although the caller has just encoded the same one for
        // parametres. An empty result is bound as NULL rather than as a blob of zero bytes.
        const QByteArray blob = TParametre::PictureToBlob(ValeurBlob);
        query.Bind(QStringLiteral("valeur"), blob.isEmpty() ? QVariant() : QVariant(blob));
    } else {
        query.Bind(QStringLiteral("valeur"), ValeurText);
    }
    query.ExecSQL();
}

// Writes one key into parametres, then its copy into configuration. It opens no transaction
// itself: it relies on the one EnregistrerIdentite runs it in to keep the two places in step. The
// type decides the column, valeur_blob for "IM" and valeur_text for anything else, and the other
// column is not touched.
void UpdateDansTransaction(const QString& AnneeScolaire, const QString& Nom, const QString& ValeurText, const QString& Description,
                           const QString& TypeParam, const QImage& ValeurBlob)
{
    const QString db = QuoteIdentifier(YearDatabaseName(AnneeScolaire.trimmed()));
    const bool picture = TypeParam == QLatin1String("IM");
    const QString column = picture ? QStringLiteral("`valeur_blob`") : QStringLiteral("`valeur_text`");
    const QString param = picture ? QStringLiteral(":valeur_blob") : QStringLiteral(":valeur_text");
    const bool exists = TParametre::GetByNom(AnneeScolaire, Nom) != nullptr;  // no cache scope: read from the server
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    // Both statements use the same placeholder names, so the binds below serve the UPDATE and the
    // INSERT alike. A placeholder renamed in one must be renamed in the other and in its bind.
    if (exists)
        query.SQL << QStringLiteral("UPDATE ") + db + QStringLiteral(".`parametres` SET ") + column + QStringLiteral(" = ") + param
                         + QStringLiteral(", `description` = :description,")
                  << QStringLiteral(" `type_param` = :type_param WHERE `nom` = :nom");
    else
        query.SQL << QStringLiteral("INSERT INTO ") + db + QStringLiteral(".`parametres`(`nom`, ") + column
                         + QStringLiteral(", `description`, `type_param`)")
                  << QStringLiteral(" VALUES (:nom, ") + param + QStringLiteral(", :description, :type_param)");
    query.Bind(QStringLiteral("nom"), Nom);
    if (picture) {
        const QByteArray blob = TParametre::PictureToBlob(ValeurBlob);
        query.Bind(QStringLiteral("valeur_blob"), blob.isEmpty() ? QVariant() : QVariant(blob));
    } else {
        query.Bind(QStringLiteral("valeur_text"), ValeurText);
    }
    query.Bind(QStringLiteral("description"), Description);
    query.Bind(QStringLiteral("type_param"), TypeParam);
    query.ExecSQL();
    // This makes the second write of the key. It also repeats one that EnregistrerIdentite has
    // already made, since its UPDATE of configuration covered the same column.
    FormerPath::EcrireColonneDuParametre(AnneeScolaire, Nom, ValeurText, ValeurBlob);
}

// Goes through the values one at a time, so the cost grows with the number of pairs: two reads and
// two writes for each, or 60 operations for fifteen pairs.
void EcrireParametresEtablissement(const QString& Annee, const QList<QPair<QString, QVariant>>& ValeursParColonne)
{
    for (const auto& [colonne, valeur] : ValeursParColonne) {
        const TColonneEtablissement* c = ColonneEtablissement(colonne);
        // The list given holds all 21 texts and the two pictures, but some columns, such as fax,
        // may have no parameter; those are stored in configuration alone.
        if (!c) continue;
        const QString nom = QLatin1String(c->Parametre);
        // First of the two reads of this key, made to fetch its description; UpdateDansTransaction
        // reads it again to learn whether it exists.
        const auto existant = TParametre::GetByNom(Annee, nom);
        // A description already stored is kept. The default from the column table is used when the
        // parameter is missing or its description is empty.
        const QString description = existant && !existant->GetDescription().isEmpty() ? existant->GetDescription()
                                                                                       : QString::fromUtf8(c->Description);
        if (c->Image)
            FormerPath::UpdateDansTransaction(Annee, nom, QString(), description, QStringLiteral("IM"), valeur.value<QImage>());
        else
            FormerPath::UpdateDansTransaction(Annee, nom, valeur.toString(), description, QStringLiteral("CH"), QImage());
    }
}

// Builds the SET list and the text values first, then does all its writing inside one transaction:
// the whole row of configuration, then the parameters one by one, which write their columns of
// that row a second time. It returns what EcrireEnTransaction reports, and main treats false as a
// failure.
bool EnregistrerIdentite(const TIdentiteEtablissement& s)
{
    const QString annee = Session().Annee;
    QStringList colonnes;
    QMap<QString, QVariant> params;
    QList<QPair<QString, QVariant>> valeurs;
    for (const auto& [colonne, valeur] : FormerPath::ColonnesTexte(s)) {
        colonnes << colonne + QStringLiteral(" = :") + colonne;
        // The trimmed value is kept twice: params feeds the UPDATE of configuration by bind name,
        // valeurs feeds the parameters by column.
        params.insert(colonne, valeur.trimmed());
        valeurs.append({colonne, valeur.trimmed()});
    }
    // The two pictures are named here but bound inside the transaction, where they are encoded.
    // The UPDATE would lack two values if those inserts into params were removed.
    colonnes << QStringLiteral("age_min = :age_min") << QStringLiteral("age_max = :age_max")
             << QStringLiteral("logo = :logo") << QStringLiteral("signature_responsable = :signature_responsable");
    params.insert(QStringLiteral("age_min"), s.AgeMin);
    params.insert(QStringLiteral("age_max"), s.AgeMax);
    TTQDataModule* dm = TQDataModule;
    return EcrireEnTransaction(
        [&] {
            // A missing picture is replaced by ImageBlanche(), so that both places receive an
            // image where there was none.
            const QImage logo = s.Logo.isNull() ? ImageBlanche() : s.Logo;
            const QImage signature = s.Signature.isNull() ? ImageBlanche() : s.Signature;
            params.insert(QStringLiteral("logo"), TParametre::PictureToBlob(logo));
            params.insert(QStringLiteral("signature_responsable"), TParametre::PictureToBlob(signature));
            // FOR UPDATE locks the rows read until the transaction ends, so a second save running
            // at the same time waits instead of mixing its values with these.
            TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                                     QStringLiteral("SELECT COUNT(*) AS n FROM configuration FOR UPDATE"));
            const int n = dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("n")).AsInteger();
            dm->ClientDataSetDonnees1->Close();
            // An UPDATE on an empty table changes nothing and reports no error, so a row of
            // default values must exist before the next statement.
            if (n == 0) TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO configuration() VALUES()"));
            TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("UPDATE configuration SET ") + colonnes.join(QStringLiteral(",\n")),
                                params);
            // The pictures are appended as QImage and not as the bytes encoded above. That is why
            // each gets encoded again for parametres and a third time for its column of
            // configuration.
            QList<QPair<QString, QVariant>> tout = valeurs;
            tout.append({QStringLiteral("logo"), logo});
            tout.append({QStringLiteral("signature_responsable"), signature});
            FormerPath::EcrireParametresEtablissement(annee, tout);
        },
        {Session().Login, QStringLiteral("Modification des paramètres de l'établissement (année scolaire %1)").arg(annee),
         QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
}

// Fills the identity from the row of configuration, then lays the parameters of the year over it.
// A parameter replaces the row's value when it holds something, so the two sources are read in
// that order.
TIdentiteEnregistree LireIdentite()
{
    TTQDataModule* dm = TQDataModule;
    TClientDataSet* d = dm->ClientDataSetDonnees1;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, d,
                             QStringLiteral("SELECT id, nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, fax, "
                                            "adresse, localisation, ville, prefixe_region, region, region_en, "
                                            "prefixe_departement, departement, departement_en, civilite_responsable, "
                                            "nom_responsable, prefixe_qualite_responsable, qualite_responsable, "
                                            "code_etablissement, code_centre, age_min, age_max, logo, signature_responsable "
                                            "FROM configuration ORDER BY id LIMIT 1"));
    TIdentiteEnregistree r;
    // With no row, the identity keeps its initial values and Existe stays false, but the
    // parameters below can still fill it.
    r.Existe = !d->IsEmpty();
    // A reference into the result: the pointers taken from s further down write straight into what
    // is returned.
    TIdentiteEtablissement& s = r.Identite;
    if (r.Existe) {
        auto texte = [d](const char* colonne) { return d->FieldByName(QString::fromLatin1(colonne)).AsString(); };
        r.NomFr = texte("nom_fr");
        for (const auto& [colonne, champ] :
             QList<QPair<const char*, QString*>>{{"nom_en", &s.NomEn}, {"devise_fr", &s.DeviseFr}, {"devise_en", &s.DeviseEn},
                                                 {"boite_postale", &s.BoitePostale}, {"telephone", &s.Telephone},
                                                 {"fax", &s.Fax}, {"adresse", &s.Adresse}, {"localisation", &s.Localisation},
                                                 {"ville", &s.Ville}, {"prefixe_region", &s.PrefixeRegion}, {"region", &s.Region},
                                                 {"region_en", &s.RegionEn}, {"prefixe_departement", &s.PrefixeDepartement},
                                                 {"departement", &s.Departement}, {"departement_en", &s.DepartementEn},
                                                 {"civilite_responsable", &s.CiviliteResponsable},
                                                 {"nom_responsable", &s.NomResponsable},
                                                 {"prefixe_qualite_responsable", &s.PrefixeQualiteResponsable},
                                                 {"qualite_responsable", &s.QualiteResponsable},
                                                 {"code_etablissement", &s.CodeEtablissement}, {"code_centre", &s.CodeCentre}})
            *champ = texte(colonne);
        s.Logo = TParametre::BlobToPicture(d->FieldByName(QStringLiteral("logo")).AsBytes());
        s.Signature = TParametre::BlobToPicture(d->FieldByName(QStringLiteral("signature_responsable")).AsBytes());
        const TField ageMin = d->FieldByName(QStringLiteral("age_min"));
        const TField ageMax = d->FieldByName(QStringLiteral("age_max"));
        // The ages go into the result itself and not into the identity. A NULL column leaves the
        // field as it was, which differs from an age of 0.
        if (!ageMin.IsNull()) r.AgeMin = ageMin.AsInteger();
        if (!ageMax.IsNull()) r.AgeMax = ageMax.AsInteger();
    }
    // The dataset belongs to the data module and is shared, so it is closed as soon as its last
    // field has been copied.
    d->Close();
    // The 13 texts a parameter may override; with the two pictures below they make the fifteen
    // pairs. Columns outside the list, such as departement or fax, keep the value of the row even
    // if a parameter exists.
    const QMap<QString, QString*> textes{
        {QStringLiteral("nom_en"), &s.NomEn},
        {QStringLiteral("devise_fr"), &s.DeviseFr},
        {QStringLiteral("devise_en"), &s.DeviseEn},
        {QStringLiteral("boite_postale"), &s.BoitePostale},
        {QStringLiteral("telephone"), &s.Telephone},
        {QStringLiteral("ville"), &s.Ville},
        {QStringLiteral("prefixe_region"), &s.PrefixeRegion},
        {QStringLiteral("region"), &s.Region},
        {QStringLiteral("prefixe_departement"), &s.PrefixeDepartement},
        {QStringLiteral("civilite_responsable"), &s.CiviliteResponsable},
        {QStringLiteral("nom_responsable"), &s.NomResponsable},
        {QStringLiteral("prefixe_qualite_responsable"), &s.PrefixeQualiteResponsable},
        {QStringLiteral("qualite_responsable"), &s.QualiteResponsable},
    };
    const QMap<QString, QImage*> images{{QStringLiteral("logo"), &s.Logo},
                                        {QStringLiteral("signature_responsable"), &s.Signature}};
    const QString annee = Session().Annee;
    // Without a school year there is no year database to read parameters from, so the row alone is
    // the answer.
    if (annee.trimmed().isEmpty()) return r;
    // The cache object has to exist before the preload and stay in scope during the loop, so that
    // the lookups below are answered from memory and not by one query each.
    TParametre::TCache memoire;
    TParametre::TCache::Precharger(annee);
    for (const TColonneEtablissement& c : ColonnesEtablissement()) {
        const QString colonne = QLatin1String(c.Colonne);
        if (c.Image) {
            const QImage image = TParametre::GetParamValueBlob(annee, QLatin1String(c.Parametre));
            if (!image.isNull() && images.contains(colonne)) *images.value(colonne) = image;
        } else {
            const QString texte = TParametre::GetParamValueText(annee, QLatin1String(c.Parametre), QString());
            // A blank parameter does not erase the row: with "Yaoundé" in the row and spaces in
            // the parameter, "Yaoundé" stays. The blank test trims, but the value stored is the
            // untrimmed one.
            if (!texte.trimmed().isEmpty() && textes.contains(colonne)) *textes.value(colonne) = texte;
        }
    }
    return r;
}

} // namespace FormerPath

// A picture of that size that is not one flat colour.
QImage Image(int largeur, int hauteur, const QColor& couleur)
{
    QImage i(largeur, hauteur, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn; the picture,
    // and its encoded size, would otherwise vary.
    i.fill(Qt::white);
    QPainter p(&i);
    p.setPen(QPen(couleur, 9));
    // Each line joins x at the top to largeur - x at the bottom, so they all cross at the centre.
    // A width of 1200 gives 30 lines, the second from 40 to 1160; a width of 600 gives 15.
    for (int x = 0; x < largeur; x += 40) p.drawLine(x, 0, largeur - x, hauteur);
    p.drawEllipse(QRect(largeur / 8, hauteur / 8, largeur * 3 / 4, hauteur * 3 / 4));
    return i;
}

// The floor of the save: the same values in the same two places, each picture encoded once, one
// statement for each place and the journal row, in one transaction.
void Plancher(const TIdentiteEtablissement& s)
{
    const QString annee = Session().Annee;
    const QString base = QuoteIdentifier(YearDatabaseName(annee));
    // Encoded before the transaction starts, once each; the same bytes are then bound to
    // configuration and to parametres.
    const QByteArray logo = TParametre::PictureToBlob(s.Logo), signature = TParametre::PictureToBlob(s.Signature);
    // The values that go to both places, under their configuration column. The first statement
    // takes them all, and the second looks them up by the column of each pair.
    const QMap<QString, QVariant> valeurs{
        {QStringLiteral("nom_en"), s.NomEn.trimmed()},
        {QStringLiteral("devise_fr"), s.DeviseFr.trimmed()},
        {QStringLiteral("devise_en"), s.DeviseEn.trimmed()},
        {QStringLiteral("boite_postale"), s.BoitePostale.trimmed()},
        {QStringLiteral("telephone"), s.Telephone.trimmed()},
        {QStringLiteral("ville"), s.Ville.trimmed()},
        {QStringLiteral("prefixe_region"), s.PrefixeRegion.trimmed()},
        {QStringLiteral("region"), s.Region.trimmed()},
        {QStringLiteral("prefixe_departement"), s.PrefixeDepartement.trimmed()},
        {QStringLiteral("civilite_responsable"), s.CiviliteResponsable.trimmed()},
        {QStringLiteral("nom_responsable"), s.NomResponsable.trimmed()},
        {QStringLiteral("prefixe_qualite_responsable"), s.PrefixeQualiteResponsable.trimmed()},
        {QStringLiteral("qualite_responsable"), s.QualiteResponsable.trimmed()},
        {QStringLiteral("logo"), logo},
        {QStringLiteral("signature_responsable"), signature},
    };
    TQDataModule->StartTransaction();
    try {
        TSQLQuery conf(nullptr, TQDataModule->TQSQLConnection);
        QStringList affectations;
        // Adds the texts stored in configuration alone: 21 less the 13 in valeurs leaves 8, such
        // as fax and code_centre. The test keeps a column from being set twice in the same UPDATE.
        for (const auto& [colonne, valeur] : FormerPath::ColonnesTexte(s))
            if (!valeurs.contains(colonne)) {
                affectations << QStringLiteral("`%1` = :%1").arg(colonne);
                conf.Bind(colonne, valeur.trimmed());
            }
        for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) {
            affectations << QStringLiteral("`%1` = :%1").arg(it.key());
            conf.Bind(it.key(), it.value());
        }
        affectations << QStringLiteral("age_min = :age_min, age_max = :age_max");
        conf.Bind(QStringLiteral("age_min"), s.AgeMin);
        conf.Bind(QStringLiteral("age_max"), s.AgeMax);
        // With 8 texts, 15 shared values and 2 ages, one statement sets 25 columns. It has no
        // INSERT to fall back on, so it needs the row main puts in configuration beforehand.
        conf.SQL << QStringLiteral("UPDATE ") + base + QStringLiteral(".configuration SET ") + affectations.join(QStringLiteral(", "));
        conf.ExecSQL();
        TSQLQuery param(nullptr, TQDataModule->TQSQLConnection);
        QStringList lignes;
        int i = 0;
        for (const TColonneEtablissement& c : ColonnesEtablissement()) {
            // The index makes the placeholders unique within the one statement: the first pair
            // gives (:n0, :t0, :b0, :d0, :y0), the second (:n1, :t1, :b1, :d1, :y1).
            lignes << QStringLiteral("(:n%1, :t%1, :b%1, :d%1, :y%1)").arg(i);
            param.Bind(QStringLiteral("n%1").arg(i), QLatin1String(c.Parametre));
            // Exactly one of the two value columns is filled: a picture leaves valeur_text NULL, a
            // text leaves valeur_blob NULL.
            param.Bind(QStringLiteral("t%1").arg(i), c.Image ? QVariant() : valeurs.value(QLatin1String(c.Colonne)));
            param.Bind(QStringLiteral("b%1").arg(i), c.Image ? valeurs.value(QLatin1String(c.Colonne)) : QVariant());
            param.Bind(QStringLiteral("d%1").arg(i), QString::fromUtf8(c.Description));
            param.Bind(QStringLiteral("y%1").arg(i), c.Image ? QStringLiteral("IM") : QStringLiteral("CH"));
            ++i;
        }
        // The update clause needs a unique key on nom to recognise a parameter already there. The
        // description is left out of it, so one already stored is kept and the default serves new
        // rows alone.
        param.SQL << QStringLiteral("INSERT INTO ") + base + QStringLiteral(".parametres (nom, valeur_text, valeur_blob, description, type_param) VALUES ")
                         + lignes.join(QStringLiteral(", "))
                  << QStringLiteral("ON DUPLICATE KEY UPDATE valeur_text = VALUES(valeur_text), valeur_blob = VALUES(valeur_blob), "
                                    "type_param = VALUES(type_param)");
        param.ExecSQL();
        // The journal row is inside the same transaction, so it is kept or undone together with
        // the values it reports.
        TSQLQuery journal(nullptr, TQDataModule->TQSQLConnection);
        journal.SQL << QStringLiteral("INSERT INTO journal (utilisateur, libelle, poste, operation, domaine, `date`, heure) "
                                      "VALUES (:l, :x, 'bench', 'Modification', 'Gestion des elements de base', CURDATE(), "
                                      "CURTIME())");
        journal.Bind(QStringLiteral("l"), Session().Login);
        journal.Bind(QStringLiteral("x"), QStringLiteral("Modification des paramètres de l'établissement (année scolaire %1)").arg(annee));
        journal.ExecSQL();
    } catch (...) {
        // Undoes whatever was written, then passes the exception on, so that a failed run cannot
        // be counted as a fast one.
        TQDataModule->RollbackTransaction();
        throw;
    }
    TQDataModule->CommitTransaction();
}

// Prints one measure in milliseconds with its ratio to the floor given: 0.012 s against 0.004 s
// shows 12.00 and 3.00. The floor's own line is passed twice and so shows 1.00.
void Ligne(const char* quoi, const Measure& m, const Measure& plancher)
{
    std::printf("%-58s %10.2f %7.2f %6lld %6lld\n", quoi, m.seconds * 1000, m.seconds / plancher.seconds, (long long)m.count,
                (long long)m.rows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_school_form_save");
    // Overrides the sizes from the command line: the form reads and writes configuration and
    // parametres, so a larger school would just take longer to generate.
    o.size.students = 50;
    o.size.classes = 1;
    return BenchSupport::Run([&] {
        const BenchSupport::School ecole(o);
        TIdentiteEtablissement s;
        s.NomEn = QStringLiteral("Government Bilingual High School of Nkolbisson");
        s.DeviseFr = QStringLiteral("Discipline - Travail - Succès");
        s.DeviseEn = QStringLiteral("Discipline - Work - Success");
        s.BoitePostale = QStringLiteral("4032");
        s.Telephone = QStringLiteral("222 23 00 00");
        s.Ville = QStringLiteral("Yaoundé");
        s.PrefixeRegion = QStringLiteral("du");
        s.Region = QStringLiteral("Centre");
        s.PrefixeDepartement = QStringLiteral("du");
        s.Departement = QStringLiteral("Mfoundi");
        s.CiviliteResponsable = QStringLiteral("Mme");
        s.NomResponsable = QStringLiteral("Ngono Marie");
        s.PrefixeQualiteResponsable = QStringLiteral("La");
        s.QualiteResponsable = QStringLiteral("Directrice");
        s.AgeMin = 8;
        s.AgeMax = 30;
        s.Session = o.year;
        s.Logo = Image(1200, 1200, QColor(0, 128, 0));
        s.Signature = Image(600, 200, Qt::blue);
        // The row the form writes, as the first-run wizard leaves it.
        BenchSupport::Exec(QStringLiteral("DELETE FROM configuration"));
        BenchSupport::Exec(QStringLiteral("INSERT INTO configuration (nom_fr) VALUES ('Lycée de Nkolbisson')"));

        // This encoding serves the printed size alone and is outside all the measures.
        std::printf("school form, logo 1200 x 1200 (%lld bytes as stored), signature 600 x 200\n",
                    (long long)TParametre::PictureToBlob(s.Logo).size());
        std::printf("%-58s %10s %7s %6s %6s\n", "", "ms", "/floor", "stmts", "rows");
        // The former save leaves the server old versions of its pictures to purge: the floor and the
        // program's save are measured before it and after it, each line keeping its best.
        const auto meilleure = [](const Measure& a, const Measure& b) { return a.seconds <= b.seconds ? a : b; };
        const auto mesurerPlancher = [&] { return BestOf(Compter, [&] { Plancher(s); }); };
        // The unqualified name is the program's save; the former one is called through FormerPath.
        // A result of false is turned into an exception, since a save that gave up early would
        // otherwise look fast.
        const auto mesurerMaintenant = [&] {
            return BestOf(Compter, [&] {
                if (!EnregistrerIdentite(s)) throw Exception(QStringLiteral("save failed"));
            });
        };
        Measure plancher = mesurerPlancher();
        Measure maintenant = mesurerMaintenant();
        const Measure avant = BestOf(Compter, [&] {
            if (!FormerPath::EnregistrerIdentite(s)) throw Exception(QStringLiteral("former save failed"));
        });
        // meilleure returns one of the two measures whole, so the time, statements and rows
        // printed come from the same series of runs.
        maintenant = meilleure(maintenant, mesurerMaintenant());
        plancher = meilleure(plancher, mesurerPlancher());
        // What every save of the program pays besides its statements of data: the transaction, the
        // check of the year and the journal row (its workstation name and the server's clock).
        const Measure journal = BestOf(Compter, [&] {
            // The work passed is empty, so what is timed is the fixed cost around it. The journal
            // texts are those of the real save, to keep that row comparable.
            ExecuterEnTransaction([] {}, {Session().Login, QStringLiteral("Modification des paramètres de l'établissement (année "
                                                                          "scolaire %1)").arg(Session().Annee),
                                          QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
        });
        std::printf("save\n");
        Ligne("  former: each key read twice, written twice", avant, plancher);
        Ligne("  now: each place written once", maintenant, plancher);
        Ligne("  floor: one UPDATE, one INSERT, the journal row", plancher, plancher);
        Ligne("  the program's transaction with its journal row alone", journal, plancher);
        // The gain is the former time over the present one: 60 ms against 20 ms prints 3.0x.
        std::printf("  now against former: %.1fx faster, %lld statements fewer\n", avant.seconds / maintenant.seconds,
                    (long long)(avant.count - maintenant.count));

        // The floor decodes both pictures too, as the two openings do; without that, their ratio
        // to it would mostly show the cost of decoding. The pictures read are those left by the
        // saves above, so this part must come after them.
        const Measure lecturePlancher = BestOf(Compter, [&] {
            TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                                     QStringLiteral("SELECT * FROM configuration ORDER BY id LIMIT 1"));
            const QImage logo = TParametre::BlobToPicture(TQDataModule->ClientDataSetDonnees1->FieldByName(QStringLiteral("logo")).AsBytes());
            const QImage signature =
                TParametre::BlobToPicture(TQDataModule->ClientDataSetDonnees1->FieldByName(QStringLiteral("signature_responsable")).AsBytes());
            // Closed before the check, so that the shared dataset is not left open if the
            // exception is thrown.
            TQDataModule->ClientDataSetDonnees1->Close();
            if (logo.isNull() || signature.isNull()) throw Exception(QStringLiteral("no picture read"));
        });
        // The logo is checked in each run: an opening that found no picture would skip the
        // decoding and give a time that means nothing.
        const Measure lectureAvant = BestOf(Compter, [&] {
            if (FormerPath::LireIdentite().Identite.Logo.isNull()) throw Exception(QStringLiteral("former opening read no logo"));
        });
        const Measure lectureMaintenant = BestOf(Compter, [&] {
            // The unqualified name calls the program's own opening, under the same check as the
            // former one.
            if (LireIdentite().Identite.Logo.isNull()) throw Exception(QStringLiteral("opening read no logo"));
        });
        std::printf("opening\n");
        Ligne("  former: the row, then every parameter of the year", lectureAvant, lecturePlancher);
        Ligne("  now: the row and the parameters of the pairs", lectureMaintenant, lecturePlancher);
        Ligne("  floor: the row of configuration alone", lecturePlancher, lecturePlancher);
        std::printf("  now against former: %.1fx faster\n", lectureAvant.seconds / lectureMaintenant.seconds);
        std::fflush(stdout);
    });
}
