// The staff list printed by department, grade or function (PDF read back).

#include "CriterImpressionListepersonnelU.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "StaffFixture.h"

#include <QComboBox>
#include <QLabel>

class StaffListPrintTest : public StaffTest {
protected:
    // Opens the dialog of a menu item, picks the entry and prints; returns the PDF text of the
    // preview (empty when none opened).
    QString Imprimer(const QString& item, const QString& entree, const QString& nom)
    {
        const QString path = Dir.filePath(nom);
        bool apercu = false;
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
            apercu = true;
            static_cast<TQRPreview*>(d)->SaveAsPdf(path);
            return int(mrOk);
        });
        DialogTest::OnForm(QStringLiteral("TCriterImpressionListepersonnelForm"), [&](QDialog* d) {
            auto* f = static_cast<TCriterImpressionListepersonnelForm*>(d);
            Invites << f->LabelCritere->text();
            f->ComboBoxCritere->setCurrentIndex(f->ComboBoxCritere->findText(entree));
            EXPECT_GE(f->ComboBoxCritere->currentIndex(), 0) << entree.toStdString();
            DialogTest::Answer(mrYes);
            f->BitBtn1Click();
            return int(mrCancel);
        });
        Session().Droits << QStringLiteral("NOTE_IMPRESSION");  // the menu "États & impressions"
        EXPECT_TRUE(MenuRegistry::Open(item, TMenuContext{}));
        return apercu ? PdfText(path) : QString();
    }
    QStringList Invites;
};

TEST_F(StaffListPrintTest, EachListHoldsExactlyTheStaffOfTheChosenEntry)
{
    const QStringList tous{QStringLiteral("MBARGA"), QStringLiteral("N'DIAYE"), QStringLiteral("ZOA"), QStringLiteral("ORPHELIN")};
    const struct {
        const char* item;
        QString entree, titre;
        QStringList noms;
    } cases[] = {
        {"Pardpartement1", QStringLiteral("Sciences"), QStringLiteral("Liste du personnel par département : Sciences"), {"MBARGA", "ZOA"}},
        {"Pardpartement1", QStringLiteral("Sport"), QStringLiteral("Liste du personnel par département : Sport"), {}},
        {"ParGrade1", QStringLiteral("Professeur de lycée"), QStringLiteral("Liste du personnel par grade : Professeur de lycée"), {"MBARGA"}},
        {"ParGrade1", QStringLiteral("Professeur de collège"), QStringLiteral("Liste du personnel par grade : Professeur de collège"), {"N'DIAYE"}},
        {"Parfonction1", QStringLiteral("Censeur"), QStringLiteral("Liste du personnel par fonction : Censeur"), {"ZOA"}},
        {"Parfonction1", QStringLiteral("Enseignant"), QStringLiteral("Liste du personnel par fonction : Enseignant"), {"MBARGA"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titre.toStdString());
        const QString t = Imprimer(QLatin1String(c.item), c.entree, QStringLiteral("liste%1.pdf").arg(++n));
        ASSERT_FALSE(t.isEmpty());
        EXPECT_TRUE(t.contains(c.titre)) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Année scolaire: ") + Year));
        for (const QString& nom : tous) EXPECT_EQ(t.contains(nom), c.noms.contains(nom)) << nom.toStdString() << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Soit un effectif de : %1").arg(c.noms.size())));
    }
    // A member without grade or function prints those columns empty in the department list.
    const QString sciences = Imprimer(QStringLiteral("Pardpartement1"), QStringLiteral("Sciences"), QStringLiteral("sciences.pdf"));
    const QRegularExpression zoa(QStringLiteral("%1\\s+ZOA\\s+Monsieur\\s+Censeur\\s+Sciences\\s+Sport").arg(M("B01")));
    EXPECT_TRUE(zoa.match(sciences).hasMatch()) << sciences.toStdString();
    EXPECT_EQ(Invites.mid(0, 1), QStringList{QStringLiteral("Sélectionnez un département : ")});
    EXPECT_EQ(Invites[2], QStringLiteral("Sélectionnez un grade : "));
    EXPECT_EQ(Invites[4], QStringLiteral("Sélectionnez une fonction : "));
    EXPECT_FALSE(TQDataModule->ClientDataSetDonnees1->Active());
}

TEST_F(StaffListPrintTest, NoChoiceOrNoAnswerPrintsNothing)
{
    TCriterImpressionListepersonnelForm f;
    f.Preparer(1);
    EXPECT_EQ(f.ComboBoxCritere->currentText(), QStringLiteral("Professeur de collège"));  // by code: PCEG first
    DialogTest::Answer(mrNo);
    f.BitBtn1Click();
    f.ComboBoxCritere->setCurrentIndex(-1);
    f.BitBtn1Click();
    Exec(QStringLiteral("DELETE FROM fonction"));
    f.Preparer(2);
    f.BitBtn1Click();
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Confirmez-vous l'opération?", "Veuillez sélectionner un grade.",
                                                "Veuillez sélectionner une fonction."}));
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}
