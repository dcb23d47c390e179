// The teacher list as the head-teacher picker of the class settings.

#include "JournalU.h"
#include "StaffFixture.h"
#include "UnitParametrerLesClasses.h"
#include "listpersU.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QCoreApplication>

namespace {
QStringList Matricules(const QTableWidget* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->item(r, 0)->text();
    return out;
}
} // namespace

class TeacherPickerTest : public StaffTest {};

TEST_F(TeacherPickerTest, PickingAHeadTeacherStoresHimWithOneJournalRow)
{
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('6E', 'Sixième', 1);"
                        "INSERT INTO classe(code, lib, niv, min_coefficient) VALUES('6A', 'Sixième A', '6E', 3)"));
    QString legende;
    DialogTest::OnForm(QStringLiteral("TListeEnseignantsForm"), [&](QDialog* d) {
        auto* l = static_cast<TListeEnseignantsForm*>(d);
        legende = l->windowTitle();
        EXPECT_EQ(l->N, 5);
        EXPECT_EQ(l->ComboBoxDepartement->currentText(), QStringLiteral("Tous les départements"));
        // The staff member of a missing department is never listed.
        EXPECT_EQ(Matricules(l->DBGrid1), (QStringList{M("A01"), M("A02"), M("B01")}));
        l->Edit1->setText(QStringLiteral("N'DI"));
        EXPECT_EQ(Matricules(l->DBGrid1), QStringList{M("A02")});
        // Enter on the grid picks like a double-click.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(l->DBGrid1, &enter);
        return l->result();
    });
    TFormParametrerLesClasses f;
    f.CodeClasse = QStringLiteral("6A");
    f.JvValidateEditMinCoefficient->setText(QStringLiteral("3"));
    f.BitBtn9Click();
    EXPECT_EQ(legende, QStringLiteral("Sélectionner un enseignant"));
    EXPECT_EQ(f.MatriculeEnseignant, M("A02"));
    EXPECT_EQ(f.EditProfPrincipal->text(), M("A02") + QStringLiteral(" -- N'DIAYE Awa"));
    f.BitBtn1Click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT prof_titulaire FROM classe WHERE code = '6A'")).toString(), M("A02"));
    const auto journal = Rows(QStringLiteral("SELECT libelle, operation, domaine FROM journal"));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0][0].toString(), QStringLiteral("Modification des paramètres de la classe 6A\r\nProf Titulaire : ") + M("A02") +
                                            QStringLiteral(" -- N'DIAYE Awa\r\nNombre minimal de coefficient pour etre non classe : 3"));
    EXPECT_EQ(journal[0][1].toString(), QStringLiteral("Modification"));
    // The save said what it stored; the form opened again shows the head teacher stored.
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Les paramètres de la classe 6A sont enregistrés :\r\n- professeur principal : ") + M("A02")
                          + QStringLiteral(" -- N'DIAYE Awa\r\n- nombre minimal de coefficients : 3.")});
    {
        TFormParametrerLesClasses g;
        g.Charger(QStringLiteral("6A"));
        EXPECT_EQ(g.MatriculeEnseignant, M("A02"));
        EXPECT_EQ(g.EditProfPrincipal->text(), M("A02") + QStringLiteral(" -- N'DIAYE Awa"));
        EXPECT_EQ(g.JvValidateEditMinCoefficient->text(), QStringLiteral("3"));
    }

    // Closing the list without a pick leaves the settings as they were.
    DialogTest::OnForm(QStringLiteral("TListeEnseignantsForm"), [](QDialog* d) {
        static_cast<TListeEnseignantsForm*>(d)->BitBtn4Click();
        return int(mrCancel);
    });
    f.BitBtn9Click();
    EXPECT_EQ(f.MatriculeEnseignant, M("A02"));
}

TEST_F(TeacherPickerTest, SearchFilterAndSort)
{
    TListeEnseignantsForm l;
    l.Preparer(6);
    EXPECT_EQ(l.Trisens, QStringLiteral("ASC"));
    const struct {
        int critere;
        QString texte;
        int departement;  // index in the filter
        QStringList attendus;
    } cases[] = {
        {0, QString(), 0, {M("A01"), M("A02"), M("B01")}},
        {0, QString(), 2, {M("A01"), M("B01")}},  // Sciences (Lettres, Sciences, Sport by name)
        {0, QStringLiteral("JEAN"), 0, {}},      // the surname only
        {0, QStringLiteral("MB"), 0, {M("A01")}},
        {0, QStringLiteral("MB"), 1, {}},
        {1, M("A").left(3), 0, {M("A01"), M("A02")}},
        {1, M("A0"), 0, {M("A01"), M("A02")}},  // four characters: begins with
        {1, M("A01"), 0, {M("A01")}},           // a whole matricule: equals
    };
    for (const auto& c : cases) {
        l.SetItemIndex(c.critere);
        l.ComboBoxDepartement->setCurrentIndex(c.departement);
        l.Edit1->setText(c.texte);
        EXPECT_EQ(Matricules(l.DBGrid1), c.attendus) << c.texte.toStdString() << " " << c.departement;
    }
    // The matricule search holds five characters, the name search forty.
    l.SetItemIndex(1);
    EXPECT_EQ(l.Edit1->maxLength(), 5);
    l.SetItemIndex(0);
    EXPECT_EQ(l.Edit1->maxLength(), 40);
    l.ComboBoxDepartement->setCurrentIndex(0);
    // Sorting by department, then by surname within it.
    l.DBGrid1TitleClick(QStringLiteral("dept"));
    EXPECT_EQ(Matricules(l.DBGrid1), (QStringList{M("A02"), M("A01"), M("B01")}));
    l.DBGrid1TitleClick(QStringLiteral("dept"));
    EXPECT_EQ(Matricules(l.DBGrid1), (QStringList{M("A01"), M("B01"), M("A02")}));

    // A pick on an empty list warns and picks nothing.
    l.Edit1->setText(QStringLiteral("PERSONNE"));
    l.DBGrid1DblClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Aucun enseignant sélectionné.")});
    EXPECT_TRUE(l.MatriculeChoisi.isEmpty());
    // In mode 6 a pick hands back the department form's text.
    l.Edit1->clear();
    l.DBGrid1DblClick(2);
    EXPECT_EQ(l.MatriculeChoisi, M("A02"));
    EXPECT_EQ(l.TexteChoisi, M("A02") + QStringLiteral(" -- N'DIAYE Awa"));
}

// "Choisir" picks the selected row as a double-click on it does.
TEST_F(TeacherPickerTest, TheChooseButtonPicksTheSelectedRow)
{
    TListeEnseignantsForm l;
    l.Preparer(5);
    auto* choisir = l.findChild<QPushButton*>(QStringLiteral("BitBtnChoisir"));
    ASSERT_NE(choisir, nullptr);
    EXPECT_FALSE(choisir->isHidden());
    ASSERT_EQ(Matricules(l.DBGrid1), (QStringList{M("A01"), M("A02"), M("B01")}));
    l.DBGrid1->selectRow(1);
    choisir->click();
    EXPECT_EQ(l.result(), int(QDialog::Accepted));
    EXPECT_EQ(l.MatriculeChoisi, M("A02"));
    EXPECT_EQ(l.TexteChoisi, M("A02") + QStringLiteral(" -- N'DIAYE Awa"));
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}
