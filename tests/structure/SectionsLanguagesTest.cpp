// Sections and languages: the lists and their entry dialogs driven offscreen.

#include "DbTest.h"
#include "DernierMessage.h"
#include "DlgLangue.h"
#include "DlgSection.h"
#include "LoginState.h"
#include "UnitFormLangue.h"
#include "UnitFormSection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
QString Dernier()
{
    // last() needs a list that is not empty, so a null string stands for "no box was shown".
    return DialogTest::Texts().isEmpty() ? QString() : DialogTest::Texts().last();
}
// Finds a row by the code in column 0, compared exactly and with case. Looking rows up this way
// keeps the tests free of the list's sort order; -1 means that the code is not listed.
int Ligne(QTableWidget* grille, const QString& code)
{
    for (int i = 0; i < grille->rowCount(); ++i)
        if (grille->item(i, 0)->text() == code) return i;
    return -1;
}
} // namespace

class SectionLanguageTest : public DbTest {};

// Follows one language, DE, through its life: added, renamed, kept while a section uses it, then
// deleted. Each step starts from the rows left by the step before.
TEST_F(SectionLanguageTest, LanguagesAddChangeAndDeleteWithTheirChecks)
{
    TFormLangue liste;
    liste.Preparer();
    EXPECT_TRUE(liste.BitBtnNouveau->isEnabled());
    ASSERT_EQ(liste.DBGridLangue->rowCount(), 2);  // the two seeded languages

    QStringList refus;
    // The handler is registered before the click, because BitBtnNouveauClick opens the dialog and
    // returns after the handler has given its result. That is also why refus can be captured by
    // reference and read afterwards.
    DialogTest::OnForm(QStringLiteral("TFrmDlgLangue"), [&](QDialog* d) {
        auto* dlg = static_cast<TFrmDlgLangue*>(d);
        // Edit tells the two uses of the dialog apart: false for an addition, true for a change,
        // as the second handler checks.
        EXPECT_FALSE(dlg->Edit);
        const struct {
            const char* code;
            const char* libelle;
        } essais[] = {{" ", "Deutsch"}, {"DE", "  "}, {"fr", "Deutsch"}, {"DE", " english"}, {" de ", " Deutsch "}};
        // Four tries fail and the fifth is saved. Spaces are trimmed before the checks, so " "
        // counts as no code; case is ignored, so "fr" meets FR and " english" meets English; " de
        // " is stored as DE.
        for (const auto& e : essais) {
            const qsizetype avant = DialogTest::Texts().size();
            dlg->EditCode->setText(QString::fromUtf8(e.code));
            dlg->EditLibelle->setText(QString::fromUtf8(e.libelle));
            dlg->BitBtnEnregistrerClick();
            // Comparing the number of boxes before and after keeps an older message from passing
            // for a new one: a try that showed no box would add an empty string and fail the
            // comparison below.
            refus << (DialogTest::Texts().size() > avant ? Dernier() : QString());
        }
        // The dialog stays open, emptied, after an addition.
        EXPECT_TRUE(dlg->EditCode->text().isEmpty());
        // The dialog ends with mrCancel although a language was saved in it. The list must still
        // show the third row afterwards, so its refresh cannot depend on an accepted result.
        return int(mrCancel);
    });
    liste.BitBtnNouveauClick();
    // The language saved is named in a box over the dialog, which stays open for the next one.
    EXPECT_EQ(refus, (QStringList{QStringLiteral("Vous devez indiquer le code de la langue."),
                                  QStringLiteral("Vous devez indiquer le libellé de la langue."),
                                  QStringLiteral("Il existe une langue avec ce code."),
                                  QStringLiteral("Il existe une langue avec ce libellé."),
                                  QStringLiteral("La langue « DE » (Deutsch) a été enregistrée.")}));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Count(QStringLiteral("langue"), QStringLiteral("code = 'DE' AND libelle = 'Deutsch'")), 1);
    EXPECT_EQ(liste.DBGridLangue->rowCount(), 3);

    // Changing Deutsch: another language's label is refused, its own new label saved; the dialog closes.
    liste.DBGridLangue->setCurrentCell(Ligne(liste.DBGridLangue, QStringLiteral("DE")), 0);
    DialogTest::Reset();
    DialogTest::OnForm(QStringLiteral("TFrmDlgLangue"), [&](QDialog* d) {
        auto* dlg = static_cast<TFrmDlgLangue*>(d);
        EXPECT_TRUE(dlg->Edit);
        // The code is fixed once the language exists; a change concerns the label.
        EXPECT_FALSE(dlg->EditCode->isEnabled());
        EXPECT_EQ(dlg->EditLibelle->text(), QStringLiteral("Deutsch"));
        // Differs from the seeded "Français" in case alone, accented letter included, and must
        // still count as the same label.
        dlg->EditLibelle->setText(QStringLiteral("FRANÇAIS"));
        dlg->BitBtnEnregistrerClick();
        EXPECT_EQ(Dernier(), QStringLiteral("Il existe une autre langue avec ce libellé."));
        dlg->EditLibelle->setText(QStringLiteral("Allemand"));
        // The handler shows the dialog itself so that the isVisible check after the save has a
        // meaning: a dialog never shown would be invisible whether the save closed it or not.
        dlg->show();
        dlg->BitBtnEnregistrerClick();
        // The box says what changed, over the dialog before it closes.
        EXPECT_EQ(Dernier(), QStringLiteral("La langue « DE » a été modifiée : libellé « Allemand »."));
        EXPECT_EQ(DernierMessage().owner.data(), dlg);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
        // Hands back the dialog's own result, Accepted after the save, so the list's click handler
        // goes on as after a normal close.
        return dlg->result();
    });
    liste.BitBtnModifierClick();
    EXPECT_EQ(Count(QStringLiteral("langue"), QStringLiteral("code = 'DE' AND libelle = 'Allemand'")), 1);

    // A language still named elsewhere is not deleted; an unused one is, after a yes.
    const int de = Scalar(QStringLiteral("SELECT id FROM langue WHERE code = 'DE'")).toInt();
    // Links a section to DE, which is what must block the deletion below.
    Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES('ALL', 'Germanophone', %1)").arg(de));
    liste.DBGridLangue->setCurrentCell(Ligne(liste.DBGridLangue, QStringLiteral("DE")), 0);
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    liste.BitBtnSupprimerClick();
    // Two boxes appear in turn: the question comes first, and the refusal follows the yes. The
    // check on use therefore runs after the confirmation.
    EXPECT_EQ(DialogTest::Texts().first(), QStringLiteral("Êtes-vous sûr de vouloir supprimer la langue \"Allemand\" ?"));
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible de supprimer cette langue.\r\nElle est encore utilisée par la section ALL."));
    // With its only user gone, the language can be deleted. The answer "no" is tried first and
    // must leave the 3 languages; the "yes" then brings them down to 2, with DE still the current
    // row.
    Exec(QStringLiteral("DELETE FROM section"));
    DialogTest::Answer(mrNo);
    liste.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("langue")), 3);
    DialogTest::Answer(mrYes);
    liste.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("langue")), 2);
    EXPECT_EQ(Dernier(), QStringLiteral("La langue « DE » (Allemand) a été supprimée."));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(liste.DBGridLangue->rowCount(), 2);
    // Unlike saving the school's settings, these changes to the languages write no journal row.
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

TEST_F(SectionLanguageTest, SectionsAddChangeAndDeleteWithTheirChecks)
{
    // The ids are looked up by code, so the test does not rely on the numbers given to the seeded
    // languages.
    const int fr = Scalar(QStringLiteral("SELECT id FROM langue WHERE code = 'FR'")).toInt();
    const int en = Scalar(QStringLiteral("SELECT id FROM langue WHERE code = 'EN'")).toInt();
    Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES('FRA', 'Francophone', %1)").arg(fr));
    TFormSection liste;
    liste.Preparer();
    ASSERT_EQ(liste.DBGridSection->rowCount(), 1);
    // Column 2 shows the label of the language, not the id_langue stored in the section.
    EXPECT_EQ(liste.DBGridSection->item(0, 2)->text(), QStringLiteral("Français"));

    QStringList refus;
    DialogTest::OnForm(QStringLiteral("TFrmDlgSection"), [&](QDialog* d) {
        auto* dlg = static_cast<TFrmDlgSection*>(d);
        EXPECT_EQ(dlg->ComboBoxLangue->count(), 2);
        // No language is preselected (-1), so the user has to choose one; the first try below
        // depends on this rule.
        EXPECT_EQ(dlg->ComboBoxLangue->currentIndex(), -1);
        const struct {
            const char* code;
            const char* libelle;
            const char* langue;
        } essais[] = {{"ANG", "Anglophone", ""}, {"fra", "Autre", "English"}, {"ANG", " francophone", "English"},
                      {" ang ", " Anglophone ", "English"}};
        // findText gives -1 for the empty name of the first try, which clears the choice and
        // brings the language refusal. "fra" and " francophone" then meet the existing section
        // despite case and spaces, and the last try is stored trimmed, its code in capitals.
        for (const auto& e : essais) {
            const qsizetype avant = DialogTest::Texts().size();
            dlg->EditCode->setText(QString::fromUtf8(e.code));
            dlg->EditLibelle->setText(QString::fromUtf8(e.libelle));
            dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QString::fromUtf8(e.langue)));
            dlg->BitBtnEnregistrerClick();
            refus << (DialogTest::Texts().size() > avant ? Dernier() : QString());
        }
        EXPECT_EQ(dlg->ComboBoxLangue->currentIndex(), -1);  // emptied for the next section
        return int(mrCancel);
    });
    liste.BitBtnNouveauClick();
    // The section saved is named in a box over the dialog, which stays open for the next one.
    EXPECT_EQ(refus, (QStringList{QStringLiteral("Vous devez choisir la langue de la section."),
                                  QStringLiteral("Il existe une section avec ce code."),
                                  QStringLiteral("Il existe une section avec ce libellé."),
                                  QStringLiteral("La section « ANG » (Anglophone, langue English) a été enregistrée.")}));
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    // The combo box works with labels, so this checks that the choice "English" was turned into
    // the id of that language.
    EXPECT_EQ(Count(QStringLiteral("section"), QStringLiteral("code = 'ANG' AND libelle = 'Anglophone' AND id_langue = %1").arg(en)), 1);
    EXPECT_EQ(liste.DBGridSection->rowCount(), 2);

    // Changing Anglophone: the other section's label is refused; label and language are saved.
    liste.DBGridSection->setCurrentCell(Ligne(liste.DBGridSection, QStringLiteral("ANG")), 0);
    DialogTest::Reset();
    DialogTest::OnForm(QStringLiteral("TFrmDlgSection"), [&](QDialog* d) {
        auto* dlg = static_cast<TFrmDlgSection*>(d);
        EXPECT_EQ(dlg->ComboBoxLangue->currentText(), QStringLiteral("English"));
        dlg->EditLibelle->setText(QStringLiteral("FRANCOPHONE"));
        dlg->BitBtnEnregistrerClick();
        EXPECT_EQ(Dernier(), QStringLiteral("Il existe une autre section avec ce libellé."));
        // The duplicate check must leave out the section being changed; otherwise "ANGLOPHONE"
        // would meet its own stored "Anglophone" and be refused.
        dlg->EditLibelle->setText(QStringLiteral("ANGLOPHONE"));  // its own label, in another case
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("Français")));
        // Shown so that the invisible state checked after the save proves that the save closed it.
        dlg->show();
        dlg->BitBtnEnregistrerClick();
        // The box says what changed, over the dialog before it closes.
        EXPECT_EQ(Dernier(), QStringLiteral("La section « ANG » a été modifiée : libellé « ANGLOPHONE », langue Français."));
        EXPECT_EQ(DernierMessage().owner.data(), dlg);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    liste.BitBtnModifierClick();
    // The row now holds fr where the addition had stored en, so the new language was saved along
    // with the label.
    EXPECT_EQ(Count(QStringLiteral("section"), QStringLiteral("code = 'ANG' AND libelle = 'ANGLOPHONE' AND id_langue = %1").arg(fr)), 1);

    // Deleting: the question first, then the levels of the section.
    const int fra = Scalar(QStringLiteral("SELECT id FROM section WHERE code = 'FRA'")).toInt();
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, id_section) VALUES('N6', 'Sixième', %1)").arg(fra));
    liste.DBGridSection->setCurrentCell(Ligne(liste.DBGridSection, QStringLiteral("FRA")), 0);
    DialogTest::Reset();
    DialogTest::Answer(mrNo);
    liste.BitBtnSupprimerClick();
    // After a "no" the question is the sole box: the level linked to the section is not mentioned
    // until the user has confirmed.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Êtes-vous sûr de vouloir supprimer la section \"Francophone\" ?")});
    DialogTest::Answer(mrYes);
    liste.BitBtnSupprimerClick();
    EXPECT_EQ(Dernier(), QStringLiteral("Impossible de supprimer cette section.\r\nIl existe des niveaux liés à cette section : « N6 » (Sixième)."));
    EXPECT_EQ(Count(QStringLiteral("section")), 2);
    // ANG has no level, so the same "yes" that was refused for FRA deletes it and leaves one
    // section.
    liste.DBGridSection->setCurrentCell(Ligne(liste.DBGridSection, QStringLiteral("ANG")), 0);
    DialogTest::Answer(mrYes);
    liste.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("section")), 1);
    EXPECT_EQ(Dernier(), QStringLiteral("La section « ANG » (ANGLOPHONE) a été supprimée."));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
}

// A save the server refuses keeps what was typed in the dialog, for a new try: the new section's
// fields are not emptied, the changed section's dialog stays open, and no box speaks of a success.
TEST_F(SectionLanguageTest, ASaveTheServerRefusesKeepsWhatWasTyped)
{
    const int fr = Scalar(QStringLiteral("SELECT id FROM langue WHERE code = 'FR'")).toInt();
    // Inserted before the triggers exist, since the first of them would refuse this row too. It is
    // the section that the second half tries to change.
    Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES('FRA', 'Francophone', %1)").arg(fr));
    // SIGNAL makes the server fail the statement with this text. The dialog's own checks pass, so
    // the error arises during the save itself.
    Exec(QStringLiteral("CREATE TRIGGER refus_section_ajout BEFORE INSERT ON section FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'section refusée'"));
    Exec(QStringLiteral("CREATE TRIGGER refus_section_modif BEFORE UPDATE ON section FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'section refusée'"));
    TFormSection liste;
    liste.Preparer();

    DialogTest::OnForm(QStringLiteral("TFrmDlgSection"), [&](QDialog* d) {
        auto* dlg = static_cast<TFrmDlgSection*>(d);
        dlg->EditCode->setText(QStringLiteral("ANG"));
        dlg->EditLibelle->setText(QStringLiteral("Anglophone"));
        dlg->ComboBoxLangue->setCurrentIndex(dlg->ComboBoxLangue->findText(QStringLiteral("English")));
        dlg->BitBtnEnregistrerClick();
        EXPECT_EQ(dlg->EditCode->text(), QStringLiteral("ANG"));
        EXPECT_EQ(dlg->EditLibelle->text(), QStringLiteral("Anglophone"));
        EXPECT_EQ(dlg->ComboBoxLangue->currentText(), QStringLiteral("English"));
        return int(mrCancel);
    });
    liste.BitBtnNouveauClick();
    // Exactly one box: the error, with no message of success after it. It must carry both the
    // general sentence and the server's own text.
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(Dernier().startsWith(QStringLiteral("Une erreur est survenue"))) << Dernier().toStdString();
    EXPECT_TRUE(Dernier().contains(QStringLiteral("section refusée"))) << Dernier().toStdString();
    EXPECT_EQ(Count(QStringLiteral("section")), 1);

    liste.DBGridSection->setCurrentCell(Ligne(liste.DBGridSection, QStringLiteral("FRA")), 0);
    DialogTest::Reset();
    DialogTest::OnForm(QStringLiteral("TFrmDlgSection"), [&](QDialog* d) {
        auto* dlg = static_cast<TFrmDlgSection*>(d);
        // The dialog has to be visible before the save, so that finding it visible afterwards
        // shows that the failed save did not close it.
        dlg->show();
        dlg->EditLibelle->setText(QStringLiteral("Francophones"));
        dlg->BitBtnEnregistrerClick();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->EditLibelle->text(), QStringLiteral("Francophones"));
        // The refused save left the dialog open, so the handler hides it before it answers
        // mrCancel.
        dlg->hide();
        return int(mrCancel);
    });
    liste.BitBtnModifierClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(Dernier().contains(QStringLiteral("section refusée"))) << Dernier().toStdString();
    // The dialog keeps "Francophones" while the table keeps "Francophone": the typed text survives
    // without having been stored.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT libelle FROM section WHERE code = 'FRA'")).toString(), QStringLiteral("Francophone"));
}
