// Module settings (report-card columns of `configuration`).

#include "DbTest.h"

#include "ChampsRefuses.h"
#include "ColonnesBulletin.h"
#include "DonneesConfiguration.h"
#include "DonneesEtablissement.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "Poste.h"
#include "SelectSCM.h"
#include "TALVENFonctionsU.h"
#include "UnitParamReport.h"
#include "UnitParametres.h"
#include "UniteFonctionReport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

class ModuleSettingsTest : public DbTest {
protected:
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_configuration"));
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS tenir_configuration"));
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

    // The minimum number of sequences is a whole number from 1 to the year's number of sequences,
    // refused as it is typed otherwise, naming those bounds; each refusal shows again what the
    // field held.
    EssayerRefus({"min sequence", &form, form.JvValidateEditMinSequence, QStringLiteral("Min séquence"), 1, 6, 0});
    // What a user types (up to the key refused) or pastes past those bounds, and the field emptied
    // then saved: told, naming the bounds, the field back to what it held, and nothing written to
    // either store.
    enum TEntree { Frappe, Colle, Vide };
    const struct {
        const char* texte;
        TEntree entree;
    } refus[] = {{"4.5", Frappe}, {"99", Frappe}, {"-1", Frappe}, {"0", Frappe}, {"7", Frappe},
                 {"4.5", Colle},  {"99", Colle},  {"-1", Colle},  {"", Vide}};
    const QString colonnes = QStringLiteral("4|Autre|0|1|0|0|2|1|1|0|0");
    for (const auto& r : refus) {
        SCOPED_TRACE(std::string(r.texte) + (r.entree == Colle ? " pasted" : r.entree == Vide ? " emptied" : " typed"));
        DialogTest::Reset();
        form.JvValidateEditMinSequence->setFocus();
        form.JvValidateEditMinSequence->selectAll();
        if (r.entree == Frappe) {
            for (const QChar ch : QString::fromLatin1(r.texte)) {
                QTest::keyClicks(form.JvValidateEditMinSequence, QString(ch));
                if (!DialogTest::Texts().isEmpty()) break;
            }
        } else if (r.entree == Colle) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(r.texte));
            QTest::keyClick(form.JvValidateEditMinSequence, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(form.JvValidateEditMinSequence, Qt::Key_Backspace);
        }
        // What the field holds once the keys are done is what a save would store: the save
        // refuses it too, or stores the former value.
        if (DialogTest::Texts().isEmpty()) form.ButtonEnregistrerClick();
        ASSERT_EQ(DialogTest::Texts().size(), 1) << DialogTest::Texts().join('|').toStdString();
        EXPECT_TRUE(DialogTest::Texts()[0].startsWith(QStringLiteral("Min séquence : "))) << DialogTest::Texts()[0].toStdString();
        EXPECT_TRUE(DialogTest::Texts()[0].contains(QStringLiteral("entre 1 et 6"))) << DialogTest::Texts()[0].toStdString();
        EXPECT_EQ(form.JvValidateEditMinSequence->text(), QStringLiteral("4"));
        EXPECT_NE(form.result(), int(QDialog::Accepted));
        EXPECT_EQ(Colonnes(), colonnes);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT valeur_text FROM parametres WHERE nom = 'REPORT_MIN_SESSION_TO_BE_CLASSIFIED'")).toString(),
                  QStringLiteral("4"));
    }
    form.hide();

    // No format chosen (the stored one is none of the three): refused, naming them; nothing written.
    DialogTest::Reset();
    form.JvValidateEditMinSequence->setText(QStringLiteral("5"));
    ASSERT_EQ(form.ComboBoxFormatBulletin->currentIndex(), -1);
    form.ButtonEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Format Bulletin est obligatoire : choisissez le format des bulletins, Standard, A4 ou Golden.")});
    EXPECT_NE(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(Colonnes(), colonnes);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT valeur_text FROM parametres WHERE nom = 'REPORT_REPORT_TEMPLATE'")).toString(),
              QStringLiteral("Autre"));

    DialogTest::Reset();
    form.ComboBoxFormatBulletin->setCurrentIndex(form.ComboBoxFormatBulletin->findText(QStringLiteral("Golden")));
    form.ButtonEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les paramètres propres à TALVEN Duruzi ont été enregistrés (format des bulletins : Golden, min séquence : 5).\r\n"
                                               "2 réglage(s) modifié(s) : Min séquence ; Format Bulletin."});
    // The disabled rank choice is stored as it stands.
    EXPECT_EQ(Colonnes(), QStringLiteral("5|Golden|0|1|0|0|2|1|1|0|0"));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
}

// The data unit refuses what the cards, the computations and the report-card menu could not read,
// whoever calls it: the two stores never take such a value, and nothing is written.
TEST_F(ModuleSettingsTest, TheSaveRefusesAMinimumOutsideTheYearsSequencesAndAFormatThatIsNone)
{
    const struct {
        const char* colonne;
        const char* valeur;
        QString refus;
    } cas[] = {
        {"min_sequence", "4.5", QStringLiteral("Min séquence (le nombre minimal de séquences pour être classé en fin d'année) : « 4.5 » est "
                                               "refusé : tapez un nombre entier de 1 à 6, le nombre de séquences de l'année.")},
        {"min_sequence", "99", QStringLiteral("Min séquence (le nombre minimal de séquences pour être classé en fin d'année) : « 99 » est "
                                              "refusé : tapez un nombre entier de 1 à 6, le nombre de séquences de l'année.")},
        {"min_sequence", "-1", QStringLiteral("Min séquence (le nombre minimal de séquences pour être classé en fin d'année) : « -1 » est "
                                              "refusé : tapez un nombre entier de 1 à 6, le nombre de séquences de l'année.")},
        {"min_sequence", "0", QStringLiteral("Min séquence (le nombre minimal de séquences pour être classé en fin d'année) : « 0 » est "
                                             "refusé : tapez un nombre entier de 1 à 6, le nombre de séquences de l'année.")},
        {"min_sequence", "", QStringLiteral("Min séquence (le nombre minimal de séquences pour être classé en fin d'année) est "
                                            "obligatoire : tapez un nombre entier de 1 à 6, le nombre de séquences de l'année.")},
        {"format_bulletin", "", QStringLiteral("Format Bulletin est obligatoire : choisissez le format des bulletins, Standard, A4 ou Golden.")},
        {"format_bulletin", "Autre", QStringLiteral("Format Bulletin est obligatoire : choisissez le format des bulletins, Standard, A4 ou "
                                                    "Golden.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.colonne) + " " + c.valeur);
        DialogTest::Reset();
        EXPECT_FALSE(EnregistrerConfiguration({{QStringLiteral("min_sequence"), QStringLiteral("3")},
                                               {QStringLiteral("format_bulletin"), QStringLiteral("A4")},
                                               {QString::fromLatin1(c.colonne), QString::fromLatin1(c.valeur)}}));
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(Count(QStringLiteral("configuration")), 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(valeur_text ORDER BY nom SEPARATOR '|') FROM parametres WHERE nom IN "
                                        "('REPORT_MIN_SESSION_TO_BE_CLASSIFIED', 'REPORT_REPORT_TEMPLATE')"))
                      .toString(),
                  QStringLiteral("4|Golden"));
    }
    // Each bound itself is taken.
    for (const char* n : {"1", "6"}) {
        DialogTest::Reset();
        EXPECT_TRUE(EnregistrerConfiguration({{QStringLiteral("min_sequence"), QString::fromLatin1(n)},
                                              {QStringLiteral("format_bulletin"), QStringLiteral("A4")}}))
            << DialogTest::Texts().join('|').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', min_sequence, format_bulletin) FROM configuration")).toString(),
                  QString::fromLatin1(n) + QStringLiteral("|A4"));
        EXPECT_EQ(NbMinSessions(Year), QString::fromLatin1(n).toInt());
    }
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

// "Saisir uniquement les notes des élèves en règle" acts from the save on, not from the next login:
// the login state the marks forms read takes the value saved, by this form or by the parameter list.
TEST_F(ModuleSettingsTest, StudentsInGoodStandingOnlyActsFromTheSave)
{
    ASSERT_FALSE(Session().SaisirUniquementLesNotesDesElevesEnRegle);  // as the login read the year
    for (bool oui : {true, false}) {
        SCOPED_TRACE(oui ? "ticked" : "unticked");
        TFormParamReport form;
        form.Charger();
        EXPECT_EQ(form.CheckBoxSaisirNoteEleveEnRegle->isChecked(), !oui);
        form.CheckBoxSaisirNoteEleveEnRegle->setChecked(oui);
        DialogTest::Reset();
        form.ButtonEnregistrerClick();
        ASSERT_EQ(form.result(), int(QDialog::Accepted)) << DialogTest::Texts().join('|').toStdString();
        EXPECT_EQ(Session().SaisirUniquementLesNotesDesElevesEnRegle, oui);
        // The marks entry opened next follows it.
        TFormSelectSCM picker;
        picker.Preparer();
        EXPECT_EQ(picker.CheckBoxEleveEnRegle->isChecked(), oui);
    }
    // The parameter list writes the same setting: it acts at once too.
    const auto p = TParametre::GetByNom(Year, QStringLiteral("REPORT_ENTER_ONLY_MARK_FOR_REGULAR_STUDENTS"));
    ASSERT_TRUE(p);
    TParametre::Update(Year, p->GetNom(), QStringLiteral("1"), p->GetDescription(), p->GetTypeParam(), QImage());
    EXPECT_TRUE(Session().SaisirUniquementLesNotesDesElevesEnRegle);
    // Another year's setting leaves the login's as it is.
    const QString autre = AddYear(1);
    Exec(QStringLiteral("UPDATE %1.parametres SET valeur_text = '0' WHERE nom = 'REPORT_ENTER_ONLY_MARK_FOR_REGULAR_STUDENTS'")
             .arg(QuoteIdentifier(YearDatabaseName(autre))));
    RelireReglagesDeSession(autre, p->GetNom());
    EXPECT_TRUE(Session().SaisirUniquementLesNotesDesElevesEnRegle);
}

// The school form and this form saving at the same moment, on two workstations, in a year whose
// table `configuration` holds no row yet: both land on one row, which holds what each saved, and
// the parameters say the same. The first save's new row is held uncommitted (a trigger makes it
// wait on a row the test holds) until the second is seen waiting.
TEST_F(ModuleSettingsTest, TheSchoolFormAndThisFormSavingAtOnceIntoAnEmptyTableMakeOneRow)
{
    Exec(QStringLiteral("CREATE TABLE tenue_configuration (id INT NOT NULL PRIMARY KEY) ENGINE=InnoDB"));
    Exec(QStringLiteral("INSERT INTO tenue_configuration VALUES (1)"));
    Exec(QStringLiteral("CREATE TRIGGER tenir_configuration AFTER INSERT ON configuration FOR EACH ROW "
                        "UPDATE tenue_configuration SET id = id WHERE id = 1"));
    const struct {
        const char* nom;
        bool ecoleDAbord;
        QString nomEn;
        int minSequence;
        QString format;
    } cas[] = {{"school form first", true, QStringLiteral("Government Bilingual High School of Akwa"), 3, QStringLiteral("A4")},
               {"module settings first", false, QStringLiteral("Bilingual Grammar School of Mbalmayo"), 5, QStringLiteral("Standard")}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec(QStringLiteral("DELETE FROM configuration"));
        TIdentiteEtablissement ecole;
        ecole.NomEn = c.nomEn;
        ecole.AgeMin = 9;
        ecole.AgeMax = 22;
        ecole.Session = Year;
        const std::function<void()> etablissement = [ecole] {
            if (!EnregistrerIdentite(ecole)) throw Exception(QStringLiteral("the school form's save failed"));
        };
        const QList<QPair<QString, QString>> reglages{{QStringLiteral("min_sequence"), QString::number(c.minSequence)},
                                                      {QStringLiteral("format_bulletin"), c.format}};
        const std::function<void()> module = [reglages] {
            if (!EnregistrerConfiguration(reglages)) throw Exception(QStringLiteral("the module settings' save failed"));
        };
        DialogTest::Reset();
        Direct->StartTransaction();
        Direct->Execute(QStringLiteral("SELECT id FROM tenue_configuration WHERE id = 1 FOR UPDATE"));
        {
            TPoste premier(c.ecoleDAbord ? etablissement : module);
            const bool premierTenu = AttendreSonAttenteDeVerrou(Direct, premier);
            TPoste second(c.ecoleDAbord ? module : etablissement);
            const bool secondTenu = premierTenu && AttendreSonAttenteDeVerrou(Direct, second);
            Direct->Commit();
            EXPECT_TRUE(premierTenu) << "the first save was not held on its new row";
            EXPECT_TRUE(secondTenu) << "the second save did not wait";
            EXPECT_EQ(premier.Attendre(), "");
            EXPECT_EQ(second.Attendre(), "");
        }
        EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', nom_en, min_sequence, format_bulletin) SEPARATOR ' / ') "
                                        "FROM configuration"))
                      .toString(),
                  QStringLiteral("%1|%2|%3").arg(c.nomEn).arg(c.minSequence).arg(c.format));
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN"), QString()), c.nomEn);
        EXPECT_EQ(NbMinSessions(Year), c.minSequence);
        EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("REPORT_REPORT_TEMPLATE"), QString()), c.format);
        EXPECT_EQ(DialogTest::Texts(), QStringList{});
    }
}
