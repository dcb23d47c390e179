// The staff list printed by department, grade or function (PDF read back).

#include "CriterImpressionListepersonnelU.h"
#include "EnteteListe.h"
#include "PdfMots.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "StaffFixture.h"
#include "TextesIlliblesOuBarres.h"
#include "imp_listenseignt.h"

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

// Two telephone numbers in the cell of a staff member: too long for one line even at the smallest
// size, they print whole on two lines, the line of that member taller; the lines of the others keep
// their height. Every text of the page stays readable and inside its cell.
TEST_F(StaffListPrintTest, TwoTelephoneNumbersPrintWholeOnTwoLines)
{
    const QString deux = QStringLiteral("699 12 34 56 / 677 65 43 21");
    Exec(QStringLiteral("UPDATE personne SET tel = '%1' WHERE mat = '%2'").arg(deux, M("A01")));
    Exec(QStringLiteral("UPDATE personne SET tel = '699 12 34 56' WHERE mat = '%1'").arg(M("A02")));
    TImp_ListePersonnelForm f;
    f.Entete.Remplir(Year);
    f.SetDataSet(OuvrirDonneesListe(TImp_ListePersonnelForm::Statement()));
    const TQRPageModel m = f.QuickRep1->Prepare();
    ASSERT_EQ(m.PageCount(), 1);
    const TQRPreparedPage& page = m.Pages[0];
    EXPECT_EQ(TextesIlliblesOuBarres(page), QStringList());
    QStringList telephones;
    const TQRPageItem* deuxNumeros = nullptr;
    for (const TQRPageItem* t : page.FindAll(QStringLiteral("QRDBText9"))) {
        telephones << t->Text;
        if (t->Text.startsWith(QStringLiteral("699 12 34 56 /"))) deuxNumeros = t;
    }
    // MBARGA, N'DIAYE (ZOA has no telephone, ORPHELIN's department is missing).
    EXPECT_EQ(telephones, (QStringList{deux, QStringLiteral("699 12 34 56")}));
    ASSERT_TRUE(deuxNumeros);
    EXPECT_TRUE(deuxNumeros->WordWrap) << "on two lines";
    EXPECT_GE(deuxNumeros->Font.Size, QRMinReadableSize);
    // The lines' heights: the frames of their first cells, in the order of the list.
    QVector<double> hauteurs;
    for (const TQRPageItem* c : page.FindAll(QStringLiteral("QRShapeCadre1"))) hauteurs << c->Rect.height();
    ASSERT_EQ(hauteurs.size(), 3);
    EXPECT_GT(hauteurs[0], 5 + 2) << "MBARGA, two numbers";
    EXPECT_NEAR(hauteurs[1], 5, 1e-9) << "N'DIAYE, one number";
    EXPECT_NEAR(hauteurs[2], 5, 1e-9) << "ZOA, none";

    // As the paper shows it: both numbers inside their cell.
    const QString path = Dir.filePath(QStringLiteral("telephones.pdf"));
    f.QuickRep1->ExportToPDF(path);
    const auto mots = MotsPdf(path);
    ASSERT_EQ(mots.size(), 1);
    EXPECT_EQ(MotsHorsDeLaBoite(*deuxNumeros, mots[0]), QStringList());
    const QString texte = PdfText(path);
    EXPECT_TRUE(texte.contains(QStringLiteral("677 65 43 21"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QChar(0x2026))) << texte.toStdString();
}
