// The read-once scope of the parameters: inside it a key is read from the server once, writes made
// through the parameters store are seen, and outside it every read goes to the server again.

#include "DbTest.h"

#include "RoundTrips.h"
#include "UnitParametres.h"

#include <QColor>

#include <thread>

class ParametersCache : public DbTest {};

TEST_F(ParametersCache, KeysAreReadOnceInsideTheScopeAndWritesAreSeen)
{
    const QString cle = QStringLiteral("REPORT_REPORT_TEMPLATE");
    TParametre::Update(Year, cle, QStringLiteral("A4"), QString(), QStringLiteral("LOV"), QImage());
    {
        const TParametre::TCache cache;
        EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden")), "A4");
        // A change behind the store's back is not seen while the scope lives...
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Standard' WHERE nom = '%1'").arg(cle));
        EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden")), "A4");
        // ...a missing key keeps its default, and is remembered as missing.
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("CLE_ABSENTE"), QStringLiteral("d")), "d");
        Exec(QStringLiteral("INSERT INTO parametres(nom, valeur_text, type_param) VALUES('CLE_ABSENTE', 'x', 'LOV')"));
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("CLE_ABSENTE"), QStringLiteral("d")), "d");
        // ...but a write through the store is.
        TParametre::Update(Year, cle, QStringLiteral("Golden"), QString(), QStringLiteral("LOV"), QImage());
        EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("A4")), "Golden");
        {
            const TParametre::TCache imbrique;
            EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("A4")), "Golden");
        }
        // The inner scope's end keeps the outer one.
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("CLE_ABSENTE"), QStringLiteral("d")), "d");
    }
    // Outside any scope, the server is read again.
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("CLE_ABSENTE"), QStringLiteral("d")), "x");
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Standard' WHERE nom = '%1'").arg(cle));
    EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("A4")), "Standard");
}

// A scope can start with every parameter of the year, read in one statement: the values are those
// of the rows, a change behind the store's back is not seen, and a key without a row still gives
// its default (and a row added later is then read on its own).
TEST_F(ParametersCache, TheWholeYearCanBeReadAtOnce)
{
    const QString cle = QStringLiteral("REPORT_REPORT_TEMPLATE");
    TParametre::Update(Year, cle, QStringLiteral("A4"), QStringLiteral("Modèle"), QStringLiteral("LOV"), QImage());
    const QString sansScope = TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden"));
    TParametre::TCache::Precharger(Year);  // outside a scope: nothing is kept
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Standard' WHERE nom = '%1'").arg(cle));
    EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden")), "Standard");
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'A4' WHERE nom = '%1'").arg(cle));
    {
        const TParametre::TCache cache;
        TParametre::TCache::Precharger(Year);
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Standard' WHERE nom = '%1'").arg(cle));
        EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden")), sansScope);
        const auto p = TParametre::GetByNom(Year, cle);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetDescription(), QStringLiteral("Modèle"));
        EXPECT_EQ(p->GetTypeParam(), QStringLiteral("LOV"));
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("CLE_ABSENTE"), QStringLiteral("d")), "d");
    }
    EXPECT_EQ(TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden")), "Standard");
}

// What a scope read can be given to another thread's scope (a batch's worker takes what its print
// read): that thread answers it from memory, pictures included, without a statement, and the
// change behind the store's back made in between is not seen there either.
TEST_F(ParametersCache, AnotherThreadsScopeTakesWhatThisOneRead)
{
    const QString cle = QStringLiteral("REPORT_REPORT_TEMPLATE"), logo = QStringLiteral("TALVEN_LOGO_ETABLISSEMENT");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    TParametre::Update(Year, cle, QStringLiteral("A4"), QString(), QStringLiteral("LOV"), QImage());
    TParametre::Update(Year, logo, QString(), QStringLiteral("Logo"), QStringLiteral("IM"), image);
    EXPECT_TRUE(TParametre::TCache::Lus().isEmpty());  // no live scope
    const TParametre::TCache cache;
    TParametre::TCache::Precharger(Year);
    const TParametre::TCache::TLus lus = TParametre::TCache::Lus();
    EXPECT_TRUE(lus.size() >= 2);
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Standard' WHERE nom = '%1'").arg(cle));
    QString texte;
    QImage lue;
    qint64 instructions = -1;
    std::thread autre([&] {
        const TParametre::TCache sien;
        TParametre::TCache::Reprendre(lus);
        const qint64 avant = StatementsRun();
        texte = TParametre::GetParamValueText(Year, cle, QStringLiteral("Golden"));
        lue = TParametre::GetParamValueBlob(Year, logo);
        instructions = StatementsRun() - avant;
    });
    autre.join();
    EXPECT_EQ(texte, QStringLiteral("A4"));
    EXPECT_EQ(lue.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(instructions, 0);
}
