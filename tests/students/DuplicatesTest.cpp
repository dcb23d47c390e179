// The duplicate search and the group deletion: homonyms whatever their blanks and case, the
// search, the amount paid, the deletion of a selection in one transaction with one journal row,
// nothing deleted when it fails, and the printed list of duplicates.

#include "StudentFormsFixture.h"

#include "DonneesDoublons.h"
#include "ImprimeListeDoublonsU.h"
#include "ObjectLists.h"
#include "RechercheDesDoublonsU.h"
#include "SupprimerListeElevesU.h"
#include "UniteCClasse.h"
#include "UniteCSection.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>

namespace {

QStringList Matricules(const QList<TLigneDoublon>& lignes)
{
    QStringList out;
    for (const TLigneDoublon& l : lignes) out << l.Matricule;
    return out;
}

QStringList Colonne(const QTableWidget* grille, int colonne)
{
    QStringList out;
    for (int r = 0; r < grille->rowCount(); ++r) out << (grille->item(r, colonne) ? grille->item(r, colonne)->text() : QString());
    return out;
}

// Selects the rows first..last of the grid, as a drag of the mouse does.
void Selectionner(QTableWidget* grille, int premiere, int derniere)
{
    grille->clearSelection();
    grille->setRangeSelected(QTableWidgetSelectionRange(premiere, 0, derniere, grille->columnCount() - 1), true);
}

} // namespace

class DuplicatesTest : public StudentFormsTest {
protected:
    void SetUp() override
    {
        StudentFormsTest::SetUp();
        // Homonyms of Abena Luc (E1): blanks and case apart, and the first names typed at the end of
        // the family name; two of Ze Paul (E5); Bella Ines (E2) has none.
        Exec(QString::fromUtf8(R"SQL(
INSERT INTO personne (mat, nom, pnom, typ) VALUES ('D1', 'A bena', 'LUC', 'élève'), ('D2', 'abena luc', NULL, 'élève'),
  ('D3', 'ZE', 'paul', 'élève'), ('D4', 'Bellas', 'Ines', 'élève');
INSERT INTO eleve (mat, dnais, lnais, sexe, idclasse, en_regle, exclu) VALUES ('D1', '2010-05-06', 'Edéa', 'M', '6B', '1', '0'),
  ('D2', NULL, NULL, 'M', '5A', '0', '0'), ('D3', NULL, NULL, 'M', '6A', '0', '0'), ('D4', NULL, NULL, 'F', '6A', '0', '0');
INSERT INTO recu (numero, mat_eleve, etat, montant_du_versement) VALUES ('R1', 'E1', 'V', 1000), ('R2', 'E1', 'V', 500.5),
  ('R3', 'E1', 'A', 9999), ('R4', 'D3', 'A', 300), ('R5', 'E2', 'V', 0);
)SQL"));
    }
};

TEST_F(DuplicatesTest, HomonymsWhateverTheirBlanksAndCaseWithWhatTheyPaid)
{
    const QList<TLigneDoublon> tous = LireDoublons(TChampRecherche::NomPrenom, QString());
    // A name's students one after the other; E2, D4 and the others have no homonym.
    QStringList cles;
    for (const TLigneDoublon& l : tous) {
        const QString cle = QString(l.Nom + l.Prenom).remove(QLatin1Char(' ')).toLower();
        if (cles.isEmpty() || cles.last() != cle) {
            EXPECT_FALSE(cles.contains(cle)) << cle.toStdString();
            cles << cle;
        }
    }
    QStringList membres = Matricules(tous);
    membres.sort();
    EXPECT_EQ(membres, (QStringList{"D1", "D2", "D3", "E1", "E5"}));
    EXPECT_EQ(cles.size(), 2);
    for (const TLigneDoublon& l : tous) {
        if (l.Matricule == QLatin1String("E1")) {
            EXPECT_DOUBLE_EQ(l.MontantVerse, 1500.5);  // the validated receipts only
            EXPECT_EQ(l.EnRegle, QStringLiteral("Oui"));
            EXPECT_EQ(l.NomPrenom, QStringLiteral("Abena Luc"));
        }
        if (l.Matricule == QLatin1String("D3")) EXPECT_EQ(l.MontantVerse, 0);
        if (l.Matricule == QLatin1String("D1"))
            EXPECT_EQ(TextesDoublon(l).mid(0, 7), (QStringList{"D1", "A bena LUC", "06/05/2010", "Edéa", "M", "6B", "Oui"}));
    }
    // The search hides the members that do not match, from the start of the value.
    EXPECT_EQ(Matricules(LireDoublons(TChampRecherche::NomPrenom, QStringLiteral(" A BENA "))), QStringList{"D1"});
    QStringList e = Matricules(LireDoublons(TChampRecherche::Matricule, QStringLiteral("e")));
    e.sort();
    EXPECT_EQ(e, (QStringList{"E1", "E5"}));
    EXPECT_EQ(Matricules(LireDoublons(TChampRecherche::Matricule, QStringLiteral("D3"))), QStringList{"D3"});
    // A search text's wildcards stand for themselves.
    EXPECT_TRUE(LireDoublons(TChampRecherche::NomPrenom, QStringLiteral("%")).isEmpty());
}

TEST_F(DuplicatesTest, GroupDeletionOfThreeStudentsIsOneTransactionWithOneJournalRow)
{
    TFormSupprimerListeEleves f;
    f.Preparer();
    EXPECT_EQ(ItemObjectAs<TCClasse>(f.ComboBoxClasse, 0)->GetCode(), QStringLiteral("F1A"));  // sections by code: ANG first
    for (int i = 0; i < f.ComboBoxSection->count(); ++i)
        if (ItemObjectAs<TCSection>(f.ComboBoxSection, i)->GetCode() == QLatin1String("ESG")) f.ComboBoxSection->setCurrentIndex(i);
    // Section ESG, level 6E, class 6A first.
    EXPECT_EQ(ItemObjectAs<TCClasse>(f.ComboBoxClasse, f.ComboBoxClasse->currentIndex())->GetCode(), QStringLiteral("6A"));
    EXPECT_EQ(Colonne(f.StringGridDoublons, 0), (QStringList{"E1", "E2", "D4", "E3", kOdd, "D3"}));
    // Only those who paid nothing: E1 paid (validated), E2's receipt is of zero.
    f.CheckBox1->setChecked(true);
    f.RefreshGrid();
    EXPECT_EQ(Colonne(f.StringGridDoublons, 0), (QStringList{"E2", "D4", "E3", kOdd, "D3"}));
    // The search text anywhere in the name.
    f.EditRecherche->setText(QStringLiteral("ELL"));
    EXPECT_EQ(Colonne(f.StringGridDoublons, 0), (QStringList{"E2", "D4"}));
    f.EditRecherche->clear();

    GiveRows(QStringLiteral("E3"));
    // Declined: nothing happens.
    Selectionner(f.StringGridDoublons, 1, 3);  // D4, E3, E'4\ (E2 is row 0)
    DialogTest::Answer(mrNo);
    f.ButtonImprimerClick();
    EXPECT_EQ(Count(QStringLiteral("eleve")), 9);
    // Confirmed: the three students and their rows go, one journal row, the head count follows.
    Selectionner(f.StringGridDoublons, 1, 3);
    DialogTest::Answer(mrYes);
    f.ButtonImprimerClick();
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Cette opération supprimera les données de manière irréversible,\rVoulez-vous continuer?"));
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat IN ('E3', 'D4', 'E''4\\\\')")), 0);
    EXPECT_EQ(Count(QStringLiteral("eleve")), 6);
    EXPECT_EQ(Count(QStringLiteral("sanction"), QStringLiteral("eleve = 'E3'")), 0);
    EXPECT_EQ(JournalRows(), QStringList{QStringLiteral("admin|Suppression|Gestion des eleves|Suppression des élèves : [D4, E3, ") + kOdd + "]"});
    EXPECT_EQ(Effectif(QStringLiteral("6A")), Count(QStringLiteral("eleve"), QStringLiteral("idclasse = '6A' AND exclu = '0'")));
    EXPECT_EQ(Colonne(f.StringGridDoublons, 0), (QStringList{"E2", "D3"}));
}

TEST_F(DuplicatesTest, AFailedDeletionDeletesNothing)
{
    TRechercheDesDoublons f;
    f.Preparer();
    ASSERT_EQ(f.StringGridDoublons->rowCount(), 5);
    Refuse(QStringLiteral("eleve"), QStringLiteral("DELETE"));
    Selectionner(f.StringGridDoublons, 0, 2);
    DialogTest::Answer(mrYes);
    f.SupprimerMenuItemClick();
    Allow(QStringLiteral("eleve"), QStringLiteral("DELETE"));
    ASSERT_EQ(DialogTest::Messages().size(), 2u);
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtError);
    EXPECT_TRUE(DialogTest::Messages()[1].text.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.")));
    EXPECT_EQ(Count(QStringLiteral("eleve")), 9);
    EXPECT_EQ(Count(QStringLiteral("personne")), 10);
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_EQ(f.StringGridDoublons->rowCount(), 5);

    // Editing before any row was chosen.
    DialogTest::Reset();
    f.ModifierMenuItemClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Impossible d'effectuer cette opération : \r\nsur un ensemble de données vide.")});
    // The actions follow the rights.
    Session().Droits = {QStringLiteral("ELEVE_MODIFICATION")};
    f.Preparer();
    EXPECT_TRUE(f.ModifierMenuItem->isEnabled());
    EXPECT_FALSE(f.SupprimerMenuItem->isEnabled());
}

TEST_F(DuplicatesTest, TheDuplicatesReportPrintsTheGridsRows)
{
    Exec(QStringLiteral("INSERT INTO configuration (nom_fr, nom_en, boite_postale, telephone, ville) VALUES ('Lycée de Nkol', 'Nkol High School', '12', '222', 'Yaoundé')"));
    TRechercheDesDoublons f;
    f.Preparer();
    TFormImprimeListeDoublons r(&f, f.LignesGrille());
    const QString pdf = QDir::temp().filePath(QStringLiteral("doublons.pdf"));
    r.QuickRep1->ExportToPDF(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* mot : {"Liste des doublons", "Lycée de Nkol", "Nkol High School", "REPUBLIQUE DU CAMEROUN", "Nom(s) et Prénom(s)", "B.P. 12 Tél. 222 Yaoundé", "PO Box 12 Phone 222 Yaoundé",
                            "Abena Luc", "A bena LUC", "abena luc", "ZE paul", "Ze Paul", "06/05/2010", "Edéa"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(mot))) << mot << "\n" << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("Bella"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("1 500"))) << texte.toStdString();  // the amount is not printed
    // One detail band per grid row, numbered; none for an empty list.
    const TQRPageModel m = r.QuickRep1->Prepare();
    int lignes = 0;
    for (const auto& page : m.Pages) lignes += int(page.FindAll(QStringLiteral("QRLabelNumero")).size());
    EXPECT_EQ(lignes, 5);
    TFormImprimeListeDoublons vide(&f, {{QString(), QString()}});
    const TQRPageModel mv = vide.QuickRep1->Prepare();
    ASSERT_EQ(mv.Pages.size(), 1);
    EXPECT_TRUE(mv.Pages[0].FindAll(QStringLiteral("QRLabelNumero")).isEmpty());
    ASSERT_TRUE(mv.Pages[0].Find(QStringLiteral("QRLabelTitre")));
    EXPECT_EQ(mv.Pages[0].Find(QStringLiteral("QRLabelTitre"))->Text, QStringLiteral("Liste des doublons"));
}
