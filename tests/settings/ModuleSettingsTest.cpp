// Module settings (report-card columns of `configuration`).

#include "DbTest.h"

#include "ChampsRefuses.h"
#include "LoginState.h"
#include "UnitParamReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class ModuleSettingsTest : public DbTest {
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_configuration"));
        DbTest::TearDown();
    }
    QString Colonnes()
    {
        return Scalar(QStringLiteral(
                          "SELECT CONCAT_WS('|', min_sequence, format_bulletin, logo_bul, profil_bul, saisir_notes_eleve_enregle, "
                          "appreciation_saction_automatique, rappel_moyenne, type_rappel_moyenne, "
                          "signature_responsable_sur_bulletin, affiche_orientation_sur_bulletin_annuel, "
                          "affiche_nom_enseignant_sur_bulletin) FROM configuration"))
            .toString();
    }
};

TEST_F(ModuleSettingsTest, SavesIntoAnEmptyConfigurationTable)
{
    TFormParamReport form;
    form.Charger();
    EXPECT_TRUE(form.ButtonEnregistrer->isEnabled());
    form.JvValidateEditMinSequence->setText(QStringLiteral("3"));
    form.ComboBoxFormatBulletin->setCurrentIndex(form.ComboBoxFormatBulletin->findText(QStringLiteral("A4")));
    form.CheckBoxAfficherLogoSurBulletin->setChecked(true);
    form.CheckBoxAfficheNomEnseignant->setChecked(true);
    form.SetTypeRappelMoyenne(1);
    form.SetRappelMoyenneRang(1);
    form.ButtonEnregistrerClick();
    // One box says what was saved and which settings changed, over the form before it closes.
    // The form opened on what the year's parameters say (the cards print them): the boxes the
    // test leaves alone stay as the parameters have them.
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les paramètres propres à TALVEN Duruzi ont été enregistrés (format des bulletins : A4, min séquence : 3).\r\n"
                                               "3 réglage(s) modifié(s) : Min séquence ; Format Bulletin ; Moyennes à rappeler."});
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(Colonnes(), QStringLiteral("3|A4|1|1|0|1|1|1|1|1|1"));
}

TEST_F(ModuleSettingsTest, FillsTheFormFromTheRowAndUpdatesIt)
{
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr, min_sequence, format_bulletin, profil_bul, rappel_moyenne, "
                        "type_rappel_moyenne, signature_responsable_sur_bulletin) VALUES('Lycée', 4, 'Autre', '1', '2', '1', '1')"));
    // The parameters the cards read say the same.
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = CASE nom WHEN 'REPORT_REPORT_TEMPLATE' THEN 'Autre' "
                        "WHEN 'REPORT_MIN_SESSION_TO_BE_CLASSIFIED' THEN '4' WHEN 'REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT' THEN '1' "
                        "WHEN 'REPORT_DISPLAY_CHIEF_SIGNATURE_ON_REPORT' THEN '1' WHEN 'REPORT_DISPLAY_REMEINDER_MARK' THEN '0' "
                        "ELSE '0' END WHERE nom IN ('REPORT_REPORT_TEMPLATE', 'REPORT_MIN_SESSION_TO_BE_CLASSIFIED', "
                        "'REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT', 'REPORT_DISPLAY_CHIEF_SIGNATURE_ON_REPORT', "
                        "'REPORT_DISPLAY_REMEINDER_MARK', 'REPORT_DISPLAY_LOGO_ON_REPORT', 'REPORT_ENTER_ONLY_MARK_FOR_REGULAR_STUDENTS', "
                        "'REPORT_AUTOMATIC_APPRECIATION_SANCTION', 'REPORT_DISPLAY_ORIENTATION_ON_ANNUAL_REPORT', "
                        "'REPORT_DISPLAY_LECTURER_NAME_ON_REPORT')"));
    TFormParamReport form;
    form.Charger();
    EXPECT_EQ(form.JvValidateEditMinSequence->text(), QStringLiteral("4"));
    EXPECT_EQ(form.ComboBoxFormatBulletin->currentIndex(), -1);  // a value outside the three formats
    EXPECT_TRUE(form.CheckBoxAfficherProfileClasseSurBUlletin->isChecked());
    EXPECT_TRUE(form.CheckBoxAfficherSignatureSurBulletin->isChecked());
    EXPECT_FALSE(form.CheckBoxAfficherLogoSurBulletin->isChecked());
    EXPECT_EQ(form.TypeRappelMoyenne(), 2);
    EXPECT_FALSE(form.RadioGroupRappelMoyenneRang->isEnabled());  // "Pas de rappel"
    EXPECT_EQ(form.RappelMoyenneRang(), 1);
    form.SetTypeRappelMoyenne(0);
    EXPECT_TRUE(form.RadioGroupRappelMoyenneRang->isEnabled());
    form.SetTypeRappelMoyenne(2);

    // The minimum number of sequences is a whole number up to 99, refused as it is typed otherwise;
    // the save requires it greater than 0. Each refusal shows again what the field held.
    EssayerRefus({"min sequence", &form, form.JvValidateEditMinSequence, QStringLiteral("Min. séquence"), 0, 99, 0});
    for (const char* refus : {"0", ""}) {
        DialogTest::Reset();
        form.JvValidateEditMinSequence->setFocus();
        form.JvValidateEditMinSequence->selectAll();
        if (*refus) QTest::keyClicks(form.JvValidateEditMinSequence, QString::fromLatin1(refus));
        else QTest::keyClick(form.JvValidateEditMinSequence, Qt::Key_Backspace);
        form.ButtonEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral(
                                           "Min. sequence (le nombre minimal de séquence pour être classé en fin d'année) est obligatoire.")});
        EXPECT_EQ(form.JvValidateEditMinSequence->text(), QStringLiteral("4")) << refus;
    }
    form.hide();
    EXPECT_EQ(Colonnes(), QStringLiteral("4|Autre|0|1|0|0|2|1|1|0|0"));
    DialogTest::Reset();
    form.JvValidateEditMinSequence->setText(QStringLiteral("5"));
    form.ButtonEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les paramètres propres à TALVEN Duruzi ont été enregistrés (format des bulletins : aucun, min séquence : 5).\r\n"
                                               "2 réglage(s) modifié(s) : Min séquence ; Format Bulletin."});
    // The disabled rank choice is stored as it stands; no format chosen is stored empty.
    EXPECT_EQ(Colonnes(), QStringLiteral("5||0|1|0|0|2|1|1|0|0"));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
}

TEST_F(ModuleSettingsTest, ArchivedYearCannotSave)
{
    Session().CanEditArchive = false;
    TFormParamReport form;
    form.Charger();
    EXPECT_FALSE(form.ButtonEnregistrer->isEnabled());
}

TEST_F(ModuleSettingsTest, AFailedSaveLeavesNoRowBehind)
{
    Exec(QStringLiteral("CREATE TRIGGER refus_configuration BEFORE UPDATE ON configuration FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'mise à jour refusée'"));
    TFormParamReport form;
    form.Charger();
    form.JvValidateEditMinSequence->setText(QStringLiteral("4"));
    form.ComboBoxFormatBulletin->setCurrentIndex(form.ComboBoxFormatBulletin->findText(QStringLiteral("A4")));
    form.ButtonEnregistrerClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_TRUE(DialogTest::Texts()[0].contains(QStringLiteral("mise à jour refusée"))) << DialogTest::Texts()[0].toStdString();
    EXPECT_EQ(Count(QStringLiteral("configuration")), 0);  // the row made for the update is rolled back
    // and so are the parameters the save writes with it.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT valeur_text FROM parametres WHERE nom = 'REPORT_REPORT_TEMPLATE'")).toString(),
              QStringLiteral("Golden"));
    EXPECT_NE(form.result(), int(QDialog::Accepted));
}
