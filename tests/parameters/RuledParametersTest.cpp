// A parameter whose rule matters to what reads it (a bound, a list), stored outside that rule (by a
// former version of the program, or another program): every reader stops with the same word naming
// the parameter, the value, where to mend it and what its rule asks, never using it as it stands
// nor another value in its place. And the write of a parameter keeps the type the year holds for
// its key, and so its rule.

#include "DbTest.h"

#include "DonneesPV.h"
#include "DonneesStatistiques.h"
#include "DonneesTableauHonneur.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "ReglesParametres.h"
#include "UnitParametres.h"
#include "UniteFonctionReport.h"

#include <QImage>

#include <functional>

class RuledParameters : public DbTest {};

namespace {
// What a reader said: its value as text, or the message it raised.
QString Lu(const std::function<QString()>& lire)
{
    try {
        return lire();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
}

QString Arret(const QString& cle, const QString& valeur, const QString& menu, const QString& consigne)
{
    return QStringLiteral("Le paramètre %1 a une valeur incorrecte : « %2 ». Corrigez-le dans %3 (%4). Calcul interrompu.")
        .arg(cle, valeur, menu, consigne);
}
} // namespace

TEST_F(RuledParameters, AValueOutsideItsRuleStopsEveryReaderNamingIt)
{
    const QString liste = QStringLiteral("Paramètres > Modifier les paramètres");
    const QString propres = QStringLiteral("Paramètres > Paramètres propres à TALVEN Duruzi");
    const QString moyenne = QStringLiteral("tapez un nombre de 0 à 20, avec deux décimales au plus");
    const QString admission = QStringLiteral("REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS");
    const QString felicitations = QStringLiteral("REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH");
    const QString minimum = QStringLiteral("REPORT_MIN_SESSION_TO_BE_CLASSIFIED");
    const QString noteTrim = QStringLiteral("REPORT_TERM_MARK_COMPUTE_METHOD");
    const QString moyTrim = QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD");
    const QString moyAn = QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD");
    const QString format = QStringLiteral("REPORT_REPORT_TEMPLATE");
    const QString rappel = QStringLiteral("REPORT_TYPE_OF_MARK_TO_REMIND");
    const auto nombre = [](double v) { return QString::number(v); };
    // The readers of each key (what the computations, the lists and the cards take of it), the
    // first giving the value it read.
    const std::map<QString, std::vector<std::function<QString()>>> lecteurs{
        {admission,
         {[&] { return nombre(LireMoyenneAdmission(Year)); },  // the minutes
          [] { return QString::number(LireStatistiquesGenerales(STAT_SEQUENTIEL, "1", 0, false).size()); }}},
        {felicitations, {[&] { return nombre(MoyenneFelicitations(Year)); }}},  // the honour roll
        {minimum,
         {[&] { return QString::number(NbMinSessions(Year)); },  // the class computation
          [] {
              RecalculMoyenneAnnuelleDerogation("E1");  // a derogation's annual average
              return QString();
          }}},
        {noteTrim, {[&] { return MethodeNoteTrimestrielle(Year); }}},  // the term marks
        {moyTrim,
         {[&] { return LireMethodeMoyenne(Year, moyTrim); },  // the term cards
          [&] {
              QString m;
              GetMethodeCalculMoyenne(Year, moyTrim, m);  // the term averages
              return m;
          }}},
        {moyAn, {[&] { return LireMethodeMoyenne(Year, moyAn); }}},        // the annual cards
        {format, {[&] { return LireFormatBulletin(Year, "Golden"); }}},    // the cards
        {rappel, {[&] { return LireTypeRappelMoyenne(Year); }}},           // the reminder of the term cards
    };
    const QString choixNoteTrim = QStringLiteral("choisissez l'une des valeurs « MOY_SEQU » ou « MOY_EVAL »");
    const struct {
        QString cle, valeur;
        const char* type;  // the type the year holds for the key (a former write may have changed it)
        QString attendu;   // the word of every reader, or the value the first one reads
    } cas[] = {
        // A former version's value, out of the bounds, not a number, too many decimals.
        {admission, "25", "R", Arret(admission, "25", liste, moyenne)},
        {admission, "-3", "R", Arret(admission, "-3", liste, moyenne)},
        {admission, "abc", "R", Arret(admission, "abc", liste, moyenne)},
        {admission, "10,555", "R", Arret(admission, "10,555", liste, moyenne)},
        // The type the year holds does not change the rule its readers apply.
        {admission, "25", "CH", Arret(admission, "25", liste, moyenne)},
        {felicitations, "21", "R", Arret(felicitations, "21", liste, moyenne)},
        {felicitations, "abc", "R", Arret(felicitations, "abc", liste, moyenne)},
        {minimum, "9", "E", Arret(minimum, "9", propres, "tapez un nombre entier de 1 à 6, le nombre de séquences de l'année")},
        {noteTrim, "MOY_TOUT", "LOV", Arret(noteTrim, "MOY_TOUT", liste, choixNoteTrim)},
        {noteTrim, "MOY_TOUT", "CH", Arret(noteTrim, "MOY_TOUT", liste, choixNoteTrim)},
        {moyTrim, "Somme(Note_Ann*Coef)/Somme(Coef)", "LOV",
         Arret(moyTrim, "Somme(Note_Ann*Coef)/Somme(Coef)", liste,
               "choisissez l'une des valeurs « Somme(Moyenne par period)/NB_Period » ou « Somme(Note_Trim*Coef)/Somme(Coef) »")},
        {moyAn, "Moyenne", "LOV",
         Arret(moyAn, "Moyenne", liste,
               "choisissez l'une des valeurs « Somme(Moyenne par period)/NB_Period », « Somme(Moyenne_Trim)/NB_Trimestre » ou "
               "« Somme(Note_Ann*Coef)/Somme(Coef) »")},
        {format, "golden", "LOV", Arret(format, "golden", propres, "choisissez l'une des valeurs « Standard », « A4 » ou « Golden »")},
        {rappel, "Annuelle", "LOV", Arret(rappel, "Annuelle", propres, "choisissez l'une des valeurs « Séquentielle » ou « Trimestrielle »")},
        // Values their rules take, read without their blanks.
        {admission, " 12.5 ", "R", "12.5"},
        {felicitations, "15,25", "R", "15.25"},
        {minimum, " 5 ", "E", "5"},
        {noteTrim, "MOY_EVAL ", "LOV", "MOY_EVAL"},
        {format, "A4", "LOV", "A4"},
        {rappel, "Trimestrielle", "LOV", "Trimestrielle"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cle.toStdString() + " = «" + c.valeur.toStdString() + "», type " + c.type);
        const QVariantList avant = Rows(QStringLiteral("SELECT valeur_text, type_param FROM parametres WHERE nom = '%1'").arg(c.cle)).value(0);
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = '%1', type_param = '%2' WHERE nom = '%3'")
                 .arg(c.valeur, QLatin1String(c.type), c.cle));
        const bool arret = c.attendu.startsWith(QStringLiteral("Le paramètre"));
        const auto& lire = lecteurs.at(c.cle);
        for (size_t i = 0; i < lire.size(); ++i) {
            const QString lu = Lu(lire[i]);
            if (arret) EXPECT_EQ(lu, c.attendu) << "reader " << i;
            else if (i == 0) EXPECT_EQ(lu, c.attendu);
            else EXPECT_FALSE(lu.startsWith(QStringLiteral("Le paramètre"))) << "reader " << i << ": " << lu.toStdString();
        }
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = '%1', type_param = '%2' WHERE nom = '%3'")
                 .arg(avant.value(0).toString(), avant.value(1).toString(), c.cle));
    }
}

// A write that gives another type than the one the year holds for the key stores the value by the
// stored type, which stays: its rule goes on refusing what it refuses. A text for a picture key (or
// a picture for a text key) is refused, nothing written.
TEST_F(RuledParameters, AWriteKeepsTheTypeTheYearHoldsForTheKey)
{
    Session().Login = QStringLiteral("admin");
    const QString logo = QStringLiteral("REPORT_DISPLAY_LOGO_ON_REPORT");
    TParametre::Update(Year, logo, QStringLiteral("0"), QStringLiteral("Logo"), QStringLiteral("CH"), QImage());
    EXPECT_EQ(Rows("SELECT valeur_text, type_param FROM parametres WHERE nom = 'REPORT_DISPLAY_LOGO_ON_REPORT'"),
              QList<QVariantList>({{"0", "B"}}));
    try {
        TParametre::Update(Year, logo, QStringLiteral("oui"), QStringLiteral("Logo"), QStringLiteral("CH"), QImage());
        ADD_FAILURE() << "a yes/no parameter took « oui »";
    } catch (const ERefus& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Le paramètre REPORT_DISPLAY_LOGO_ON_REPORT (Logo) : « oui » est refusé : la valeur est 1 "
                                            "(oui) ou 0 (non). Rien n'a été enregistré."));
    }
    EXPECT_EQ(Scalar("SELECT valeur_text FROM parametres WHERE nom = 'REPORT_DISPLAY_LOGO_ON_REPORT'").toString(), "0");

    // A real written as a text: stored as a real, with a point.
    const QString felicitations = QStringLiteral("REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH");
    TParametre::Update(Year, felicitations, QStringLiteral("15,5"), QStringLiteral("essai"), QStringLiteral("CH"), QImage());
    EXPECT_EQ(Rows("SELECT valeur_text, type_param FROM parametres WHERE nom = 'REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH'"),
              QList<QVariantList>({{"15.5", "R"}}));

    // A picture key written with a text, and a text key with a picture: refused.
    const int journal = Count("journal");
    EXPECT_EQ(Lu([this] {
                  TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QStringLiteral("logo.bmp"), QStringLiteral("Logo"),
                                     QStringLiteral("CH"), QImage());
                  return QString();
              }),
              "Le paramètre TALVEN_LOGO_ETABLISSEMENT (Logo) est une image : il ne prend pas de texte. Rien n'a été enregistré.");
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_EQ(Lu([&] {
                  TParametre::Update(Year, QStringLiteral("TALVEN_SCHOOL_CITY"), QString(), QStringLiteral("Ville"), QStringLiteral("IM"),
                                     image);
                  return QString();
              }),
              "Le paramètre TALVEN_SCHOOL_CITY (Ville) est un texte : il ne prend pas d'image. Rien n'a été enregistré.");
    EXPECT_EQ(Count("journal"), journal);
    EXPECT_EQ(Rows("SELECT type_param FROM parametres WHERE nom IN ('TALVEN_LOGO_ETABLISSEMENT', 'TALVEN_SCHOOL_CITY') ORDER BY nom"),
              QList<QVariantList>({{"IM"}, {"CH"}}));
}
