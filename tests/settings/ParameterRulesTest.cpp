// One rule per parameter, checked by the write that every form of the parameters calls: a table of
// values, each tried through the write itself, through the parameter list's editor and, for the
// minimum number of sequences, through the module settings form and the computation that reads it.

#include "SettingsFixture.h"

#include "ReglesParametres.h"
#include "UnitListeParametres.h"
#include "UnitModifValeurParametreTexte.h"
#include "UnitParamReport.h"
#include "UnitParametres.h"
#include "UniteFonctionReport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

const QString kEntier16 = QStringLiteral("tapez un nombre entier de 1 à 6, le nombre de séquences de l'année");
const QString kMoyenne = QStringLiteral("tapez un nombre de 0 à 20, avec deux décimales au plus");

struct TCas {
    const char* nom;
    QString valeur;
    bool pris;
    QString stocke;  // what is stored when taken (empty: the value itself)
    QString dit;     // a part of the refusal: the rule
};

// Every kind of rule, each with values it refuses and values it takes.
const QList<TCas>& Cas()
{
    static const QList<TCas> cas{
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("99"), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("7"), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("0"), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("-1"), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("4.5"), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QString(), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("ABCDEFGHIJK"), false, {}, kEntier16},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("1"), true, {}, {}},
        {"REPORT_MIN_SESSION_TO_BE_CLASSIFIED", QStringLiteral("6"), true, {}, {}},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", QStringLiteral("21"), false, {}, kMoyenne},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", QStringLiteral("-0,5"), false, {}, kMoyenne},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", QStringLiteral("10,555"), false, {}, kMoyenne},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", QStringLiteral("dix"), false, {}, kMoyenne},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", QStringLiteral("10,5"), true, QStringLiteral("10.5"), {}},
        {"REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS", QStringLiteral("20"), true, {}, {}},
        {"REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH", QStringLiteral("20.01"), false, {}, kMoyenne},
        {"REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH", QStringLiteral("0"), true, {}, {}},
        {"REPORT_AUTORISER_TRIPLEMENT", QStringLiteral("2"), false, {}, QStringLiteral("la valeur est 1 (oui) ou 0 (non)")},
        {"REPORT_AUTORISER_TRIPLEMENT", QStringLiteral("oui"), false, {}, QStringLiteral("la valeur est 1 (oui) ou 0 (non)")},
        {"REPORT_AUTORISER_TRIPLEMENT", QStringLiteral("0"), true, {}, {}},
        {"REPORT_REPORT_TEMPLATE", QStringLiteral("Autre"), false, {},
         QStringLiteral("choisissez l'une des valeurs « A4 », « Standard » ou « Golden »")},
        {"REPORT_REPORT_TEMPLATE", QStringLiteral("ABCDEFGHIJK"), false, {},
         QStringLiteral("choisissez l'une des valeurs « A4 », « Standard » ou « Golden »")},
        {"REPORT_REPORT_TEMPLATE", QStringLiteral("A4"), true, {}, {}},
        {"REPORT_TERM_MARK_COMPUTE_METHOD", QStringLiteral("MOY_TOUT"), false, {},
         QStringLiteral("choisissez l'une des valeurs « MOY_SEQU » ou « MOY_EVAL »")},
        {"REPORT_TERM_MARK_COMPUTE_METHOD", QStringLiteral("MOY_EVAL"), true, {}, {}},
        {"TALVEN_SCHOOL_DEFAULT_LANGUAGE", QStringLiteral("DE"), false, {}, QStringLiteral("choisissez l'une des valeurs « FR » ou « EN »")},
        {"TALVEN_SCHOOL_DEFAULT_LANGUAGE", QStringLiteral("EN"), true, {}, {}},
        // A school-identity text holds what its column of configuration holds; any other text what
        // the parameters' own column holds.
        {"TALVEN_SCHOOL_NAME_EN", QString(101, QLatin1Char('x')), false, {},
         QStringLiteral("ne peut dépasser 100 caractères ; 101 ont été saisis")},
        {"TALVEN_SCHOOL_NAME_EN", QString(100, QChar(0xE9)), true, {}, {}},
        {"REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", QString(16384, QLatin1Char('S')), false, {},
         QStringLiteral("ne peut dépasser 16383 caractères ; 16384 ont été saisis")},
        {"REPORT_SCHOOL_YEAR_DIVISION_SHORT_FR", QStringLiteral("ÉVAL"), true, {}, {}},
    };
    return cas;
}

std::string Trace(const TCas& c)
{
    return std::string(c.nom) + " = \"" + c.valeur.left(20).toStdString() + (c.valeur.size() > 20 ? "…\"" : "\"");
}

} // namespace

class ParameterRulesTest : public DbTest {
protected:
    QVariant Stocke(const char* nom)
    {
        return Scalar(QStringLiteral("SELECT valeur_text FROM parametres WHERE nom = '%1'").arg(QLatin1String(nom)));
    }
    int Journal() { return Count(QStringLiteral("journal")); }
};

// Through the write itself, as any caller makes it: a refused value raises the refusal that names
// the parameter and its rule, and leaves the parameter, its journal and its column as they were.
TEST_F(ParameterRulesTest, TheWriteRefusesWhatTheRuleOfItsParameterDoesNotTake)
{
    for (const TCas& c : Cas()) {
        SCOPED_TRACE(Trace(c));
        const auto p = TParametre::GetByNom(Year, QLatin1String(c.nom));
        ASSERT_TRUE(p);
        const QVariant avant = Stocke(c.nom);
        const int journal = Journal();
        QString refus;
        try {
            TParametre::Update(Year, p->GetNom(), c.valeur, p->GetDescription(), p->GetTypeParam(), QImage());
        } catch (const ERefusValeurParametre& e) {
            refus = e.Message;
        }
        if (c.pris) {
            EXPECT_EQ(refus, QString());
            EXPECT_EQ(Stocke(c.nom).toString(), c.stocke.isEmpty() ? c.valeur : c.stocke);
            EXPECT_EQ(Journal(), journal + 1);
            continue;
        }
        EXPECT_TRUE(refus.contains(QLatin1String(c.nom))) << refus.toStdString();
        EXPECT_TRUE(refus.contains(c.dit)) << refus.toStdString();
        if (!c.valeur.trimmed().isEmpty() && c.valeur.size() < 20)
            EXPECT_TRUE(refus.contains(QStringLiteral("« %1 »").arg(c.valeur))) << refus.toStdString();
        EXPECT_EQ(Stocke(c.nom), avant);
        EXPECT_EQ(Journal(), journal);
    }
    // The type a caller gives does not loosen the rule of the key.
    EXPECT_THROW(TParametre::Update(Year, QStringLiteral("REPORT_MIN_SESSION_TO_BE_CLASSIFIED"), QStringLiteral("99"), QStringLiteral("x"),
                                    QStringLiteral("CH"), QImage()),
                 ERefusValeurParametre);
    EXPECT_EQ(Stocke("REPORT_MIN_SESSION_TO_BE_CLASSIFIED").toString(), QStringLiteral("6"));
}

// Through the parameter list's editor: its text editor takes any text, and is refused as the write
// refuses it, the field showing the stored value again; what the rule takes is stored.
TEST_F(ParameterRulesTest, TheParameterListsEditorIsRefusedByTheSameRules)
{
    TFormListeParametres liste;
    liste.prefix = QStringLiteral("REPORT_");
    liste.Trich = QStringLiteral("nom");
    liste.Trisens = QStringLiteral("ASC");
    liste.rafraichgrid();
    for (const TCas& c : Cas()) {
        const auto p = TParametre::GetByNom(Year, QLatin1String(c.nom));
        ASSERT_TRUE(p);
        // The yes/no and list editors offer only their own values.
        if (!QStringList{QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("CH")}.contains(p->GetTypeParam())) continue;
        SCOPED_TRACE(Trace(c));
        const QVariant avant = Stocke(c.nom);
        DialogTest::Reset();
        QString affiche;
        bool ouvert = false;
        DialogTest::OnForm(QStringLiteral("TFormModifValeurParametreTexte"), [&](QDialog* d) {
            auto* e = static_cast<TFormModifValeurParametreTexte*>(d);
            ouvert = true;
            e->EditValeurParametre->setText(c.valeur);
            e->BitBtn1Click();
            affiche = e->EditValeurParametre->text();
            return int(e->result() == QDialog::Accepted ? mrOk : mrCancel);
        });
        int ligne = -1;
        for (int r = 0; r < liste.DBGrid1->rowCount(); ++r)
            if (liste.DBGrid1->item(r, 0)->text() == p->GetDescription()) ligne = r;
        ASSERT_TRUE(liste.SelectionnerLigne(ligne));
        liste.BitBtn1Click();
        ASSERT_TRUE(ouvert);
        ASSERT_EQ(DialogTest::Texts().size(), 1) << DialogTest::Texts().join('|').toStdString();
        const QString texte = DialogTest::Texts().first();
        if (c.pris) {
            EXPECT_TRUE(texte.startsWith(QStringLiteral("Le paramètre « %1 » a été enregistré").arg(QLatin1String(c.nom)))) << texte.toStdString();
            EXPECT_EQ(Stocke(c.nom).toString(), c.stocke.isEmpty() ? c.valeur : c.stocke);
            continue;
        }
        EXPECT_TRUE(texte.contains(c.dit)) << texte.toStdString();
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Stocke(c.nom), avant);
        EXPECT_EQ(affiche, avant.toString());  // the stored value, shown again
    }
}

// A minimum stored outside its rule (kept from before the rule, or written by another program)
// locks neither form: the module settings form shows it as it stands, refuses to save it naming the
// bounds, and saves once the user typed a whole number of the rule over it. Until then the
// computations that read it stop, naming the rule and where to mend it.
TEST_F(ParameterRulesTest, AMinimumStoredOutsideItsRuleIsShownAndMendedInTheModuleSettingsForm)
{
    for (const char* stocke : {"99", "7", "0", "-1", "4.5", "", "ABCDEFGHIJK"}) {
        SCOPED_TRACE(stocke);
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = '%1' WHERE nom = 'REPORT_MIN_SESSION_TO_BE_CLASSIFIED'")
                 .arg(QLatin1String(stocke)));
        try {
            const int n = NbMinSessions(Year);
            ADD_FAILURE() << "the computation read " << n;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.contains(kEntier16)) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains(QStringLiteral("Paramètres > Paramètres propres à TALVEN Duruzi"))) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.endsWith(QStringLiteral("Calcul interrompu."))) << e.Message.toStdString();
        }

        TFormParamReport form;
        form.Charger();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.JvValidateEditMinSequence->text(), QLatin1String(stocke));  // what the computations read
        DialogTest::Reset();
        form.ButtonEnregistrer->click();
        ASSERT_EQ(DialogTest::Texts().size(), 1) << DialogTest::Texts().join('|').toStdString();
        EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Min séquence"))) << DialogTest::Texts()[0].toStdString();
        EXPECT_TRUE(DialogTest::Texts()[0].contains(QStringLiteral("entre 1 et 6"))) << DialogTest::Texts()[0].toStdString();
        EXPECT_NE(form.result(), int(QDialog::Accepted));
        EXPECT_EQ(Stocke("REPORT_MIN_SESSION_TO_BE_CLASSIFIED").toString(), QLatin1String(stocke));

        // The user mends it: the field's text selected, a whole number typed over it, saved.
        DialogTest::Reset();
        form.JvValidateEditMinSequence->setFocus();
        form.JvValidateEditMinSequence->selectAll();
        QTest::keyClicks(form.JvValidateEditMinSequence, QStringLiteral("3"));
        EXPECT_EQ(form.JvValidateEditMinSequence->text(), QStringLiteral("3"));
        form.ButtonEnregistrer->click();
        EXPECT_EQ(form.result(), int(QDialog::Accepted)) << DialogTest::Texts().join('|').toStdString();
        EXPECT_EQ(Stocke("REPORT_MIN_SESSION_TO_BE_CLASSIFIED").toString(), QStringLiteral("3"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT min_sequence FROM configuration")).toInt(), 3);  // both stores alike
        EXPECT_EQ(NbMinSessions(Year), 3);
    }
}
