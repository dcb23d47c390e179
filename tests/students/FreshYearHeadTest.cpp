// A year made by the installer or by the first-run wizard, before the school form was ever saved:
// the student lists' signatory and the transfer request name the head with the article and title
// the year's parameters hold, and every column of `configuration` mirrored by a parameter holds
// the parameter's value.

#include "StudentFixture.h"

#include "ColonnesBulletin.h"
#include "ColonnesEtablissement.h"
#include "DemandeTransfert.h"
#include "DemandeTransfertElt.h"
#include "DonneesAssistantConfig.h"
#include "DonneesListeEleves.h"
#include "Installer.h"
#include "LoginState.h"
#include "QuickRep.h"
#include "UnitParametres.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

// Creates the `configuration` row in two ways, through the installer's seeding and through the
// wizard's initial setup, and expects the same results from both. For each way the table is
// emptied, the row is created, and then the signatory, the prepared transfer request and the
// mirrored columns are compared with the year's parameters. The parameters are the reference
// throughout, so they are read and checked for content before any case runs.
class FreshYearHeadTest : public StudentTest {
protected:
    // Looks at the first page only. A missing page or item gives an empty text, so a wrong name
    // fails the comparison instead of crashing.
    QString Texte(const TQRPageModel& m, const char* nom)
    {
        const TQRPageItem* i = m.Pages.isEmpty() ? nullptr : m.Pages.first().Find(QLatin1String(nom));
        return i ? i->Text : QString();
    }
};

TEST_F(FreshYearHeadTest, AFreshYearPrintsTheHeadWithTheTitleItsParametersHold)
{
    // LireSignataire and the transfer form are given no year as an argument, so the session's year
    // is set before they are used.
    Session().Annee = Year;
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '1', 12.5), ('E1', '2', 9), ('E1', '3', 11)"));
    // The lambdas capture by reference and run only when the loop calls creer, after the table has
    // been emptied.
    const struct {
        const char* nom;
        std::function<void()> creer;
    } cas[] = {
        {"installer", [&] { Installer::SeedAdministrator(*Direct, Year, "installe", "secret", "Ecole S8"); }},
        {"wizard",
         [&] {
             TConfigurationInitiale c;
             c.NomEtablissement = QStringLiteral("Ecole S8");
             c.Ville = QStringLiteral("Yaoundé");
             c.Login = QStringLiteral("assistant");
             c.MotDePasse = QStringLiteral("secret");
             c.NomUtilisateur = QStringLiteral("Assistant");
             EcrireConfigurationInitiale(Year, c);
         }},
    };
    const QString article = TParametre::GetParamValueText(Year, "TALVEN_CHIEF_QUALITY_PREFIX", QString());
    const QString qualite = TParametre::GetParamValueText(Year, "TALVEN_CHIEF_QUALITY", QString());
    // An empty article or title would make the comparisons below prove nothing, so the test stops
    // here.
    ASSERT_FALSE(article.isEmpty());
    ASSERT_FALSE(qualite.isEmpty());
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Without this, the wizard case could pass on the row left by the installer case.
        Exec(QStringLiteral("DELETE FROM configuration"));
        c.creer();
        // The SELECTs below have no WHERE clause, so they rely on there being a single row.
        ASSERT_EQ(Count(QStringLiteral("configuration")), 1);

        // The lists' signatory.
        EXPECT_EQ(LireSignataire().Responsable, article + QLatin1Char(' ') + qualite);

        // The transfer request.
        TDemandeTransfertEltForm d;
        // The level list must be filled before findText can find "Cinquième" in it.
        d.Preparer();
        d.NomEleve = QStringLiteral("Abena");
        d.PrenomEleve = QStringLiteral("Luc");
        d.Matricule = QStringLiteral("E1");
        d.ClasseEleve = QStringLiteral("6A");
        d.dateNaissance = QStringLiteral("04/03/2012");
        d.LieuNaissance = QStringLiteral("Douala");
        d.ComboBoxNiveau->setCurrentIndex(d.ComboBoxNiveau->findText(QStringLiteral("Cinquième")));
        // This is the head of the school applied to; the labels checked below must name the head
        // of the student's own school instead.
        d.EditQualiteResponsableEtablisementSOllicite->setText(QStringLiteral("Le Proviseur du Lycée de Mbalmayo"));
        d.MemoMotif->setPlainText(QStringLiteral("Affectation des parents"));
        ASSERT_TRUE(d.RemplirDemande());
        const TQRPageModel m = d.Demande->QuickRepDemandeDeTransfert->Prepare();
        // The title is joined by "du" to the school name that both cases write, "Ecole S8".
        EXPECT_EQ(Texte(m, "QRLabelNomResponsable"), QStringLiteral("Le Proviseur du Ecole S8"));
        EXPECT_EQ(Texte(m, "QRLabelResponsable"), QStringLiteral("Le Proviseur"));

        // Every mirrored column holds its parameter's value.
        for (const TColonneEtablissement& e : ColonnesEtablissement()) {
            const auto p = TParametre::GetByNom(Year, QLatin1String(e.Parametre));
            ASSERT_TRUE(p) << e.Parametre;
            // Pictures are compared as encoded bytes, the others as text. Column names are placed
            // in the SQL text because an identifier cannot be a bound value.
            if (e.Image)
                EXPECT_EQ(Scalar(QStringLiteral("SELECT `%1` FROM configuration").arg(QLatin1String(e.Colonne))).toByteArray(),
                          TParametre::PictureToBlob(p->GetValeurBlob()))
                    << e.Colonne;
            else
                EXPECT_EQ(Scalar(QStringLiteral("SELECT `%1` FROM configuration").arg(QLatin1String(e.Colonne))).toString(),
                          p->GetValeurText())
                    << e.Colonne;
        }
        const QMap<QString, QString> bulletin = LireParametresBulletin(Year);
        // The map holds one entry more than the column list, and the loop below checks that one
        // against its column too.
        EXPECT_EQ(bulletin.size(), ColonnesBulletin().size() + 1);
        for (auto it = bulletin.cbegin(); it != bulletin.cend(); ++it)
            EXPECT_EQ(Scalar(QStringLiteral("SELECT `%1` FROM configuration").arg(it.key())).toString(), it.value()) << it.key().toStdString();
    }
}
