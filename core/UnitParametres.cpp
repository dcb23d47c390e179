#include "UnitParametres.h"

#include "ColonnesBulletin.h"
#include "ColonnesEtablissement.h"
#include "EcritureEnTransaction.h"
#include "ImageBmp.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLocale>

#include "MemoireDuFil.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <optional>

namespace {

const QString kIM = QStringLiteral("IM");

// The parameters read while a TParametre::TCache of this thread lives: key year + name, no value
// when no row. Each thread has its own (a batch's worker threads open their own scope).
struct CacheParametres {
    QHash<QString, std::optional<TParametre>> lus;
};
using Memoire = TMemoireDuFil<CacheParametres>;
QString CleCache(const QString& annee, const QString& nom) { return annee.trimmed() + QLatin1Char('\n') + nom; }
// The key of the school's French name among them: no year, which no parameter's key has.
const QString kCleNomEtablissement = QStringLiteral("\nconfiguration.nom_fr");

// The back-quoted year database of a school-year code; raises for an empty code.
QString QuotedYearDatabase(const QString& annee)
{
    if (annee.trimmed().isEmpty()) throw Exception(MSG_PASSER_ANNEE);
    return QuoteIdentifier(YearDatabaseName(annee.trimmed()));
}

} // namespace

TParametre::TParametre(const QString& Nom, const QString& ValeurText, const QString& Description, const QString& TypeParam)
    : Nom(Nom), ValeurText(ValeurText), Description(Description), TypeParam(TypeParam)
{
}

TParametre::TParametre(const QString& Nom, const QString& Description, const QString& TypeParam, const QByteArray& ValeurBlob)
    : Nom(Nom), ValeurBlob(BlobToPicture(ValeurBlob)), Description(Description), TypeParam(TypeParam)
{
}

TParametre::TParametre(const QString& Nom, const QString& ValeurText, const QString& Description, const QString& TypeParam,
                       const QByteArray& ValeurBlob)
    : Nom(Nom), ValeurText(ValeurText), ValeurBlob(BlobToPicture(ValeurBlob)), Description(Description), TypeParam(TypeParam)
{
}

QByteArray TParametre::PictureToBlob(const QImage& picture)
{
    if (picture.isNull()) return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    // The file keeps no alpha channel: a transparent part is stored as it prints, over white.
    if (!writer.write(ImageSurFondBlanc(picture)))
        throw Exception(QStringLiteral("Impossible d'enregistrer l'image : ") + writer.errorString());
    return bytes;
}

QImage TParametre::BlobToPicture(const QByteArray& data)
{
    return LireImageStockee(data);
}

QString TParametre::NormalizeReal(const QString& text)
{
    QString t = text.trimmed();
    if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    return ok ? t : text.trimmed();
}

TParametre::TCache::TCache() { Memoire::Ouvrir(); }

TParametre::TCache::~TCache() { Memoire::Fermer(); }

namespace {
// The parameters of the year (the one named, when a name is given), as they are read; the row
// named locked until the end of the caller's transaction when Verrou.
TClientDataSet& OuvrirParametres(TEntityQuery& chain, const QString& AnneeScolaire, const std::optional<QString>& Nom = std::nullopt,
                                 bool Verrou = false)
{
    QStringList sql{QStringLiteral("SELECT `P`.`nom`, `P`.`valeur_text`, `P`.`valeur_blob`, `P`.`description`, `P`.`type_param`"),
                    QStringLiteral("FROM ") + QuotedYearDatabase(AnneeScolaire) + QStringLiteral(".`parametres` `P`")};
    if (!Nom) return chain.Open(sql);
    sql << QStringLiteral("WHERE `P`.`nom` = :nom") + (Verrou ? QStringLiteral(" FOR UPDATE") : QString());
    return chain.Open(sql, {{QStringLiteral("nom"), *Nom}});
}

// The parameter of the current row.
TParametre ParametreDeLigne(TDataSet& data)
{
    const QString type = data.FieldByName(QStringLiteral("type_param")).AsString();
    const QString nom = data.FieldByName(QStringLiteral("nom")).AsString();
    const QString description = data.FieldByName(QStringLiteral("description")).AsString();
    return type == kIM ? TParametre(nom, description, type, data.FieldByName(QStringLiteral("valeur_blob")).AsBytes())
                       : TParametre(nom, data.FieldByName(QStringLiteral("valeur_text")).AsString(), description, type);
}

std::unique_ptr<TParametre> LireParametre(const QString& AnneeScolaire, const QString& Nom, bool Verrou = false)
{
    TEntityQuery chain(QStringLiteral("ProviderDonneeGetParamByNom"), true);
    TClientDataSet& data = OuvrirParametres(chain, AnneeScolaire, Nom, Verrou);
    if (data.IsEmpty()) return nullptr;
    data.First();
    return std::make_unique<TParametre>(ParametreDeLigne(data));
}
} // namespace

std::unique_ptr<TParametre> TParametre::GetByNom(const QString& AnneeScolaire, const QString& Nom)
{
    CacheParametres* cache = Memoire::Active();
    if (!cache) return LireParametre(AnneeScolaire, Nom);
    const QString cle = CleCache(AnneeScolaire, Nom);
    auto it = cache->lus.constFind(cle);
    if (it == cache->lus.constEnd()) {
        std::unique_ptr<TParametre> p = LireParametre(AnneeScolaire, Nom);
        it = cache->lus.insert(cle, p ? std::optional<TParametre>(*p) : std::nullopt);
    }
    return it->has_value() ? std::make_unique<TParametre>(**it) : nullptr;
}

void TParametre::TCache::Precharger(const QString& AnneeScolaire)
{
    CacheParametres* cache = Memoire::Active();
    if (!cache) return;
    TEntityQuery chain(QStringLiteral("ProviderDonneeGetParamByNom"), true);
    TClientDataSet& data = OuvrirParametres(chain, AnneeScolaire);
    QHash<QString, std::optional<TParametre>> lus;
    for (data.First(); !data.Eof(); data.Next())
        lus.insert(CleCache(AnneeScolaire, data.FieldByName(QStringLiteral("nom")).AsString()), ParametreDeLigne(data));
    for (auto it = lus.cbegin(); it != lus.cend(); ++it) cache->lus.insert(it.key(), it.value());
}

TParametre::TCache::TLus TParametre::TCache::Lus()
{
    const CacheParametres* cache = Memoire::Active();
    return cache ? cache->lus : TLus();
}

void TParametre::TCache::Reprendre(const TLus& Lus)
{
    CacheParametres* cache = Memoire::Active();
    if (!cache) return;
    if (cache->lus.isEmpty()) {
        cache->lus = Lus;  // shared until one of the two changes
        return;
    }
    for (auto it = Lus.cbegin(); it != Lus.cend(); ++it) cache->lus.insert(it.key(), it.value());
}

QString TParametre::GetParamValueText(const QString& AnneeScolaire, const QString& Nom, const QString& DefaultValue)
{
    const auto p = GetByNom(AnneeScolaire, Nom);
    return p ? p->GetValeurText() : DefaultValue;
}

QImage TParametre::GetParamValueBlob(const QString& AnneeScolaire, const QString& Nom, const QImage& DefaultValue)
{
    const auto p = GetByNom(AnneeScolaire, Nom);
    return p ? p->GetValeurBlob() : DefaultValue;
}

double TParametre::GetParamValueFloat(const QString& AnneeScolaire, const QString& Nom, double DefaultValue)
{
    const auto p = GetByNom(AnneeScolaire, Nom);
    if (!p) return DefaultValue;
    bool ok = false;
    const double v = QLocale::c().toDouble(NormalizeReal(p->GetValeurText()), &ok);
    return ok ? v : DefaultValue;
}

namespace {
// The type a write of the key stores: the one the year holds for it stands (the key's rule follows
// it); the caller's for a key the year does not hold yet, or holds without a type.
QString TypeEcrit(const TParametre* Stocke, const QString& TypeParam)
{
    return Stocke && !Stocke->GetTypeParam().trimmed().isEmpty() ? Stocke->GetTypeParam() : TypeParam;
}
} // namespace

void TParametre::UpdateDansTransaction(const QString& AnneeScolaire, const QString& Nom, const QString& ValeurText,
                                       const QString& Description, const QString& TypeParam, const QImage& ValeurBlob)
{
    const QString db = QuotedYearDatabase(AnneeScolaire);
    if (CacheParametres* cache = Memoire::Active()) cache->lus.remove(CleCache(AnneeScolaire, Nom));
    // The row of the key, locked until the commit: two writes of the key read it one after the other.
    const std::unique_ptr<TParametre> stocke = LireParametre(AnneeScolaire, Nom, true);
    const bool exists = stocke != nullptr;
    const QString type = TypeEcrit(stocke.get(), TypeParam);
    const bool picture = type == kIM;
    // The description the caller gives, else the one the year holds.
    const QString description = Description.trimmed().isEmpty() && exists ? stocke->GetDescription() : Description;
    const QString nomParametre = description.trimmed().isEmpty() ? Nom : QStringLiteral("%1 (%2)").arg(Nom, description.trimmed());
    // A picture for a key of text, or a text for a key of a picture, is no value of the key.
    if (picture != (TypeParam == kIM))
        throw ERefusValeurParametre(
            (picture ? QStringLiteral("Le paramètre %1 est une image : il ne prend pas de texte. Rien n'a été enregistré.")
                     : QStringLiteral("Le paramètre %1 est un texte : il ne prend pas d'image. Rien n'a été enregistré."))
                .arg(nomParametre));
    // The value its rule does not take is refused here, whoever writes it.
    if (!picture)
        if (const QString refus = RefusValeurParametre(AnneeScolaire, Nom, type, description, ValeurText); !refus.isEmpty())
            throw ERefusValeurParametre(refus);
    const QString column = picture ? QStringLiteral("`valeur_blob`") : QStringLiteral("`valeur_text`");
    const QString param = picture ? QStringLiteral(":valeur_blob") : QStringLiteral(":valeur_text");
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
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
        const QByteArray blob = PictureToBlob(ValeurBlob);
        query.Bind(QStringLiteral("valeur_blob"), blob.isEmpty() ? QVariant() : QVariant(blob));
    } else {
        query.Bind(QStringLiteral("valeur_text"), type == QLatin1String("R") ? NormalizeReal(ValeurText) : ValeurText);
    }
    query.Bind(QStringLiteral("description"), description);
    query.Bind(QStringLiteral("type_param"), type);
    query.ExecSQL();
    // A key of the school's identity: its column of configuration holds the same value.
    EcrireColonneDuParametre(AnneeScolaire, Nom, ValeurText, ValeurBlob);
    // A report-card setting: its column of configuration says what the cards now print.
    EcrireColonneBulletinDuParametre(AnneeScolaire, Nom);
}

void TParametre::OublierLus(const QString& AnneeScolaire, const QStringList& Noms)
{
    if (CacheParametres* cache = Memoire::Active()) {
        for (const QString& nom : Noms) cache->lus.remove(CleCache(AnneeScolaire, nom));
        cache->lus.remove(kCleNomEtablissement);  // written with the school's other columns
    }
}

namespace {
std::optional<QString> LireNomEtablissementFr()
{
    TEntityQuery chain(QStringLiteral("providerdonneeNomEtablissementFr"), true);
    TClientDataSet& data = chain.Open({QStringLiteral("SELECT nom_fr"), QStringLiteral("FROM configuration")});
    if (data.IsEmpty()) return std::nullopt;
    data.First();
    return data.FieldByName(QStringLiteral("nom_fr")).AsString();
}
} // namespace

std::optional<QString> TParametre::NomEtablissementFr()
{
    CacheParametres* cache = Memoire::Active();
    if (!cache) return LireNomEtablissementFr();
    auto it = cache->lus.constFind(kCleNomEtablissement);
    if (it == cache->lus.constEnd()) {
        const std::optional<QString> nom = LireNomEtablissementFr();
        it = cache->lus.insert(kCleNomEtablissement,
                               nom ? std::optional<TParametre>(TParametre(QStringLiteral("nom_fr"), *nom, QString(), QString()))
                                   : std::nullopt);
    }
    return it->has_value() ? std::optional<QString>((*it)->GetValeurText()) : std::nullopt;
}

void TParametre::Update(const QString& AnneeScolaire, const QString& Nom, const QString& ValeurText,
                        const QString& Description, const QString& TypeParam, const QImage& ValeurBlob)
{
    // The journal writes the value as it is stored, by the type the year holds for the key.
    const QString type = TypeEcrit(LireParametre(AnneeScolaire, Nom).get(), TypeParam);
    QString valeur;
    if (TypeParam != kIM) valeur = type == QLatin1String("R") ? NormalizeReal(ValeurText) : ValeurText;
    else valeur = ValeurBlob.isNull() ? QStringLiteral("(aucune image)") : QStringLiteral("(IMAGE)");
    ExecuterEnTransaction([&] { UpdateDansTransaction(AnneeScolaire, Nom, ValeurText, Description, TypeParam, ValeurBlob); },
                          {Session().Login, QStringLiteral("Modification du paramètre: ") + Nom + QStringLiteral(" = ") + valeur,
                           QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
    // A setting the login keeps acts at once.
    RelireReglagesDeSession(AnneeScolaire, Nom);
}

void TParametre::Update(const QString& AnneeScolaire, const TParametre& Parametre)
{
    Update(AnneeScolaire, Parametre.GetNom(), Parametre.GetValeurText(), Parametre.GetDescription(),
           Parametre.GetTypeParam(), Parametre.GetValeurBlob());
}
