// The sanctions consultation: its list by class, sequence and type, its search and order, the
// corrections of late arrivals and detentions, new entries, and the cancellation of a sanction
// (a definitive exclusion so cancelled readmits the student and counts his class again).

#include "DisciplineFixture.h"

#include "DonneesSanctions.h"
#include "GrilleHeures.h"
#include "LoginState.h"
#include "QuestionFermeture.h"
#include "TQDataModuleU.h"
#include "consultsancU.h"
#include "enregsanc1U.h"
#include "listinscU.h"
#include "selectdclsU.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class SanctionsConsultation : public DisciplineTest {
protected:
    void SetUp() override
    {
        DisciplineTest::SetUp();
        Exec("INSERT INTO sanction (typ, eleve, `sequence`, nbjours, motif) VALUES "
             "('Consigne', 'E1', '1', 4, NULL), ('Consigne', 'E2', '1', 7, NULL), ('Consigne', " + QuotedStr(kOdd) + ", '1', 2, NULL), "
             "('Consigne', 'E1', '2', 9, NULL), ('Retard', 'E2', '1', 1, NULL), ('Consigne', 'E5', '1', 3, NULL), "
             "('Conseil de discipline', 'E2', '1', 2, CONCAT('Bagarre', CHAR(13, 10 USING utf8mb4))), "
             "('Exclusion définitive', 'E3', '4', NULL, CONCAT('Vol', CHAR(13, 10 USING utf8mb4)))");
    }
    // The matricules of the list, in order, each with its quantity.
    static QStringList Lignes(const TConsultSanc& f)
    {
        QStringList out;
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            out << f.DBGrid1->item(r, 0)->text() + QLatin1Char(':') + f.DBGrid1->item(r, 3)->text();
        return out;
    }
    static void Choisir(TConsultSanc& f, const QString& classe, const QString& type, const QString& sequence = "1")
    {
        f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(sequence));
        f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(classe));
        f.ComboBoxTypeSaction->setCurrentIndex(f.ComboBoxTypeSaction->findText(type));
    }
    void Droits(const QStringList& droits)
    {
        Session().Droits = droits;
        Session().CanEditArchive = true;
    }
};

TEST_F(SanctionsConsultation, OpensFromTheMenuWithNothingChosenAndTheButtonsOfTheRights)
{
    Droits({"DISC_SAISIE_ELEVE", "DISC_ANNULATION_ELEVE"});
    QStringList vu;
    DialogTest::OnForm("TConsultSanc", [&](QDialog* d) {
        auto* f = static_cast<TConsultSanc*>(d);
        vu << f->windowTitle() << f->Trich << f->Trisens << QString::number(f->ComboBoxClasse->currentIndex())
           << f->ComboBoxSequence->currentText() << QString::number(f->ComboBoxTypeSaction->currentIndex())
           << QString::number(f->RadioGroup1Items->checkedId()) << QString::number(f->DBGrid1->rowCount())
           << QString::number(f->BitBtnModifier->isEnabled()) << QString::number(f->BitBtn2->isEnabled())
           << QString::number(f->BitBtn4->isEnabled());
        // The types, in alphabetical order.
        for (int i = 0; i < f->ComboBoxTypeSaction->count(); ++i) vu << f->ComboBoxTypeSaction->itemText(i);
        return int(mrClose);
    });
    ASSERT_TRUE(MenuRegistry::Open("DisciplineSanctionConsulterMenuItem", TMenuContext{}));
    EXPECT_EQ(vu, (QStringList{"Conduite disciplinaire des élèves", "nom", "desc", "-1", "1", "-1", "0", "0", "0", "1", "1",
                               "Conseil de discipline", "Consigne", "Exclusion définitive", "Retard"}));

    // Without a class or a type the list stays empty and the buttons answer with their warnings.
    Droits({"DISC_MODIFICATION_ELEVE", "DISC_ANNULATION_ELEVE"});
    TConsultSanc f;
    f.Preparer();
    f.ComboBoxTypeSaction->setCurrentIndex(f.ComboBoxTypeSaction->findText("Consigne"));
    EXPECT_EQ(f.DBGrid1->rowCount(), 0);
    f.BitBtnModifier->click();
    f.BitBtn4->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Aucune ligne sélectionnée.", "Aucune ligne sélectionnée"}));
}

TEST_F(SanctionsConsultation, ListsOneTypeOfTheClassWithItsSearchAndOrder)
{
    TConsultSanc f;
    f.Preparer();
    Choisir(f, "Sixième A", "Consigne");
    // The sequence's detentions of the class, by name descending (Bella, Abena ... O'Neil first).
    EXPECT_EQ(Lignes(f), (QStringList{kOdd + ":2", "E2:7", "E1:4"}));
    // The first title click sorts ascending; a click on another column turns the direction again.
    f.DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(Lignes(f), (QStringList{"E1:4", "E2:7", kOdd + ":2"}));
    f.DBGrid1TitleClick("nbjours");
    EXPECT_EQ(Lignes(f), (QStringList{"E2:7", "E1:4", kOdd + ":2"}));
    f.DBGrid1TitleClick("nbjours");
    EXPECT_EQ(Lignes(f), (QStringList{kOdd + ":2", "E1:4", "E2:7"}));
    // The search text may stand anywhere in the name, or in the matricule.
    f.Edit1->setText("ELL");
    EXPECT_EQ(Lignes(f), QStringList{"E2:7"});
    f.SetItemIndex(1);
    EXPECT_EQ(f.Edit1->text(), "");
    f.Edit1->setText("4");
    EXPECT_EQ(Lignes(f), QStringList{kOdd + ":2"});
    f.Edit1->clear();
    // Another sequence, another type, another class.
    Choisir(f, "Sixième A", "Consigne", "2");
    EXPECT_EQ(Lignes(f), QStringList{"E1:9"});
    Choisir(f, "Sixième A", "Retard", "1");
    EXPECT_EQ(Lignes(f), QStringList{"E2:1"});
    Choisir(f, "Sixième B", "Consigne", "1");
    EXPECT_EQ(Lignes(f), QStringList{"E5:3"});
    // The definitive exclusions are listed whatever the sequence chosen.
    for (const QString& s : {"1", "4", "6"}) {
        Choisir(f, "Sixième A", "Exclusion définitive", s);
        EXPECT_EQ(Lignes(f), QStringList{"E3:"}) << s.toStdString();
    }
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

TEST_F(SanctionsConsultation, ModifyNeedsTheRightAndALateArrivalOrDetentionType)
{
    const struct {
        QStringList droits;
        bool ecriture;
        QString type;
        bool actif;
    } cas[] = {
        {{}, true, "Consigne", false},
        {{"DISC_SAISIE_ELEVE", "DISC_ANNULATION_ELEVE"}, true, "Retard", false},
        {{"DISC_MODIFICATION_ELEVE"}, false, "Consigne", false},
        {{"DISC_MODIFICATION_ELEVE"}, true, "Consigne", true},
        {{"DISC_MODIFICATION_ELEVE"}, true, "Retard", true},
        {{"DISC_MODIFICATION_ELEVE"}, true, "Conseil de discipline", false},
        {{"DISC_MODIFICATION_ELEVE"}, true, "Exclusion définitive", false},
    };
    for (const auto& c : cas) {
        Session().Droits = c.droits;
        Session().CanEditArchive = c.ecriture;
        TConsultSanc f;
        f.Preparer();
        Choisir(f, "Sixième A", c.type);
        EXPECT_EQ(f.BitBtnModifier->isEnabled(), c.actif) << c.droits.join(',').toStdString() << " " << c.type.toStdString();
    }
    // Asked on council referrals all the same, the button refuses.
    Droits({"DISC_MODIFICATION_ELEVE"});
    TConsultSanc f;
    f.Preparer();
    Choisir(f, "Sixième A", "Conseil de discipline");
    f.BitBtnModifierClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Impossible de modifier les traductions au conseil."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(SanctionsConsultation, ModifyOpensTheGridOfTheWholeClassAndReloadsAfterIt)
{
    Droits({"DISC_MODIFICATION_ELEVE", "DISC_SAISIE_ELEVE"});
    TConsultSanc f;
    f.Preparer();
    Choisir(f, "Sixième A", "Retard");
    QStringList lignes;
    QString titre;
    DialogTest::OnForm("TEnregSanc1", [&](QDialog* d) {
        auto* g = static_cast<TEnregSanc1*>(d);
        EXPECT_EQ(g->App, 0);
        EXPECT_EQ(g->Seq, "1");
        titre = g->windowTitle();
        for (const TLigneHeures& l : g->Grille->Lignes()) lignes << l.Matricule + ":" + l.Heures1 + "/" + l.Heures2;
        // A new late arrival for Abena, saved.
        g->Grille->SaisirCellule(0, 2, "3");
        g->BitBtnEnregistrer->click();
        return int(mrClose);
    });
    f.BitBtnModifier->click();
    // Every student of the class, both kinds, whichever type the list shows.
    EXPECT_EQ(lignes, (QStringList{"E1:0/4", "E2:1/7", "E3:0/0", kOdd + ":0/2"}));
    EXPECT_EQ(titre, "Modifier la Conduite disciplinaire séquentielle");
    EXPECT_EQ(Lignes(f), (QStringList{"E2:1", "E1:3"})) << "the list shows what the grid saved";

    // A class without late arrival or detention in the sequence gives a line of zeros per student.
    const QVector<TLigneHeures> zeros = RetardsConsignesClasse("6B", "3");
    ASSERT_EQ(zeros.size(), 1);
    EXPECT_EQ(zeros[0].Matricule + ":" + zeros[0].Heures1 + "/" + zeros[0].Heures2, "E5:0/0");

    // "Nouvelles" opens the entry of new late arrivals and detentions for the consultation.
    DialogTest::OnForm("TSelectdcls", [&](QDialog* d) {
        auto* s = static_cast<TSelectdcls*>(d);
        EXPECT_EQ(s->Appels, 1);
        EXPECT_EQ(s->windowTitle(), "Enregistrer de nouvelles sanctions");
        return int(mrClose);
    });
    f.BitBtn2->click();
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TEnregSanc1", "TSelectdcls"}));
}

TEST_F(SanctionsConsultation, CancellingADefinitiveExclusionReadmitsTheStudentAndCountsTheClassAgain)
{
    Droits({"DISC_ANNULATION_ELEVE"});
    Exec("UPDATE classe SET effectif = 9 WHERE code = '6A'");
    const int journal = Count("journal");
    TConsultSanc f;
    f.Preparer();
    Choisir(f, "Sixième A", "Exclusion définitive", "2");
    ASSERT_EQ(Lignes(f), QStringList{"E3:"});

    // No: nothing changes.
    DialogTest::Answer(mrNo);
    f.BitBtn4->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Confirmez-vous l'annulation de ce(tte) Exclusion définitive?"});
    EXPECT_EQ(DialogTest::Defaut(DialogTest::Texts().value(0)), mrNo);
    EXPECT_EQ(Count("sanction", "typ = 'Exclusion définitive'"), 1);

    DialogTest::Answer(mrYes);
    f.BitBtn4->click();
    EXPECT_EQ(Count("sanction", "typ = 'Exclusion définitive'"), 0);
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E3'").toString(), "0");
    // The head count is the class's students who attend, counted again.
    EXPECT_EQ(Scalar("SELECT effectif FROM classe WHERE code = '6A'").toInt(),
              Scalar("SELECT COUNT(*) FROM eleve WHERE idclasse = '6A' AND exclu = '0'").toInt());
    EXPECT_EQ(Scalar("SELECT effectif FROM classe WHERE code = '6A'").toInt(), 4);
    EXPECT_EQ(Count("sanction"), 7) << "no other sanction is touched";
    EXPECT_EQ(Count("journal"), journal) << "a cancellation writes no journal row";
    EXPECT_EQ(Lignes(f), QStringList{});
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // The student is back in the student picker.
    TListInsc p;
    p.Preparer(4);
    p.ComboBoxClasse->setCurrentIndex(p.ComboBoxClasse->findText("Sixième A"));
    p.RafraichirListe();
    QStringList mats;
    for (int r = 0; r < p.DBGrid1->rowCount(); ++r) mats << p.DBGrid1->item(r, 0)->text();
    EXPECT_TRUE(mats.contains("E3")) << mats.join(',').toStdString();
}

TEST_F(SanctionsConsultation, CancellingACouncilReferralChangesNothingElse)
{
    Droits({"DISC_ANNULATION_ELEVE"});
    Exec("UPDATE classe SET effectif = 9 WHERE code = '6A'");
    TConsultSanc f;
    f.Preparer();
    Choisir(f, "Sixième A", "Conseil de discipline");
    ASSERT_EQ(Lignes(f), QStringList{"E2:2"});
    DialogTest::Answer(mrYes);
    f.BitBtn4->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Confirmez-vous l'annulation de ce(tte) Conseil de discipline?",
                           "Sanction annulée : Conseil de discipline de l'élève E2 - Bella Ines, classe 6A, séquence 1."}));
    EXPECT_EQ(Count("sanction", "typ = 'Conseil de discipline'"), 0);
    EXPECT_EQ(Count("sanction"), 7);
    EXPECT_EQ(Dump("eleve", "mat, exclu"), (QStringList{"E'4\\|0", "E1|0", "E2|0", "E3|1", "E5|0"}));
    EXPECT_EQ(Scalar("SELECT effectif FROM classe WHERE code = '6A'").toInt(), 9);
    EXPECT_EQ(Lignes(f), QStringList{});
}

TEST_F(SanctionsConsultation, AFailedCancellationLeavesTheExclusionWhole)
{
    Droits({"DISC_ANNULATION_ELEVE"});
    // The recount of the head count fails: the row deleted and the student readmitted before it
    // are rolled back with it.
    Exec("CREATE TRIGGER refus_classe BEFORE UPDATE ON classe FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus du serveur'");
    TConsultSanc f;
    f.Preparer();
    Choisir(f, "Sixième A", "Exclusion définitive");
    DialogTest::Answer(mrYes);
    f.BitBtn4->click();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_TRUE(DialogTest::Texts()[1].startsWith("Une erreur est survenue. Opération annulée.\r\n")) << DialogTest::Texts()[1].toStdString();
    EXPECT_TRUE(DialogTest::Texts()[1].contains("refus du serveur"));
    EXPECT_EQ(Count("sanction", "typ = 'Exclusion définitive'"), 1);
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E3'").toString(), "1");
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    EXPECT_EQ(Lignes(f), QStringList{"E3:"}) << "the list is not reloaded";

    // A row another workstation already cancelled: nothing is written, the user is told and the
    // list shows what is left.
    Exec("DROP TRIGGER refus_classe");
    const int num = Scalar("SELECT num FROM sanction WHERE typ = 'Exclusion définitive'").toInt();
    Exec("DELETE FROM sanction WHERE num = " + QString::number(num));
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    f.BitBtn4->click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Confirmez-vous l'annulation de ce(tte) Exclusion définitive?",
                                                "Cette sanction a déjà été annulée sur un autre poste."}));
    EXPECT_EQ(Lignes(f), QStringList{});
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E3'").toString(), "1");
    EXPECT_FALSE(AnnulerSanction(num));
    EXPECT_EQ(Scalar("SELECT exclu FROM eleve WHERE mat = 'E3'").toString(), "1");
}
