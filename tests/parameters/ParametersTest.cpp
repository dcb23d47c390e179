// The settings store: the seeded catalogue, reading with the reader's default, writing (insert then
// update), text, real and picture values, and the refusal of an empty school year.

#include "DbTest.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QColor>
#include <QImage>
#include <QLocale>

// Drives TParametre's static readers and writers against a school year's database, then looks at
// the same rows with raw SQL, so that what is stored and what readers return are checked apart.
// Exact counts, keys expected to be absent and a journal expected to hold four rows make each test
// depend on a freshly seeded year. Some tests also change process-wide state (default locale,
// session rights, open transaction) and set it back before later steps rely on it.
class ParametersTest : public DbTest {};

TEST_F(ParametersTest, NewYearHoldsTheCatalogueWithItsAllowedValues)
{
    // An exact total: adding or removing a seeded parameter means changing this number too.
    EXPECT_EQ(Count(QStringLiteral("parametres")), 50);
    // Key spellings kept as the other modules write them.
    for (const char* key : {"TALVEN_HEADER_TILTE_1_FR", "TALVEN_HEADER_TILTE_3_EN", "REPORT_DISPLAY_REMEINDER_MARK",
                            "REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT", "REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH"})
        EXPECT_EQ(Count(QStringLiteral("parametres"), QStringLiteral("nom = '%1'").arg(QLatin1String(key))), 1) << key;
    // The usual spelling must be absent altogether. With a header key seeded under it, a reader
    // asking for the TILTE form would find no row and silently fall back on its default.
    EXPECT_EQ(Count(QStringLiteral("parametres"), QStringLiteral("nom LIKE '%TITLE%'")), 0);

    struct Seed { const char* key; const char* value; const char* type; };
    const Seed seeds[] = {{"REPORT_REPORT_TEMPLATE", "Golden", "LOV"},
                          {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "4", "E"},
                          {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", "10", "R"},
                          {"REPORT_DISPLAY_COMPETENCES_ON_REPORT", "0", "B"},
                          {"TALVEN_HEADER_TILTE_2_EN", "Peace-Work-Fatherland", "CH"},
                          {"REPORT_TYPE_OF_MARK_TO_REMIND", "Séquentielle", "LOV"}};
    // Keys and types are plain ASCII and go through QLatin1String, but values need fromUtf8:
    // "Séquentielle" read as Latin-1 would come out garbled and never match.
    for (const Seed& s : seeds) {
        const auto p = TParametre::GetByNom(Year, QLatin1String(s.key));
        // ASSERT rather than EXPECT, since the next lines dereference p: a key without a row has
        // to end the test here.
        ASSERT_TRUE(p) << s.key;
        EXPECT_EQ(p->GetValeurText(), QString::fromUtf8(s.value)) << s.key;
        EXPECT_EQ(p->GetTypeParam(), QLatin1String(s.type)) << s.key;
        EXPECT_FALSE(p->GetDescription().isEmpty()) << s.key;
    }
    const auto logo = TParametre::GetByNom(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->GetTypeParam(), QStringLiteral("IM"));
    // The seeded logo has a row but no picture in it, a different state from a missing key: the
    // row exists, so a reader gets a null image and not its default.
    EXPECT_TRUE(logo->GetValeurBlob().isNull());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT display FROM parametres WHERE nom = 'SCHOOLING_PHONE_NUMBER_REQUIRED'")).toString(),
              QStringLiteral("0"));

    QStringList templates;
    // The order of the ids is part of the check: the list must come out as A4, Standard, Golden,
    // not merely hold those three.
    for (const auto& r : Rows(QStringLiteral("SELECT valeur FROM parametres_values WHERE nom_parametre = 'REPORT_REPORT_TEMPLATE' ORDER BY id")))
        templates << r.first().toString();
    EXPECT_EQ(templates, (QStringList{QStringLiteral("A4"), QStringLiteral("Standard"), QStringLiteral("Golden")}));
    // Every LOV key has allowed values, and each seeded value is one of them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM parametres p WHERE p.type_param = 'LOV' AND NOT EXISTS "
                                    "(SELECT 1 FROM parametres_values v WHERE v.nom_parametre = p.nom AND v.valeur = p.valeur_text)"))
                  .toInt(),
              0);
}

TEST_F(ParametersTest, ReadersGetTheirDefaultOnlyWhenTheKeyHasNoRow)
{
    // Both keys are part of the seeded year, so their rows have to go before a default can be seen
    // at all.
    Exec(QStringLiteral("DELETE FROM parametres WHERE nom IN ('TALVEN_SCHOOL_LOCATION', 'TALVEN_CHIEF_QUALITY')"));
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_LOCATION"), QStringLiteral("Yaoundé")),
              QStringLiteral("Yaoundé"));
    // The same missing key asked again with another default gives the new one: the default belongs
    // to the call, and neither the first answer nor a new row is kept from the earlier read.
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_LOCATION"), QStringLiteral("Ville/City")),
              QStringLiteral("Ville/City"));
    // Qt compares a null QString and an empty one as equal, so these checks accept either form of
    // "no text".
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_CHIEF_QUALITY"), QString()), QString());
    EXPECT_FALSE(TParametre::GetByNom(Year, QStringLiteral("TALVEN_SCHOOL_LOCATION")));

    // A row with an empty or NULL text gives the empty text, not the default.
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = NULL WHERE nom = 'TALVEN_SCHOOL_CITY'"));
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_CITY"), QStringLiteral("défaut")), QString());
    // Nothing is written to this key first: the check counts on the seed leaving its text empty.
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_POBOX"), QStringLiteral("défaut")), QString());
    // A picture key read as text, and a text key read as a picture: empty, not the default.
    QImage fallback(2, 2, QImage::Format_RGB32);
    // A QImage built from a size has uninitialised pixels; filling it makes the comparison with
    // the returned fallback meaningful.
    fallback.fill(Qt::red);
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QStringLiteral("défaut")), QString());
    EXPECT_TRUE(TParametre::GetParamValueBlob(Year, QStringLiteral("TALVEN_SCHOOL_CITY"), fallback).isNull());
    // The one case here where the fallback comes back, because this key has no row.
    EXPECT_EQ(TParametre::GetParamValueBlob(Year, QStringLiteral("CLE_ABSENTE"), fallback), fallback);
}

TEST_F(ParametersTest, UpdateInsertsThenUpdatesAndValuesReadBackUnchanged)
{
    struct Case { const char* key; const char* type; const char* first; const char* second; const char* stored; };
    // Each case gives the text inserted first, the text written over it, and the form expected in
    // the table. For type CH the quote, the backslash and the trailing blank must survive
    // character for character, whereas type R is normalised: " 10,5 " loses its blanks and its
    // comma and becomes "10.5".
    const Case cases[] = {
        {"REPORT_ESSAI_TEXTE", "CH", "Lycée d'Etoug-Ebé \\ 1", "x\\' OR 1=1 -- ", "x\\' OR 1=1 -- "},
        {"REPORT_ESSAI_ENTIER", "E", "4", "6", "6"},
        // A real typed with the comma of a French workstation is stored with a point.
        {"REPORT_ESSAI_REEL", "R", "12.25", " 10,5 ", "10.5"},
        {"REPORT_ESSAI_BOOLEEN", "B", "1", "0", "0"},
    };
    for (const Case& c : cases) {
        const QString key = QLatin1String(c.key);
        // The key must be unknown at this point, or the first Update would not go through the
        // insert path.
        ASSERT_FALSE(TParametre::GetByNom(Year, key)) << c.key;
        TParametre::Update(Year, key, QString::fromUtf8(c.first), QStringLiteral("Essai"), QLatin1String(c.type), QImage());
        EXPECT_EQ(Count(QStringLiteral("parametres"), QStringLiteral("nom = '%1'").arg(key)), 1) << c.key;
        // The first values are already in their stored form ("12.25" has its point), so they read
        // back exactly as given.
        EXPECT_EQ(TParametre::GetParamValueText(Year, key, QStringLiteral("défaut")), QString::fromUtf8(c.first)) << c.key;
        // The default display flag is left to the table.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT display FROM parametres WHERE nom = '%1'").arg(key)).toString(), QStringLiteral("1"));

        // The second write goes through the overload taking a TParametre. The count staying at 1
        // shows that it changed the row instead of adding a second one.
        TParametre p(key, QString::fromUtf8(c.second), QStringLiteral("Essai modifié"), QLatin1String(c.type));
        TParametre::Update(Year, p);
        EXPECT_EQ(Count(QStringLiteral("parametres"), QStringLiteral("nom = '%1'").arg(key)), 1) << c.key;
        const auto back = TParametre::GetByNom(Year, key);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetValeurText(), QString::fromUtf8(c.stored)) << c.key;
        EXPECT_EQ(back->GetDescription(), QStringLiteral("Essai modifié"));
    }
    // Stored reals read the same whatever the workstation's separator.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Under a French default locale "10.5" is not a number, as the decimal sign there is a comma.
    // Getting 10.5 back shows that the reader parses the stored point without asking the locale.
    EXPECT_DOUBLE_EQ(TParametre::GetParamValueFloat(Year, QStringLiteral("REPORT_ESSAI_REEL"), 0), 10.5);
    EXPECT_DOUBLE_EQ(TParametre::GetParamValueFloat(Year, QStringLiteral("REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS"), 0), 10.0);
    // This row exists but its text, "x\' OR 1=1 -- ", is no number: a real reader then gives its
    // default, unlike the text reader, which keeps to the row.
    EXPECT_DOUBLE_EQ(TParametre::GetParamValueFloat(Year, QStringLiteral("REPORT_ESSAI_TEXTE"), 7.5), 7.5);
    EXPECT_DOUBLE_EQ(TParametre::GetParamValueFloat(Year, QStringLiteral("CLE_ABSENTE"), 14), 14);
    // The default locale is shared by the whole process; left French, it would change how later
    // code formats and parses numbers.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ParametersTest, PicturesRoundTripAndBelongToTheirReader)
{
    QImage logo(24, 16, QImage::Format_RGB32);
    logo.fill(QColor(10, 120, 200));
    // One reddish pixel per column, stepping down a row each time and wrapping at 16 (column 17 is
    // marked on row 1). With no symmetry in the picture, flipped rows or swapped red and blue
    // would show.
    for (int x = 0; x < 24; ++x) logo.setPixelColor(x, x % 16, QColor(250, 5, 5));

    TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), logo);
    // "BM" is the signature opening a BMP file, so this fixes the stored encoding. Being lossless,
    // it allows the exact pixel comparison below.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT LEFT(valeur_blob, 2) FROM parametres WHERE nom = 'TALVEN_LOGO_ETABLISSEMENT'")).toString(),
              QStringLiteral("BM"));
    QImage read = TParametre::GetParamValueBlob(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"));
    ASSERT_FALSE(read.isNull());
    // QImage equality also looks at the pixel format, and a decoded picture may come back in
    // another one than it was saved in, hence the conversion first.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), logo);

    // What the reader does with its picture does not reach the next reader.
    read.fill(Qt::black);
    EXPECT_EQ(TParametre::GetParamValueBlob(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT")).convertToFormat(QImage::Format_RGB32), logo);

    // A new picture key is inserted; saving a null picture empties the column.
    TParametre::Update(Year, QStringLiteral("TALVEN_STAMP_ESSAI"), QString(), QStringLiteral("Cachet"), QStringLiteral("IM"), logo);
    EXPECT_EQ(TParametre::GetParamValueBlob(Year, QStringLiteral("TALVEN_STAMP_ESSAI")).size(), logo.size());
    TParametre::Update(Year, QStringLiteral("TALVEN_STAMP_ESSAI"), QString(), QStringLiteral("Cachet"), QStringLiteral("IM"), QImage());
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT valeur_blob FROM parametres WHERE nom = 'TALVEN_STAMP_ESSAI'")).isNull());
    // The row is still there with a NULL picture, so the logo passed as fallback must not come
    // back.
    EXPECT_TRUE(TParametre::GetParamValueBlob(Year, QStringLiteral("TALVEN_STAMP_ESSAI"), logo).isNull());
}

TEST_F(ParametersTest, EmptySchoolYearIsRefused)
{
    const QString message = QStringLiteral("Vous devez passer l'année scolaire.");
    // Takes the call as a function so that it runs inside the try. Returning normally is recorded
    // as a failure, and the exact message is compared so that some other Exception does not pass
    // for the refusal.
    auto expectRefused = [&](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, message);
        }
    };
    // A year made only of blanks counts as empty.
    expectRefused([] { TParametre::GetByNom(QStringLiteral("  "), QStringLiteral("TALVEN_SCHOOL_CITY")); });
    expectRefused([] { TParametre::GetParamValueText(QString(), QStringLiteral("TALVEN_SCHOOL_CITY"), QStringLiteral("x")); });
    expectRefused([] { TParametre::GetParamValueBlob(QString(), QStringLiteral("TALVEN_LOGO_ETABLISSEMENT")); });
    expectRefused([] {
        TParametre::Update(QString(), QStringLiteral("REPORT_NOUVEAU"), QStringLiteral("1"), QStringLiteral("d"), QStringLiteral("B"), QImage());
    });
    // The refused write must not have landed in the tests' own year instead.
    EXPECT_EQ(Count(QStringLiteral("parametres"), QStringLiteral("nom = 'REPORT_NOUVEAU'")), 0);
    // Another year's database is reached through its own name.
    EXPECT_THROW(TParametre::GetByNom(QStringLiteral("1900/1901"), QStringLiteral("TALVEN_SCHOOL_CITY")), EDatabaseError);
}

// A change of a parameter is a write of the school year like any other: refused in a year the login
// may not write, in one transaction with its journal row, nothing left when any part of it fails.
// Inside a transaction its caller has opened (the first-run wizard's), its statements alone join it.
TEST_F(ParametersTest, UpdateIsAWriteOfTheYearWithItsJournalRow)
{
    const QString ville = QStringLiteral("TALVEN_SCHOOL_CITY");
    const QString logo = QStringLiteral("TALVEN_LOGO_ETABLISSEMENT");
    // Reads the value afresh at each call; the default "absente" makes a lost row stand out from a
    // wrong value.
    auto valeur = [&] { return TParametre::GetParamValueText(Year, ville, QStringLiteral("absente")); };
    // Each journal row becomes one text, its four columns joined by bars, in the order of numero,
    // so a whole history compares with a plain list.
    auto journal = [&] {
        QStringList out;
        for (const auto& r : Rows(QStringLiteral("SELECT utilisateur, operation, domaine, libelle FROM journal ORDER BY numero")))
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()}.join(QLatin1Char('|'));
        return out;
    };
    auto ligne = [](const QString& texte) {
        return QStringLiteral("admin|Modification|Gestion des elements de base|Modification du paramètre: ") + texte;
    };

    TParametre::Update(Year, ville, QStringLiteral("Douala"), QStringLiteral("Ville"), QStringLiteral("CH"), QImage());
    // The journal is expected to show the value as stored, 10.5, and not as typed.
    TParametre::Update(Year, QStringLiteral("REPORT_ESSAI_REEL"), QStringLiteral(" 10,5 "), QStringLiteral("Essai"), QStringLiteral("R"), QImage());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    TParametre::Update(Year, logo, QString(), QStringLiteral("Logo"), QStringLiteral("IM"), image);
    // A null picture is journalled too, with its own wording, so emptying a logo can be told from
    // setting one.
    TParametre::Update(Year, logo, QString(), QStringLiteral("Logo"), QStringLiteral("IM"), QImage());
    EXPECT_EQ(valeur(), QStringLiteral("Douala"));
    EXPECT_EQ(journal(), (QStringList{ligne(QStringLiteral("TALVEN_SCHOOL_CITY = Douala")),
                                      ligne(QStringLiteral("REPORT_ESSAI_REEL = 10.5")),
                                      ligne(QStringLiteral("TALVEN_LOGO_ETABLISSEMENT = (IMAGE)")),
                                      ligne(QStringLiteral("TALVEN_LOGO_ETABLISSEMENT = (aucune image)"))}));
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // The journal row refused by the server: the value is not kept either.
    Exec(QStringLiteral("CREATE TRIGGER refus_journal BEFORE INSERT ON journal FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du serveur'"));
    // The trigger makes the journal insert fail, and the parameter's change has to be undone with
    // it: the city stays Douala.
    EXPECT_THROW(TParametre::Update(Year, ville, QStringLiteral("Edéa"), QStringLiteral("Ville"), QStringLiteral("CH"), QImage()),
                 EDatabaseError);
    // Dropped before going on, as the allowed write further down needs its journal row to be
    // accepted.
    Exec(QStringLiteral("DROP TRIGGER refus_journal"));
    EXPECT_EQ(valeur(), QStringLiteral("Douala"));
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // A past year: written only by a user holding "Modifier les Archives".
    struct Case { bool archives; const char* ecrit; } cases[] = {{false, "Douala"}, {true, "Kribi"}};
    // The order of the cases matters: the refused write comes first and must leave Douala; the
    // allowed one then stores Kribi, which the last step of the test starts from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archives);
        Session().AnneeActive = false;
        Session().CanEditArchive = c.archives;
        const int lignes = int(journal().size());
        try {
            TParametre::Update(Year, ville, QStringLiteral("Kribi"), QStringLiteral("Ville"), QStringLiteral("CH"), QImage());
            // Reached only when Update did not throw, so it fails the case without the right; the
            // handler's first check does the reverse for the case with it.
            EXPECT_TRUE(c.archives) << "no refusal";
        } catch (const Exception& e) {
            EXPECT_FALSE(c.archives) << e.Message.toStdString();
            EXPECT_EQ(e.Message, QStringLiteral("L'année scolaire %1 n'est pas l'année active : ses données ne peuvent être modifiées "
                                                "que par un utilisateur ayant le droit « Modifier les Archives ».")
                                     .arg(Year));
        }
        EXPECT_EQ(valeur(), QLatin1String(c.ecrit));
        // Counted from just before the write: one more row when it is allowed, none when it is
        // refused.
        EXPECT_EQ(journal().size(), lignes + (c.archives ? 1 : 0));
    }
    // Back to an active year, so that the last step tests the caller's transaction and not the
    // archive right.
    Session().AnneeActive = true;

    // Inside the caller's transaction: no second transaction, no journal row of its own; the
    // caller's rollback takes the value back.
    const int lignes = int(journal().size());
    TQDataModule->StartTransaction();
    TParametre::UpdateDansTransaction(Year, ville, QStringLiteral("Limbé"), QStringLiteral("Ville"), QStringLiteral("CH"), QImage());
    // The transaction must still be open after the call: had the update committed or rolled back
    // by itself, the caller's rollback would no longer decide the fate of Limbé.
    EXPECT_TRUE(TQDataModule->TQSQLConnection->InTransaction());
    TQDataModule->RollbackTransaction();
    EXPECT_EQ(valeur(), QStringLiteral("Kribi"));
    EXPECT_EQ(journal().size(), lignes);
}
