// The rights editor: loading, the links between boxes, select-all, saving in one transaction.

#include "AccountsFixture.h"

#include "AttributionDroitsU.h"
#include "DonneesDroits.h"
#include "DroitsCatalogue.h"
#include "QuestionFermeture.h"
#include "UniteCUtilisateur.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace Droit;

namespace {
// Drives one rights editor through its check boxes and handlers, and compares what it holds in
// memory with what reaches the database. Open stores codes, then Preparer loads them into
// ListeDroit and the boxes; clicks change that list, and ButtonEnregistrerClick writes it to the
// droits table with a journal row if it differs. The order of the list matters, because it is
// found again in the stored rows and the journal text. In the user box, index 0 is the edited user
// and index 1 the administrator.
const QString kEditeur = QStringLiteral("o'b\\ x");  // the user whose rights are edited
} // namespace

class RightsEditor : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        AddUser(kEditeur, "secret1", "Aaron O'Brien");  // first by name: loaded on opening
        form_ = std::make_unique<TAttributionDroitsForm>();
    }
    // Opens on the user (after the given stored codes).
    TAttributionDroitsForm& Open(const QStringList& codes = {})
    {
        // The codes must be stored before Preparer runs, since that is what loads them. A test
        // that calls this again first builds a new form_.
        Grant(kEditeur, codes);
        EXPECT_TRUE(form_->Preparer());
        EXPECT_EQ(form_->ComboBoxUtilisateur->currentText(), "Aaron O'Brien");
        return *form_;
    }
    QCheckBox* BoxOf(const QString& name)
    {
        QCheckBox* b = form_->Box(name);
        // EXPECT rather than ASSERT, which Google Test allows only in functions returning void.
        // After a failure the null pointer is still returned, so a misspelt name ends in a crash
        // at the caller.
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }
    // The codes whose boxes are checked, in catalogue order.
    QStringList Checked()
    {
        // Goes through the catalogue, not ListeDroit, so it shows what the boxes say independently
        // of the list. Several boxes may carry the same code, hence the test for one already
        // taken.
        QStringList out;
        for (const TDroitBox& d : DroitsCatalogue())
            if (form_->Box(d.Box)->isChecked() && !out.contains(d.Code)) out << d.Code;
        return out;
    }
    // For comparisons where order is not the point: Checked follows the catalogue while ListeDroit
    // follows the order of storing and clicking. The argument is a copy, so the caller's list
    // keeps its order.
    static QStringList Sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    QString JournalText(const QString& anciens, const QString& nouveaux)
    {
        // Compared character by character with the journal: the two spaces before the login, the
        // space after the first line break and its absence after the second all count.
        return Row("admin", "Modification",
                   "Modification des droits de l'utilisateur :  " + kEditeur + "\r\n Anciens Droits : " + anciens
                       + "\r\nNouveaux Droits : " + nouveaux);
    }
    // Held by pointer so that a test can replace the window and start again without the boxes and
    // lists of the previous one.
    std::unique_ptr<TAttributionDroitsForm> form_;
};

TEST_F(RightsEditor, LoadingSetsEveryBoxAndKeepsUnknownCodes)
{
    // The code without a box stands between two known ones, so that a load that dropped it or
    // moved it to the end would show in the list.
    auto& f = Open({PARAMETRES_COMPETENCES, "CODE_D_UN_AUTRE_MODULE", NOTE_IMPRESSION});
    EXPECT_EQ(f.ListeDroit, (QStringList{PARAMETRES_COMPETENCES, "CODE_D_UN_AUTRE_MODULE", NOTE_IMPRESSION}));
    EXPECT_EQ(f.AncienneDroits, "PARAMETRES_COMPETENCES, CODE_D_UN_AUTRE_MODULE, NOTE_IMPRESSION");
    EXPECT_TRUE(BoxOf("CheckBoxParametrerCompetences")->isChecked());
    EXPECT_TRUE(BoxOf("CheckBoxImprimerNotes")->isChecked());
    EXPECT_TRUE(BoxOf("CheckBoxGestionDepense")->isChecked());
    // The boxes yield only catalogue codes, once each. The foreign code has no box to show it and
    // survives in ListeDroit alone, which is why a save must start from that list and not from the
    // boxes.
    EXPECT_EQ(Sorted(Checked()), Sorted({PARAMETRES_COMPETENCES, NOTE_IMPRESSION}));
    EXPECT_TRUE(f.Initialized);
    EXPECT_EQ(f.PageContro->tabText(f.PageContro->currentIndex()), "TALVEN Schooling");
    // One right of the group is held, not all of them, hence the middle state; the administrator
    // group has none.
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerNotes")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerAdministrateur")->checkState(), Qt::Unchecked);

    // Choosing another user drops the edits; the admin's own eight codes show.
    BoxOf("CheckBoxSection")->click();
    f.ComboBoxUtilisateur->setCurrentIndex(1);
    EXPECT_EQ(Sorted(f.ListeDroit), Sorted(DroitsAdministrateurInitial()));
    EXPECT_EQ(Sorted(Checked()), Sorted(DroitsAdministrateurInitial()));
}

TEST_F(RightsEditor, BoxesCheckWhatTheyNeedAndClearWhatNeedsThem)
{
    // A code already stored means its box starts checked, so the single click clears it; otherwise
    // the click checks it. Needed rights may come before the one clicked (the name of a pupil) or
    // after it (the archives), and the exact order is compared. Clearing does not run down the
    // whole chain: ELEVE_TRANSFERT goes when the modification box is clicked off, but stays when
    // that box is cleared through the consultation box.
    struct Case {
        QStringList stored;
        QString box;
        QStringList list;  // ListeDroit afterwards, in order
    } cases[] = {
        {{}, "CheckBoxModifierNomEleve", {ELEVE_CONSULTATION, ELEVE_MODIFICATION, ELEVE_MODIFICATION_NOM}},
        {{}, "CheckBoxModifierArchive", {MODIFIER_LES_ARCHIVES, CONSULTER_LES_ARCHIVES, IMPRIMER_LES_ARCHIVES}},
        {{}, "CheckBoxImpressionCertificatScolarite", {IMPRESSION_CERIFICAT_SCOLARITE, ELEVE_CONSULTATION}},
        {{DISCIPLINE_CONSULTER_CONDUITE}, "CheckBoxSaisirDisciplineEleve", {DISCIPLINE_CONSULTER_CONDUITE, DISC_SAISIE_ELEVE}},
        {{ELEVE_CONSULTATION, ELEVE_MODIFICATION, ELEVE_SUPPRESSION, ELEVE_TRANSFERT, ELEVE_MODIFICATION_PHOTO},
         "CheckBoxConsultationEleve",
         {ELEVE_SUPPRESSION, ELEVE_TRANSFERT}},
        {{ELEVE_CONSULTATION, ELEVE_MODIFICATION, ELEVE_TRANSFERT}, "CheckBoxModifierEleve", {ELEVE_CONSULTATION}},
        {{CONSULTER_LES_ARCHIVES, IMPRIMER_LES_ARCHIVES, MODIFIER_LES_ARCHIVES}, "CheckBoxConsulterArchive",
         {MODIFIER_LES_ARCHIVES}},
        {{NOTE_CONSULTATION, NOTE_SAISIE, NOTE_MODIFICATION, NOTE_IMPRESSION_DEMANDE_DE_TRANSFERT, NOTE_IMPRESSION},
         "CheckBoxConsulterNotes",
         {NOTE_MODIFICATION, NOTE_IMPRESSION}},
        // A code stored twice goes with its box: the right is really withdrawn.
        {{GESTION_CLASSES, GESTION_NIVEAUX, GESTION_CLASSES}, "CheckBoxClasse", {GESTION_NIVEAUX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        // Removes what the previous case granted and keeps the administrator's rows, which his
        // entry in the user box relies on elsewhere.
        Exec("DELETE FROM droits WHERE utilisateur <> 'admin'");
        form_ = std::make_unique<TAttributionDroitsForm>();
        auto& f = Open(c.stored);
        BoxOf(c.box)->click();
        EXPECT_EQ(f.ListeDroit, c.list);
        // The pattern leaves out codes beginning with "CODE", which stand for rights of other
        // modules and have no box to compare with.
        EXPECT_EQ(Sorted(Checked()), Sorted(QStringList(c.list).filter(QRegularExpression("^(?!CODE)"))));
    }
}

TEST_F(RightsEditor, SelectAllChecksEachBoxOnceAndFollowsTheBoxes)
{
    // Two codes are stored beforehand so that select-all meets boxes already checked: it must add
    // the six others without listing these two again.
    auto& f = Open({DISCIPLINE_CONSULTER_CONDUITE, DISC_IMPRESSION_ELEVE});
    QCheckBox* tout = BoxOf("CheckBoxToutSelectionnerDiscipline");
    EXPECT_EQ(tout->checkState(), Qt::PartiallyChecked);  // two boxes of eight
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerBase")->checkState(), Qt::Unchecked);
    tout->click();
    QStringList discipline;
    for (const TDroitBox& d : DroitsCatalogue())
        if (d.SubTab == "Discipline") discipline << d.Code;
    // The positions used below rest on this number: the discipline codes fill places 0 to 7, so
    // what is added next starts at 8.
    ASSERT_EQ(discipline.size(), 8);
    EXPECT_EQ(Sorted(f.ListeDroit), Sorted(discipline));
    // The codes already held keep their places at the head and the new ones are appended behind
    // them.
    EXPECT_EQ(f.ListeDroit.mid(0, 2), (QStringList{DISCIPLINE_CONSULTER_CONDUITE, DISC_IMPRESSION_ELEVE}));
    EXPECT_EQ(tout->checkState(), Qt::Checked);

    // "Versements": only the two boxes that start a payment.
    QCheckBox* versements = BoxOf("CheckBoxToutSemectionnerSchoolingVersements");
    versements->click();
    EXPECT_EQ(f.ListeDroit.mid(8), (QStringList{CREATION_DES_FRAIS_EXIGIBLES, VERSEMENT_AJOUT}));
    EXPECT_EQ(versements->checkState(), Qt::Checked);
    versements->click();  // clearing it clears them
    EXPECT_EQ(f.ListeDroit.size(), 8);
    EXPECT_EQ(versements->checkState(), Qt::Unchecked);

    // Each box moves its select-all box: the last one checked checks it, one cleared makes it
    // indeterminate, none left clears it.
    BoxOf("CheckBoxToutSelectionnerBase")->click();
    // The eight discipline codes plus the six of this group, the two payment codes having been
    // cleared.
    EXPECT_EQ(f.ListeDroit.size(), 14);
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerBase")->checkState(), Qt::Checked);
    BoxOf("CheckBoxSection")->click();
    EXPECT_FALSE(f.ListeDroit.contains(GESTION_SECTIONS));
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerBase")->checkState(), Qt::PartiallyChecked);
    BoxOf("CheckBoxSection")->click();
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerBase")->checkState(), Qt::Checked);
    // The same click that completed a partly checked group now empties it, because the box is
    // fully checked.
    tout->click();  // a checked select-all box clears its boxes
    for (const QString& code : discipline) EXPECT_FALSE(f.ListeDroit.contains(code)) << code.toStdString();
    EXPECT_EQ(tout->checkState(), Qt::Unchecked);
    // A box that needs no other one: a single right of the group is enough to bring back the
    // middle state.
    BoxOf("CheckBoxConsulterConduite")->click();
    EXPECT_EQ(tout->checkState(), Qt::PartiallyChecked);

    // Another user's rights set them again.
    f.ComboBoxUtilisateur->setCurrentIndex(1);
    EXPECT_EQ(tout->checkState(), Qt::Unchecked);
    EXPECT_EQ(BoxOf("CheckBoxToutSelectionnerAdministrateur")->checkState(), Qt::PartiallyChecked);
}

TEST_F(RightsEditor, EveryLabelShowsWholeAtTheDefaultSize)
{
    auto& f = Open();
    f.show();
    QStringList coupees;
    QList<QTabWidget*> onglets{f.PageContro, f.PageControlSchooling, f.PageControlReport, f.PageControlTimetable};
    // A tab may hold a QTabWidget of its own. Its inner pages are then visited one by one;
    // otherwise the tab itself counts as the single page, hence the 1 in the inner loop.
    for (int t = 0; t < f.PageContro->count(); ++t) {
        f.PageContro->setCurrentIndex(t);
        auto* interieur = qobject_cast<QTabWidget*>(f.PageContro->widget(t));
        for (int s = 0; s < (interieur ? interieur->count() : 1); ++s) {
            if (interieur) interieur->setCurrentIndex(s);
            QWidget* page = interieur ? interieur->widget(s) : f.PageContro->widget(t);
            // A page just made current gets its final layout only once its events are handled;
            // measured earlier, the boxes could still have provisional sizes.
            QApplication::processEvents();
            for (QCheckBox* b : page->findChildren<QCheckBox*>()) {
                // The box may sit inside nested containers, so its rectangle is brought into the
                // page's coordinates before the two are compared.
                const QRect dansLaPage(b->mapTo(page, QPoint(0, 0)), b->size());
                // A label is cut in either of two ways: the box is narrower than its text asks
                // for, or part of it lies outside the page.
                if (b->width() < b->sizeHint().width() || !page->rect().contains(dansLaPage))
                    coupees << b->text();
            }
        }
    }
    EXPECT_TRUE(coupees.isEmpty()) << coupees.join(" | ").toStdString();
    EXPECT_GE(f.width(), 596);
    EXPECT_GE(f.height(), 519);
    // and it still fits a 1024 x 768 screen
    EXPECT_LE(f.width(), 1000) << f.width();
    // Stays 68 pixels under the height of the screen, and the width 24 under its own, which leaves
    // room for the window frame and a task bar.
    EXPECT_LE(f.height(), 700) << f.height();
    f.hide();
}

TEST_F(RightsEditor, SavingOnesOwnRightsSaysTheyApplyAtTheNextLogin)
{
    auto& f = Open();
    const QString message = "Vos droits ont été enregistrés. Ils prendront effet à votre prochaine connexion "
                            "(Fichier > Déconnexion, puis reconnectez-vous).";
    // The user starts without a code, so this click makes the total of one that the message gives.
    BoxOf("CheckBoxClasse")->click();
    f.ButtonEnregistrerClick();  // another user's rights: what was saved, nothing of a next login
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les droits de l'utilisateur o'b\\ x (Aaron O'Brien) ont été enregistrés : il en détient 1.\r\n"
                                               "1 droit(s) accordé(s) :\r\nBases > Gestion des classes"});
    DialogTest::Reset();
    f.ComboBoxUtilisateur->setCurrentIndex(1);
    ASSERT_EQ(f.ComboBoxUtilisateur->currentText(), "Administrateur");
    // The administrator holds eight codes at the start, so one more gives nine. Being the account
    // logged in, he also gets the line about the next login, after the list of granted rights.
    BoxOf("CheckBoxClasse")->click();
    f.ButtonEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les droits de l'utilisateur admin (Administrateur) ont été enregistrés : il en détient 9.\r\n"
                                               "1 droit(s) accordé(s) :\r\nBases > Gestion des classes\r\n" +
                                               message});
    EXPECT_TRUE(Codes("admin").contains(GESTION_CLASSES));
    DialogTest::Reset();
    // The save above has become the new reference: without this, a second click would announce and
    // journal the same right again.
    f.ButtonEnregistrerClick();  // nothing changed: said so, nothing of a next login
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les droits de l'utilisateur admin (Administrateur) n'ont pas changé : il en détient 9."});
}

TEST_F(RightsEditor, SavingReplacesTheRowsAndJournalsOnlyAChange)
{
    auto& f = Open({"CODE_D_UN_AUTRE_MODULE", GESTION_CLASSES});
    f.ButtonEnregistrerClick();  // no change: the same rows, no journal row
    EXPECT_EQ(Codes(kEditeur), (QStringList{"CODE_D_UN_AUTRE_MODULE", GESTION_CLASSES}));
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les droits de l'utilisateur o'b\\ x (Aaron O'Brien) n'ont pas changé : il en détient 2."});
    DialogTest::Reset();

    // Brings three codes, the two it needs and its own, while the next click removes
    // GESTION_CLASSES: 2 + 3 - 1 = 4, the total in the message.
    BoxOf("CheckBoxModifierNomEleve")->click();
    BoxOf("CheckBoxClasse")->click();
    f.ButtonEnregistrerClick();
    const QString nouveaux = "CODE_D_UN_AUTRE_MODULE, ELEVE_CONSULTATION, ELEVE_MODIFICATION, ELEVE_MODIFICATION_NOM";
    EXPECT_EQ(Codes(kEditeur).join(", "), nouveaux);
    EXPECT_EQ(f.NouveauxDroits, nouveaux);
    // One row for the whole save, with the list as it was loaded and as it was written. The
    // foreign code appears in both, so it went through the save untouched.
    EXPECT_EQ(JournalRows(), QStringList{JournalText("CODE_D_UN_AUTRE_MODULE, GESTION_CLASSES", nouveaux)});
    EXPECT_EQ(Codes("admin").size(), 8);  // other users untouched
    // The rights granted and taken away, by the tabs and captions of their boxes.
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les droits de l'utilisateur o'b\\ x (Aaron O'Brien) ont été enregistrés : il en détient 4.\r\n"
                                               "3 droit(s) accordé(s) :\r\nÉlèves > Consultation\r\nÉlèves > Modification\r\n"
                                               "Élèves > Modification du nom\r\n1 droit(s) retiré(s) :\r\nBases > Gestion des classes"});
    DialogTest::Reset();

    // Emptying the list asks first: No reloads the stored rights and writes nothing.
    BoxOf("CheckBoxConsultationEleve")->click();
    f.ListeDroit.removeAll("CODE_D_UN_AUTRE_MODULE");  // a code without a box: only the list holds it
    ASSERT_TRUE(f.ListeDroit.isEmpty()) << f.ListeDroit.join(", ").toStdString();
    // The answer is set before the handler runs, because the question opens inside it.
    DialogTest::Answer(mrNo);
    f.ButtonEnregistrerClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"L'utilisateur 'Aaron O'Brien' n'aura plus de droits, voulez-vous continuer?"});
    // The default answer is No, so a hasty Enter does not strip a user of his rights.
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts().value(0)), mrNo);
    // The reload also brings back the foreign code, which had been taken out of the list by hand.
    EXPECT_EQ(f.ListeDroit.join(", "), nouveaux);
    EXPECT_TRUE(BoxOf("CheckBoxModifierNomEleve")->isChecked());
    EXPECT_EQ(JournalRows().size(), 1);

    // The reload checked the box again, so this click clears it as the first one did; clear() then
    // takes the foreign code as well.
    BoxOf("CheckBoxConsultationEleve")->click();
    f.ListeDroit.clear();
    DialogTest::Answer(mrYes);
    f.ButtonEnregistrerClick();
    EXPECT_TRUE(Codes(kEditeur).isEmpty());
    ASSERT_EQ(JournalRows().size(), 2);
    // The emptied list is journalled too, with nothing after the last colon, and the old rights
    // start from the previous save.
    EXPECT_EQ(JournalRows()[1], JournalText(nouveaux, ""));
}

TEST_F(RightsEditor, AFailureMidwayLeavesTheOldRightsInPlace)
{
    auto& f = Open({GESTION_CLASSES, JOURNAL_CONSULTATION});
    // Failing at the second statement is the case that matters: without a transaction, the rows
    // already deleted would be lost and the user left without rights.
    Refuse("droits", "INSERT");  // the DELETE passes, the INSERT is refused
    BoxOf("CheckBoxNiveau")->click();
    f.ButtonEnregistrerClick();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(DialogTest::Texts()[0].startsWith("Opération annulée. Une erreur s'est produite "));
    EXPECT_EQ(Codes(kEditeur), (QStringList{GESTION_CLASSES, JOURNAL_CONSULTATION}));
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_FALSE(TransactionOpen());
    // The edits are kept, so the user can save again once the server accepts.
    EXPECT_EQ(f.ListeDroit, (QStringList{GESTION_CLASSES, JOURNAL_CONSULTATION, GESTION_NIVEAUX}));
    // The name is made of the table and the event given to Refuse above, so both lines must change
    // together.
    Exec("DROP TRIGGER refus_droits_INSERT");
    DialogTest::Reset();
    f.ButtonEnregistrerClick();
    EXPECT_EQ(Codes(kEditeur), (QStringList{GESTION_CLASSES, JOURNAL_CONSULTATION, GESTION_NIVEAUX}));
    // Counts the successful save alone: the failed one left no row behind.
    EXPECT_EQ(JournalRows().size(), 1);
}

TEST_F(RightsEditor, OpeningNeedsAnActiveUserAndAWritableYearForMostTabs)
{
    QString caption;
    // Catches the window that Ouvrir would show, notes its title and closes it at once. Nothing
    // else in the test reads the window opened this way.
    DialogTest::OnForm("TAttributionDroitsForm", [&caption](QDialog* d) {
        caption = d->windowTitle();
        return int(mrClose);
    });
    // Deactivates the administrator too, so there is nobody left to list. Ouvrir then explains it
    // without opening the window, and Preparer returns false with an empty user box.
    Exec("UPDATE utilisateur SET etat = '0'");
    TAttributionDroitsForm::Ouvrir(nullptr);
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Aucun utilisateur n'est enregistré.\r\nCréez-en dans Administration > Utilisateur > Consulter."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    EXPECT_FALSE(form_->Preparer());
    EXPECT_EQ(form_->ComboBoxUtilisateur->count(), 0);

    // One active account is enough for the window to open.
    Exec("UPDATE utilisateur SET etat = '1' WHERE login = 'admin'");
    TAttributionDroitsForm::Ouvrir(nullptr);
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TAttributionDroitsForm"});
    EXPECT_EQ(caption, "Gestion des droits des utilisateurs");

    Exec("UPDATE utilisateur SET etat = '1'");
    // AnneeActive is not touched here: the tabs close but the save button stays enabled. The next
    // test also clears AnneeActive, and there the button is disabled for a user without the
    // archive right.
    Session().CanEditArchive = false;
    form_ = std::make_unique<TAttributionDroitsForm>();
    DialogTest::Reset();
    ASSERT_TRUE(form_->Preparer());
    QTabWidget* tabs = form_->PageContro;
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->widget(i)->isEnabled(), tabs->tabText(i) == "Autres privilèges") << tabs->tabText(i).toStdString();
    EXPECT_TRUE(BoxOf("CheckBoxConsulterArchive")->isEnabled());
    // Qt reports a box as disabled when a parent is, so these two follow from the state of their
    // tabs.
    EXPECT_FALSE(BoxOf("CheckBoxParametresGlobaux")->isEnabled());
    EXPECT_FALSE(BoxOf("CheckBoxSaisisCandidatsAuxExamens")->isEnabled());
    EXPECT_TRUE(form_->ButtonEnregistrerSchooling->isEnabled());
}

// In a year that is not the active one, rights are written only by a user holding "Modifier les
// Archives": otherwise a user who manages accounts would give himself that right there, then write
// the past year at his next login.
TEST_F(RightsEditor, InAPastYearOnlyTheArchiveRightWritesRights)
{
    const QString refus = "L'année scolaire " + Year + " n'est pas l'année active : ses données ne peuvent être modifiées "
                          "que par un utilisateur ayant le droit « Modifier les Archives ».";
    // The expected result equals the right held in both cases, but the fields stay separate so
    // that a case reads as condition and outcome.
    struct Case {
        bool archives;  // the login holds "Modifier les Archives"
        bool ecrit;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archives);
        // The administrator must start a pass with his eight codes and none of the archive ones:
        // the box is then unchecked, and the successful save comes to 8 + 3 = 11.
        Exec("DELETE FROM droits WHERE utilisateur = 'admin' AND droit IN ('MODIFIER_LES_ARCHIVES', 'CONSULTER_LES_ARCHIVES', "
             "'IMPRIMER_LES_ARCHIVES')");
        Exec("DELETE FROM journal");
        // The year is past in both passes, so CanEditArchive alone explains the difference between
        // them.
        Session().AnneeActive = false;
        Session().CanEditArchive = c.archives;
        DialogTest::Reset();
        form_ = std::make_unique<TAttributionDroitsForm>();
        auto& f = Open();
        f.ComboBoxUtilisateur->setCurrentIndex(1);  // his own account
        ASSERT_EQ(f.ComboBoxUtilisateur->currentText(), "Administrateur");
        QCheckBox* archives = BoxOf("CheckBoxModifierArchive");
        EXPECT_EQ(archives->isEnabled(), c.ecrit);
        EXPECT_EQ(f.ButtonEnregistrerSchooling->isEnabled(), c.ecrit);
        auto* note = f.findChild<QLabel*>("LabelAnneeNonModifiable");
        ASSERT_NE(note, nullptr);
        // The window is never shown, so isVisible would be false in both passes. isVisibleTo tells
        // whether the note would appear along with the window.
        EXPECT_EQ(note->isVisibleTo(&f), !c.ecrit);
        if (!c.ecrit) EXPECT_EQ(note->text(), refus);
        EXPECT_TRUE(f.ComboBoxUtilisateur->isEnabled());  // the rights of each user may still be read

        // The box ticked anyway (the editor reached by other means): the save is refused with the
        // reason, and nothing is written.
        archives->setChecked(true);
        ASSERT_TRUE(f.ListeDroit.contains(MODIFIER_LES_ARCHIVES));
        // Calling the handler gets past the greyed button, so the refusal has to come from the
        // save itself.
        f.ButtonEnregistrerClick();
        EXPECT_EQ(Codes("admin").contains(MODIFIER_LES_ARCHIVES), c.ecrit);
        // The journal was emptied at the start of the pass, so a row can only come from this save.
        EXPECT_EQ(JournalRows().size(), c.ecrit ? 1 : 0);
        if (c.ecrit) {
            // The rights granted (the archive right brings the two it needs), then when they apply.
            EXPECT_EQ(DialogTest::Texts(), QStringList{"Les droits de l'utilisateur admin (Administrateur) ont été enregistrés : il en "
                                                       "détient 11.\r\n3 droit(s) accordé(s) :\r\nAutres privilèges > Modifier les "
                                                       "archives\r\nAutres privilèges > Consulter les archives\r\nAutres privilèges > "
                                                       "Imprimer les archives\r\nVos droits ont été enregistrés. Ils prendront effet à votre "
                                                       "prochaine connexion (Fichier > Déconnexion, puis reconnectez-vous)."});
        } else {
            ASSERT_EQ(DialogTest::Messages().size(), 1u);
            EXPECT_EQ(DialogTest::Texts()[0], refus);
            EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
        }

        // The write routine refuses as well, whichever form calls it.
        DialogTest::Reset();
        // Called without the form and for another user, so neither the state of the boxes nor the
        // session's own account plays a part. The result tells whether the rows were written.
        EXPECT_EQ(DonneesDroits::Remplacer(kEditeur, {MODIFIER_LES_ARCHIVES}, "Modification des droits de l'utilisateur :  " + kEditeur),
                  c.ecrit);
        EXPECT_EQ(Codes(kEditeur), c.ecrit ? QStringList{MODIFIER_LES_ARCHIVES} : QStringList{});
        if (!c.ecrit) {
            // A refusal, not a failure: its own text, as a warning.
            EXPECT_EQ(DialogTest::Texts(), QStringList{refus});
            EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
            EXPECT_TRUE(JournalRows().isEmpty());
        }
        // Holds on both paths: a refusal must not leave a transaction open any more than a
        // successful write does.
        EXPECT_FALSE(TransactionOpen());
        // The pass that writes gives the edited user a right, which is removed so that a pass
        // leaves him with none. His login holds a quote and a backslash, hence the bound parameter
        // instead of text joined into the statement.
        Exec(BindParameters("DELETE FROM droits WHERE utilisateur = :l", {{"l", kEditeur}}));
    }
}
