// Grade-letter scales: the list and the band dialog driven headless, the rules that keep a scale of
// a language contiguous from 0 to 20, and the lookup of the letter of a mark.

#include "MarksFixture.h"
#include "Poste.h"

#include "ConnexionsTest.h"
#include "DernierMessage.h"
#include "DonneesCotes.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "MarksMenu.h"
#include "MenuRegistry.h"
#include "UnitDlgCote.h"
#include "UnitFormCote.h"
#include "UniteCCote.h"
#include "UniteRegleBandes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {
QString Borne(double v)
{
    return QLocale().toString(v, 'f', 2);
}

const QString kPlusPetite = QStringLiteral("La borne inférieure doit être plus petite que la borne supérieure.");
const QString kBorneSup = QStringLiteral("Vous devez indiquer une valeur correcte pour la borne supérieure");
const QString kComplet =
    QStringLiteral("Le barème de cette langue est complet : sa dernière tranche inclut déjà la note 20.");
const QString kDepuisLeHaut = QStringLiteral("Vous devez commencer à supprimer depuis la borne supérieure.");
} // namespace

class GradeBands : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Fr = Scalar("SELECT id FROM langue WHERE code = 'FR'").toInt();
        En = Scalar("SELECT id FROM langue WHERE code = 'EN'").toInt();
    }

    // Adds a band through the write routine, in its own transaction; false when it was refused.
    bool Ajouter(const QString& cote, int langue, double inf, double sup, bool incSup = false)
    {
        DialogTest::Answer(mrOk);
        const bool ok = EcrireEnTransaction([&] { AjouterCote(cote, langue, inf, sup, incSup); });
        if (ok) DialogTest::Reset();
        return ok;
    }

    // "cote inf-sup inc" of the bands of a language, lowest first.
    QStringList Bandes(int langue)
    {
        QStringList out;
        for (const auto& r : Rows(QStringLiteral("SELECT cote, inf, sup, inc_sup FROM cotes WHERE id_langue = %1 ORDER BY inf, sup")
                                      .arg(langue)))
            out << QStringLiteral("%1 %2-%3 %4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        return out;
    }

    int Ligne(TFormParamCote& form, const QString& cote)
    {
        for (int r = 0; r < form.DBGridCote->rowCount(); ++r)
            if (form.DBGridCote->item(r, 0)->text() == cote) return r;
        return -1;
    }

    int Fr = 0;
    int En = 0;
};

TEST_F(GradeBands, DialogBuildsAContiguousScaleUpTo20AndRefusesASecondTopBand)
{
    TFormParamCote form;
    form.Preparer();
    EXPECT_EQ(form.ComboBoxLangue->currentIndex(), -1);
    EXPECT_EQ(form.DBGridCote->rowCount(), 0);

    QStringList propositions;  // lower bound proposed each time French is chosen
    DialogTest::OnForm(QStringLiteral("TFormDlgCote"), [&](QDialog* d) {
        auto* dlg = static_cast<TFormDlgCote*>(d);
        EXPECT_FALSE(dlg->Edit);
        EXPECT_TRUE(dlg->JvValidateEditInf->isReadOnly());
        auto francais = [&] {
            dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("Français")));
            propositions << dlg->JvValidateEditInf->text();
        };
        auto enregistrer = [&](const QString& sup, const QString& cote) {
            dlg->JvValidateEditSup->setText(sup);
            dlg->EditCote->setText(cote);
            dlg->BitBtnEnregistrer->click();
        };
        // First band: starts at 0, upper bound not included.
        francais();
        dlg->JvValidateEditSup->setText(QStringLiteral("8"));
        EXPECT_FALSE(dlg->CheckBox1->isEnabled());
        enregistrer(QStringLiteral("8"), QStringLiteral("  c "));
        EXPECT_EQ(dlg->ComboBoxLangue->currentIndex(), -1) << "the dialog resets after a save";
        EXPECT_TRUE(dlg->EditCote->text().isEmpty());

        // Next band starts at 8: an upper bound of 8, above 20, or a blank text is refused.
        francais();
        enregistrer(QStringLiteral("8"), QStringLiteral("B"));
        enregistrer(QStringLiteral("20,5"), QStringLiteral("B"));
        enregistrer(QStringLiteral("20.5"), QStringLiteral("B"));
        enregistrer(QStringLiteral("12") + QLocale().decimalPoint() + QStringLiteral("5"), QStringLiteral("   "));
        dlg->JvValidateEditSup->setText(QStringLiteral("20"));
        EXPECT_TRUE(dlg->CheckBox1->isEnabled()) << "a band ending at 20 may include it";
        enregistrer(QStringLiteral("12") + QLocale().decimalPoint() + QStringLiteral("5"), QStringLiteral("b"));

        // Up to 20 without 20, then the band from 20 to 20, always including 20.
        francais();
        enregistrer(QStringLiteral("20"), QStringLiteral("a"));
        francais();
        dlg->JvValidateEditSup->setText(QStringLiteral("20"));
        EXPECT_FALSE(dlg->CheckBox1->isEnabled());
        EXPECT_TRUE(dlg->CheckBox1->isChecked());
        enregistrer(QStringLiteral("20"), QStringLiteral("a+"));

        // The scale is closed: a second band ending at 20 is refused.
        francais();
        enregistrer(QStringLiteral("20"), QStringLiteral("X"));

        // Another language has a scale of its own, starting at 0.
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("English")));
        EXPECT_EQ(dlg->JvValidateEditInf->text(), Borne(0));
        return int(mrClose);
    });
    form.BitBtnNouveauClick();

    EXPECT_EQ(propositions, (QStringList{Borne(0), Borne(8), Borne(12.5), Borne(20), Borne(20)}));
    // Each band saved is named in one box (its grade as stored, its language and marks), over the
    // dialog that stays open for the next one.
    const QStringList t = DialogTest::Texts();
    ASSERT_EQ(t.size(), 9) << t.join(" | ").toStdString();
    EXPECT_EQ(t[0], QStringLiteral("La cote « C » a été enregistrée pour la langue Français : notes de 0,00 à 8,00 (8,00 exclu)."));
    EXPECT_EQ(t[1], kPlusPetite);
    EXPECT_TRUE(t[2].startsWith(kBorneSup));
    EXPECT_TRUE(t[3].startsWith(kBorneSup));
    EXPECT_EQ(t[4], "Vous devez saisir la cote (abréviation).");
    EXPECT_EQ(t[5], QStringLiteral("La cote « B » a été enregistrée pour la langue Français : notes de 8,00 à 12,50 (12,50 exclu)."));
    EXPECT_EQ(t[6], QStringLiteral("La cote « A » a été enregistrée pour la langue Français : notes de 12,50 à 20,00 (20,00 exclu)."));
    EXPECT_EQ(t[7], QStringLiteral("La cote « A+ » a été enregistrée pour la langue Français : notes de 20,00 à 20,00 (20,00 inclus)."));
    EXPECT_EQ(t[8], kComplet);
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Bandes(Fr), (QStringList{"C 0-8 0", "B 8-12.5 0", "A 12.5-20 0", "A+ 20-20 1"}));
    EXPECT_TRUE(Bandes(En).isEmpty());
    EXPECT_EQ(form.DBGridCote->rowCount(), 4) << "the list is refreshed after each save";
    EXPECT_EQ(form.DBGridCote->item(3, 3)->text(), "Oui");
    EXPECT_EQ(form.DBGridCote->item(2, 3)->text(), "Non");
    EXPECT_EQ(Count("journal"), 0);
}

TEST_F(GradeBands, BandRulesTable)
{
    ASSERT_TRUE(Ajouter("C", Fr, 0, 10));
    ASSERT_TRUE(Ajouter("B", Fr, 10, 20));  // 20 not included: the band from 20 to 20 may follow
    struct Cas {
        int langue;
        double inf, sup;
        QString attendu;  // start of the message, empty when the band fits
    };
    const QString decalee = QStringLiteral("La borne inférieure doit être la borne supérieure de la dernière tranche");
    const std::vector<Cas> cas{
        {En, 0, 8, {}},
        {En, 0.01, 8, decalee},    // an empty scale starts at 0
        {En, 0, 0, kPlusPetite},   // both bounds equal below 20
        {En, 0, 20.01, kBorneSup},
        {En, -1, 5, QStringLiteral("Vous devez indiquer une valeur correcte pour la borne inférieure.")},
        {Fr, 10, 20, decalee},     // overlaps the top band
        {Fr, 19, 20, decalee},     // leaves a gap
        {Fr, 20, 20, {}},
    };
    for (const Cas& c : cas) {
        const QString m = RegleBandes::RefusNouvelleBande(QStringLiteral("cotes"), c.langue, c.inf, c.sup);
        if (c.attendu.isEmpty()) EXPECT_TRUE(m.isEmpty()) << c.inf << "-" << c.sup << ": " << m.toStdString();
        else EXPECT_TRUE(m.startsWith(c.attendu)) << c.inf << "-" << c.sup << ": " << m.toStdString();
    }
    // The band from 20 to 20 includes 20 whatever the caller asks; a band ending below 20 never does.
    ASSERT_TRUE(Ajouter("a", En, 0, 8, true));
    ASSERT_TRUE(Ajouter(" a+ ", Fr, 20, 20, false));
    EXPECT_EQ(Bandes(En), (QStringList{"A 0-8 0"}));
    EXPECT_EQ(Bandes(Fr).last(), "A+ 20-20 1");
    // Closed: nothing more, not even through the write routine, and the refusal leaves no row.
    EXPECT_FALSE(Ajouter("Z", Fr, 20, 20, true));
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    // The write names the band that closes the scale (another workstation may have added it).
    EXPECT_EQ(DialogTest::Texts()[0], kComplet + " La dernière tranche de cette langue, enregistrée sur ce poste ou sur un autre, est "
                                                 "« A+ » : de 20,00 à 20,00 (20,00 inclus). Rien n'a été enregistré.");
    EXPECT_EQ(Count("cotes", "id_langue = " + QString::number(Fr)), 3);
}

TEST_F(GradeBands, GetCCoteFindsExactlyOneBandForEveryMark)
{
    // French: closed by an upper band ending at 20 included; English: closed by the band 20-20.
    ASSERT_TRUE(Ajouter("E", Fr, 0, 5));
    ASSERT_TRUE(Ajouter("D", Fr, 5, 9.75));
    ASSERT_TRUE(Ajouter("C", Fr, 9.75, 12));
    ASSERT_TRUE(Ajouter("B", Fr, 12, 16.25));
    ASSERT_TRUE(Ajouter("A", Fr, 16.25, 20, true));
    ASSERT_TRUE(Ajouter("F", En, 0, 10));
    ASSERT_TRUE(Ajouter("P", En, 10, 20));
    ASSERT_TRUE(Ajouter("X", En, 20, 20));
    EXPECT_FALSE(Ajouter("Y", En, 20, 20)) << "a second band ending at 20 is refused";
    EXPECT_FALSE(Ajouter("Z", Fr, 20, 20));
    DialogTest::Reset();

    auto attenduFr = [](double m) { return m < 5 ? "E" : m < 9.75 ? "D" : m < 12 ? "C" : m < 16.25 ? "B" : "A"; };
    auto attenduEn = [](double m) { return m < 10 ? "F" : m < 20 ? "P" : "X"; };
    for (int q = 0; q <= 80; ++q) {
        const double m = q * 0.25;
        for (const auto& [code, attendu] : {std::pair{QStringLiteral("FR"), QString::fromLatin1(attenduFr(m))},
                                            std::pair{QStringLiteral("EN"), QString::fromLatin1(attenduEn(m))}}) {
            std::unique_ptr<TCCote> c;
            ASSERT_NO_THROW(c.reset(TCCote::GetCCote(m, code, Year))) << code.toStdString() << " " << m;
            ASSERT_TRUE(c) << code.toStdString() << " " << m;
            EXPECT_EQ(c->GetCote(), attendu) << code.toStdString() << " " << m;
        }
    }
    // What the refusal prevents: a second band from 20 to 20 breaks the lookup of the mark 20.
    Exec(QStringLiteral("INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) VALUES('Y', %1, 20, 20, '1')").arg(En));
    EXPECT_THROW(delete TCCote::GetCCote(20, QStringLiteral("EN"), Year), Exception);
}

TEST_F(GradeBands, OnlyTheTopBandOfALanguageCanBeDeleted)
{
    ASSERT_TRUE(Ajouter("C", Fr, 0, 10));
    ASSERT_TRUE(Ajouter("B", Fr, 10, 15));
    ASSERT_TRUE(Ajouter("A", Fr, 15, 20, true));
    ASSERT_TRUE(Ajouter("LOW", En, 0, 18));  // a higher band of another language does not count
    TFormParamCote form;
    form.Preparer();
    ASSERT_EQ(form.DBGridCote->rowCount(), 4);

    for (const QString& cote : {QStringLiteral("C"), QStringLiteral("B")}) {
        form.DBGridCote->setCurrentCell(Ligne(form, cote), 0);
        form.BitBtnSupprimerClick();
    }
    EXPECT_EQ(DialogTest::Texts(), (QStringList{kDepuisLeHaut, kDepuisLeHaut}));
    EXPECT_EQ(Count("cotes"), 4);

    // From the top down, each lower band becomes the top one in turn; the scale stays from 0.
    for (const QString& cote : {QStringLiteral("A"), QStringLiteral("B")}) {
        form.DBGridCote->setCurrentCell(Ligne(form, cote), 0);
        form.BitBtnSupprimerClick();
        EXPECT_EQ(Ligne(form, cote), -1) << cote.toStdString();
    }
    // Each deletion names the band it took away.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{kDepuisLeHaut, kDepuisLeHaut,
                           QStringLiteral("La cote « A » de la langue Français, notes de 15,00 à 20,00 (20,00 inclus), a été supprimée."),
                           QStringLiteral("La cote « B » de la langue Français, notes de 10,00 à 15,00 (15,00 exclu), a été supprimée.")}));
    EXPECT_EQ(Bandes(Fr), (QStringList{"C 0-10 0"}));
    EXPECT_EQ(RegleBandes::BorneInferieure(QStringLiteral("cotes"), Fr), 10);
    EXPECT_EQ(Bandes(En).size(), 1);
}

TEST_F(GradeBands, ChangingTheGradeTextKeepsLanguageAndBounds)
{
    ASSERT_TRUE(Ajouter("C", Fr, 0, 10));
    ASSERT_TRUE(Ajouter("B", Fr, 10, 20, true));
    TFormParamCote form;
    form.Preparer();
    form.DBGridCote->setCurrentCell(Ligne(form, "B"), 0);
    DialogTest::OnForm(QStringLiteral("TFormDlgCote"), [&](QDialog* d) {
        auto* dlg = static_cast<TFormDlgCote*>(d);
        EXPECT_TRUE(dlg->Edit);
        EXPECT_EQ(dlg->ComboBoxLangue->currentText(), "Français");
        EXPECT_FALSE(dlg->ComboBoxLangue->isEnabled());
        EXPECT_FALSE(dlg->JvValidateEditSup->isEnabled());
        EXPECT_EQ(dlg->JvValidateEditInf->text(), Borne(10));
        EXPECT_EQ(dlg->JvValidateEditSup->text(), Borne(20));
        EXPECT_EQ(dlg->EditCote->text(), "B");
        dlg->EditCote->setText(QStringLiteral(" bien "));
        dlg->show();
        dlg->BitBtnEnregistrer->click();
        // The box says what changed, over the dialog before it closes.
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La cote « B » de la langue Français a été modifiée : « BIEN ».")});
        EXPECT_EQ(DernierMessage().owner.data(), dlg);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    form.BitBtnModifierClick();
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TFormDlgCote"});
    EXPECT_EQ(Bandes(Fr), (QStringList{"C 0-10 0", "BIEN 10-20 1"}));
    EXPECT_EQ(form.DBGridCote->item(Ligne(form, "BIEN"), 1)->text(), Borne(10));

    // No row: nothing to change.
    form.EditCote->setText(QStringLiteral("ZZZ"));
    ASSERT_EQ(form.DBGridCote->rowCount(), 0);
    form.BitBtnModifierClick();
    EXPECT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_EQ(DialogTest::Texts().last(), "Vous devez sélectionner une ligne");
    EXPECT_EQ(DialogTest::FormsShown().size(), 1);
}

TEST_F(GradeBands, ListFiltersByLanguageAndStartOfTheGradeText)
{
    ASSERT_TRUE(Ajouter("AB", Fr, 0, 10));
    ASSERT_TRUE(Ajouter("B", Fr, 10, 20, true));
    ASSERT_TRUE(Ajouter("BC", En, 0, 20, true));
    TFormParamCote form;
    form.Preparer();
    auto codes = [&] {
        QStringList out;
        for (int r = 0; r < form.DBGridCote->rowCount(); ++r)
            out << form.DBGridCote->item(r, 4)->text() + ":" + form.DBGridCote->item(r, 0)->text();
        return out;
    };
    EXPECT_EQ(codes(), (QStringList{"English:BC", "Français:AB", "Français:B"})) << "by language code, then lower bound";
    form.EditCote->setText(QStringLiteral("b"));
    EXPECT_EQ(codes(), (QStringList{"English:BC", "Français:B"}));
    form.ComboBoxLangue->setCurrentIndex(form.ComboBoxLangue->findText(QStringLiteral("Français")));
    EXPECT_EQ(codes(), QStringList{"Français:B"});
    form.EditCote->setText(QStringLiteral("%"));
    EXPECT_TRUE(codes().isEmpty()) << "a typed % is a character, not a wildcard";
}

TEST_F(GradeBands, ABandAddedMeanwhileOnAnotherWorkstationMovesTheLowerBound)
{
    TFormParamCote form;
    form.Preparer();
    DialogTest::OnForm(QStringLiteral("TFormDlgCote"), [&](QDialog* d) {
        auto* dlg = static_cast<TFormDlgCote*>(d);
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("Français")));
        EXPECT_EQ(dlg->JvValidateEditInf->text(), Borne(0));
        Exec(QStringLiteral("INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) VALUES('AUTRE', %1, 0, 8, '0')").arg(Fr));
        dlg->JvValidateEditSup->setText(QStringLiteral("10"));
        dlg->EditCote->setText(QStringLiteral("MOI"));
        dlg->BitBtnEnregistrer->click();
        EXPECT_EQ(dlg->JvValidateEditInf->text(), Borne(8)) << "the lower bound is read again";
        return int(mrClose);
    });
    form.BitBtnNouveauClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith("La borne inférieure doit être la borne supérieure de la dernière tranche"));
    EXPECT_EQ(Bandes(Fr), QStringList{"AUTRE 0-8 0"});
}

TEST_F(GradeBands, MenuItemsOpenTheFormsOfScalesAndCompetences)
{
    RegisterMarksForms();
    QStringList legendes;
    for (const char* classe : {"TFormParamCote", "TFormParametreCompetences", "TFormTransfertCompetences"})
        DialogTest::OnForm(QString::fromLatin1(classe), [&](QDialog* d) {
            legendes << d->windowTitle();
            return int(mrClose);
        });
    DonnerTousLesDroits();
    for (const char* item : {"Paramtrerlescotes1", "Paramtrerlescomptences1", "ransfrerleparamtragedescomptenceduneclasseversuneautre1"})
        EXPECT_TRUE(MenuRegistry::Open(QString::fromLatin1(item), TMenuContext{})) << item;
    EXPECT_EQ(DialogTest::FormsShown(),
              (QStringList{"TFormParamCote", "TFormParametreCompetences", "TFormTransfertCompetences"}));
    ASSERT_EQ(legendes.size(), 3);
    EXPECT_EQ(legendes[1], "Configurer les compétences");
    MenuRegistry::Clear();
}

// An upper bound the band dialog refuses, typed with real keys over the bound the user typed (8):
// above 20, negative, a third decimal (never rounded to a bound nobody typed), letters pasted, a
// bound not above the lower one, an emptied field saved. Each is told, the field shows 8 again, and
// nothing is written; the band saved next has the bound typed.
TEST_F(GradeBands, ARefusedUpperBoundShowsAgainWhatTheFieldHeldAndIsNeverSaved)
{
    const QString sep = QLocale().decimalPoint();
    const QString champ = QStringLiteral("Borne supérieure : ");
    const struct {
        const char* nom;
        QString texte;
        bool coller, enregistrer;
        QString message;
    } cas[] = {
        {"above 20", "25", false, false, champ + "« 25 » est refusé : la valeur doit être comprise entre 0 et 20."},
        {"a negative number", "-", false, false, champ + "« - » est refusé : la valeur ne peut pas être négative (entre 0 et 20)."},
        {"a third decimal", "12" + sep + "345", false, false,
         champ + "« 12" + sep + "345 » est refusé : la valeur s'écrit avec 2 décimale(s) au plus."},
        {"letters pasted", "abc", true, false, champ + "« abc » n'est pas un nombre : tapez un nombre entre 0 et 20."},
        {"not above the lower bound", "0", false, true, kPlusPetite},
        {"an emptied field saved", "", false, true, kBorneSup + " (entre 0 et 20, séparateur décimal « " + sep + " »)."},
    };
    TFormDlgCote dlg;
    dlg.ChargerLangues();
    dlg.ComboBoxLangue->setCurrentIndex(dlg.ComboBoxLangue->findText(QStringLiteral("Français")));
    dlg.EditCote->setText(QStringLiteral("C"));
    dlg.show();
    QLineEdit* sup = dlg.JvValidateEditSup;
    sup->setFocus();
    sup->selectAll();
    QTest::keyClicks(sup, "8");
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        sup->setFocus();
        sup->selectAll();
        if (c.coller) {
            QGuiApplication::clipboard()->setText(c.texte);
            QTest::keyClick(sup, Qt::Key_V, Qt::ControlModifier);
        } else if (c.texte.isEmpty()) {
            QTest::keyClick(sup, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(sup, c.texte);
        }
        if (c.enregistrer) QTest::mouseClick(dlg.BitBtnEnregistrer, Qt::LeftButton);
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
        EXPECT_EQ(sup->text(), "8");
        EXPECT_EQ(Bandes(Fr), QStringList{});
    }
    DialogTest::Reset();
    QTest::mouseClick(dlg.BitBtnEnregistrer, Qt::LeftButton);
    EXPECT_EQ(Bandes(Fr), QStringList{"C 0-8 0"});
    dlg.hide();
}

// Two workstations add a band from one bound at once: the second save runs whole while the first
// stands just before its insert (held there, on the program's link). It waits for the first's
// guard of the scale, then is refused naming the band the first stored: one band from 10.
TEST_F(GradeBands, TwoWorkstationsAddingABandFromOneBoundStoreOne)
{
    ASSERT_TRUE(Ajouter("C", Fr, 0, 10));
    TSQLConnection* programme = TQDataModule->TQSQLConnection;
    std::unique_ptr<TPoste> autre;
    bool attendait = false;
    ConnexionsTest::AvantInstructionEnTransaction([&](TSQLConnection& lien, const QString& instruction) {
        if (&lien != programme || autre || !instruction.startsWith(QLatin1String("INSERT INTO `cotes`"))) return;
        autre = std::make_unique<TPoste>([this] { ExecuterEnTransaction([this] { AjouterCote("B", Fr, 10, 14, false); }); });
        // Until the second save is done, or waits for the first.
        attendait = AttendreSonAttenteDeVerrou(Direct, *autre);
    });
    const bool premiere = EcrireEnTransaction([&] { AjouterCote("AB", Fr, 10, 16, false); });
    ConnexionsTest::AvantInstructionEnTransaction({});
    ASSERT_TRUE(autre) << "the first save did not reach its insert";
    EXPECT_EQ(autre->Attendre(), "La borne inférieure doit être la borne supérieure de la dernière tranche de cette langue (16,00). La "
                                 "dernière tranche de cette langue, enregistrée sur ce poste ou sur un autre, est « AB » : de 10,00 à "
                                 "16,00 (16,00 exclu). Rien n'a été enregistré.");
    EXPECT_TRUE(premiere) << DialogTest::Texts().join('\n').toStdString();
    EXPECT_TRUE(attendait) << "the second save ended while the first was under way";
    EXPECT_EQ(Bandes(Fr), (QStringList{"C 0-10 0", "AB 10-16 0"}));
}

// What the list or the dialog read changed on another workstation before the save: a band added
// above the one deleted, the band deleted or changed gone, the language of a new band deleted. Each
// save is refused naming what changed and writes nothing.
TEST_F(GradeBands, ABandCoveredOrGoneOrALanguageGoneMeanwhileStopsTheWrite)
{
    ASSERT_TRUE(Ajouter("C", Fr, 0, 10));
    const int c = Id("SELECT id FROM cotes WHERE cote = 'C'").toInt();
    auto autrePoste = [](const std::function<void()>& ecriture) {
        TPoste poste([&] { ExecuterEnTransaction(ecriture); });
        EXPECT_EQ(poste.Attendre(), QString());
    };
    auto refus = [](const std::function<void()>& ecriture) {
        DialogTest::Reset();
        EXPECT_FALSE(EcrireEnTransaction(ecriture));
        EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
        return DialogTest::Texts().join('\n');
    };

    // C checked the top band; B added above it meanwhile.
    ASSERT_EQ(RegleBandes::RefusSuppression(QStringLiteral("cotes"), c), QString());
    autrePoste([this] { AjouterCote("B", Fr, 10, 15, false); });
    EXPECT_EQ(refus([&] { SupprimerCote(c, "C"); }),
              "Vous devez commencer à supprimer depuis la borne supérieure. Une tranche est au-dessus de celle-ci, enregistrée sur ce "
              "poste ou sur un autre : « B », de 10,00 à 15,00 (15,00 exclu). Rien n'a été supprimé.");
    EXPECT_EQ(Bandes(Fr), (QStringList{"C 0-10 0", "B 10-15 0"}));

    // B deleted meanwhile: its deletion, and its change, say it is gone.
    const int b = Id("SELECT id FROM cotes WHERE cote = 'B'").toInt();
    ASSERT_EQ(RegleBandes::RefusSuppression(QStringLiteral("cotes"), b), QString());
    autrePoste([&] { SupprimerCote(b, "B"); });
    EXPECT_EQ(refus([&] { SupprimerCote(b, "B"); }),
              "La cote « B » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre.");
    EXPECT_EQ(refus([&] { ModifierCote(b, "BIEN", "B"); }),
              "La cote « B » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré.");
    EXPECT_EQ(Bandes(Fr), QStringList{"C 0-10 0"});

    // The language of a new band deleted meanwhile.
    Exec("INSERT INTO langue(code, libelle) VALUES ('DE', 'Deutsch')");
    const int de = Id("SELECT id FROM langue WHERE code = 'DE'").toInt();
    ASSERT_EQ(RegleBandes::RefusNouvelleBande(QStringLiteral("cotes"), de, 0, 10), QString());
    autrePoste([&] { TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("DELETE FROM langue WHERE code = 'DE'"), {}); });
    EXPECT_EQ(refus([&] { AjouterCote("S", de, 0, 10, false, "Deutsch"); }),
              "La langue « Deutsch » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré.");
    EXPECT_EQ(Count("cotes", QStringLiteral("id_langue = %1").arg(de)), 0);
}
