// The editor of the matricule formats: one row per scope, the example generated from the stored
// format, the formats refused because they could make no matricule.

#include "DernierMessage.h"
#include "DonneesClasses.h"
#include "DonneesMatricule.h"
#include "DonneesNiveaux.h"
#include "ExamsFixture.h"
#include "Poste.h"
#include "UnitGenerationMatricule.h"
#include "UniteCParamMatricule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

// Drives the matricule format form against the test database: fields are filled as a user would,
// the save button's handler is called, then the messages shown and the stored row are checked.
// Composante fills the fields of one part of a format (prefix, infix or suffix), and Stored reads
// a scope's row back as one text with bars between the columns. The first test follows saves,
// reloads and a change of scope on one form, so its steps depend on those before. The second runs
// a table of formats, refused ones first, through another form. The last deletes the class or
// level between filling the form and saving it.
class MatriculeFormatsTest : public ExamsTest {
protected:
    // Sets a component: state (-1 none), class (-1 none), fixed value, lengths.
    static void Composante(QComboBox* etat, int e, QComboBox* classe = nullptr, int c = -1, QLineEdit* valeur = nullptr,
                           const QString& v = {}, QLineEdit* min = nullptr, const QString& mi = {}, QLineEdit* max = nullptr,
                           const QString& ma = {})
    {
        // The state goes first because choosing it enables or disables the other fields of the
        // component. A null widget pointer means that field is left as it stands.
        etat->setCurrentIndex(e);
        // With a list passed and c left at -1, the selection is cleared, which is how a generated
        // component without class is made.
        if (classe) classe->setCurrentIndex(c);
        if (valeur) valeur->setText(v);
        if (min) min->setText(mi);
        if (max) max->setText(ma);
    }
    QString Stored(const QString& level, const QString& code)
    {
        const auto rows = Rows(QStringLiteral("SELECT prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, infixe_max, "
                                              "infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char FROM generation_matricule "
                                              "WHERE `level` = '%1' AND code_entite = '%2'")
                                   .arg(level, code));
        // No row gives an empty text. A row that exists cannot be mistaken for it: twelve columns
        // joined give at least eleven bars.
        if (rows.isEmpty()) return {};
        QStringList out;
        // NULL and an empty text both come out as nothing between two bars.
        for (const QVariant& v : rows.first()) out << v.toString();
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(MatriculeFormatsTest, OneRowPerScopeChangedInPlaceWithAnExample)
{
    ASSERT_TRUE(MenuRegistry::IsRegistered(QStringLiteral("MenuItemParamtreGenerationMatricules")));
    TFormGenerationMatricule f;
    EXPECT_EQ(f.ComboBoxPortee->currentIndex(), -1);
    EXPECT_FALSE(f.EditExemple->isEnabled());
    f.ComboBoxPortee->setCurrentIndex(TFormGenerationMatricule::PorteeEtablissement);
    EXPECT_FALSE(f.ComboBoxSection->isEnabled());
    EXPECT_TRUE(f.EditExemple->text().isEmpty());  // no format yet

    // "LT" fixed (typed with blanks), no infix, three digits.
    Composante(f.ComboBoxPrefixeValeurGenereeAbsente, TFormGenerationMatricule::EtatValeur, nullptr, -1, f.EditPrefixeValeur,
               QStringLiteral("  LT "));
    // A fixed value opens the value field and closes the lengths; the generated suffix below does
    // the reverse, opening the class list and closing the value.
    EXPECT_TRUE(f.EditPrefixeValeur->isEnabled());
    EXPECT_FALSE(f.JvValidateEditMinPrefixe->isEnabled());
    Composante(f.ComboBoxInfixeValeurGenereeAbsente, TFormGenerationMatricule::EtatAbsente);
    // Class 2 is the digits, and equal minimum and maximum lengths of 3 leave exactly three of
    // them.
    Composante(f.ComboBoxSuffixeValeurGenereeAbsente, TFormGenerationMatricule::EtatGeneree, f.ComboBoxSuffixeChar, 2, nullptr, {},
               f.JvValidateEditMinSuffixe, QStringLiteral("3"), f.JvValidateEditMaxSuffixe, QStringLiteral("3"));
    EXPECT_TRUE(f.ComboBoxSuffixeChar->isEnabled());
    EXPECT_FALSE(f.EditSuffixeValeur->isEnabled());
    // The save names the scope of the format and shows a matricule it makes.
    const QStringList dit = Shown([&] { f.ButtonEnregistrerClick(); });
    // ASSERT rather than EXPECT, since dit[0] is read next and would be out of range on an empty
    // list.
    ASSERT_EQ(dit.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Le format des matricules de tout l'établissement a été enregistré\\.\r\n"
                                                  "Exemple de matricule : LT[0-9]{3}$"))
                    .match(dit[0])
                    .hasMatch())
        << dit[0].toStdString();
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    // Level 0 with code #### is the key of the whole school. The value lost its blanks, "#" marks
    // the absent infix and "*" the generated suffix, followed by minimum 3, maximum 3 and class 2.
    EXPECT_EQ(Stored("0", "####"), QStringLiteral("LT|0|0|0|#|0|0|0|*|3|3|2"));

    // Shown again, with an example of the format.
    f.ComboBoxPortee->setCurrentIndex(-1);
    // The scope was set to none just before because QComboBox signals no change when the same
    // index is set again. The return to the scope is what makes the form read the stored row.
    f.ComboBoxPortee->setCurrentIndex(TFormGenerationMatricule::PorteeEtablissement);
    EXPECT_EQ(f.ComboBoxPrefixeValeurGenereeAbsente->currentIndex(), TFormGenerationMatricule::EtatValeur);
    EXPECT_EQ(f.EditPrefixeValeur->text(), QStringLiteral("LT"));
    EXPECT_EQ(f.ComboBoxSuffixeChar->currentText(), QStringLiteral("Numérique"));
    EXPECT_EQ(f.JvValidateEditMaxSuffixe->text(), QStringLiteral("3"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^LT[0-9]{3}$")).match(f.EditExemple->text()).hasMatch()) << f.EditExemple->text().toStdString();

    // A second save of the scope changes its row: a generated prefix without class is stored
    // with an empty class and shown as "Numérique".
    Composante(f.ComboBoxPrefixeValeurGenereeAbsente, TFormGenerationMatricule::EtatGeneree, f.ComboBoxPrefixeChar, -1, nullptr, {},
               f.JvValidateEditMinPrefixe, QStringLiteral("1"), f.JvValidateEditMaxPrefixe, QStringLiteral("2"));
    f.ButtonEnregistrerClick();
    // Still one row after two saves of the same scope: the second replaced the values and inserted
    // nothing.
    EXPECT_EQ(Count(QStringLiteral("generation_matricule")), 1);
    // The nothing between "2|" and "|#" is the class not chosen. The suffix was not touched since
    // the reload and keeps its three digits.
    EXPECT_EQ(Stored("0", "####"), QStringLiteral("*|1|2||#|0|0|0|*|3|3|2"));
    f.RefreshParams();
    EXPECT_EQ(f.ComboBoxPrefixeChar->currentText(), QStringLiteral("Numérique"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Z]{1,2}[0-9]{3}$")).match(f.EditExemple->text()).hasMatch());

    // A class's format is a row of its own; the lists follow the scope.
    f.ComboBoxPortee->setCurrentIndex(TFormGenerationMatricule::PorteeClasse);
    EXPECT_TRUE(f.ComboBoxClasse->isEnabled());
    EXPECT_EQ(f.ComboBoxNiveau->currentText(), QStringLiteral("Troisième"));
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("3e A"));
    // Values of the scope shown before must not linger: without a stored format the state goes
    // back to none.
    EXPECT_EQ(f.ComboBoxPrefixeValeurGenereeAbsente->currentIndex(), -1);  // no format for 3A
    f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText(QStringLiteral("Terminale")));
    // A change of level refills the class list and selects a class of that level, so the save
    // below goes to TA.
    EXPECT_EQ(f.ComboBoxClasse->currentText(), QStringLiteral("Tle A"));
    Composante(f.ComboBoxPrefixeValeurGenereeAbsente, TFormGenerationMatricule::EtatGeneree, f.ComboBoxPrefixeChar, 1, nullptr, {},
               f.JvValidateEditMinPrefixe, QStringLiteral("2"), f.JvValidateEditMaxPrefixe, QStringLiteral("2"));
    f.ButtonEnregistrerClick();
    // A class is stored under level 3 and its own code. The infix and suffix, not set for this
    // scope, are stored as absent.
    EXPECT_EQ(Stored("3", "TA"), QStringLiteral("*|2|2|1|#|0|0|0|#|0|0|0"));
    // The whole school's row is unchanged by the save for a class.
    EXPECT_EQ(Stored("0", "####"), QStringLiteral("*|1|2||#|0|0|0|*|3|3|2"));
    // The generator uses the class's format for a student of TA.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{2}$")).match(TCParamMatricule::Generate(QStringLiteral("TA"), Year, true)).hasMatch());
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

TEST_F(MatriculeFormatsTest, AFormatThatCanMakeNoMatriculeIsRefused)
{
    TFormGenerationMatricule f;
    f.ComboBoxPortee->setCurrentIndex(TFormGenerationMatricule::PorteeSection);
    EXPECT_EQ(f.ComboBoxSection->currentText(), QStringLiteral("Francophone"));
    EXPECT_FALSE(f.ComboBoxNiveau->isEnabled());
    const QString aucune = QStringLiteral("Au moins une composante (Préfixe, Infixe ou Suffixe) doit être générée. Veuillez vous assurer que "
                                          "c'est le cas");
    // The states are list indexes: -1 none, 0 absent, 1 fixed value, 2 generated. An empty refus
    // means the format must be accepted.
    const struct {
        const char* cas;
        int etatP, etatI, etatS;
        const char *valP, *minP, *maxP, *minS, *maxS;
        QString refus;
    } cases[] = {
        {"rien de généré", 1, 0, -1, "LT", "", "", "", "", aucune},
        {"valeur de blancs", 1, 0, 2, "   ", "", "", "1", "3", QStringLiteral("Vous devez saisir la valeur du préfixe.")},
        {"minimum au-dessus du maximum", 2, 0, 2, "", "3", "2", "1", "3",
         QStringLiteral("La longueur minimale du préfixe (3) dépasse sa longueur maximale (2).")},
        {"maximum nul", 1, 0, 2, "LT", "", "", "0", "0", QStringLiteral("La longueur maximale du suffixe généré doit être d'au moins 1.")},
        // An empty length is no 0: it is refused as such.
        {"maximum vide", 0, 0, 2, "", "", "", "1", "", QStringLiteral("Longueur max (Suffixe) : tapez un nombre entre 0 et 30.")},
        {"minimum vide", 0, 0, 2, "", "", "", "", "3", QStringLiteral("Longueur min (Suffixe) : tapez un nombre entre 0 et 30.")},
        {"trop long", 2, 0, 2, "", "20", "20", "11", "11",
         QStringLiteral("Ce format peut produire des matricules de 31 caractères : un matricule en compte au plus 30.")},
        {"accepté", 2, 0, 2, "", "0", "20", "1", "10", QString()},
    };
    // The accepted case must stay last: each refusal expects an empty table, and the form and
    // database are shared by the cases. It is also the upper limit, 20 + 10 = 30 characters, where
    // the case before has 20 + 11 = 31.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cas);
        // Every prefix field is written in each case, even those its state does not use, so
        // nothing is left over from the case before.
        Composante(f.ComboBoxPrefixeValeurGenereeAbsente, c.etatP, f.ComboBoxPrefixeChar, 0, f.EditPrefixeValeur,
                   QString::fromUtf8(c.valP), f.JvValidateEditMinPrefixe, QString::fromUtf8(c.minP), f.JvValidateEditMaxPrefixe,
                   QString::fromUtf8(c.maxP));
        Composante(f.ComboBoxInfixeValeurGenereeAbsente, c.etatI);
        Composante(f.ComboBoxSuffixeValeurGenereeAbsente, c.etatS, f.ComboBoxSuffixeChar, 2, nullptr, {}, f.JvValidateEditMinSuffixe,
                   QString::fromUtf8(c.minS), f.JvValidateEditMaxSuffixe, QString::fromUtf8(c.maxS));
        const QStringList shown = Shown([&] { f.ButtonEnregistrerClick(); });
        if (c.refus.isEmpty()) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Le format des matricules de la section « Francophone » a été enregistré.")))
                << shown[0].toStdString();
        } else {
            // Comparing the whole list also checks that a refusal shows a single message.
            EXPECT_EQ(shown, QStringList{c.refus});
        }
        EXPECT_EQ(Count(QStringLiteral("generation_matricule")), c.refus.isEmpty() ? 1 : 0);
    }
    EXPECT_EQ(Stored("1", "FR"), QStringLiteral("*|0|20|0|#|0|0|0|*|1|10|2"));

    // A format stored otherwise that makes nothing is said when it is shown.
    Exec(QStringLiteral("UPDATE generation_matricule SET prefixe_min = 5, prefixe_max = 2, suffixe = '#'"));
    // The update leaves a generated prefix with minimum 5 above maximum 2 and an absent suffix, so
    // no length is possible.
    const QStringList shown = Shown([&] { f.RefreshParams(); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Ce format ne permet de générer aucun matricule"))) << shown[0].toStdString();
    EXPECT_TRUE(f.EditExemple->text().isEmpty());

    // A level scope with no level in the section, a class scope with none: said, nothing read.
    Exec(QStringLiteral("DELETE FROM classe; DELETE FROM niveau"));
    // The section still exists here, so the missing levels are what is reported, even though a
    // class was asked for.
    EXPECT_EQ(Shown([&] { f.ComboBoxPortee->setCurrentIndex(TFormGenerationMatricule::PorteeClasse); }),
              QStringList{"Veuillez créer les niveaux"});
    Exec(QStringLiteral("DELETE FROM section"));
    f.ComboBoxPortee->setCurrentIndex(-1);
    EXPECT_EQ(Shown([&] { f.ComboBoxPortee->setCurrentIndex(TFormGenerationMatricule::PorteeNiveau); }),
              QStringList{"Veuillez créer les Sections"});

    // The check of a format, apart.
    const TCParamMatricule fixe(QStringLiteral("AB"), 0, 0, QStringLiteral("0"), QStringLiteral("#"), 0, 0, QStringLiteral("0"),
                                QStringLiteral("*"), 28, 28, QStringLiteral("2"), QString(), QStringLiteral("0"), QStringLiteral("####"));
    // A fixed value counts by its own length: "AB" is 2 and the suffix 28, which makes 30, just
    // within the limit. An empty text means no refusal.
    EXPECT_EQ(RefusFormatMatricule(fixe), QString());
}

// The form showed a class (or a level); another workstation deleted it before the save: the format
// is refused naming it, and no format of nothing is stored.
TEST_F(MatriculeFormatsTest, AFormatOfAClassOrLevelDeletedMeanwhileIsNotStored)
{
    // The action autre returns void because ASSERT_TRUE can only be used in a function that does.
    const struct {
        const char* cas;
        int portee;
        std::function<void()> autre;
        QString refus, level, code;
    } cas[] = {
        {"class", TFormGenerationMatricule::PorteeClasse, [] { ASSERT_TRUE(SupprimerClasse(QStringLiteral("3A"))); },
         QStringLiteral("La classe « 3A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré."),
         QStringLiteral("3"), QStringLiteral("3A")},
        {"level", TFormGenerationMatricule::PorteeNiveau, [] { ASSERT_TRUE(SupprimerNiveau(QStringLiteral("TLE"))); },
         QStringLiteral("Le niveau « TLE » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. Rien n'a été enregistré."),
         QStringLiteral("2"), QStringLiteral("TLE")},
    };
    Exec(QStringLiteral("DELETE FROM classe WHERE code = 'TA'"));  // the level's classes keep it
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // A new form for each case, built before the deletion, so that its lists still offer what
        // is about to disappear.
        TFormGenerationMatricule f;
        // For the class case this is enough, as the scope selects 3A by itself; the level case
        // must still pick Terminale.
        f.ComboBoxPortee->setCurrentIndex(c.portee);
        if (c.portee == TFormGenerationMatricule::PorteeNiveau)
            f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText(QStringLiteral("Terminale")));
        // The format itself is valid, two letters, so the missing class or level is the only
        // reason left to refuse it.
        Composante(f.ComboBoxPrefixeValeurGenereeAbsente, TFormGenerationMatricule::EtatGeneree, f.ComboBoxPrefixeChar, 1, nullptr, {},
                   f.JvValidateEditMinPrefixe, QStringLiteral("2"), f.JvValidateEditMaxPrefixe, QStringLiteral("2"));
        Composante(f.ComboBoxInfixeValeurGenereeAbsente, TFormGenerationMatricule::EtatAbsente);
        Composante(f.ComboBoxSuffixeValeurGenereeAbsente, TFormGenerationMatricule::EtatAbsente);
        {
            // The block ends the other workstation's object before the save, and the empty text
            // expected from Attendre comes before it too, so the deletion precedes the click.
            TPoste poste(c.autre);
            EXPECT_EQ(poste.Attendre(), QString());
        }
        EXPECT_EQ(Shown([&] { f.ButtonEnregistrerClick(); }), QStringList{c.refus});
        // Read under the key the save would have used, so a row written despite the message would
        // be seen.
        EXPECT_EQ(Stored(c.level, c.code), QString());
    }
}
