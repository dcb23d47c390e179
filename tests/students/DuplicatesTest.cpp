// The duplicate search and the group deletion: homonyms whatever their blanks and case, the
// search, the amount paid, the deletion of a selection in one transaction with one journal row,
// nothing deleted when it fails, and the printed list of duplicates.

#include "StudentFormsFixture.h"

#include "DonneesDoublons.h"
#include "ImprimeListeDoublonsU.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "RechercheDesDoublonsU.h"
#include "SupprimerListeElevesU.h"
#include "UniteCClasse.h"
#include "UniteCSection.h"
#include "SaisieDate.h"
#include "modifelvU.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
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
    // After the question, the deletion says how many students went and who they were.
    const QString eux = QStringLiteral("D4 - Bellas Ines (6A)\nE3 - Cheng Li (6A)\n") + kOdd + QStringLiteral(" - O'Neil Ann (6A)");
    const QString question = QStringLiteral("Cette opération supprimera de manière irréversible les élèves suivants et leurs données :\n") +
                             eux + QStringLiteral("\nVoulez-vous continuer ?");
    EXPECT_EQ(DialogTest::Texts().mid(DialogTest::Texts().size() - 2),
              (QStringList{question, QStringLiteral("3 élève(s) supprimé(s) :\n") + eux}));
    EXPECT_EQ(DialogTest::Defaut(question), mrNo);
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat IN ('E3', 'D4', 'E''4\\\\')")), 0);
    EXPECT_EQ(Count(QStringLiteral("eleve")), 6);
    EXPECT_EQ(Count(QStringLiteral("sanction"), QStringLiteral("eleve = 'E3'")), 0);
    EXPECT_EQ(JournalRows(), QStringList{QStringLiteral("admin|Suppression|Gestion des eleves|Suppression des élèves : [D4, E3, ") + kOdd + "]"});
    EXPECT_EQ(Effectif(QStringLiteral("6A")), Count(QStringLiteral("eleve"), QStringLiteral("idclasse = '6A' AND exclu = '0'")));
    EXPECT_EQ(Colonne(f.StringGridDoublons, 0), (QStringList{"E2", "D3"}));
}

// The question names the students, the first ten of a long list; a student that another
// workstation deleted since the list was read is a refusal, told alone as a warning, and nothing
// is deleted.
TEST_F(DuplicatesTest, TheQuestionNamesTheStudentsAndOneDeletedMeanwhileIsRefused)
{
    QList<TEleveChoisi> eleves;
    QStringList lignes;
    for (int i = 1; i <= 12; ++i) {
        const QString m = QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
        Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('%1', 'Long', 'Ann %1', 'élève')").arg(m));
        Exec(QStringLiteral("INSERT INTO eleve (mat, sexe, idclasse, en_regle, exclu) VALUES ('%1', 'F', '6A', '0', '0')").arg(m));
        eleves.append({m, QStringLiteral("Long Ann ") + m, QStringLiteral("6A")});
        lignes << m + QStringLiteral(" - Long Ann ") + m + QStringLiteral(" (6A)");
    }
    const struct {
        int n;
        QString noms;
    } cas[] = {
        {1, lignes[0]},
        {10, lignes.mid(0, 10).join('\n')},
        {12, lignes.mid(0, 10).join('\n') + QStringLiteral("\n… et 2 autre(s).")},
    };
    for (const auto& c : cas) {
        DialogTest::Reset();
        DialogTest::Answer(mrNo);
        EXPECT_FALSE(SupprimerElevesChoisis(eleves.mid(0, c.n)));
        EXPECT_EQ(DialogTest::Texts(),
                  QStringList{QStringLiteral("Cette opération supprimera de manière irréversible les élèves suivants et leurs données :\n") +
                              c.noms + QStringLiteral("\nVoulez-vous continuer ?")});
    }
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat LIKE 'L%'")), 12);

    Exec(QStringLiteral("DELETE FROM eleve WHERE mat = 'L03'"));
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    EXPECT_FALSE(SupprimerElevesChoisis(eleves.mid(0, 5)));
    ASSERT_EQ(DialogTest::Messages().size(), 2u);
    EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(DialogTest::Messages()[1].text, QStringLiteral("Aucun élève n'a le matricule « L03 » : il a déjà été supprimé, sur ce poste "
                                                             "ou sur un autre. Rien n'a été supprimé."));
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat LIKE 'L%'")), 11);
    EXPECT_TRUE(JournalRows().isEmpty());
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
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
    // The rows chosen stay chosen, for a new try.
    EXPECT_EQ(f.StringGridDoublons->selectionModel()->selectedRows().size(), 3);

    // The same in the group deletion of a class.
    {
        TFormSupprimerListeEleves liste;
        liste.Preparer();
        for (int i = 0; i < liste.ComboBoxSection->count(); ++i)
            if (ItemObjectAs<TCSection>(liste.ComboBoxSection, i)->GetCode() == QLatin1String("ESG")) liste.ComboBoxSection->setCurrentIndex(i);
        ASSERT_GE(liste.StringGridDoublons->rowCount(), 2);
        Refuse(QStringLiteral("eleve"), QStringLiteral("DELETE"));
        Selectionner(liste.StringGridDoublons, 0, 1);
        DialogTest::Reset();
        DialogTest::Answer(mrYes);
        liste.ButtonImprimerClick();
        Allow(QStringLiteral("eleve"), QStringLiteral("DELETE"));
        ASSERT_EQ(DialogTest::Messages().size(), 2u);
        EXPECT_EQ(DialogTest::Messages()[1].type, TMsgDlgType::mtError);
        EXPECT_EQ(Count(QStringLiteral("eleve")), 9);
        EXPECT_TRUE(JournalRows().isEmpty());
        EXPECT_EQ(liste.StringGridDoublons->selectionModel()->selectedRows().size(), 2);
    }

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
    ASSERT_TRUE(p.waitForFinished(-1));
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

TEST_F(DuplicatesTest, EditingFromTheSearchOpensTheChosenRowWithEveryFieldUsable)
{
    // None of the rights that restrict the editing form when the student browser opens it.
    Session().Droits = {QStringLiteral("ELEVE_MODIFICATION"), QStringLiteral("ELEVE_SUPPRESSION")};
    TRechercheDesDoublons f;
    f.Preparer();
    // A row chosen with the keyboard counts as one chosen with the mouse.
    f.StringGridDoublons->setCurrentCell(3, 1);
    EXPECT_EQ(f.LigneSelectionnee, 4);
    const QString mat = f.StringGridDoublons->item(3, 0)->text();
    QString ouvert, titre;
    bool nom = false, prenom = false, date = false, photo = false;
    DialogTest::OnForm(QStringLiteral("TModifElv"), [&](QDialog* d) {
        auto* m = qobject_cast<TModifElv*>(d);
        ouvert = m->EditMatricule->text();
        titre = d->windowTitle();
        nom = !m->EditNom->isReadOnly();
        prenom = !m->EditPrenom->isReadOnly();
        date = m->DateTimePickerDteNais->isEnabled();
        photo = m->BitBtnLoadPhoto->isEnabled() && m->BitBtnClearPhoto->isEnabled();
        Exec(QStringLiteral("UPDATE eleve SET lnais = 'Kribi' WHERE mat = '%1'").arg(mat));
        return int(QDialog::Rejected);
    });
    f.ModifierMenuItemClick();
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{QStringLiteral("TModifElv")});
    EXPECT_EQ(ouvert, mat);
    EXPECT_EQ(titre, QStringLiteral("Recherche des doublons"));
    EXPECT_TRUE(nom);
    EXPECT_TRUE(prenom);
    EXPECT_TRUE(date);
    EXPECT_TRUE(photo);
    // The grid is refilled once the form has closed; the chosen row stays chosen.
    EXPECT_EQ(Colonne(f.StringGridDoublons, 3).count(QStringLiteral("Kribi")), 1);
    EXPECT_EQ(f.LigneSelectionnee, 4);
}

TEST_F(DuplicatesTest, DeletingFromTheSearchChecksTheChosenRowOnly)
{
    TRechercheDesDoublons f;
    f.Preparer();
    ASSERT_EQ(f.StringGridDoublons->rowCount(), 5);
    const QString premier = f.StringGridDoublons->item(0, 0)->text();
    const QString nom = f.StringGridDoublons->item(0, 1)->text(), classe = f.StringGridDoublons->item(0, 5)->text();
    ASSERT_FALSE(nom.isEmpty() || classe.isEmpty());
    // Before any choice: the grid's current selection, its first row, is deleted.
    DialogTest::Answer(mrYes);
    f.SupprimerMenuItemClick();
    const QString lui = premier + " - " + nom + " (" + classe + ")";
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QStringLiteral("Cette opération supprimera de manière irréversible les élèves suivants et leurs données :\n") +
                               lui + QStringLiteral("\nVoulez-vous continuer ?"),
                           QStringLiteral("1 élève(s) supprimé(s) :\n") + lui}));
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("mat = '%1'").arg(premier)), 0);
    EXPECT_EQ(JournalRows(), QStringList{QStringLiteral("admin|Suppression|Gestion des eleves|Suppression des élèves : [") + premier + "]"});
    EXPECT_EQ(f.StringGridDoublons->rowCount(), 4);

    // A chosen row that a search has since emptied: the warning, nothing asked, nothing deleted.
    f.StringGridDoublons->setCurrentCell(3, 0);
    EXPECT_EQ(f.LigneSelectionnee, 4);
    f.EditRecherche->setText(QStringLiteral("ZE"));
    ASSERT_EQ(f.StringGridDoublons->rowCount(), 2);
    DialogTest::Reset();
    f.SupprimerMenuItemClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Veuillez sélectionner une ligne non vide")});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count(QStringLiteral("eleve")), 8);

    // A search that matches no one, before any choice: the deletion runs on an empty list, deletes
    // nothing and journals it.
    TRechercheDesDoublons g;
    g.Preparer();
    g.EditRecherche->setText(QStringLiteral("XYZ"));
    ASSERT_EQ(Colonne(g.StringGridDoublons, 0), QStringList{QString()});
    DialogTest::Reset();
    DialogTest::Answer(mrYes);
    g.SupprimerMenuItemClick();
    EXPECT_EQ(DialogTest::Texts().size(), 2) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucun élève n'a été supprimé : la sélection ne contient aucun élève."));
    EXPECT_EQ(Count(QStringLiteral("eleve")), 8);
    EXPECT_EQ(JournalRows().last(), QStringLiteral("admin|Suppression|Gestion des eleves|Suppression des élèves : []"));
}

TEST_F(DuplicatesTest, GroupDeletionOfAnEmptyClassAndTheFilterBox)
{
    TFormSupprimerListeEleves f;
    f.Preparer();
    // The first class (F1A) has no student: the deletion deletes nothing and journals an empty list.
    ASSERT_EQ(Colonne(f.StringGridDoublons, 0), QStringList{QString()});
    DialogTest::Answer(mrYes);
    f.ButtonImprimerClick();
    EXPECT_EQ(DialogTest::Texts().size(), 2) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucun élève n'a été supprimé : la sélection ne contient aucun élève."));
    EXPECT_EQ(JournalRows(), QStringList{QStringLiteral("admin|Suppression|Gestion des eleves|Suppression des élèves : []")});
    EXPECT_EQ(Count(QStringLiteral("eleve")), 9);
    // Checking and unchecking the box refreshes the list by itself.
    for (int i = 0; i < f.ComboBoxSection->count(); ++i)
        if (ItemObjectAs<TCSection>(f.ComboBoxSection, i)->GetCode() == QLatin1String("ESG")) f.ComboBoxSection->setCurrentIndex(i);
    ASSERT_TRUE(Colonne(f.StringGridDoublons, 0).contains(QStringLiteral("E1")));
    f.CheckBox1->setChecked(true);
    EXPECT_FALSE(Colonne(f.StringGridDoublons, 0).contains(QStringLiteral("E1")));
    f.CheckBox1->setChecked(false);
    EXPECT_TRUE(Colonne(f.StringGridDoublons, 0).contains(QStringLiteral("E1")));
}

TEST_F(DuplicatesTest, TheDuplicatesReportsNationalLinesAreItsOwn)
{
    // The national lines do not follow the header parameters; without the school's row, its lines
    // are empty and only the school year is printed.
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'AUTRE REPUBLIQUE' WHERE nom LIKE 'TALVEN_HEADER_TILTE_%'"));
    TRechercheDesDoublons f;
    f.Preparer();
    TFormImprimeListeDoublons r(&f, f.LignesGrille());
    const TQRPageModel m = r.QuickRep1->Prepare();
    ASSERT_FALSE(m.Pages.isEmpty());
    const auto texte = [&m](const char* nom) {
        const TQRPageItem* i = m.Pages[0].Find(QLatin1String(nom));
        return i ? i->Text : QStringLiteral("<absent>");
    };
    const std::vector<std::pair<const char*, QString>> attendus = {
        {"QRLabelTitre1FR", QStringLiteral("REPUBLIQUE DU CAMEROUN")},
        {"QRLabelTitre2FR", QStringLiteral("Paix-Travail-Patrie")},
        {"QRLabelTitre3FR", QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES")},
        {"QRLabelTitre1EN", QStringLiteral("REPUBLIC OF CAMEROON")},
        {"QRLabelTitre2EN", QStringLiteral("Peace-Work-Fatherland")},
        {"QRLabelTitre3EN", QStringLiteral("MINISTRY OF SECONDARY EDUCATION")},
        {"QRLabelNomEtablissementFrancais", QString()},
        {"QRLabelBoitePostaleTelephoneVilleAnglais", QString()},
        {"QRLabelAnneeScolaireFrancais", QStringLiteral("Année scolaire: ") + Year},
        {"QRLabelAnneeScolaireAnglais", QStringLiteral("Academic year: ") + Year},
    };
    for (const auto& [nom, valeur] : attendus) {
        const TQRPageItem* i = m.Pages[0].Find(QLatin1String(nom));
        EXPECT_EQ(i ? i->Text : QString(), valeur) << nom;
    }
    EXPECT_EQ(texte("QRLabelTitre"), QStringLiteral("Liste des doublons"));
}

// In a past school year without "Modifier les Archives", the search still lists the duplicates but
// neither edits nor deletes them, whatever the user's rights.
TEST_F(DuplicatesTest, APastYearIsSearchedButNeitherEditedNorDeleted)
{
    Session().AnneeActive = false;
    Session().CanEditArchive = false;
    TRechercheDesDoublons f;
    f.Preparer();
    ASSERT_EQ(f.StringGridDoublons->rowCount(), 5);
    EXPECT_FALSE(f.ModifierMenuItem->isEnabled());
    EXPECT_FALSE(f.SupprimerMenuItem->isEnabled());
    Selectionner(f.StringGridDoublons, 0, 2);
    f.SupprimerMenuItemClick();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);  // no confirmation asked
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("« Modifier les Archives »")));
    EXPECT_EQ(Count(QStringLiteral("eleve")), 9);
    EXPECT_TRUE(JournalRows().isEmpty());
}
