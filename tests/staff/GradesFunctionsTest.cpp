// Grades and staff functions: duplicates, the weekly volume, searches, sorting, deletion.

#include "FonctionPersonnel.h"
#include "ControleSaisie.h"
#include "StaffFixture.h"
#include "QuestionFermeture.h"
#include "StaffListes.h"
#include "UniteGrade.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Drives the grade form and the staff function form through their click handlers, without showing
// them, and compares the grid, the dialog messages and the stored rows after the steps. The two
// long tests are single sequences: a block starts from the rows and the panel state that the one
// before left, so their order matters. Dialog texts pile up until DialogTest::Reset, which is
// called before an action whose messages are compared as a whole. Grids are read as text, and rows
// are found by their code and not by a fixed position.
QStringList Colonne(const QTableWidget* grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, column)->text();
    return out;
}
// The code must be in column 0 and is compared exactly, case included. indexOf gives -1 when no
// row has it, which is how a deleted row is seen to have left the grid.
int Ligne(const QTableWidget* grid, const QString& code)
{
    return int(Colonne(grid, 0).indexOf(code));
}
} // namespace

class GradesFunctionsTest : public StaffTest {};

TEST(StaffComparisonTest, BlanksAndTheCaseOfAToZAreIgnored)
{
    // Blanks are dropped on both sides and only the letters A to Z lose their case. " p l e g "
    // therefore equals PLEG, while Élève and élève differ because É is not folded. A tab does not
    // count as a blank, so "A\tB" is not AB.
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {{"PLEG", " p l e g ", true}, {"PLEG", "PLEG2", false}, {"Élève", "élève", false},
                 {"Censeur", "CENSEUR", true}, {"A\tB", "AB", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MemeCodeOuNom(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
}

TEST_F(GradesFunctionsTest, GradeDuplicatesVolumeAndDeletion)
{
    TFormGrade f;
    f.Preparer();
    // The form is never shown, so isVisible would be false in both states. isVisibleTo tells
    // whether the panel would appear if the form were shown.
    EXPECT_FALSE(f.Panel1->isVisibleTo(&f));
    EXPECT_EQ(Colonne(f.DBGrid1, 1), (QStringList{"Professeur de collège", "Professeur de lycée"}));
    f.BitBtn3Click();
    EXPECT_TRUE(f.Panel1->isVisibleTo(&f));
    // The grid is locked while the panel is open, so the selected row cannot change under an entry
    // in progress.
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    // A new grade starts at 40, which is also the highest volume accepted below.
    EXPECT_EQ(f.JvValidateEditVolumeHoraireHeb->text(), QStringLiteral("40"));

    // Each entry must give one message and no other. "pleg" meets PLEG and "professeur DE lycée"
    // meets an existing title because the search for duplicates ignores case. "p l eg" would equal
    // PLEG too once its blanks are dropped, yet the message is the one about blanks: that check
    // comes before the search.
    const struct {
        QString code, intitule, message;
    } refus[] = {
        {QStringLiteral(" "), QStringLiteral("X"), QStringLiteral("Veuillez saisir le code du grade.")},
        {QStringLiteral("X"), QStringLiteral(""), QStringLiteral("Veuillez saisir l'intitulé du grade.")},
        {QStringLiteral("pleg"), QStringLiteral("Autre"), QStringLiteral("Il existe un grade ayant ce code.")},
        // A code holds no blank (the check shared by the structure forms).
        {QStringLiteral("p l eg"), QStringLiteral("Autre"), RefusCode(QStringLiteral("Le code du grade"), QStringLiteral("p l eg"))},
        {QStringLiteral("NOUV"), QStringLiteral("professeur DE lycée"), QStringLiteral("Il existe un grade ayant cet intitulé.")},
        // Code and title taken by two rows: the first row the server returns (PLEG, id 1) decides.
        {QStringLiteral("PCEG"), QStringLiteral("Professeur de lycée"), QStringLiteral("Il existe un grade ayant cet intitulé.")},
    };
    for (const auto& r : refus) {
        DialogTest::Reset();
        f.EditCode->setText(r.code);
        f.EditIntitule->setText(r.intitule);
        f.BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{r.message}) << r.code.toStdString();
    }
    // Still the two grades of the start: none of the refused entries was stored.
    EXPECT_EQ(Count(QStringLiteral("grade")), 2);

    // A volume typed over 40 is refused as it is typed, never stored as 40; an emptied volume is
    // refused by the save: each time the field shows again what it held, and nothing is stored.
    DialogTest::Reset();
    // Blanks around the code are trimmed and do not cause a refusal, unlike those inside it: the
    // message and the stored row below both have IEG.
    f.EditCode->setText(QStringLiteral(" IEG "));
    f.EditIntitule->setText(QStringLiteral("Instituteur"));
    QLineEdit* volume = f.JvValidateEditVolumeHoraireHeb;
    // With the text selected, the keys replace 40; otherwise they would be added to the digits
    // already there.
    volume->selectAll();
    // The first 5 lies within 0 to 40 and passes; the second makes 55 and is refused. The field
    // then returns to 40, the value held before the typing began, and not to 5.
    QTest::keyClicks(volume, QStringLiteral("55"));
    EXPECT_EQ(volume->text(), QStringLiteral("40"));
    volume->selectAll();
    // Emptying the field gives no message by itself, since it may be the first step of typing
    // another number. The save refuses it and puts 40 back.
    QTest::keyClick(volume, Qt::Key_Backspace);
    f.BitBtn1Click();
    EXPECT_EQ(volume->text(), QStringLiteral("40"));
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("Vol. Horaire Hebdomadaire : « 55 » est refusé : la valeur doit être comprise entre 0 et 40."),
                           QStringLiteral("Vol. Horaire Hebdomadaire : tapez un nombre entre 0 et 40.")}));
    EXPECT_EQ(Count(QStringLiteral("grade")), 2);
    // The panel stays open for the next one.
    DialogTest::Reset();
    volume->selectAll();
    QTest::keyClicks(volume, QStringLiteral("35"));
    f.BitBtn1Click();
    // The grade saved is named in one box, with the volume stored.
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Le grade « IEG » (Instituteur) a été enregistré : volume horaire hebdomadaire de 35 heure(s).")});
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Rows(QStringLiteral("SELECT code, intitule, volume_horaire_hebdomadaire FROM grade WHERE code = 'IEG'")),
              (QList<QVariantList>{{QStringLiteral("IEG"), QStringLiteral("Instituteur"), 35}}));
    EXPECT_TRUE(f.Panel1->isVisibleTo(&f));
    EXPECT_TRUE(f.EditCode->text().isEmpty());
    // Closing the panel gives the grid's buttons back, among them BitBtn4, needed for the
    // modification that follows.
    f.BitBtn2Click();
    EXPECT_FALSE(f.Panel1->isVisibleTo(&f));
    EXPECT_TRUE(f.BitBtn4->isEnabled());

    // A modification may keep its own code and title, not take another's.
    f.DBGrid1->selectRow(Ligne(f.DBGrid1, QStringLiteral("PCEG")));
    f.BitBtn4Click();
    EXPECT_EQ(f.EditIntitule->text(), QStringLiteral("Professeur de collège"));
    f.EditCode->setText(QStringLiteral("pleg"));
    // The row being modified is left out of the search for duplicates, but "pleg" belongs to
    // another row and is still refused.
    f.BitBtn1Click();
    // The messages were not reset since the last save, so only the latest one is read.
    EXPECT_EQ(DialogTest::Messages().back().text, QStringLiteral("Il existe un grade ayant ce code."));
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtError);
    f.BitBtn7Click();  // cancel: the row's values back
    EXPECT_EQ(f.EditCode->text(), QStringLiteral("PCEG"));
    // Cancelling reloaded the row without leaving the modification: the next save still updates
    // PCEG and does not add a grade.
    f.JvValidateEditVolumeHoraireHeb->setText(QStringLiteral("22"));
    DialogTest::Reset();
    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Le grade « PCEG » a été modifié : code « PCEG », intitulé « Professeur de "
                                                              "collège », volume horaire hebdomadaire de 22 heure(s).")});
    DialogTest::Reset();
    EXPECT_FALSE(f.Panel1->isVisibleTo(&f));
    // The row with id 2 is PCEG: it was changed in place.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT volume_horaire_hebdomadaire FROM grade WHERE id = 2")).toInt(), 22);

    // A grade held by a staff member cannot be deleted; once nobody holds it, it can.
    f.DBGrid1->selectRow(Ligne(f.DBGrid1, QStringLiteral("PCEG")));
    // The refusal comes before the question of confirmation, so no answer has to be prepared.
    f.BitBtn5Click();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant ce grade.")});
    Exec(QStringLiteral("UPDATE personnel SET id_grade = NULL WHERE id_grade = 2"));
    DialogTest::Reset();
    // The answer is given ahead of the click, because the question is asked and answered inside
    // the handler.
    DialogTest::Answer(mrYes);
    f.BitBtn5Click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{QStringLiteral("Confirmez-vous cette suppression?"),
                                                QStringLiteral("Le grade « PCEG » (Professeur de collège) a été supprimé.")}));
    // No is the default button, so an Enter pressed by reflex deletes nothing.
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Confirmez-vous cette suppression?")), mrNo);
    EXPECT_EQ(Count(QStringLiteral("grade"), QStringLiteral("id = 2")), 0);
    EXPECT_EQ(Ligne(f.DBGrid1, QStringLiteral("PCEG")), -1);

    // The search finds the text anywhere in the title.
    f.EditRecherche->setText(QStringLiteral("LYC"));
    // "LYC" stands in the middle of "Professeur de lycée" and in another case. The grid is
    // filtered as soon as the text changes, with no button to press.
    EXPECT_EQ(Colonne(f.DBGrid1, 0), QStringList{"PLEG"});
}

TEST_F(GradesFunctionsTest, FunctionDuplicatesSearchSortAndDeletion)
{
    TFormFonctionPersonnel f;
    f.Preparer();
    EXPECT_EQ(f.ItemIndex(), 1);
    EXPECT_EQ(Colonne(f.DBGrid1, 0), (QStringList{"CEN", "ENS"}));

    f.BitBtnNouveauClick();
    EXPECT_TRUE(f.PanelEdition->isVisibleTo(&f));
    // "cen seur" is refused as a duplicate, because names are compared without their blanks and
    // their case. In a code the blank itself is the reason: "e n s" gets the message about blanks,
    // not the one about ENS.
    const struct {
        QString code, nom, message;
    } refus[] = {
        {QString(), QStringLiteral("X"), QStringLiteral("Veuillez saisir le code de la fonction")},
        {QStringLiteral("X"), QStringLiteral("  "), QStringLiteral("Veuillez saisir le nom de la fonction.")},
        {QStringLiteral("ens"), QStringLiteral("Autre"), QStringLiteral("Il existe une fonction avec ce code.")},
        {QStringLiteral("e n s"), QStringLiteral("Autre"), RefusCode(QStringLiteral("Le code de la fonction"), QStringLiteral("e n s"))},
        {QStringLiteral("PROV"), QStringLiteral("cen seur"), QStringLiteral("Il existe une fonction avec ce nom.")},
    };
    for (const auto& r : refus) {
        DialogTest::Reset();
        f.EditCode->setText(r.code);
        f.EditNom->setText(r.nom);
        f.BitBtnEnregistrerClick();
        EXPECT_EQ(DialogTest::Texts(), QStringList{r.message}) << r.code.toStdString();
    }
    DialogTest::Reset();
    f.EditCode->setText(QStringLiteral("PROV"));
    // The blanks around the name are trimmed before it is stored, while the line break inside the
    // description is kept.
    f.EditNom->setText(QStringLiteral(" Proviseur "));
    f.MemoDescription->setPlainText(QStringLiteral("Chef\nd'établissement"));
    f.BitBtnEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La fonction « PROV » (Proviseur) a été enregistrée.")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT nom, description FROM fonction WHERE code = 'PROV'")),
              (QList<QVariantList>{{QStringLiteral("Proviseur"), QStringLiteral("Chef\nd'établissement")}}));
    EXPECT_TRUE(f.PanelEdition->isVisibleTo(&f));  // ready for the next one
    f.BitBtnFermerFormulaireClick();

    // Modifying keeps its own code and name.
    f.DBGrid1->selectRow(Ligne(f.DBGrid1, QStringLiteral("CEN")));
    f.BitBtnModifierClick();
    // This equals the name the row already has once case is ignored, so the save succeeds only
    // because the row itself is left out of the search for duplicates.
    f.EditNom->setText(QStringLiteral("CENSEUR"));
    DialogTest::Reset();
    f.BitBtnEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La fonction « CEN » a été modifiée : code « CEN », nom « CENSEUR ».")});
    DialogTest::Reset();
    EXPECT_FALSE(f.PanelEdition->isVisibleTo(&f));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM fonction WHERE code = 'CEN'")).toString(), QStringLiteral("CENSEUR"));

    // Search from the start of the name or of the code.
    f.EditRecherche->setText(QStringLiteral("PRO"));
    EXPECT_EQ(Colonne(f.DBGrid1, 0), QStringList{"PROV"});
    f.EditRecherche->setText(QStringLiteral("SEUR"));
    // SEUR ends CENSEUR but begins no name or code. Unlike the search among grades, this one does
    // not look inside the text.
    EXPECT_TRUE(Colonne(f.DBGrid1, 0).isEmpty());
    f.SetItemIndex(0);
    f.EditRecherche->setText(QStringLiteral("E"));
    EXPECT_EQ(Colonne(f.DBGrid1, 0), QStringList{"ENS"});
    // Removes the filter, as the sorting below expects all three functions.
    f.EditRecherche->clear();
    // Sorting: the first click sorts ascending, the next one descending.
    f.DBGrid1TitleClick(QStringLiteral("nom"));
    EXPECT_EQ(Colonne(f.DBGrid1, 1), (QStringList{"CENSEUR", "Enseignant", "Proviseur"}));
    f.DBGrid1TitleClick(QStringLiteral("nom"));
    EXPECT_EQ(Colonne(f.DBGrid1, 1), (QStringList{"Proviseur", "Enseignant", "CENSEUR"}));

    // Deletion: refused while a staff member holds the function.
    f.DBGrid1->selectRow(Ligne(f.DBGrid1, QStringLiteral("ENS")));
    f.BitBtnSupprimerClick();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Impossible d'effectuer cette opération.\r\nIl existe des enseignants ayant cette fonction.")});
    DialogTest::Reset();
    // Looked up by its code, since the sorting above has moved the rows.
    f.DBGrid1->selectRow(Ligne(f.DBGrid1, QStringLiteral("PROV")));
    DialogTest::Answer(mrYes);
    f.BitBtnSupprimerClick();
    EXPECT_EQ(Count(QStringLiteral("fonction"), QStringLiteral("code = 'PROV'")), 0);
    // The question of confirmation comes first in the list, so the result is the last text.
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("La fonction « PROV » (Proviseur) a été supprimée."));
}

TEST_F(GradesFunctionsTest, TheWriteButtonsFollowTheRightAndTheYear)
{
    // With no right at all, the write buttons of both forms must be disabled. The session is
    // changed before Preparer, which works out their state.
    Session().Droits.clear();
    TFormGrade g;
    g.Preparer();
    TFormFonctionPersonnel f;
    f.Preparer();
    for (QPushButton* b : {g.BitBtn3, g.BitBtn4, g.BitBtn5, f.BitBtnNouveau, f.BitBtnModifier, f.BitBtnSupprimer})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // BitBtn6 is not one of the write buttons and stays available without the right.
    EXPECT_TRUE(g.BitBtn6->isEnabled());
    Session().Droits = {QStringLiteral("GESTION_PERSONNEL")};
    // The right alone is not enough here: while CanEditArchive is false, the button for a new
    // grade stays disabled.
    Session().CanEditArchive = false;
    g.Preparer();
    EXPECT_FALSE(g.BitBtn3->isEnabled());
    Session().CanEditArchive = true;
    // A change in the session does not reach an open form by itself in this test: the form is
    // prepared again before its buttons are read.
    g.Preparer();
    EXPECT_TRUE(g.BitBtn3->isEnabled());
}
