// Appreciation bands: the list and its dialog driven offscreen, and the contiguity rule that the
// grading-scale editors share.

#include "DbTest.h"
#include "DernierMessage.h"
#include "Poste.h"

#include "ConnexionsTest.h"
#include "DonneesAppreciations.h"
#include "DonneesLangues.h"
#include "LoginState.h"
#include "TQDataModuleU.h"
#include "UnitDlgAppreciation.h"
#include "UnitFormAppreciation.h"
#include "UniteCAppreciation.h"
#include "UniteLibellesBulletin.h"
#include "UniteRegleBandes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <atomic>
#include <functional>
#include <memory>

namespace {
QString Dernier()
{
    return DialogTest::Texts().isEmpty() ? QString() : DialogTest::Texts().last();
}
} // namespace

class AppreciationBandsTest : public DbTest {
protected:
    // The school builds its own scale: the bands a new year starts with are removed first.
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral("DELETE FROM appreciations"));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS refus_appreciation"));
        DbTest::TearDown();
    }
    QString Bandes(const QString& langue)
    {
        QStringList r;
        for (const QVariantList& l : Rows(QStringLiteral("SELECT A.code, A.inf, A.sup, A.inc_sup FROM appreciations A "
                                                         "JOIN langue L ON L.id = A.id_langue WHERE L.code = '%1' ORDER BY A.inf")
                                              .arg(langue)))
            r << QStringLiteral("%1 %2-%3%4").arg(l[0].toString()).arg(l[1].toDouble()).arg(l[2].toDouble())
                     .arg(l[3].toString() == QLatin1String("1") ? QStringLiteral("]") : QStringLiteral("["));
        return r.join(QLatin1Char(' '));
    }
    int IdLangue(const char* code) { return Scalar(QStringLiteral("SELECT id FROM langue WHERE code = '%1'").arg(QLatin1String(code))).toInt(); }
};

TEST_F(AppreciationBandsTest, TheDialogBuildsAContiguousScaleAndRefusesASecondBandEndingAt20)
{
    TFormParamAppreciation liste;
    liste.Preparer();
    QStringList messages;
    DialogTest::OnForm(QStringLiteral("TFormDlgAppreciation"), [&](QDialog* d) {
        auto* dlg = static_cast<TFormDlgAppreciation*>(d);
        auto bande = [&](const char* langue, const char* sup, const char* code, bool inclure = false) {
            const qsizetype avant = DialogTest::Texts().size();
            dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QString::fromUtf8(langue)));
            dlg->JvValidateEditSup->setText(QString::fromLatin1(sup));
            if (dlg->CheckBox1->isEnabled()) dlg->CheckBox1->setChecked(inclure);
            dlg->EditCode->setText(QString::fromLatin1(code));
            dlg->EditLibelle->setText(QStringLiteral(" Libellé ") + QString::fromLatin1(code));
            dlg->BitBtnEnregistrerClick();
            messages << (DialogTest::Texts().size() > avant ? Dernier() : QString());
        };
        bande("", "8", "X");               // no language
        bande("Français", "0", "X");       // an empty band
        bande("Français", "8", " ");       // no code
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("Français")));
        EXPECT_EQ(TFormDlgAppreciation::Borne(dlg->JvValidateEditInf), 0.0);  // the first band starts at 0
        bande("Français", "8", "ins");
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("Français")));
        EXPECT_EQ(TFormDlgAppreciation::Borne(dlg->JvValidateEditInf), 8.0);  // the next one where it ended
        dlg->JvValidateEditSup->setText(QStringLiteral("19"));
        EXPECT_FALSE(dlg->CheckBox1->isEnabled());
        dlg->JvValidateEditSup->setText(QStringLiteral("25"));  // no bound: nothing reads it as 20
        EXPECT_FALSE(dlg->CheckBox1->isEnabled());
        dlg->JvValidateEditSup->setText(QStringLiteral("20"));  // the user chooses
        EXPECT_TRUE(dlg->CheckBox1->isEnabled());
        bande("Français", "12,5", "moy");  // a comma as well as a point
        bande("Français", "20", "bien", true);
        // The scale now includes 20: a band 20-20 would make the mark 20 fall in two bands.
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("Français")));
        dlg->JvValidateEditSup->setText(QStringLiteral("20"));
        EXPECT_TRUE(dlg->CheckBox1->isChecked());
        EXPECT_FALSE(dlg->CheckBox1->isEnabled());
        bande("Français", "20", "exc");
        // Without 20 in its top band a language may close its scale with the band 20-20, once.
        bande("English", "20.00", "P", false);
        bande("English", "20", "E");
        bande("English", "20", "F");
        return int(mrCancel);
    });
    liste.BitBtnNouveauClick();
    const QString complet = QStringLiteral("Le barème de cette langue est complet : sa dernière tranche inclut déjà la note 20.");
    // Each band saved is named in one box, with its language and its marks.
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Vous devez choisir une langue."),
                           QStringLiteral("La borne inférieure doit être plus petite que la borne supérieure."),
                           QStringLiteral("Vous devez saisir le code (abréviation)."),
                           QStringLiteral("L'appréciation « INS » (Libellé ins) a été enregistrée pour la langue Français : notes de 0,00 à 8,00 "
                                          "(8,00 exclu)."),
                           QStringLiteral("L'appréciation « MOY » (Libellé moy) a été enregistrée pour la langue Français : notes de 8,00 à "
                                          "12,50 (12,50 exclu)."),
                           QStringLiteral("L'appréciation « BIEN » (Libellé bien) a été enregistrée pour la langue Français : notes de 12,50 à "
                                          "20,00 (20,00 inclus)."),
                           complet,
                           QStringLiteral("L'appréciation « P » (Libellé P) a été enregistrée pour la langue English : notes de 0,00 à 20,00 "
                                          "(20,00 exclu)."),
                           QStringLiteral("L'appréciation « E » (Libellé E) a été enregistrée pour la langue English : notes de 20,00 à 20,00 "
                                          "(20,00 inclus)."),
                           complet}));
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QStringLiteral("INS 0-8[ MOY 8-12.5[ BIEN 12.5-20]"));
    EXPECT_EQ(Bandes(QStringLiteral("EN")), QStringLiteral("P 0-20[ E 20-20]"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT libelle FROM appreciations WHERE code = 'INS'")).toString(), QStringLiteral("Libellé ins"));
    EXPECT_EQ(liste.DBGridAppreciation->rowCount(), 5);

    // Every mark of a complete scale falls in exactly one band.
    for (double note : {0.0, 7.99, 8.0, 12.5, 19.99, 20.0}) {
        std::unique_ptr<TCAppreciation> a(TCAppreciation::GetAppreciation(note, QStringLiteral("FR"), Year));
        ASSERT_NE(a, nullptr) << note;
        std::unique_ptr<TCAppreciation> b(TCAppreciation::GetAppreciation(note, QStringLiteral("EN"), Year));
        ASSERT_NE(b, nullptr) << note;
    }
    EXPECT_EQ(std::unique_ptr<TCAppreciation>(TCAppreciation::GetAppreciation(20, QStringLiteral("EN"), Year))->GetCode(),
              QStringLiteral("E"));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

TEST_F(AppreciationBandsTest, OnlyTheTopBandIsDeletedAndAChangeKeepsTheBounds)
{
    const int fr = IdLangue("FR"), en = IdLangue("EN");
    Exec(QStringLiteral("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) VALUES "
                        "('I', 'Insuffisant', %1, 0, 10, '0'), ('B', 'Bien', %1, 10, 20, '1'), ('P', 'Poor', %2, 0, 20, '1')")
             .arg(fr)
             .arg(en));
    TFormParamAppreciation liste;
    liste.Preparer();
    // Filters: language, then code prefix.
    liste.ComboBoxLangue->setCurrentIndex(liste.ComboBoxLangue->findText(QStringLiteral("Français")));
    ASSERT_EQ(liste.DBGridAppreciation->rowCount(), 2);
    EXPECT_EQ(liste.DBGridAppreciation->item(1, 4)->text(), QStringLiteral("Oui"));
    liste.EditCode->setText(QStringLiteral("b"));
    EXPECT_EQ(liste.DBGridAppreciation->rowCount(), 1);
    liste.EditCode->clear();

    liste.DBGridAppreciation->setCurrentCell(0, 0);  // I, not the top band
    liste.BitBtnSupprimerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Vous devez commencer à supprimer depuis la borne supérieure.")});
    EXPECT_EQ(Count(QStringLiteral("appreciations")), 3);

    // A change touches the code and the label only.
    DialogTest::OnForm(QStringLiteral("TFormDlgAppreciation"), [&](QDialog* d) {
        auto* dlg = static_cast<TFormDlgAppreciation*>(d);
        EXPECT_TRUE(dlg->Edit);
        EXPECT_FALSE(dlg->JvValidateEditSup->isEnabled());
        EXPECT_FALSE(dlg->ComboBoxLangue->isEnabled());
        EXPECT_EQ(TFormDlgAppreciation::Borne(dlg->JvValidateEditSup), 10.0);
        dlg->JvValidateEditSup->setText(QStringLiteral("15"));
        dlg->EditCode->setText(QStringLiteral(" ins "));
        dlg->EditLibelle->setText(QStringLiteral(" Insuffisant, à revoir "));
        dlg->show();
        dlg->BitBtnEnregistrerClick();
        // The box says what changed, over the dialog before it closes.
        EXPECT_EQ(Dernier(), QStringLiteral("L'appréciation « I » de la langue Français a été modifiée : code « INS », libellé « Insuffisant, à "
                                            "revoir »."));
        EXPECT_EQ(DernierMessage().owner.data(), dlg);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    liste.BitBtnModifierClick();
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QStringLiteral("INS 0-10[ B 10-20]"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT libelle FROM appreciations WHERE code = 'INS'")).toString(),
              QStringLiteral("Insuffisant, à revoir"));

    // The top band goes at once, without a question; then the next one is the top.
    DialogTest::Reset();
    liste.DBGridAppreciation->setCurrentCell(1, 0);
    liste.BitBtnSupprimerClick();
    liste.DBGridAppreciation->setCurrentCell(0, 0);
    liste.BitBtnSupprimerClick();
    // Each deletion names the band it took away.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("L'appréciation « B » (Bien) de la langue Français, notes de 10,00 à 20,00 (20,00 inclus), a été "
                                          "supprimée."),
                           QStringLiteral("L'appréciation « INS » (Insuffisant, à revoir) de la langue Français, notes de 0,00 à 10,00 "
                                          "(10,00 exclu), a été supprimée.")}));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QString());
    EXPECT_EQ(Bandes(QStringLiteral("EN")), QStringLiteral("P 0-20]"));

    // A failed insert is rolled back with its own message.
    Exec(QStringLiteral("CREATE TRIGGER refus_appreciation BEFORE INSERT ON appreciations FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"));
    TSaisieAppreciation s{fr, QStringLiteral("A"), QStringLiteral("Assez bien"), 0, 12, false};
    EXPECT_EQ(RefusAppreciation(s, false), QString());
    EXPECT_FALSE(AjouterAppreciation(s));
    EXPECT_TRUE(Dernier().startsWith(QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une appréciation.\r\n")));
    EXPECT_EQ(Count(QStringLiteral("appreciations")), 1);

    // A band that no longer follows the top one (added from another desk meanwhile) is not written.
    Exec(QStringLiteral("DROP TRIGGER refus_appreciation"));
    Exec(QStringLiteral("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) VALUES ('X', 'X', %1, 0, 5, '0')").arg(fr));
    DialogTest::Reset();
    EXPECT_FALSE(AjouterAppreciation(s));
    EXPECT_TRUE(Dernier().contains(QStringLiteral("La borne inférieure doit être la borne supérieure de la dernière tranche")))
        << Dernier().toStdString();
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QStringLiteral("X 0-5["));
}

// Two workstations add a band from one bound at once: the second save runs whole while the first
// stands just before its insert (held there, on the program's link). It waits for the first's
// guard of the scale, then is refused naming the band the first stored: one band from 12.
TEST_F(AppreciationBandsTest, TwoWorkstationsAddingABandFromOneBoundStoreOne)
{
    const int fr = IdLangue("FR");
    Exec(QStringLiteral("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) VALUES ('P', 'Passable', %1, 0, 12, '0')")
             .arg(fr));
    const TSaisieAppreciation premiere{fr, QStringLiteral("AB"), QStringLiteral("Assez bien"), 12, 16, false, QStringLiteral("Français")};
    const TSaisieAppreciation seconde{fr, QStringLiteral("B"), QStringLiteral("Bien"), 12, 14, false, QStringLiteral("Français")};
    ASSERT_EQ(RefusAppreciation(premiere, false), QString());
    ASSERT_EQ(RefusAppreciation(seconde, false), QString());
    TSQLConnection* programme = TQDataModule->TQSQLConnection;
    std::unique_ptr<TPoste> autre;
    bool attendait = false;
    std::atomic<bool> secondeEnregistree{true};
    ConnexionsTest::AvantInstructionEnTransaction([&](TSQLConnection& lien, const QString& instruction) {
        if (&lien != programme || autre || !instruction.startsWith(QLatin1String("INSERT INTO appreciations"))) return;
        autre = std::make_unique<TPoste>([&] { secondeEnregistree = AjouterAppreciation(seconde); });
        // Until the second save is done, or waits for the first.
        attendait = AttendreSonAttenteDeVerrou(Direct, *autre);
    });
    const bool premiereEnregistree = AjouterAppreciation(premiere);
    ConnexionsTest::AvantInstructionEnTransaction({});
    ASSERT_TRUE(autre) << "the first save did not reach its insert";
    EXPECT_EQ(autre->Attendre(), QString());
    EXPECT_TRUE(premiereEnregistree);
    EXPECT_TRUE(attendait) << "the second save ended while the first was under way";
    EXPECT_FALSE(secondeEnregistree);
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"La borne inférieure doit être la borne supérieure de la dernière tranche de cette langue (16,00). La dernière "
                          "tranche de cette langue, enregistrée sur ce poste ou sur un autre, est « AB » : de 12,00 à 16,00 (16,00 exclu). "
                          "Rien n'a été enregistré."});
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QStringLiteral("P 0-12[ AB 12-16["));
}

// What the list or the dialog read changed on another workstation before the save: a band added
// above the one deleted, the band deleted or changed gone, the language of a new band deleted. Each
// save is refused naming what changed and writes nothing.
TEST_F(AppreciationBandsTest, ABandCoveredOrGoneOrALanguageGoneMeanwhileStopsTheWrite)
{
    const int fr = IdLangue("FR");
    Exec(QStringLiteral("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) VALUES ('P', 'Passable', %1, 0, 12, '0')")
             .arg(fr));
    const int p = Scalar(QStringLiteral("SELECT id FROM appreciations WHERE code = 'P'")).toInt();
    auto autrePoste = [](const std::function<bool()>& travail) {
        TPoste poste([&] { ASSERT_TRUE(travail()); });
        EXPECT_EQ(poste.Attendre(), QString());
        DialogTest::Reset();
    };

    // P checked the top band; AB added above it meanwhile.
    ASSERT_EQ(RefusSuppressionAppreciation(p), QString());
    autrePoste([&] { return AjouterAppreciation({fr, QStringLiteral("AB"), QStringLiteral("Assez bien"), 12, 16, false}); });
    EXPECT_FALSE(SupprimerAppreciation(p, QStringLiteral("P")));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Vous devez commencer à supprimer depuis la borne supérieure. Une tranche est au-dessus de "
                                               "celle-ci, enregistrée sur ce poste ou sur un autre : « AB », de 12,00 à 16,00 (16,00 "
                                               "exclu). Rien n'a été supprimé."});
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QStringLiteral("P 0-12[ AB 12-16["));

    // AB deleted meanwhile: its deletion, and its change, say it is gone.
    const int ab = Scalar(QStringLiteral("SELECT id FROM appreciations WHERE code = 'AB'")).toInt();
    ASSERT_EQ(RefusSuppressionAppreciation(ab), QString());
    autrePoste([&] { return SupprimerAppreciation(ab, QStringLiteral("AB")); });
    EXPECT_FALSE(SupprimerAppreciation(ab, QStringLiteral("AB")));
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"L'appréciation « AB » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre."});
    DialogTest::Reset();
    EXPECT_FALSE(ModifierAppreciation(ab, QStringLiteral("ABI"), QStringLiteral("Assez bien"), QStringLiteral("AB")));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"L'appréciation « AB » n'existe plus : elle a été supprimée, sur ce poste ou sur un "
                                               "autre. Rien n'a été enregistré."});
    EXPECT_EQ(Bandes(QStringLiteral("FR")), QStringLiteral("P 0-12["));

    // The language of a new band deleted meanwhile.
    Exec(QStringLiteral("INSERT INTO langue(code, libelle) VALUES ('DE', 'Deutsch')"));
    const int de = IdLangue("DE");
    const TSaisieAppreciation s{de, QStringLiteral("S"), QStringLiteral("Schlecht"), 0, 10, false, QStringLiteral("Deutsch")};
    ASSERT_EQ(RefusAppreciation(s, false), QString());
    autrePoste([&] { return SupprimerLangue(de, QStringLiteral("Deutsch")); });
    EXPECT_FALSE(AjouterAppreciation(s));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"La langue « Deutsch » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                                               "Rien n'a été enregistré."});
    EXPECT_EQ(Count(QStringLiteral("appreciations"), QStringLiteral("code = 'S'")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// The rule as the grade-letter editor will use it, on the table cotes.
TEST_F(AppreciationBandsTest, TheBandRuleServesBothScales)
{
    using namespace RegleBandes;
    const struct {
        double inf, sup;
        bool refus;
        TInclusion inclusion;
    } bornes[] = {
        {0, 8, false, TInclusion::Exclue},   {8, 8, true, TInclusion::Exclue},    {9, 8, true, TInclusion::Exclue},
        {12, 20, false, TInclusion::AuChoix}, {20, 20, false, TInclusion::Forcee}, {8.004, 8.001, true, TInclusion::Exclue},
    };
    for (const auto& b : bornes) {
        EXPECT_EQ(!RefusBornes(b.inf, b.sup).isEmpty(), b.refus) << b.inf << "-" << b.sup;
        EXPECT_EQ(Inclusion(b.inf, b.sup), b.inclusion) << b.inf << "-" << b.sup;
    }
    EXPECT_TRUE(IncSupEffectif(20, 20, false));
    EXPECT_FALSE(IncSupEffectif(0, 19, true));

    const int fr = IdLangue("FR");
    EXPECT_EQ(BorneInferieure(QStringLiteral("cotes"), fr), 0.0);
    Exec(QStringLiteral("INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) VALUES ('D', %1, 0, 10, '0'), ('A', %1, 10, 20, '1')")
             .arg(fr));
    EXPECT_EQ(BorneInferieure(QStringLiteral("cotes"), fr), 20.0);
    EXPECT_FALSE(RefusNouvelleBande(QStringLiteral("cotes"), fr, 20, 20).isEmpty());  // complete
    Exec(QStringLiteral("UPDATE cotes SET sup = 16, inc_sup = '0' WHERE cote = 'A'"));
    EXPECT_EQ(RefusNouvelleBande(QStringLiteral("cotes"), fr, 16, 20), QString());
    EXPECT_FALSE(RefusNouvelleBande(QStringLiteral("cotes"), fr, 15, 20).isEmpty());  // not contiguous
    const int d = Scalar(QStringLiteral("SELECT id FROM cotes WHERE cote = 'D'")).toInt();
    const int a = Scalar(QStringLiteral("SELECT id FROM cotes WHERE cote = 'A'")).toInt();
    EXPECT_FALSE(RefusSuppression(QStringLiteral("cotes"), d).isEmpty());
    EXPECT_EQ(RefusSuppression(QStringLiteral("cotes"), a), QString());
    EXPECT_THROW(BorneInferieure(QStringLiteral("cotes; DROP TABLE cotes"), fr), std::exception);
}

// A new school year holds the bands the report cards print, in French and in English, so that
// its appreciation form lists them for the school to see and change, under its own title.
TEST_F(DbTest, ANewYearListsTheBandsTheCardsPrint)
{
    TFormParamAppreciation liste;
    liste.Preparer();
    EXPECT_EQ(liste.windowTitle(), QStringLiteral("Paramètres des appréciations"));
    ASSERT_EQ(liste.DBGridAppreciation->rowCount(), 20);
    QStringList libelles;
    for (int r = 0; r < liste.DBGridAppreciation->rowCount(); ++r) libelles << liste.DBGridAppreciation->item(r, 1)->text();
    for (const char* mot : {"Passable", "Assez bien", "Bien", "Parfait", "Average", "Excellent"})
        EXPECT_TRUE(libelles.contains(QString::fromUtf8(mot))) << mot;
    // Every mark from 0 to 20 finds one band of each language, the word the fixed scale gives.
    for (int centiemes = 0; centiemes <= 2000; centiemes += 25) {
        const double note = centiemes / 100.0;
        for (const char* langue : {"FR", "EN"}) {
            std::unique_ptr<TCAppreciation> a(TCAppreciation::GetAppreciation(note, QLatin1String(langue), Year));
            ASSERT_TRUE(a) << note << langue;
            EXPECT_EQ(a->GetLibelle(), GetLibAppreciation(QLatin1String(langue), note)) << note << langue;
        }
    }
    std::unique_ptr<TCAppreciation> ab(TCAppreciation::GetAppreciation(12.5, QStringLiteral("FR"), Year));
    std::unique_ptr<TCAppreciation> parfait(TCAppreciation::GetAppreciation(20, QStringLiteral("FR"), Year));
    std::unique_ptr<TCAppreciation> good(TCAppreciation::GetAppreciation(15, QStringLiteral("EN"), Year));
    EXPECT_EQ(ab->GetLibelle(), QStringLiteral("Assez bien"));
    EXPECT_EQ(parfait->GetLibelle(), QStringLiteral("Parfait"));
    EXPECT_EQ(good->GetLibelle(), QStringLiteral("Good"));
    // The scale is complete for each language: the editor's rule offers no further band.
    for (const char* langue : {"FR", "EN"})
        EXPECT_FALSE(RegleBandes::RefusNouvelleBande(
                         QStringLiteral("appreciations"),
                         Scalar(QStringLiteral("SELECT id FROM langue WHERE code = '%1'").arg(QLatin1String(langue))).toInt(), 20, 20)
                         .isEmpty());
}
