// Exam candidacy: the students the dialog lists for an exam, a series and a level, the candidacy
// form and the codes it stores, the withdrawal, and their journal rows.

#include "DonneesExamens.h"
#include "ExamsFixture.h"
#include "QuestionFermeture.h"
#include "UnitParamCandidatExamen.h"
#include "UnitSaisiFicheCandidatureExamen.h"
#include "UniteCEleveExamen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

// Drives the candidate dialog and the candidacy form by calling their click handlers, then checks
// three traces of each action: the lines of the list, the stored row and the journal. SetUp seeds
// students who differ in level, fees, exclusion and existing candidacy, so that a filter gone
// wrong shows up as one wrong matricule. Answers and form handlers are scripted before the click
// that needs them, since the click runs the question or the form to its end. A stored candidacy is
// compared as "exam/series EPS test1 test2", where an empty code leaves only its space: "1/1 A DES
// " has no second test.
class CandidacyTest : public ExamsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the classes, exams and series that the rows below refer to
        // by code or number are not created here.
        ExamsTest::SetUp();
        const QString F = QStringLiteral("F"), M = QStringLiteral("M");
        AddStudent({QStringLiteral("E1"), QStringLiteral("3A"), QStringLiteral("ABENA"), QStringLiteral("Marie"), F});
        AddStudent({QStringLiteral("E2"), QStringLiteral("3A"), QStringLiteral("BELLO"), QStringLiteral("Paul"), M});
        // The last "0" marks E3 as owing fees. He is a student of the right level whom only the
        // fees box hides, so unticking it must bring back him and nobody else.
        AddStudent({QStringLiteral("E3"), QStringLiteral("3B"), QStringLiteral("CHOUPO"), QStringLiteral("Eric"), M, QStringLiteral("0")});
        AddStudent({QStringLiteral("E4"), QStringLiteral("3B"), QStringLiteral("DIKA"), QStringLiteral("Anne"), F, QStringLiteral("1"),
                    QStringLiteral("1")});  // definitively excluded
        AddStudent({QStringLiteral("E5"), QStringLiteral("3A"), QStringLiteral("ETOA"), QStringLiteral("Luc"), M});
        AddStudent({QStringLiteral("E6"), QStringLiteral("TA"), QStringLiteral("FOUDA"), QStringLiteral("Jean"), M});
        // E1 is already a candidate of exam 1, series 1 (BEPC, ALL), the pair the dialog opens on,
        // so he gives the list its one ticked line from the start.
        AddCandidacy(QStringLiteral("E1"), 1, 1, QStringLiteral("A"), QStringLiteral("DES"));
        AddCandidacy(QStringLiteral("E5"), 2, 2);  // a candidate of the BAC elsewhere
    }
    // The matricules of the list's lines, "+" before a ticked one.
    static QStringList Lines(const TParamCandidatExamenForm& f)
    {
        QStringList out;
        for (int i = 0; i < f.CheckListBoxCandidatExamen->count(); ++i) {
            const QListWidgetItem* item = f.CheckListBoxCandidatExamen->item(i);
            // The text up to the first space is the matricule. The tick is read from the check
            // state, which stands for a recorded candidacy and is separate from the selection that
            // the buttons act on.
            out << (item->checkState() == Qt::Checked ? QStringLiteral("+") : QString()) + item->text().section(QLatin1Char(' '), 0, 0);
        }
        return out;
    }
    // Selects one student's line as a user would before pressing a button. The old selection is
    // cleared first, so that a second call in the same test does not leave two lines selected.
    static void Select(TParamCandidatExamenForm& f, const QString& mat)
    {
        f.CheckListBoxCandidatExamen->clearSelection();
        // The space after the matricule makes the match exact: "E1 " cannot select a line that
        // starts with "E10". If no line matches, nothing is selected and the next click meets the
        // case of an empty selection.
        for (int i = 0; i < f.CheckListBoxCandidatExamen->count(); ++i)
            if (f.CheckListBoxCandidatExamen->item(i)->text().startsWith(mat + QLatin1Char(' ')))
                f.CheckListBoxCandidatExamen->item(i)->setSelected(true);
    }
};

// Starts from the default choice and changes one filter at a time, putting each back before the
// next, except the fees box, which stays unticked from its step to the end. That is why E3 is
// still among the free students under the BAC.
TEST_F(CandidacyTest, TheDialogListsTheLevelsCandidatesAndFreeStudentsThroughItsFilters)
{
    TParamCandidatExamenForm f;
    ASSERT_TRUE(f.Preparer());
    EXPECT_EQ(f.ComboBoxExamen->currentText(), QStringLiteral("BEPC"));
    EXPECT_EQ(f.ComboBoxSerie->currentText(), QStringLiteral("ALL"));
    EXPECT_EQ(f.ComboBoxNiveau->currentText(), QStringLiteral("Troisième"));
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), 0);
    // E3 owes fees, E4 is excluded, E5 sits the BAC, E6 is of another level.
    EXPECT_EQ(Lines(f), (QStringList{"+E1", "E2"}));
    // The label counts the ticked lines, not the lines shown: two students are listed here and one
    // is a candidate. Zero takes the singular too, as the step on class 3e B shows.
    EXPECT_EQ(f.LabelNbCandidat->text(), QStringLiteral("1 Candidat"));
    const QString ligne = f.CheckListBoxCandidatExamen->item(0)->text();
    // The line is laid out in padded columns, the name over 50 characters and the birth over 30,
    // followed by the EPS code and the two optional tests. E1 has no second test, so his line ends
    // on the separator and an empty code.
    EXPECT_EQ(ligne, QStringLiteral("E1      - ") + QStringLiteral("ABENA Marie").leftJustified(50) + QStringLiteral(" - ") +
                         QStringLiteral("Né(e) le 14/05/2008 à Douala").leftJustified(30) + QStringLiteral(" - A - DES -  "));

    f.CheckBoxElevesEnRegleUniquement->setChecked(false);
    f.RefreshCheckListBoxEleves();
    EXPECT_EQ(Lines(f), (QStringList{"+E1", "E2", "E3"}));
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("3e B")));
    EXPECT_EQ(Lines(f), (QStringList{"E3"}));
    EXPECT_EQ(f.LabelNbCandidat->text(), QStringLiteral("0 Candidat"));
    f.ComboBoxClasse->setCurrentIndex(0);
    f.EditMatricule->setText(QStringLiteral("E2"));
    EXPECT_EQ(Lines(f), (QStringList{"E2"}));
    f.EditMatricule->setText(QStringLiteral("2"));  // from the start only
    EXPECT_TRUE(Lines(f).isEmpty());
    f.EditMatricule->clear();
    // The outer spaces are dropped and case is ignored: "lo pa" is found in "BELLO Paul" across
    // the space between the name and the first name, which a search on either column alone would
    // miss.
    f.EditNom->setText(QStringLiteral("  lo pa "));  // anywhere in "name first-name"
    EXPECT_EQ(Lines(f), (QStringList{"E2"}));
    f.EditNom->setText(QStringLiteral("%"));  // a wildcard typed stands for itself
    EXPECT_TRUE(Lines(f).isEmpty());
    f.EditNom->clear();

    // Under the BAC the level lists only its free students; the candidate of A4 shows under A4.
    f.ComboBoxExamen->setCurrentIndex(f.ComboBoxExamen->findText(QStringLiteral("BAC")));
    EXPECT_EQ(f.ComboBoxSerie->currentText(), QStringLiteral("A4"));
    // E1 leaves the list because his candidacy is for another exam, while E5, hidden under the
    // BEPC, appears ticked since his is for the BAC in A4.
    EXPECT_EQ(Lines(f), (QStringList{"E2", "E3", "+E5"}));
    f.ComboBoxSerie->setCurrentIndex(f.ComboBoxSerie->findText(QStringLiteral("C")));
    // E5 is neither a candidate of series C nor free: a candidacy in one series of an exam also
    // takes the student out of the lists of its other series.
    EXPECT_EQ(Lines(f), (QStringList{"E2", "E3"}));
    // Ticking a line changes nothing.
    EXPECT_FALSE(f.CheckListBoxCandidatExamen->item(0)->flags() & Qt::ItemIsUserCheckable);
}

// Follows one student into the candidacy and another out of it. Both ways are first answered "No",
// which must write nothing, then "Yes", which must write the row change and one journal row.
TEST_F(CandidacyTest, ValidateRecordsTheCandidacyWithItsJournalRowAndWithdrawalDeletesIt)
{
    TParamCandidatExamenForm f;
    ASSERT_TRUE(f.Preparer());
    EXPECT_EQ(Shown([&] { f.BitBtnEditeFicheClick(); }),
              QStringList{"Veuillez sélectionner un élève afin de saisir sa fiche de candidature"});
    Select(f, QStringLiteral("E2"));
    // E2 is selected but not ticked. Withdrawal needs a selected line that is a candidate, so it
    // stops at this message without asking for confirmation.
    EXPECT_EQ(Shown([&] { f.BitBtn1Click(); }), QStringList{"Aucun candidat sélectionné"});

    // The BEPC form: no "ESF", no second test; "Inapte" and music.
    DialogTest::OnForm(QStringLiteral("TFormSaisiFicheCandidatureExamen"), [&](QDialog* d) {
        auto* fiche = static_cast<TFormSaisiFicheCandidatureExamen*>(d);
        EXPECT_EQ(fiche->ExamenBEPC, 1);
        EXPECT_FALSE(fiche->EF2RadioGroup->isEnabled());
        // Button ids are the positions in the group: 2 is the "ESF" choice, closed for the BEPC,
        // and 3 is "none", which a new candidacy starts on.
        EXPECT_FALSE(fiche->EF1RadioGroupItems->button(2)->isEnabled());
        EXPECT_EQ(TFormSaisiFicheCandidatureExamen::ItemIndex(fiche->EPSRadioGroupItems), 0);
        EXPECT_EQ(TFormSaisiFicheCandidatureExamen::ItemIndex(fiche->EF1RadioGroupItems), 3);
        TFormSaisiFicheCandidatureExamen::SetItemIndex(fiche->EPSRadioGroupItems, 1);
        TFormSaisiFicheCandidatureExamen::SetItemIndex(fiche->EF1RadioGroupItems, 1);
        DialogTest::Answer(mrNo);
        fiche->BitBtn1Click();
        EXPECT_EQ(Candidacy(QStringLiteral("E2")), QString());  // "No": nothing, the form stays
        DialogTest::Answer(mrYes);
        fiche->BitBtn1Click();
        // The form's own result is handed back rather than a fixed code, so the dialog that opened
        // it sees what the save decided.
        return fiche->result();
    });
    f.BitBtnEditeFicheClick();
    EXPECT_EQ(Candidacy(QStringLiteral("E2")), QStringLiteral("1/1 I MUS "));
    const QString question = QStringLiteral("Confirmez-vous cette opération?\r\nFiche de candidature de l'élève E2 -- BELLO Paul au "
                                            "BEPC Série ALL\r\nEPS :Inapte\r\nEpreuve Facultative  : Musique");
    // The save names the candidate, his exam and series and his tests, over the form before it closes.
    EXPECT_EQ(DialogTest::Texts().mid(2),
              (QStringList{question, question,
                           QStringLiteral("La fiche de candidature de l'élève E2 -- BELLO Paul au BEPC, série ALL, a été enregistrée :\r\n"
                                          "EPS : Inapte\r\nÉpreuve facultative : Musique")}));
    // A single row after two clicks: the refused question left no trace in the journal.
    EXPECT_EQ(JournalTexts(), QStringList{"Edition de la fiche de candidature l'élève E2 -- BELLO Paul\r\nA l'Examen BEPC\r\nSérie "
                                          "ALL\r\nEPS : Inapte\r\nEpreuve Facultative 1 : Musique"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT operation, domaine, utilisateur FROM journal")).value(0),
              (QVariantList{"Modification", "Gestion des eleves", "admin"}));
    EXPECT_EQ(Lines(f), (QStringList{"+E1", "+E2"}));
    EXPECT_EQ(f.LabelNbCandidat->text(), QStringLiteral("2 Candidats"));

    // Withdrawal of E1, after a "No" then a "Yes".
    Select(f, QStringLiteral("E1"));
    // Clearing the recorded texts makes the positions below count from the withdrawal: 0 is the
    // question answered "No", 1 the same question answered "Yes".
    DialogTest::Reset();
    DialogTest::Answer(mrNo);
    f.BitBtn1Click();
    EXPECT_EQ(Count(QStringLiteral("eleve_examen"), QStringLiteral("mat_eleve = 'E1'")), 1);
    DialogTest::Answer(mrYes);
    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts().value(1), QStringLiteral("Confirmez-vous le retrait de l'élève E1 -- ABENA Marie\r\n De la liste des "
                                                           "candidats au BEPC Série ALL?"));
    // The default button is "No", so pressing Enter on the question withdraws nobody.
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts().value(1)), mrNo);
    EXPECT_EQ(Candidacy(QStringLiteral("E1")), QString());
    EXPECT_EQ(JournalTexts().value(1),
              QStringLiteral("Retrait de l'élève E1 -- ABENA Marie de la liste des candidats à l'examen BEPC Série ALL"));
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("L'élève E1 -- ABENA Marie a été retiré de la liste des candidats au BEPC, série ALL."));
    // E1 stays in the list without his tick: with no candidacy left he is a free student of the
    // level again and can be registered anew.
    EXPECT_EQ(Lines(f), (QStringList{"E1", "+E2"}));
}

// Checks the mapping between buttons and stored codes in both directions, for the BAC and then for
// the BEPC, whose choices differ. Every case of one exam goes through the same candidacy object,
// so the first save inserts and the later ones update.
TEST_F(CandidacyTest, EveryOptionOfferedIsStoredAndShownAgain)
{
    // The form over a candidacy object, as the dialog hands it: each save updates the row it made.
    auto candidature = [&](int examen, int serie, const QString& nomExamen, const QString& nomSerie) {
        // Id 0 stands for a candidacy not yet stored. The three empty codes at the end leave the
        // form to start from its own defaults.
        return new TCEleveExamen(0, new TCEleve(QStringLiteral("NE2"), QStringLiteral("E2"), QStringLiteral("BELLO"), QStringLiteral("Paul"),
                                                QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("M")),
                                 new TCExamen(examen, nomExamen), new TCSerie(serie, nomSerie), QString(), QString(), QString());
    };
    auto enregistrer = [&](TCEleveExamen* c, int eps, int ef1, int ef2) {
        TFormSaisiFicheCandidatureExamen fiche;
        fiche.Afficher(c);
        TFormSaisiFicheCandidatureExamen::SetItemIndex(fiche.EPSRadioGroupItems, eps);
        TFormSaisiFicheCandidatureExamen::SetItemIndex(fiche.EF1RadioGroupItems, ef1);
        TFormSaisiFicheCandidatureExamen::SetItemIndex(fiche.EF2RadioGroupItems, ef2);
        DialogTest::Answer(mrYes);
        fiche.BitBtn1Click();
        EXPECT_EQ(fiche.result(), int(QDialog::Accepted));
        // The id of the new row is read back once, after the insert. Left at 0, the next save
        // would try to insert again for a student who already has a candidacy.
        if (c->GetId() == 0) c->SetId(Scalar(QStringLiteral("SELECT id FROM eleve_examen WHERE mat_eleve = 'E2'")).toInt());
        // Shown again from what is stored.
        TFormSaisiFicheCandidatureExamen encore;
        encore.Afficher(c);
        return QStringLiteral("%1 %2 %3")
            .arg(TFormSaisiFicheCandidatureExamen::ItemIndex(encore.EPSRadioGroupItems))
            .arg(TFormSaisiFicheCandidatureExamen::ItemIndex(encore.EF1RadioGroupItems))
            .arg(TFormSaisiFicheCandidatureExamen::ItemIndex(encore.EF2RadioGroupItems));
    };
    std::unique_ptr<TCEleveExamen> bac(candidature(2, 3, QStringLiteral("BAC"), QStringLiteral("C")));
    const struct {
        int eps, ef1, ef2;
        // The first test goes D, M, E, none and the second P, T, S, I, none. Case {1, 3, 3}
        // therefore stores "2/3 I  I": EPS "I", an empty first test between two spaces, then "I"
        // for the second.
        const char* stocke;
    } bacCases[] = {{0, 0, 0, "2/3 A D P"}, {1, 1, 1, "2/3 I M T"}, {0, 2, 2, "2/3 A E S"}, {1, 3, 3, "2/3 I  I"}, {0, 3, 4, "2/3 A  "}};
    for (const auto& c : bacCases) {
        const QString montre = enregistrer(bac.get(), c.eps, c.ef1, c.ef2);
        EXPECT_EQ(Candidacy(QStringLiteral("E2")), QString::fromUtf8(c.stocke));
        EXPECT_EQ(montre, QStringLiteral("%1 %2 %3").arg(c.eps).arg(c.ef1).arg(c.ef2));
    }
    // Five saves and still one row, which shows that the later ones were updates.
    EXPECT_EQ(Count(QStringLiteral("eleve_examen"), QStringLiteral("mat_eleve = 'E2'")), 1);

    // The BEPC: "DES", "MUS" or none; the second test keeps its stored code.
    Exec(QStringLiteral("DELETE FROM eleve_examen WHERE mat_eleve = 'E2'"));
    std::unique_ptr<TCEleveExamen> bepc(candidature(1, 1, QStringLiteral("BEPC"), QStringLiteral("ALL")));
    bepc->SetEpreuveFacultative2(QStringLiteral("P"));
    const struct {
        int ef1;
        const char* stocke;
        // The button expected when the form is shown again can differ from the one set: choice 2,
        // closed for the BEPC, is stored as an empty code and so comes back as 3, "none".
        int montre;
    } bepcCases[] = {{0, "1/1 A DES P", 0}, {1, "1/1 A MUS P", 1}, {3, "1/1 A  P", 3}, {2, "1/1 A  P", 3}};
    for (const auto& c : bepcCases) {
        const QString montre = enregistrer(bepc.get(), 0, c.ef1, 0);
        EXPECT_EQ(Candidacy(QStringLiteral("E2")), QString::fromUtf8(c.stocke)) << c.ef1;
        // The middle one of the three numbers is the first optional test, the only one this loop
        // compares.
        EXPECT_EQ(montre.section(QLatin1Char(' '), 1, 1), QString::number(c.montre));
    }
    // "I" shows "Inapte"; any other EPS code, empty included, shows "Apte".
    TFormSaisiFicheCandidatureExamen fiche;
    for (const char* code : {"", "X", "A"}) EXPECT_EQ(fiche.EPSIndex(QString::fromUtf8(code)), 0);
    EXPECT_EQ(fiche.EPSIndex(QStringLiteral("I")), 1);
    // Five BAC saves and four BEPC saves: each writes its own journal row, whether it inserted or
    // updated.
    EXPECT_EQ(JournalTexts().size(), 9);
}

TEST_F(CandidacyTest, AFailedSaveOrWithdrawalLeavesNothingBehind)
{
    TParamCandidatExamenForm f;
    ASSERT_TRUE(f.Preparer());
    // Another workstation registered E2 meanwhile: the insert fails on his one candidacy.
    AddCandidacy(QStringLiteral("E2"), 2, 3);
    // The list was read before the other candidacy was added, so it still offers E2 as free and
    // the conflict only comes out at the save.
    Select(f, QStringLiteral("E2"));
    DialogTest::OnForm(QStringLiteral("TFormSaisiFicheCandidatureExamen"), [&](QDialog* d) {
        auto* fiche = static_cast<TFormSaisiFicheCandidatureExamen*>(d);
        DialogTest::Answer(mrYes);
        // The first text is the confirmation question; the refusal follows it, hence the mid(1)
        // below.
        const QStringList shown = Shown([&] { fiche->BitBtn1Click(); });
        EXPECT_EQ(shown.mid(1), QStringList{"L'élève « E2 » est déjà candidat au BAC, série C (enregistré sur ce poste ou sur un autre). "
                                            "La candidature n'est pas enregistrée."});
        EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(fiche->result(), 0);  // the form stays open
        return int(mrCancel);
    });
    f.BitBtnEditeFicheClick();
    // The row is still the one the other workstation wrote, exam 2 and series 3, and not the BEPC
    // that was being saved here.
    EXPECT_EQ(Candidacy(QStringLiteral("E2")), QStringLiteral("2/3 A  "));
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_EQ(Lines(f), (QStringList{"+E1"}));  // E2 is now a candidate elsewhere

    // A journal row that cannot be written takes the withdrawal back with it.
    RefuseJournal();
    // The deletion and its journal row share one transaction. With the journal refusing its row,
    // the deletion must be undone and E1 found with his codes unchanged.
    Select(f, QStringLiteral("E1"));
    DialogTest::Answer(mrYes);
    const QStringList shown = Shown([&] { f.BitBtn1Click(); });
    EXPECT_TRUE(shown.value(1).contains(QStringLiteral("journal refusé"))) << shown.join('|').toStdString();
    EXPECT_EQ(Candidacy(QStringLiteral("E1")), QStringLiteral("1/1 A DES "));
    // A transaction left open after the failure would take in whatever the program next writes on
    // this connection.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// A candidacy belongs to a recorded student: one of nobody (a student deleted on another
// workstation since the list was read, or none given) is refused, and nothing is written.
TEST_F(CandidacyTest, ACandidacyNeedsARecordedStudent)
{
    const struct {
        QString matricule, refus;
    } cases[] = {
        {QString(), QStringLiteral("Aucun élève n'est indiqué : une candidature s'enregistre pour un élève choisi dans la liste des "
                                   "élèves inscrits.")},
        {QStringLiteral("E9"), QStringLiteral("Aucun élève n'a le matricule « E9 » : la candidature n'est pas enregistrée.")},
    };
    const int avant = Count(QStringLiteral("eleve_examen"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matricule.toStdString());
        DialogTest::Reset();
        // The save function is called directly, without the form, so no question precedes the
        // refusal. Exam 1 and series 1 exist, which leaves the student as the only ground for
        // refusing.
        const TCEleveExamen candidature(0, new TCEleve(QString(), c.matricule, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("0"),
                                                       QStringLiteral("1"), QStringLiteral("M")),
                                        new TCExamen(1, QStringLiteral("BEPC")), new TCSerie(1, QStringLiteral("ALL")), QStringLiteral("A"),
                                        QString(), QString());
        EXPECT_FALSE(EnregistrerCandidature(candidature, {QStringLiteral("admin"), QStringLiteral("Candidature"),
                                                          QStringLiteral("Ajout"), QStringLiteral("Gestion des examens")}));
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Count(QStringLiteral("eleve_examen")), avant);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    }
}

// A candidacy for an exam deleted since the list was read (on this workstation or another) is
// refused, naming the exam, and nothing is written.
TEST_F(CandidacyTest, ACandidacyForAnExamDeletedMeanwhileIsRefused)
{
    // Inserting the exam and deleting it at once gives a number and a name that no longer match
    // any row, as a list read earlier would still hold them.
    Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (9, 'CAP')"));
    Exec(QStringLiteral("DELETE FROM examens WHERE num = 9"));
    const int avant = Count(QStringLiteral("eleve_examen"));
    DialogTest::Reset();
    // E1 is a recorded student who already has a candidacy for the BEPC. The one message expected
    // is about the missing exam, so that ground is reported ahead of the existing candidacy.
    const TCEleveExamen candidature(0, new TCEleve(QString(), QStringLiteral("E1"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("0"),
                                                   QStringLiteral("1"), QStringLiteral("M")),
                                    new TCExamen(9, QStringLiteral("CAP")), new TCSerie(1, QStringLiteral("ALL")), QStringLiteral("A"),
                                    QString(), QString());
    EXPECT_FALSE(EnregistrerCandidature(candidature, {QStringLiteral("admin"), QStringLiteral("Candidature"), QStringLiteral("Ajout"),
                                                      QStringLiteral("Gestion des examens")}));
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("L'examen « CAP » n'existe plus : il a été supprimé, sur ce poste ou sur un "
                                                              "autre. La candidature n'est pas enregistrée.")});
    for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count(QStringLiteral("eleve_examen")), avant);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(CandidacyTest, TheMenuOpensTheDialogOnlyWithAnExamAndItsSeries)
{
    ASSERT_TRUE(MenuRegistry::IsRegistered(QStringLiteral("Saisirlesfichesdecandidaturauxexamens1")));
    QStringList legendes;
    // The handler notes the title each time the dialog opens and cancels it, so the size of the
    // list counts the openings.
    DialogTest::OnForm(QStringLiteral("TParamCandidatExamenForm"), [&](QDialog* d) {
        legendes << d->windowTitle();
        return int(mrCancel);
    });
    MenuRegistry::Open(QStringLiteral("Saisirlesfichesdecandidaturauxexamens1"), TMenuContext{});
    ASSERT_EQ(legendes.size(), 1);
    EXPECT_EQ(legendes[0], QStringLiteral("Candidats aux examens"));
    // The first exam without series, then no exam at all: a message, no dialog.
    Exec(QStringLiteral("DELETE FROM examens_series WHERE num_examen = 1"));
    EXPECT_EQ(Shown([] { MenuRegistry::Open(QStringLiteral("Saisirlesfichesdecandidaturauxexamens1"), TMenuContext{}); }),
              QStringList{"Veuillez d'abord enregistrer les séries et faire le paramétrage des séries pour tous les examens\r\n"
                          "Les séries se créent dans Paramètres > Paramétrer les examens et les séries > Séries, les séries de chaque "
                          "examen se choisissent dans Paramètres > Paramétrer les examens et les séries > Examens."});
    // The candidacies, the exam-series links and the exam set on each level are cleared before the
    // exams, so nothing still refers to an exam when it is deleted.
    Exec(QStringLiteral("DELETE FROM eleve_examen; DELETE FROM examens_series; UPDATE niveau SET examen = NULL; DELETE FROM examens"));
    EXPECT_EQ(Shown([] { MenuRegistry::Open(QStringLiteral("Saisirlesfichesdecandidaturauxexamens1"), TMenuContext{}); }),
              QStringList{"Aucun examen enregistré\r\nVeuillez d'abord enregistrer les examens ainsi que les séries\r\n"
                          "Les examens se créent dans Paramètres > Paramétrer les examens et les séries > Examens, les séries dans "
                          "Paramètres > Paramétrer les examens et les séries > Séries."});
    // Still one title: both refused openings stopped at their message, before the dialog was
    // shown.
    EXPECT_EQ(legendes.size(), 1);
}
