// Student list workbooks: the import of a class (both layouts, every refusal of the check, the
// duplicates asked about, all or nothing, hostile files), the backup lists read back by the import
// in another school year, and the formatted class list as a spreadsheet reader sees it.

#include "StudentFormsFixture.h"
#include "DernierMessage.h"

#include "../workbook/SpreadsheetReader.h"
#include "AutrePoste.h"
#include "BackupToExcel.h"
#include "DonneesClasseurEleves.h"
#include "ExportEleveU.h"
#include "ImportEleveFromExcelU.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "Workbook.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>


namespace {

using Cellules = QList<QStringList>;

// Looks the class up by its code, so a test does not depend on the order or the labels of the box.
// ItemObjectAs reads the TCClasse attached to an item, and the first match ends the search.
void Choisir(QComboBox* liste, const QString& code)
{
    for (int i = 0; i < liste->count(); ++i)
        if (ItemObjectAs<TCClasse>(liste, i)->GetCode() == code) return liste->setCurrentIndex(i);
    // FAIL returns from this helper alone, which is why the helper is void. The test that called
    // it goes on with whatever class the box already had selected, so a message about an unknown
    // code has to be read before the failures that follow it.
    FAIL() << code.toStdString();
}

} // namespace

// The tests write a workbook into the temporary folder, run the import or export form on it, then
// compare the message boxes kept by DialogTest and the rows of the database with what is expected.
// Importer sets each choice of the form, while ImporterTelQuel leaves the namesake search as the
// form opens. Ecrit gives a snapshot taken before and after an import that must write nothing.
// Many cases import into 6B, which starts with one student, E5.
class StudentWorkbooksTest : public StudentFormsTest {
protected:
    // An .xlsx workbook of the rows (every cell a text) on one worksheet, or more when asked.
    QString Classeur(const QString& nom, const Cellules& rows, int feuilles = 1)
    {
        // The sheet counts rows and columns from 1 and the lists from 0, so rows[1][3] lands in D2
        // and a message naming "Ligne 2" speaks of rows[1]. Rows may differ in length: the cells
        // past the end of a short row are not written at all, which is not the same as writing an
        // empty text.
        TWorkbook book;
        TWorksheet& s = book.AddWorksheet(QStringLiteral("Liste"));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) s.SetValue(r + 1, c + 1, rows[r][c]);
        // The default of one sheet skips this loop; 2 adds one empty sheet, "Autre2". The list
        // stays on the first sheet, so the number of sheets is what a refusal has to be about.
        for (int i = 2; i <= feuilles; ++i) book.AddWorksheet(QStringLiteral("Autre%1").arg(i));
        // The same name gives the same path within a test. Loops that write "cas.xlsx" again for
        // each case therefore count on SaveAs replacing the file of the case before.
        const QString path = Dir.filePath(nom);
        book.SaveAs(path);
        return path;
    }

    // Runs the import form on the file: layout, class, duplicates asked about or not.
    void Importer(const QString& fichier, bool avecMatricule, const QString& classe, bool chercherDoublons = false)
    {
        // A new form for each import, so that no choice left by an earlier one carries over.
        TImportEleveFromExcel f;
        // Comes before Choisir, which searches the items of the class box and fails when the class
        // is not among them.
        f.Preparer();
        f.EditNomDuFichierAImporter->setText(fichier);
        // Index 0 is the layout with matricules, where column A holds the matricule. Index 1 is
        // the layout without, where column A holds the name and the other columns stand one place
        // to the left.
        f.ComboBoxMatriculePresent->setCurrentIndex(avecMatricule ? 0 : 1);
        // Index 1 turns the search for namesakes on and 0 turns it off. With the default of this
        // helper a repeated name goes in without a question, so tests about other subjects need no
        // queued answers.
        f.ComboBoxIgnoreBouble->setCurrentIndex(chercherDoublons ? 1 : 0);
        Choisir(f.ComboBoxClasse, classe);
        // Calls the handler directly, without a button event. The test of the typed path clicks
        // the real button and so covers the connection between the two.
        f.BitBtn1Click();
    }

    // The end message of an import into the class: rows read, students imported, namesakes left
    // out, then the lines that name them.
    static QString Fin(const QString& classe, int total, int importes, int homonymes, const QStringList& noms = {})
    {
        // The count lines are one text with its own line breaks, and the names are joined after it
        // with the same break, so an empty list adds nothing, not even a final break. Fin("6B", 4,
        // 3, 1, {"Ligne 1 : ABENA luc"}) gives five lines. The class is put in first, so a code
        // holding "%2" would be filled by the next arg.
        return (QStringList{QStringLiteral("Classe de %1\r\nTotal: %2\r\nImportés: %3\r\nHomonymes laissés de côté: %4")
                                .arg(classe)
                                .arg(total)
                                .arg(importes)
                                .arg(homonymes)}
                + noms)
            .join(QStringLiteral("\r\n"));
    }

    // Runs the import form as it opens, its namesake search as it stands: layout and class only.
    void ImporterTelQuel(const QString& fichier, bool avecMatricule, const QString& classe)
    {
        // ComboBoxIgnoreBouble is deliberately not touched here. Setting it would hide a change of
        // the form's default, which the tests calling this helper rely on.
        TImportEleveFromExcel f;
        f.Preparer();
        f.EditNomDuFichierAImporter->setText(fichier);
        f.ComboBoxMatriculePresent->setCurrentIndex(avecMatricule ? 0 : 1);
        Choisir(f.ComboBoxClasse, classe);
        f.BitBtn1Click();
    }

    // The question asked about a namesake.
    static QString QuestionHomonyme(const QString& nom)
    {
        // The name goes in as the row of the list writes it, family name first, case kept, and not
        // as the student already enrolled is written. The same text also serves as the key when a
        // test asks DialogTest for the default button of this question.
        return QStringLiteral("L'élève ayant pour nom et prénom ") + nom + QStringLiteral(" existe déjà, voulez-vous quand-même ajouter?");
    }

    // What an import may have written anywhere.
    QStringList Ecrit()
    {
        // Snapshots of several tables joined into one list, so that a single comparison covers
        // them. Dump sorts its rows, which makes two snapshots comparable. Head counts and journal
        // rows are included, so a recount shows as a difference too. Other columns, such as first
        // names or the sex, are not: a change to one of them in an existing row goes unseen.
        return Dump(QStringLiteral("personne"), QStringLiteral("mat, nom")) + Dump(QStringLiteral("eleve"), QStringLiteral("mat"))
               + Dump(QStringLiteral("photos"), QStringLiteral("matricule")) + Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche"))
               + Dump(QStringLiteral("classe"), QStringLiteral("code, effectif")) + JournalRows();
    }
};

// The file's path may be typed instead of chosen with "Parcourir": typed with blanks around it, the
// list is read from it; a path that names no file is refused, naming it, and nothing is written.
TEST_F(StudentWorkbooksTest, APathTypedInTheFileFieldIsImportedOrRefusedNamingIt)
{
    // Two good rows without matricules. The refused paths below leave this file unread, and the
    // last case reads it through the same path with blanks added around it.
    const QString liste = Classeur(QStringLiteral("tapee.xlsx"), {{"Ndongo", "Alain"}, {"Owona", "Berthe"}});
    const QString absent = Dir.filePath(QStringLiteral("absente.xlsx"));
    const struct {
        QString tape;
        QString message;
        int importes;
    } cas[] = {
        {absent, QStringLiteral("Le fichier « ") + absent + QStringLiteral(" » n'existe pas."), 0},
        {Dir.path(), QStringLiteral("« ") + Dir.path() + QStringLiteral(" » est un dossier, pas un fichier."), 0},
        {"  " + liste + " ", Fin("6B", 2, 2, 0), 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape.toStdString());
        // Drops the boxes of the case before, since the comparison below expects exactly one text.
        DialogTest::Reset();
        // Taken for each case, so that what counts is the number of students added and not the
        // total: the last case brings 6B from 1 to 3 and must give 2.
        const int avant = Effectif(QStringLiteral("6B"));
        TImportEleveFromExcel f;
        f.Preparer();
        // Sends the path as key presses, blanks included, the way a user types it. setText, which
        // the helpers use, would skip the key handling of the field.
        QTest::keyClicks(f.EditNomDuFichierAImporter, c.tape);
        f.ComboBoxMatriculePresent->setCurrentIndex(1);
        f.ComboBoxIgnoreBouble->setCurrentIndex(0);
        Choisir(f.ComboBoxClasse, QStringLiteral("6B"));
        // Goes through the button itself, so the test also fails if the click is no longer
        // connected to the import.
        f.BitBtn1->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
        EXPECT_EQ(Effectif(QStringLiteral("6B")) - avant, c.importes);
    }
}

// One list covers the rules for a cell in the layout with matricules: a full row, a row of mostly
// empty cells, a row with odd blanks, then a row whose column A is blank. The blank ends the
// reading, so the total is 3 although the sheet holds five rows, and M9 is not reported.
TEST_F(StudentWorkbooksTest, WithMatriculesEveryColumnLandsAndTheListEndsAtTheFirstEmptyA)
{
    const QString f = Classeur(QStringLiteral("6b.xlsx"),
                               {{"M1", " Ngono ", "Awa  Marie", " f ", "05/03/2012", "Douala", "o", "699", "BP 1", "Pierre", "Marie", "Oncle", "Gabonaise"},
                                {"M2", "Talla", "Jean", "m", "", "", "N", "", "", "", "", "", ""},
                                {"M3", "Zeh", "Eric", "", " 1 2/0 1/2011 ", "Kribi", "", "", "", "", "", "", ""},
                                {"  ", "Caché", "Derrière une ligne vide"},
                                {"M9", "Jamais", "Lu"}});
    Importer(f, true, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6B", 3, 3, 0)});
    // Blanks around a name go (" Ngono " is stored as "Ngono") but the two blanks inside "Awa
    // Marie" stay. An empty nationality becomes "CAMEROUNAISE", in capitals in this layout. An
    // empty telephone or address is stored as an empty text: Dump would print "NULL" for a null.
    EXPECT_EQ(Dump(QStringLiteral("personne"), QStringLiteral("mat, nom, pnom, nat, tel, adr, typ"), QStringLiteral("mat LIKE 'M%'")),
              (QStringList{"M1|Ngono|Awa  Marie|Gabonaise|699|BP 1|élève", "M2|Talla|Jean|CAMEROUNAISE|||élève",
                           "M3|Zeh|Eric|CAMEROUNAISE|||élève"}));
    // The sex in upper case (an empty one stays empty), an empty date of birth stays empty, the
    // repeater flag "o" in either case, blanks removed from the date.
    EXPECT_EQ(Dump(QStringLiteral("eleve"),
                   QStringLiteral("mat, sexe, pere, mere, tuteur, dnais, lnais, idclasse, enregistre_par, redoublant, en_regle, montant_verse, exclu"),
                   QStringLiteral("mat LIKE 'M%'")),
              (QStringList{"M1|F|Pierre|Marie|Oncle|2012-03-05|Douala|6B|admin|1|0|0|0", "M2|M||||NULL||6B|admin|0|0|0|0",
                           "M3|||||2011-01-12|Kribi|6B|admin|0|0|0|0"}));
    // An imported student gets a row in photos at once, with a null picture.
    EXPECT_EQ(Dump(QStringLiteral("photos"), QStringLiteral("matricule, photo"), QStringLiteral("matricule LIKE 'M%'")),
              (QStringList{"M1|NULL", "M2|NULL", "M3|NULL"}));
    // The compulsory instalments of the level (6E: fees 1 and 2, not the optional 3).
    EXPECT_EQ(Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche"), QStringLiteral("mat_eleve LIKE 'M%'")),
              (QStringList{"M1|1", "M1|2", "M1|3", "M2|1", "M2|2", "M2|3", "M3|1", "M3|2", "M3|3"}));
    // The class of the import belongs to level 6E, whose fee 1 has instalment 1 and whose fee 2
    // has instalments 2 and 3. That is why the list above shows three rows per student.
    EXPECT_EQ(Effectif(QStringLiteral("6B")), 4);  // E5 and the three imported students
    // An import, even a successful one, adds no row to the journal.
    EXPECT_TRUE(JournalRows().isEmpty());
}

// Each case imports a small workbook with one thing wrong and expects one box, with its exact text
// and type, and an unchanged snapshot. The bad row usually follows a good one, so a check that
// stopped at row 1, or wrote rows as it read them, would be caught.
TEST_F(StudentWorkbooksTest, EveryRefusalNamesClassRowAndColumnAndWritesNothing)
{
    // The age limits come from the school's row in configuration. The fixture has no such row, so
    // this one has to exist before the "âge" case can be refused.
    Exec(QStringLiteral("INSERT INTO configuration (nom_fr, age_min, age_max) VALUES ('Lycée', 8, 25)"));
    const int an = GetServerDateTime().date().year();
    // Built from the server's year and not from a fixed one, so the child stays about three years
    // old, under the minimum of 8, whenever the test runs.
    const QString jeune = QStringLiteral("01/01/%1").arg(an - 3);
    // A row that passes the check in the layout with matricules: A matricule, B name, C first
    // names, D sex, E and F empty, G "N" for not a repeater.
    auto ok = [](const char* mat) { return QStringList{QLatin1String(mat), "Nom", "Prénom", "M", "", "", "N"}; };
    // Sixty good rows with a bad one at row 40.
    Cellules longue;
    // The bytes of toLatin1 live until the end of this statement, and ok copies them into a
    // QString before that. Keeping the pointer for later use would leave it dangling.
    for (int i = 1; i <= 60; ++i) longue << ok(QStringLiteral("L%1").arg(i).toLatin1().constData());
    // Index 39 is row 40 of the sheet and index 6 is column G. Fifty-nine good rows surround it,
    // so the refusal also proves that none of them is written.
    longue[39][6] = QStringLiteral("X");
    struct Cas {
        const char* nom;
        bool avec;
        Cellules rows;
        QString message;
        TMsgDlgType type;
    };
    const QString p = QStringLiteral("Classe de 6B, Ligne 2");
    // The same impossible date is told differently by layout: "31/02/2005" gives an error box with
    // the conversion message with matricules, and a plain warning without them. "1/2/2005" is a
    // real date but lacks the two-digit day and month, and is refused as well. The texts differ in
    // small ways too, such as the space after the comma, and are compared as they are.
    const std::vector<Cas> cas = {
        {"nom", true, {ok("A1"), {"A2", " ", "Sans nom"}}, p + ", colonne B, nom de l'élève de matricule A2 manquant", TMsgDlgType::mtWarning},
        {"sexe", true, {ok("A1"), {"A2", "Nom", "P", "X"}},
         p + ", colonne D, sexe de l'élève de matricule A2 incorrect\r\nM pour masculin et F pour féminin", TMsgDlgType::mtWarning},
        {"sexe sans", false, {{"Nom", "P"}, {"Ndi", "P", "x"}},
         p + ",colonne C, sexe de l'élève Ndi incorrect\r\nM pour masculin et F pour féminin", TMsgDlgType::mtWarning},
        {"redoublant sans", false, {{"Nom", "P"}, {"Ndi", "P", "", "", "", "oui"}},
         p + ", colonne F, valeur incorrecte (Elève redoublant ou pas)\r\nO pour OUI et (N ou rien) pour NON", TMsgDlgType::mtWarning},
        {"ligne 40", true, longue,
         "Classe de 6B, Ligne 40, colonne G, valeur incorrecte (Elève en redoublant ou pas)\r\nO pour OUI et (N ou rien) pour NON",
         TMsgDlgType::mtWarning},
        // A date that converts but is not dd/mm/yyyy, and one that does not convert.
        {"forme", true, {ok("A1"), {"A2", "Nom", "P", "M", "1/2/2005"}},
         p + ",colonne E, date de naissance de l'élève de matricule A2 incorrecte.", TMsgDlgType::mtWarning},
        {"conversion", true, {ok("A1"), {"A2", "Nom", "P", "M", "31/02/2005"}},
         "Une erreur est survenue. Opération annulée.\r\n" + p
             + ",colonne E, date de naissance de l'élève de matricule A2 incorrecte.\r\n« 31/02/2005 » n'est pas une date correcte.",
         TMsgDlgType::mtError},
        {"forme sans", false, {{"Nom", "P"}, {"Ndi", "P", "M", "31/02/2005"}},
         p + ",colonne D, date de naissance de l'élève Ndi incorrecte.", TMsgDlgType::mtWarning},
        {"âge", false, {{"Nom", "P"}, {"Ndi", "P", "M", jeune}},
         p + ",colonne D, date de naissance de l'élève Ndi incorrecte.\r\nÉlève trop jeune", TMsgDlgType::mtWarning},
        {"feuilles", true, {ok("A1")}, "", TMsgDlgType::mtWarning},
        {"feuilles sans", false, {{"Nom", "P"}}, "", TMsgDlgType::mtError},
    };
    // Taken once before the loop: no case may write, so the same snapshot holds for the whole
    // table.
    const QStringList avant = Ecrit();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        // The cases whose name begins with "feuilles" get a second sheet. Their message contains
        // the path of the file, which is not known when the table is built, so the expected text
        // is made below and the empty one in the table is not used.
        const bool feuilles = QString::fromUtf8(c.nom).startsWith(QLatin1String("feuilles"));
        const QString f = Classeur(QStringLiteral("cas.xlsx"), c.rows, feuilles ? 2 : 1);
        Importer(f, c.avec, QStringLiteral("6B"));
        QString attendu = c.message;
        if (feuilles)
            attendu = QStringLiteral("Le classeur ") + f
                      + (c.avec ? QStringLiteral(" doit avoir une seule feuille.") : QStringLiteral(" doit avoir une seule feuille qui porte le nom de la classe."));
        // An ASSERT and not an EXPECT, because front() on an empty list of messages is undefined
        // behaviour.
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages().front().text, attendu);
        EXPECT_EQ(DialogTest::Messages().front().type, c.type);
        EXPECT_EQ(Ecrit(), avant);
    }
}

// The number of INSERT statements must not depend on the length of the list. The test counts them
// for 3 students and for 250 and wants the same number, so a write done student by student would
// fail here.
TEST_F(StudentWorkbooksTest, WithoutMatriculesTheyAreGeneratedAndTheStatementsDoNotGrowWithTheStudents)
{
    // Thirteen cells per row, while the layout without matricules ends at column L. Cell L is left
    // empty to bring out the default nationality, and the thirteenth text, "jamais lu", must turn
    // up nowhere.
    auto liste = [](int n) {
        Cellules rows;
        for (int i = 1; i <= n; ++i)
            rows << QStringList{QStringLiteral("Nom%1").arg(i), QStringLiteral("P"), QStringLiteral("f"), QString(), QStringLiteral("Ebolowa"),
                                QStringLiteral("O"), QStringLiteral("677"), QStringLiteral("Adr"), QStringLiteral("Père"), QStringLiteral("Mère"),
                                QStringLiteral("Tuteur"), QString(), QStringLiteral("jamais lu")};
        return rows;
    };
    // The server counts INSERT statements for the session of the data module's connection, since
    // that session began. Differences are therefore taken, and reading the counter is a SHOW,
    // which does not add to it. Rows inserted by the fixture through another connection are not
    // part of it.
    const int avant = Inserts();
    Importer(Classeur(QStringLiteral("petit.xlsx"), liste(3)), false, QStringLiteral("5A"));
    const int petit = Inserts() - avant;
    // 250 students and their 500 instalments: still one statement each.
    Importer(Classeur(QStringLiteral("grand.xlsx"), liste(250)), false, QStringLiteral("6B"));
    // Both what came before the test and the small import are taken off, leaving the statements of
    // the large import alone.
    const int grand = Inserts() - avant - petit;
    EXPECT_EQ(petit, grand);  // persons, photos, students, instalments: one statement each
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{Fin("5A", 3, 3, 0), Fin("6B", 250, 250, 0)}));

    // Distinct matricules of the built-in format (two digits of the year, a letter, three digits).
    const QStringList mats = Dump(QStringLiteral("eleve"), QStringLiteral("mat"), QStringLiteral("idclasse IN ('5A', '6B') AND mat <> 'E5'"));
    // 3 students in 5A and 250 in 6B. E5, who was in 6B from the start, is left out by the
    // condition, as his matricule was not generated.
    EXPECT_EQ(mats.size(), 253);
    // The two digits are the eighth and ninth characters of the school year, so the expected
    // pattern follows the year the test database is made for.
    const QRegularExpression forme(QStringLiteral("^%1[A-Z][0-9]{3}$").arg(Year.mid(7, 2)));
    for (const QString& m : mats) EXPECT_TRUE(forme.match(m).hasMatch()) << m.toStdString();
    // Without matricules the default nationality is stored as "Camerounaise", not in capitals as
    // in the other layout. The "f" of the list becomes F, the "O" becomes 1 and the empty date a
    // null.
    EXPECT_EQ(Dump(QStringLiteral("personne P JOIN eleve E ON E.mat = P.mat"),
                   QStringLiteral("P.nom, P.nat, P.tel, P.adr, E.sexe, E.dnais, E.lnais, E.redoublant, E.pere, E.mere, E.tuteur"),
                   QStringLiteral("E.idclasse = '5A'")),
              (QStringList{"Nom1|Camerounaise|677|Adr|F|NULL|Ebolowa|1|Père|Mère|Tuteur", "Nom2|Camerounaise|677|Adr|F|NULL|Ebolowa|1|Père|Mère|Tuteur",
                           "Nom3|Camerounaise|677|Adr|F|NULL|Ebolowa|1|Père|Mère|Tuteur"}));
    EXPECT_EQ(Effectif(QStringLiteral("5A")), 3);
    // Level 5E has the compulsory fees 1 and 4, with one instalment each (1 and 5), so three
    // students give six rows. Fee 4 counts although its state in frais_niveau is 'N'.
    EXPECT_EQ(Count(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve IN (SELECT mat FROM eleve WHERE idclasse = '5A')")), 6);
}

// Names are compared without their blanks and without regard to case, against the students of the
// whole year and the earlier rows of the same list. "ABENA" and " luc" meet E1, who is in 6A
// though the import goes to 6B, and "M ba PaulZe" meets "Mba Paul Ze" one row above it.
TEST_F(StudentWorkbooksTest, DuplicatesAreAskedAboutWhateverTheirBlanksAndCase)
{
    const QString f = Classeur(QStringLiteral("doublons.xlsx"),
                               {{"ABENA", " luc"}, {"Mba", "Paul Ze"}, {"M ba", "PaulZe"}, {"Ongolo", "Ada"}});
    // The answers are queued before the import runs and used in the order of the questions: the
    // first for row 1, the second for row 3. Rows 2 and 4 have no namesake and use none.
    DialogTest::Answer(mrNo);   // Abena Luc, a student of the year
    DialogTest::Answer(mrYes);  // the second Mba Paul Ze of the file
    Importer(f, false, QStringLiteral("6B"), true);
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"L'élève ayant pour nom et prénom ABENA luc existe déjà, voulez-vous quand-même ajouter?",
                           "L'élève ayant pour nom et prénom M ba PaulZe existe déjà, voulez-vous quand-même ajouter?",
                           Fin("6B", 4, 3, 1, {"Ligne 1 : ABENA luc"})}));
    // The comparison ignores blanks, but the names are stored as the list has them, "M ba"
    // included. Of the four rows read, three are here beside E5.
    EXPECT_EQ(Dump(QStringLiteral("personne"), QStringLiteral("nom, pnom"), QStringLiteral("mat IN (SELECT mat FROM eleve WHERE idclasse = '6B')")),
              (QStringList{"M ba|PaulZe", "Mba|Paul Ze", "Ongolo|Ada", "Ze|Paul"}));

    // Without the search, every row is written.
    DialogTest::Reset();
    // Abena Luc exists in the year, yet with the search off there is no question, and the one box
    // is the end message.
    Importer(Classeur(QStringLiteral("encore.xlsx"), {{"Abena", "Luc"}}), false, QStringLiteral("5A"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("5A", 1, 1, 0)});
}

TEST_F(StudentWorkbooksTest, AListGivenTwiceWithoutMatriculesIsNotDoubledByDefault)
{
    // The form looks for namesakes unless told otherwise.
    {
        // The form is read just as it is built, before Preparer, so this is the choice a user
        // finds without touching anything.
        TImportEleveFromExcel f;
        EXPECT_EQ(f.ComboBoxIgnoreBouble->currentText(), QStringLiteral("Non"));
    }
    const QString liste = Classeur(QStringLiteral("trente.xlsx"), {{"Ndongo", "Alain"}, {"Owona", "Berthe"}, {"Tchana", "Carine"}});
    ImporterTelQuel(liste, false, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6B", 3, 3, 0)});
    EXPECT_EQ(Effectif(QStringLiteral("6B")), 4);
    // Taken after the first import, so the second one is measured against a class that already
    // holds the three names.
    const QStringList apres = Ecrit();

    // The same list a second time: one question, "Non pour tous", nobody doubled.
    DialogTest::Reset();
    // One answer is enough for three namesakes. Were the form to ask again for the second, the
    // list of texts below would hold more than one question.
    DialogTest::Answer(mrNoToAll);
    ImporterTelQuel(liste, false, QStringLiteral("6B"));
    // The first names and family names are joined with one blank in both the question and the end
    // message. The total stays 3 with nobody imported, since it counts the rows read and not the
    // rows written.
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{QuestionHomonyme("Ndongo Alain"),
                           Fin("6B", 3, 0, 3, {"Ligne 1 : Ndongo Alain", "Ligne 2 : Owona Berthe", "Ligne 3 : Tchana Carine"})}));
    ASSERT_EQ(DialogTest::Messages().size(), 2u);
    // "Non" is the default answer, and one answer may stand for all.
    EXPECT_EQ(DialogTest::Defaut(QuestionHomonyme("Ndongo Alain")), mrNo);
    // The question is the first box and the end message the second, hence index 0. The two "for
    // all" buttons have to be offered for the answer above to be possible.
    EXPECT_EQ(DialogTest::Messages()[0].buttons, TMsgDlgButtons(mbYes | mbNo | mbYesToAll | mbNoToAll));
    EXPECT_EQ(Effectif(QStringLiteral("6B")), 4);
    EXPECT_EQ(Ecrit(), apres);
}

// Each case imports the same four names twice, so in the second import every row has a namesake. A
// plain answer settles one row; an answer for all settles that row and those after it, without
// touching the rows already decided.
TEST_F(StudentWorkbooksTest, AnAnswerForAllDecidesTheNamesakesLeft)
{
    // Four students of 5A, then the same four names again, answered so.
    struct Cas {
        // A family name of its own for each case, because all the cases write into 5A and their
        // students stay there: a name used again would raise questions in the first import
        // already.
        const char* nom;  // the family name of the four
        std::vector<TModalResult> reponses;
        QStringList demandes;  // the namesakes asked about, in order
        int importes;
        QStringList laisses;  // the rows left out, as the end message names them
    };
    // Traced for "Bibi": Yes takes row 1, then "Non pour tous" at row 2 leaves out rows 2, 3 and
    // 4, so one is imported and two questions were asked. For "Aba", No leaves out row 1, then
    // "Oui pour tous" at row 2 takes rows 2 to 4, so three are imported.
    const std::vector<Cas> cas = {
        {"Aba", {mrNo, mrYesToAll}, {"Aba Un", "Aba Deux"}, 3, {"Ligne 1 : Aba Un"}},
        {"Bibi", {mrYes, mrNoToAll}, {"Bibi Un", "Bibi Deux"}, 1, {"Ligne 2 : Bibi Deux", "Ligne 3 : Bibi Trois", "Ligne 4 : Bibi Quatre"}},
        {"Coco", {mrNo, mrNo, mrNo, mrNo}, {"Coco Un", "Coco Deux", "Coco Trois", "Coco Quatre"}, 0,
         {"Ligne 1 : Coco Un", "Ligne 2 : Coco Deux", "Ligne 3 : Coco Trois", "Ligne 4 : Coco Quatre"}},
        {"Dodo", {mrYesToAll}, {"Dodo Un"}, 4, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString n = QString::fromUtf8(c.nom);
        const QString liste = Classeur(QStringLiteral("liste.xlsx"), {{n, "Un"}, {n, "Deux"}, {n, "Trois"}, {n, "Quatre"}});
        ImporterTelQuel(liste, false, QStringLiteral("5A"));
        // Read between the two imports, so that the four students of the first are not counted
        // with those of the second.
        const int avant = Effectif(QStringLiteral("5A"));
        // Drops the end message of the first import, leaving the questions and the end message of
        // the second as the texts to compare.
        DialogTest::Reset();
        for (TModalResult r : c.reponses) DialogTest::Answer(r);
        ImporterTelQuel(liste, false, QStringLiteral("5A"));
        QStringList attendu;
        for (const QString& d : c.demandes) attendu << QuestionHomonyme(d);
        // Whatever is not imported has been left out as a namesake, so the two counts add up to
        // the four rows read.
        attendu << Fin("5A", 4, c.importes, 4 - c.importes, c.laisses);
        EXPECT_EQ(DialogTest::Texts(), attendu);
        EXPECT_EQ(Effectif(QStringLiteral("5A")), avant + c.importes);
        EXPECT_TRUE(DialogTest::Unexpected().empty());
    }
}

// A list imported again names the namesakes it left out, by row (and matricule): twenty of them,
// then how many more.
TEST_F(StudentWorkbooksTest, AListImportedAgainNamesTheNamesakesItLeftOut)
{
    // The sizes stand on both sides of the limit of twenty: 20 names fit with no extra line, 21
    // give twenty names and "… et 1 autre(s).", and 23 give twenty names and "… et 3 autre(s).".
    // With matricules a line also carries the matricule before the name.
    const struct {
        const char* nom;  // the family name of the whole list
        bool avecMatricule;
        int eleves;
        QStringList fin;  // the lines after the count, first and last
    } cas[] = {
        {"Abo", false, 2, {"Ligne 1 : Abo P01", "Ligne 2 : Abo P02"}},
        {"Bea", false, 20, {"Ligne 1 : Bea P01", "Ligne 20 : Bea P20"}},
        {"Cyr", false, 21, {"Ligne 1 : Cyr P01", "… et 1 autre(s)."}},
        {"Dan", true, 23, {"Ligne 1 : Dan2-01 - Dan P01", "… et 3 autre(s)."}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = QString::fromUtf8(c.nom);
        // The same names twice; with matricules, the second list gives new ones.
        const auto liste = [&](int fois) {
            // Called with 1 and then 2. The number goes into the matricule ("Dan1-01", then
            // "Dan2-01"), as a matricule already enrolled is refused before any namesake is asked
            // about, and into the file name.
            Cellules rows;
            for (int i = 1; i <= c.eleves; ++i) {
                // Padded to two digits, so that the names read P01 to P23 and the expected lines
                // can be written out in the table.
                const QString prenom = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
                rows << (c.avecMatricule ? QStringList{QStringLiteral("%1%2-%3").arg(nom).arg(fois).arg(i, 2, 10, QLatin1Char('0')), nom, prenom}
                                         : QStringList{nom, prenom});
            }
            return Classeur(QStringLiteral("liste%1.xlsx").arg(fois), rows);
        };
        DialogTest::Reset();
        ImporterTelQuel(liste(1), c.avecMatricule, QStringLiteral("5A"));
        ASSERT_EQ(DialogTest::Texts(), QStringList{Fin("5A", c.eleves, c.eleves, 0)});

        DialogTest::Reset();
        DialogTest::Answer(mrNoToAll);
        ImporterTelQuel(liste(2), c.avecMatricule, QStringLiteral("5A"));
        ASSERT_EQ(DialogTest::Texts().size(), 2);
        const QStringList lignes = DialogTest::Texts().last().split(QStringLiteral("\r\n"));
        // The first four lines are the class, the rows read, the number imported and the number
        // left out. The names begin at index 4.
        EXPECT_EQ(lignes.mid(0, 4), Fin("5A", c.eleves, 0, c.eleves).split(QStringLiteral("\r\n")));
        // Every namesake up to twenty, then one line for the others.
        EXPECT_EQ(lignes.size() - 4, std::min(c.eleves, 21));
        // value returns an empty text when there is no such line, so a missing name gives a failed
        // comparison and not an access outside the list.
        EXPECT_EQ(lignes.value(4), c.fin.first());
        EXPECT_EQ(lignes.last(), c.fin.last());
        EXPECT_TRUE(DialogTest::Unexpected().empty());
    }
}

// A namesake is a name the server takes for the same, blanks aside: the ligature "Œ" and the
// letter "ß" are "OE" and "ss" for it, and case and accents play no part, for a student of the
// year as for an earlier row of the list.
TEST_F(StudentWorkbooksTest, NamesakesAreTheNamesTheServerTakesForTheSame)
{
    // Three students whose names hold what the server folds: a ligature, a sharp s and accents.
    // They sit in 5A, but the search below is not given a class and has to find them in the year.
    Exec(QString::fromUtf8("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('H1', 'Œdipe', 'Jean', 'élève'), "
                           "('H2', 'Straß', 'Anna', 'élève'), ('H3', 'Ndjock', 'Hélène', 'élève');"
                           "INSERT INTO eleve (mat, idclasse) VALUES ('H1', '5A'), ('H2', '5A'), ('H3', '5A')"));
    // The last case guards the other side: names that differ by a letter, such as "Oedipes" from
    // "Œdipe", are different people and must raise no question.
    const struct {
        const char* cas;
        QList<QStringList> noms;  // the rows of the list: family name, first names
        QStringList demandes;     // the namesakes asked about, in order
    } cas[] = {
        {"a ligature of a student's name", {{"OEDIPE", "jean"}}, {"OEDIPE jean"}},
        {"a sharp s of a student's name", {{"STRASS", "Anna"}}, {"STRASS Anna"}},
        {"the accents and case of a student's name", {{"ndjock", "HELENE"}}, {"ndjock HELENE"}},
        {"a ligature of an earlier row", {{QString::fromUtf8("Œuvray"), QString::fromUtf8("Léa")}, {"OEUVRAY", "lea"}}, {"OEUVRAY lea"}},
        {"other names", {{"Oedipes", "Jean"}, {"Strasse", "Anna"}, {"Ouvray", "Lea"}}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        QList<TLigneListeEleves> lignes;
        for (const QStringList& n : c.noms) {
            TLigneListeEleves l;
            // Rows are numbered from 1 as in the sheet. The size is read before the row is
            // appended, so the first one gets 1.
            l.Ligne = int(lignes.size()) + 1;
            l.Nom = n[0];
            l.Prenom = n[1];
            lignes << l;
        }
        QStringList demandes;
        QList<TLigneListeEleves> ignorees;
        // ChoisirLignes is called without a form or a file. It returns the rows to import, calls
        // the function for each namesake and puts the rows refused into the last argument.
        const QList<TLigneListeEleves> gardees = ChoisirLignes(
            lignes,
            [&](const QString& nom) {
                // Every namesake is recorded and refused. The rows left out must then be the very
                // names asked about, in the same order, and the rows kept all the others: for the
                // two rows of the ligature case, "Œuvray Léa" is kept and "OEUVRAY lea" is left
                // out.
                demandes << nom;
                return TReponseHomonyme::Ignorer;
            },
            ignorees);
        EXPECT_EQ(demandes, c.demandes);
        QStringList laisses;
        for (const TLigneListeEleves& l : ignorees) laisses << l.NomComplet();
        EXPECT_EQ(laisses, c.demandes);
        EXPECT_EQ(gardees.size(), lignes.size() - c.demandes.size());
    }
}

// The check and the write are called one after the other, without the form, to slip another
// enrolment in between. A check that passed is no proof at the time of the write, so
// ImporterEleves has to give the same kind of refusal, by row and column, and not a duplicate key
// error of the server.
TEST_F(StudentWorkbooksTest, AMatriculeEnrolledBetweenTheCheckAndTheWriteIsRefusedInFrench)
{
    QList<TLigneListeEleves> lignes;
    for (int i = 1; i <= 3; ++i) {
        TLigneListeEleves l;
        l.Ligne = i;
        l.Matricule = QStringLiteral("S90000%1").arg(i);
        l.Nom = QStringLiteral("Nouveau");
        l.Prenom = QString::number(i);
        lignes << l;
    }
    // Must pass here, with S900003 still free: an exception from this call would end the test
    // before the case it is about.
    VerifierListeEleves(lignes, TDispositionListe::AvecMatricule, QStringLiteral("6B"), TLimitesAge::Lire());
    // Another workstation enrols the third matricule now, after the check.
    Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('s900003', 'Autre', 'Poste', 'élève');"
                        "INSERT INTO eleve (mat, idclasse) VALUES ('s900003', '5A')"));
    // Taken after the other enrolment, which is meant to stay. The comparison at the end then
    // concerns the import alone.
    const QStringList avant = Ecrit();
    try {
        ImporterEleves(lignes, TDispositionListe::AvecMatricule, QStringLiteral("6B"), Year, QStringLiteral("admin"));
        // Reached when no exception came. ADD_FAILURE records the failure and lets the last two
        // checks run.
        ADD_FAILURE() << "l'importation est passée";
    } catch (const ERefusListe& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Classe de 6B, Ligne 3, colonne A, le matricule S900003 est déjà celui de l'élève Autre Poste, "
                                            "inscrit en 5A. Rien n'a été importé."));
        EXPECT_FALSE(e.Erreur);
    } catch (const std::exception& e) {
        ADD_FAILURE() << ExceptionMessage(e).toStdString();
    }
    EXPECT_EQ(Ecrit(), avant);
    // The connection is shared by the whole application, so a transaction left open by a refused
    // import would take in the next writes and keep its locks.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(StudentWorkbooksTest, AMatriculeEnrolledByAnotherWorkstationWhileTheImportWritesIsRefusedInFrench)
{
    // The other workstation enrols S900003 in a write it keeps open: the import's check does not
    // see it; it commits once the import is inside its insert of the persons, which cannot end
    // before this write does, as it holds one of the same keys.
    TAutrePosteTenant autre(Server, YearDb,
                            {QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('S900003', 'Autre', 'Poste', 'élève')"),
                             QStringLiteral("INSERT INTO eleve (mat, idclasse) VALUES ('S900003', '5A')")},
                            QStringLiteral("INFO LIKE 'INSERT INTO personne%'"));
    // The first two matricules are free and only the third is contested, so the insert of the
    // persons has good rows in it when it fails, and they must go as well.
    Importer(Classeur(QStringLiteral("course.xlsx"), {{"S900001", "Nouveau", "Un"}, {"S900002", "Nouveau", "Deux"}, {"S900003", "Nouveau", "Trois"}}),
             true, QStringLiteral("6B"));
    // The other workstation has to be finished with before the database is read. An error on its
    // side means that the race was not played, so the test stops there.
    const QString erreur = autre.Finir();
    ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    // Without this check the test could pass although the two writes never met, with the earlier
    // check of the import finding the student by itself.
    EXPECT_TRUE(autre.Vu());
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages().front().text,
              QStringLiteral("Classe de 6B, Ligne 3, colonne A, le matricule S900003 est déjà celui de l'élève Autre Poste, inscrit en 5A. "
                             "Rien n'a été importé."));
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    // Nothing of the import: only the other workstation's student was added.
    EXPECT_EQ(Dump(QStringLiteral("personne"), QStringLiteral("mat, nom"), QStringLiteral("mat LIKE 'S9%'")), QStringList{"S900003|Autre"});
    // E5 alone, as before the import.
    EXPECT_EQ(Count(QStringLiteral("eleve"), QStringLiteral("idclasse = '6B'")), 1);
    EXPECT_EQ(Count(QStringLiteral("photos"), QStringLiteral("matricule LIKE 'S9%'")), 0);
}

// Two kinds of refusal. A character that cannot be seen, or that is a look-alike of an ordinary
// one, is refused for itself, with its code point. A matricule the server would treat as equal to
// another is refused as a duplicate, and the message shows both forms, as the reader may not see
// why they clash.
TEST_F(StudentWorkbooksTest, MatriculesCompareAsTheServerDoesAndHoldNoInvisibleOrVariantCharacter)
{
    Exec(QString::fromUtf8("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('OEUF7', 'Oeuf', 'Sept', 'élève');"
                           "INSERT INTO eleve (mat, idclasse) VALUES ('OEUF7', '5A')"));
    auto ok = [](const QString& mat) { return QStringList{mat, "Nom", "Prénom", "M"}; };
    const QString p = QStringLiteral("Classe de 6B, Ligne 2, colonne A, le matricule ");
    const QString fin = QStringLiteral(" : un matricule s'écrit en caractères ordinaires, sans caractère invisible. Rien n'a été importé.");
    const struct {
        const char* nom;
        Cellules rows;
        QString message;
    } cas[] = {
        {"chiffre pleine largeur", {ok("S900003"), ok(QString::fromUtf8("S９00003"))},
         p + QString::fromUtf8("« S９00003 » contient le caractère « ９ » (U+FF19), une variante de « 9 »") + fin},
        {"chiffre mathématique", {ok("S1"), ok(QString::fromUtf8("S𝟐"))},
         p + QString::fromUtf8("« S𝟐 » contient le caractère « 𝟐 » (U+1D7D0), une variante de « 2 »") + fin},
        {"espace sans largeur", {ok("S900003"), ok(QString::fromUtf8("S90\u200B0003"))},
         p + QString::fromUtf8("« S90\u200B0003 » contient un caractère invisible (U+200B)") + fin},
        {"trait d'union conditionnel", {ok("S1"), ok(QString::fromUtf8("S9\u00AD2"))},
         p + QString::fromUtf8("« S9\u00AD2 » contient un caractère invisible (U+00AD)") + fin},
        {"tabulation", {ok("S1"), ok(QString::fromUtf8("S9\t2"))}, p + QString::fromUtf8("« S9\t2 » contient un caractère invisible (U+0009)") + fin},
        {"espace insécable", {ok("S1"), ok(QString::fromUtf8("S9\u00A02"))},
         p + QString::fromUtf8("« S9\u00A02 » contient un blanc spécial (U+00A0) au lieu d'une espace ordinaire") + fin},
        // The server takes "Œ" for "OE" and "ß" for "ss" in its keys.
        {"ligature dans la liste", {ok(QString::fromUtf8("ŒUF1")), ok("oeuf1")},
         p + QString::fromUtf8("oeuf1 figure déjà à la ligne 1 du classeur sous la forme ŒUF1, que le serveur ne distingue pas de celle-ci. "
                               "Rien n'a été importé.")},
        {"eszett dans la liste", {ok("STRASSE1"), ok(QString::fromUtf8("Straße1"))},
         p + QString::fromUtf8("Straße1 figure déjà à la ligne 1 du classeur sous la forme STRASSE1, que le serveur ne distingue pas de "
                               "celle-ci. Rien n'a été importé.")},
        {"ligature déjà inscrite", {ok("S1"), ok(QString::fromUtf8("Œuf7"))},
         p + QString::fromUtf8("Œuf7 est déjà celui de l'élève Oeuf Sept, inscrit en 5A, sous le matricule OEUF7. Rien n'a été importé.")},
    };
    const QStringList avant = Ecrit();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        Importer(Classeur(QStringLiteral("cas.xlsx"), c.rows), true, QStringLiteral("6B"));
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages().front().text, c.message);
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Ecrit(), avant);
    }

    // A plain space inside a matricule, and accented or lower-case letters, are ordinary.
    DialogTest::Reset();
    // The other side of the rule: neither a blank between other characters nor an accent may be
    // refused, or ordinary matricules could not be imported.
    Importer(Classeur(QStringLiteral("ordinaires.xlsx"), {ok("S9 01"), ok(QString::fromUtf8("Sé02"))}), true, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6B", 2, 2, 0)});
}

TEST_F(StudentWorkbooksTest, LengthsCountCharactersAsTheServerDoes)
{
    // A character outside the basic plane is one character of the column, not two.
    const QString ext = QString::fromUtf8("𠀀");  // U+20000
    // Each of these characters takes two QChars, so the text of 60 has a QString size of 120. A
    // check based on size() would refuse it and would report 122 in place of 61 for the longer
    // one.
    QString soixante, soixanteEtUn;
    for (int i = 0; i < 60; ++i) soixante += ext;
    soixanteEtUn = soixante + ext;
    Importer(Classeur(QStringLiteral("long.xlsx"), {{"L1", soixanteEtUn, "P"}}), true, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Classe de 6B, Ligne 1, colonne B : le nom ne peut dépasser 60 caractères ; 61 ont été saisis. "
                                         "Raccourcissez le texte : rien n'a été enregistré.")});
    DialogTest::Reset();
    Importer(Classeur(QStringLiteral("juste.xlsx"), {{"L1", soixante, "P"}}), true, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6B", 1, 1, 0)});
    // Read back to make sure that the 60 characters were stored whole, neither cut nor replaced by
    // the server.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom FROM personne WHERE mat = 'L1'")).toString(), soixante);
}

// A list that ends before its first student is not an error: the import reports zero rows, writes
// nobody and still sets the head count of the class, in both layouts and with or without the
// search for namesakes.
TEST_F(StudentWorkbooksTest, AnEmptyFirstCellWritesNobodyAndStillRecountsTheClass)
{
    struct Cas {
        bool avec, doublons;
        const char* classe;
        int effectif;  // the attending students of the class
    };
    // 6A holds an excluded student, who is not counted.
    const Cas cas[] = {{true, false, "6A", 3}, {false, true, "6B", 1}, {false, false, "5A", 0}};
    // The same tables as Ecrit without the classes and the journal, because the head counts change
    // in this test, by the line that falsifies them and by the recount.
    const auto eleves = [this] {
        return Dump(QStringLiteral("personne"), QStringLiteral("mat, nom")) + Dump(QStringLiteral("eleve"), QStringLiteral("mat"))
               + Dump(QStringLiteral("photos"), QStringLiteral("matricule")) + Dump(QStringLiteral("tranche_eleve"), QStringLiteral("mat_eleve, id_tranche"));
    };
    const QStringList avant = eleves();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.classe);
        DialogTest::Reset();
        // A false count in every class, set again for each case, so that a recount shows.
        // Afterwards 6A must say 3 (E1, E2 and the student of kOdd, without the excluded E3),
        // while F1A, which is not imported into, keeps its 9.
        Exec(QStringLiteral("UPDATE classe SET effectif = 9"));
        // Column A of row 1 is blank: the rows below it are never read.
        Importer(Classeur(QStringLiteral("vide.xlsx"), {{"  ", "Ombre", "Sans matricule", "M"}, {"X1", "Nom", "P", "M"}}), c.avec,
                 QString::fromLatin1(c.classe), c.doublons);
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages().front().text, Fin(c.classe, 0, 0, 0));
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtInformation);
        EXPECT_EQ(Effectif(QString::fromLatin1(c.classe)), c.effectif);
        EXPECT_EQ(Effectif(QStringLiteral("F1A")), 9);  // other classes are left alone
        EXPECT_EQ(eleves(), avant);
    }
    EXPECT_TRUE(JournalRows().isEmpty());
}

// The same cells go through both layouts and must be stored alike. Blanks and case do not matter
// in either column, an empty sex stays empty, and an empty or blank repeater cell counts as "no".
TEST_F(StudentWorkbooksTest, SexAndRepeaterFlagAsEachLayoutStoresThem)
{
    struct Cas {
        const char *sexe, *redoublant;  // the cells
        const char* stocke;             // sex|repeater as stored
    };
    const Cas cas[] = {{"m", "o", "M|1"}, {"F", "O", "F|1"}, {" f ", "n", "F|0"}, {"", "N", "|0"},
                       {"M", "", "M|0"},  {"m ", " o ", "M|1"}, {" F", "  ", "F|0"}};
    for (const bool avec : {true, false}) {
        SCOPED_TRACE(avec ? "avec matricule" : "sans matricule");
        DialogTest::Reset();
        // Two classes that have no students in the fixture, so the dump of a class holds the
        // imported rows and nothing else.
        const QString classe = avec ? QStringLiteral("5A") : QStringLiteral("F1A");
        Cellules rows;
        QStringList attendu;
        for (int i = 0; i < int(std::size(cas)); ++i) {
            const QString nom = QStringLiteral("Nom%1").arg(i);
            // Written for the layout without matricules: name, first names, sex, date, place,
            // repeater flag. Putting the matricule in front moves every cell one column to the
            // right, which is the other layout.
            QStringList r{nom, QStringLiteral("P"), QString::fromUtf8(cas[i].sexe), QString(), QString(), QString::fromUtf8(cas[i].redoublant)};
            if (avec) r.prepend(QStringLiteral("S%1").arg(i));
            rows << r;
            attendu << nom + QLatin1Char('|') + QString::fromUtf8(cas[i].stocke);
        }
        Importer(Classeur(QStringLiteral("flags.xlsx"), rows), avec, classe);
        EXPECT_EQ(DialogTest::Texts(), QStringList{Fin(classe, 7, 7, 0)});
        // Dump sorts by name, and Nom0 to Nom6 sort in the order of the table. From ten cases on,
        // Nom10 would come before Nom2 and the expected list would have to be sorted too.
        EXPECT_EQ(Dump(QStringLiteral("personne P JOIN eleve E ON E.mat = P.mat"), QStringLiteral("P.nom, E.sexe, E.redoublant"),
                       QStringLiteral("E.idclasse = '%1'").arg(classe)),
                  attendu);
    }
}

// What the server would refuse during the write is refused here before it, with the row and the
// column: a key already taken, whatever its case, or a text longer than its column. A matricule of
// a staff member is taken as well, and its message names no class.
TEST_F(StudentWorkbooksTest, TakenMatriculesAndTextsTooLongAreRefusedByRowAndColumnBeforeAnythingIsWritten)
{
    auto ok = [](const QString& mat) { return QStringList{mat, "Nom", "Prénom", "M"}; };
    const QString p = QStringLiteral("Classe de 6B, Ligne ");
    const QString cent = QString(300, QLatin1Char('n'));
    // Eleven cells, then the nationality in the twelfth, column L of the layout without
    // matricules, with 31 characters for a limit of 30.
    QStringList longueNationalite{"Nom", "P", "", "", "", "", "", "", "", "", "", QString(31, QLatin1Char('x'))};
    // The column named follows the layout: the same name of 300 characters is reported in column B
    // with matricules and in column A without. In "deux fois" the later of the two rows is the one
    // refused, and it points back to row 2.
    const struct {
        const char* nom;
        bool avec;
        Cellules rows;
        QString message;
    } cas[] = {
        {"deux fois", true, {ok("S900001"), ok("S900002"), ok("s900002")},
         p + "3, colonne A, le matricule s900002 figure déjà à la ligne 2 du classeur. Rien n'a été importé."},
        {"inscrit", true, {ok("N1"), ok("e1")},
         p + "2, colonne A, le matricule e1 est déjà celui de l'élève Abena Luc, inscrit en 6A. Rien n'a été importé."},
        {"personnel", true, {ok("P1")}, p + "1, colonne A, le matricule P1 est déjà celui de Mbarga Jean. Rien n'a été importé."},
        {"matricule long", true, {ok(QString(31, QLatin1Char('M')))},
         p + "1, colonne A : le matricule ne peut dépasser 30 caractères ; 31 ont été saisis. Raccourcissez le texte : rien n'a été enregistré."},
        {"nom long", true, {ok("N1"), {"N2", cent, "P"}},
         p + "2, colonne B : le nom ne peut dépasser 60 caractères ; 300 ont été saisis. Raccourcissez le texte : rien n'a été enregistré."},
        {"nom long sans", false, {{"Nom", "P"}, {cent, "P"}},
         p + "2, colonne A : le nom ne peut dépasser 60 caractères ; 300 ont été saisis. Raccourcissez le texte : rien n'a été enregistré."},
        {"nationalité longue sans", false, {longueNationalite},
         p + "1, colonne L : la nationalité ne peut dépasser 30 caractères ; 31 ont été saisis. Raccourcissez le texte : rien n'a été "
             "enregistré."},
    };
    const QStringList avant = Ecrit();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        Importer(Classeur(QStringLiteral("cas.xlsx"), c.rows), c.avec, QStringLiteral("6B"));
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages().front().text, c.message);
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Ecrit(), avant);
    }

    // A list imported a second time is refused at its first row.
    DialogTest::Reset();
    const QString liste = Classeur(QStringLiteral("liste.xlsx"), {ok("S900001"), ok("S900002")});
    Importer(liste, true, QStringLiteral("6B"));
    // Taken between the two imports: the first has to stay and the second must add nothing to it.
    const QStringList apres = Ecrit();
    Importer(liste, true, QStringLiteral("6B"));
    // No Reset between the imports, so the end message of the first and the refusal of the second
    // are both here, in that order.
    EXPECT_EQ(DialogTest::Texts(), (QStringList{Fin("6B", 2, 2, 0),
                                                p + "1, colonne A, le matricule S900001 est déjà celui de l'élève Nom Prénom, inscrit en 6B. Rien "
                                                    "n'a été importé."}));
    EXPECT_EQ(Ecrit(), apres);
}

// These lists pass the check and fail during the write, where a transaction is what protects the
// data. Triggers make the server refuse at two points: at the second student, then at the fee
// instalments once the students are in.
TEST_F(StudentWorkbooksTest, AFailedWriteLeavesNothingOfTheImport)
{
    // The server refuses the second student: the rows before it are rolled back too.
    const QStringList avant = Ecrit();
    // The trigger replaces the matricule of N2 with a null, which the student table does not
    // accept, so N1 goes through and N2 does not.
    Exec(QStringLiteral("CREATE TRIGGER refus_n2 BEFORE INSERT ON eleve FOR EACH ROW SET NEW.mat = IF(NEW.mat = 'N2', NULL, NEW.mat)"));
    Importer(Classeur(QStringLiteral("existant.xlsx"), {{"N1", "Neuf", "Un"}, {"N2", "Neuf", "Deux"}, {"N3", "Neuf", "Trois"}}), true,
             QStringLiteral("6B"));
    // Removed before the checks that can stop the test, and before the second import, which has to
    // fail for its own reason.
    Exec(QStringLiteral("DROP TRIGGER refus_n2"));
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_TRUE(DialogTest::Messages().front().text.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtError);
    EXPECT_EQ(Ecrit(), avant);

    // A failure after the students (the fee instalments) rolls everything back as well.
    DialogTest::Reset();
    Refuse(QStringLiteral("tranche_eleve"), QStringLiteral("INSERT"));
    Importer(Classeur(QStringLiteral("frais.xlsx"), {{"N1", "Neuf", "Un"}}), true, QStringLiteral("6B"));
    // value(0) gives an empty text when no box was shown, so a silent failure is reported as a
    // failed check.
    EXPECT_TRUE(DialogTest::Texts().value(0).contains(QStringLiteral("refus du serveur")));
    Allow(QStringLiteral("tranche_eleve"), QStringLiteral("INSERT"));
    EXPECT_EQ(Ecrit(), avant);
}

// Files that cannot be read as workbooks must end in one error box with the reader's message, and
// write nothing. They range from damaged .xls files to an .xlsx that expands its XML and a plain
// text file under the .xlsx extension.
TEST_F(StudentWorkbooksTest, DamagedOversizedAndHostileWorkbooksAreRefusedWithTheReadersMessage)
{
    const QStringList avant = Ecrit();
    const QStringList fichiers{QStringLiteral("/work/shared/testdata/xls-damaged/objprotect-length.xls"),
                               QStringLiteral("/work/shared/testdata/xls-damaged/second-dimension.xls"),
                               QStringLiteral("/work/shared/testdata/workbooks-real/poi__test-data_spreadsheet_poc-xmlbomb-empty.xlsx")};
    // A text file under a workbook's name.
    QFile faux(Dir.filePath(QStringLiteral("faux.xlsx")));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("nom;prenom\n");
    // Closed so that the text is written to the disk before the import opens the file.
    faux.close();
    for (const QString& f : fichiers + QStringList{faux.fileName()}) {
        // The sample files lie outside the test's folder and are passed over where they are not
        // installed. The text file made above is always there, so the loop has at least one case.
        if (!QFile::exists(f)) continue;
        SCOPED_TRACE(f.toStdString());
        DialogTest::Reset();
        Importer(f, true, QStringLiteral("6B"));
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_TRUE(DialogTest::Messages().front().text.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\nImpossible de lire le classeur ")))
            << DialogTest::Messages().front().text.toStdString();
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtError);
        EXPECT_EQ(Ecrit(), avant);
    }
}

// A full round trip: export 6A, connect to another school year, import the file there and read the
// class again. The list read before the export and the one read after the import must match column
// by column, which ties the layout of the export to that of the import.
TEST_F(StudentWorkbooksTest, ABackupListReadBackInAnotherYearGivesEveryColumnBack)
{
    // E2 gets values in columns that were empty, and E3 loses the nationality, to see both a full
    // row and the default on the way back.
    Exec(QString::fromUtf8("UPDATE eleve SET pere = 'Pierre', dnais = '2011-02-03', lnais = 'Bafia' WHERE mat = 'E2';"
                           "UPDATE personne SET nat = NULL WHERE mat = 'E3'"));
    TExportEleve f;
    f.Preparer();
    ASSERT_EQ(f.DBGridgClasses->rowCount(), 4);  // by label: Cinquième A, Form 1 A, Sixième A, Sixième B
    EXPECT_EQ(f.Classes().at(2).Code, QStringLiteral("6A"));
    f.DBGridgClasses->selectRow(2);
    DialogTest::AnswerPath(Dir.path());
    f.ButtonExporterClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("1 liste(s) de sauvegarde enregistrée(s) dans le dossier « %1 » :\r\n"
                                                              "6A.xlsx : 4 élève(s)")
                                                   .arg(QDir::toNativeSeparators(QDir(Dir.path()).absolutePath()))});
    const QString fichier = Dir.filePath(QStringLiteral("6A.xlsx"));
    // Read while the connection is still on the first year: the same call further down reads the
    // class of the other one.
    const QList<QStringList> original = LireListeSauvegarde(QStringLiteral("6A"));
    ASSERT_EQ(original.size(), 4);  // the excluded student too

    // What a spreadsheet reader sees: one sheet named after the class, text cells from A1.
    const QJsonObject s = SheetOf(DumpWorkbook(fichier, {QStringLiteral("T8000")}));
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), QStringLiteral("6A"));
    EXPECT_EQ(CellOf(s, QStringLiteral("T8000")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("A1")).toString(), QStringLiteral("E1"));
    // The date stored as 2095-03-04 is written day first, in the form the import asks for.
    EXPECT_EQ(ValueOf(s, QStringLiteral("E1")).toString(), QStringLiteral("04/03/2095"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("G2")).toString(), QStringLiteral("O"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("G1")).toString(), QStringLiteral("N"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("M1")).toString(), QStringLiteral("CM"));
    // The students are in order of name, so O'Neil is fourth. His matricule, with a quote and a
    // backslash, has to come through unchanged.
    EXPECT_EQ(ValueOf(s, QStringLiteral("A4")).toString(), kOdd);

    // Another school year with the class, the data module connected to it.
    const QString suivante = AddYear(1);
    const QString base = YearDatabaseName(suivante);
    // The new year gets just what the class depends on: a section, a level and the class. It has
    // none of the students, so the matricules of the file are free there.
    Exec(QString::fromUtf8("INSERT INTO %1.section (id, code, libelle, id_langue) VALUES (1, 'ESG', 'Général', 1);"
                           "INSERT INTO %1.niveau (code, nom, ordre, id_section) VALUES ('6E', 'Sixième', 1, 1);"
                           "INSERT INTO %1.classe (code, lib, niv, id_langue) VALUES ('6A', 'Sixième A', '6E', 1)")
             .arg(QuoteIdentifier(base)));
    TSQLConnection* c = TQDataModule->TQSQLConnection;
    // The connection is closed before its parameters change and opened again after, so that it
    // really moves to the other database. The year of the session is changed with it, because the
    // import takes both.
    c->Close();
    c->SetParams(Server.host, base, Server.user, Server.port, Server.password);
    c->Open();
    Session().Annee = suivante;
    DialogTest::Reset();
    Importer(fichier, true, QStringLiteral("6A"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6A", 4, 4, 0)});
    // Has to be read before the connection goes back to the first year. The checks that follow
    // come after the return, so a failure in them does not leave the data module on the wrong
    // database.
    QList<QStringList> relue = LireListeSauvegarde(QStringLiteral("6A"));
    c->Close();
    c->SetParams(Server.host, YearDb, Server.user, Server.port, Server.password);
    c->Open();
    Session().Annee = Year;

    // Every column comes back; only an empty nationality takes the import's default.
    QList<QStringList> attendu = original;
    // Row index 2 is E3, third by name, and index 12 is column M, the nationality that was set to
    // null above.
    attendu[2][12] = QStringLiteral("CAMEROUNAISE");
    EXPECT_EQ(relue, attendu);
    // All four count as attending: the list has no column for the exclusion, so E3, excluded in
    // the first year, is an ordinary student in the new one.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT effectif FROM %1.classe WHERE code = '6A'").arg(QuoteIdentifier(base))).toInt(), 4);
}

// The form is kept open through the whole test, so each search starts from the state the one
// before left: by code, by level, by label, then by code again.
TEST_F(StudentWorkbooksTest, BackupSearchAndTheClassesExported)
{
    TExportEleve f;
    f.Preparer();
    f.ComboBoxCritereDeRecherche->setCurrentIndex(0);  // Code
    f.Edit1->setText(QStringLiteral("6"));
    ASSERT_EQ(f.Classes().size(), 2);
    // No row selected: the first class of the list.
    DialogTest::AnswerPath(Dir.path());
    f.ButtonExporterClick();
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("6A.xlsx"))));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("6B.xlsx"))));
    // A level; a class without students gives a sheet without values.
    f.ComboBoxCritereDeRecherche->setCurrentIndex(2);
    // Here the criterion is chosen in a list and not typed, hence ComboBox1 in place of Edit1. 5E
    // has the single class 5A, which has no students.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(QStringLiteral("5E")));
    ASSERT_EQ(f.Classes().size(), 1);
    DialogTest::AnswerPath(Dir.path());
    f.ButtonExporterClick();
    const QJsonObject s = SheetOf(DumpWorkbook(Dir.filePath(QStringLiteral("5A.xlsx"))));
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), QStringLiteral("5A"));
    EXPECT_TRUE(FilledCells(s).isEmpty());
    // Refusals.
    DialogTest::Reset();
    // An empty path stands for a folder dialog closed without a choice.
    DialogTest::AnswerPath(QString());
    f.ButtonExporterClick();
    f.ComboBoxCritereDeRecherche->setCurrentIndex(1);
    // No class has this label, so the refusal is expected before any folder is asked for, and no
    // path is queued for it.
    f.Edit1->setText(QStringLiteral("Aucune"));
    f.ButtonExporterClick();
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Impossible d'ouvrir le répertoire", "Vous devez sélectionner au moins une classe."}));
    // A folder that does not take the list: said alone, as a warning naming the file, the folder and why.
    DialogTest::Reset();
    f.ComboBoxCritereDeRecherche->setCurrentIndex(0);
    f.Edit1->setText(QStringLiteral("6"));
    // A path inside the temporary folder that is never created, so the save fails on every system
    // without depending on access rights.
    const QString absent = Dir.filePath(QStringLiteral("absent"));
    DialogTest::AnswerPath(absent);
    f.ButtonExporterClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Impossible d'enregistrer le classeur « 6A.xlsx » dans le dossier « %1 ».\n"
                                                              "Le dossier n'existe pas.")
                                                   .arg(QDir::toNativeSeparators(absent))});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
}

TEST_F(StudentWorkbooksTest, SeveralSelectedClassesGiveOneWorkbookEachNamedAfterItsClass)
{
    TExportEleve f;
    f.Preparer();
    // By label: Cinquième A, Form 1 A, Sixième A, Sixième B; three of them selected.
    ASSERT_EQ(f.Classes().size(), 4);
    // Selected in the order 3, 0, 2 on purpose: the message must follow the order of the list, 5A,
    // 6A, 6B, and not that of the clicks. Select with Rows adds a whole row and keeps the earlier
    // ones, as a click with Ctrl does.
    for (int row : {3, 0, 2})
        f.DBGridgClasses->selectionModel()->select(f.DBGridgClasses->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    DialogTest::AnswerPath(Dir.path());
    f.ButtonExporterClick();
    // One box: the folder, each file in the order written and how many students it lists.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("3 liste(s) de sauvegarde enregistrée(s) dans le dossier « %1 » :\r\n"
                                                              "5A.xlsx : 0 élève(s)\r\n6A.xlsx : 4 élève(s)\r\n6B.xlsx : 1 élève(s)")
                                                   .arg(QDir::toNativeSeparators(QDir(Dir.path()).absolutePath()))});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtInformation);
    // Reads the folder and not the message: three files, and nothing for F1A, which was not
    // selected.
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.xls*")}, QDir::Files, QDir::Name),
              (QStringList{"5A.xlsx", "6A.xlsx", "6B.xlsx"}));
    // Each workbook: one worksheet named after its class, its students by name from row 1.
    struct Attendu {
        const char* classe;
        QStringList colonneA;
    };
    const Attendu attendus[] = {{"5A", {}}, {"6A", {"E1", "E2", "E3", kOdd}}, {"6B", {"E5"}}};
    for (const Attendu& a : attendus) {
        SCOPED_TRACE(a.classe);
        const QJsonObject d = DumpWorkbook(Dir.filePath(QString::fromLatin1(a.classe) + QStringLiteral(".xlsx")));
        ASSERT_EQ(d.value(QStringLiteral("sheets")).toArray().size(), 1);
        const QJsonObject s = SheetOf(d);
        EXPECT_EQ(s.value(QStringLiteral("title")).toString(), QString::fromLatin1(a.classe));
        QStringList colonneA;
        // Goes one row past the four students of 6A, so that a fifth value in column A would be
        // seen.
        for (int r = 1; r <= 5; ++r) {
            const QJsonValue v = ValueOf(s, QStringLiteral("A%1").arg(r));
            if (!v.isNull() && !v.isUndefined()) colonneA << v.toString();
        }
        EXPECT_EQ(colonneA, a.colonneA);
    }
    // The search by code compares as the server does, whatever the case typed.
    f.ComboBoxCritereDeRecherche->setCurrentIndex(0);
    // The class is F1A and the search is typed in lower case.
    f.Edit1->setText(QStringLiteral("f"));
    ASSERT_EQ(f.Classes().size(), 1);
    EXPECT_EQ(f.Classes().front().Code, QStringLiteral("F1A"));
    EXPECT_TRUE(JournalRows().isEmpty());
}

// The formatted list is checked through a separate reader and not through the classes that wrote
// it, so that an error shared by writing and reading cannot hide. The values, the styles, the page
// settings and the picture are taken in turn from the same dump.
TEST_F(StudentWorkbooksTest, FormattedListAsASpreadsheetReaderSeesIt)
{
    QImage logo(20, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    // The picture goes into the statement as a hexadecimal literal, which carries its bytes
    // without any quoting.
    Exec(QString::fromUtf8("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville, logo) VALUES "
                           "('Lycée de Nkol', 'Nkol High School', 'Travail', 'Work', '12', '222', 'Yaoundé', 0x%1)")
             .arg(QString::fromLatin1(bmp.toHex())));
    TBackupToExcelForm f;
    f.Preparer();
    Choisir(f.ComboBoxClasse, QStringLiteral("6A"));
    f.BitBtn3Click();
    // A successful list shows no box: the file is simply opened, once, as the next checks say.
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(f.Fichier.isEmpty());
    EXPECT_EQ(DocumentTest::Opened(), QStringList{f.Fichier});

    // These four cells hold no value, so they are asked for by name to have their format and
    // borders in the dump.
    const QJsonObject d = DumpWorkbook(f.Fichier, {QStringLiteral("A13"), QStringLiteral("D8"), QStringLiteral("B5"), QStringLiteral("T8000")});
    const QJsonObject s = SheetOf(d);
    EXPECT_EQ(s.value(QStringLiteral("merged")).toArray().toVariantList(),
              (QVariantList{"A1:C1", "A2:C2", "A3:C3", "A4:C4", "D1:F1", "D2:F2", "D3:F3", "D4:F4"}));
    // Pairs of a cell and its text, read two by two below.
    const QStringList entete{"A1", "Lycée de Nkol", "D1", "Nkol High School", "A2", "Travail", "D2", "Work",
                             "A3", "B.P. 12 Tél. 222 Yaoundé", "D3", "PO Box 12 Phone 222 Yaoundé",
                             "A4", "Année scolaire: " + Year, "D4", "Academic year: " + Year,
                             "C6", "Classe : 6A - Sixième A", "A8", "N°", "B8", "Mat", "C8", "Noms et Prénoms"};
    for (int i = 0; i < entete.size(); i += 2) EXPECT_EQ(ValueOf(s, entete[i]).toString(), entete[i + 1]) << entete[i].toStdString();
    EXPECT_TRUE(CellOf(s, QStringLiteral("C6")).value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(CellOf(s, QStringLiteral("C6")).value(QStringLiteral("underline")).toString(), QStringLiteral("single"));
    EXPECT_TRUE(CellOf(s, QStringLiteral("A8")).value(QStringLiteral("bold")).toBool());
    EXPECT_FALSE(CellOf(s, QStringLiteral("A9")).value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(CellOf(s, QStringLiteral("A9")).value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(CellOf(s, QStringLiteral("B5")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    // The whole area A1:T8000: Arial 10, text, rows of 12.5 points.
    EXPECT_EQ(CellOf(s, QStringLiteral("T8000")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    EXPECT_EQ(CellOf(s, QStringLiteral("T8000")).value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(CellOf(s, QStringLiteral("T8000")).value(QStringLiteral("size")).toDouble(), 10);
    for (const char* ligne : {"1", "8", "8000"})
        EXPECT_EQ(s.value(QStringLiteral("heights")).toObject().value(QLatin1String(ligne)).toDouble(), 12.5) << ligne;
    // The class in alphabetical order from row 9, the excluded student included.
    const QStringList liste{"1", "E1", "Abena Luc", "2", "E2", "Bella Ines", "3", "E3", "Cheng Li", "4", kOdd, "O'Neil Ann"};
    for (int i = 0; i < liste.size(); ++i)
        EXPECT_EQ(ValueOf(s, QStringLiteral("%1%2").arg(QChar('A' + i % 3)).arg(9 + i / 3)).toString(), liste[i]);
    // Borders on A8:C12 only.
    const QJsonArray plein{"thin", "thin", "thin", "thin"};
    EXPECT_EQ(CellOf(s, QStringLiteral("A8")).value(QStringLiteral("border")).toArray(), plein);
    EXPECT_EQ(CellOf(s, QStringLiteral("C12")).value(QStringLiteral("border")).toArray(), plein);
    EXPECT_NE(CellOf(s, QStringLiteral("A13")).value(QStringLiteral("border")).toArray(), plein);
    EXPECT_NE(CellOf(s, QStringLiteral("D8")).value(QStringLiteral("border")).toArray(), plein);
    EXPECT_TRUE(ValueOf(s, QStringLiteral("D8")).isNull());
    const QJsonObject w = s.value(QStringLiteral("widths")).toObject();
    EXPECT_NEAR(w.value(QStringLiteral("C")).toDouble(), 36, 1);
    EXPECT_NEAR(w.value(QStringLiteral("A")).toDouble(), 4, 1);
    // Margins in inches: left, right, top, bottom, header, footer.
    const QJsonArray marges = s.value(QStringLiteral("margins")).toArray();
    // Half a point given in inches, 0.5 / 72 or about 0.0069, which is why the tolerance has to be
    // as fine as 0.0001.
    const double attendues[] = {0, 0, 0.5 / 72, 0.5 / 72, 0, 0};
    ASSERT_EQ(marges.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(marges[i].toDouble(), attendues[i], 1e-4) << i;
    // The logo, embedded, 64 points square.
    const QJsonArray pictures = d.value(QStringLiteral("pictures")).toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures[0].toObject().value(QStringLiteral("embedded")).toBool());
    // The file gives sizes in EMU, of which a point has 12700.
    EXPECT_EQ(pictures[0].toObject().value(QStringLiteral("cx")).toInt(), 64 * 12700);
    EXPECT_EQ(pictures[0].toObject().value(QStringLiteral("cy")).toInt(), 64 * 12700);
    // At 180 points from the left (over columns A and B, 33 and 54 pixels wide at 96 dots per inch,
    // into C) and 8 points from the top.
    const QJsonObject image = pictures[0].toObject();
    // Columns are counted from 0 here, so 2 is column C. Columns A and B take 87 pixels, or 65.25
    // points at 0.75 point per pixel, which leaves about 114.75 points inside C to reach 180.
    EXPECT_EQ(image.value(QStringLiteral("col")).toInt(), 2);
    EXPECT_NEAR((33 + 54) * 0.75 + image.value(QStringLiteral("colOff")).toDouble() / 12700, 180, 1);
    EXPECT_EQ(image.value(QStringLiteral("row")).toInt(), 0);
    EXPECT_NEAR(image.value(QStringLiteral("rowOff")).toDouble() / 12700, 8, 1);
}

// A band has two blocks side by side, A to C and then D to F, of 58 students each from row 9 to
// row 66. Student 59 starts the right block at D9, 116 ends it at D66, and 117 goes back to the
// left at A67.
TEST_F(StudentWorkbooksTest, FormattedListRunsInTwoBlocksPerBandOf58Rows)
{
    struct Cas {
        int eleves;
        QStringList remplies;     // cells that must hold the given number
        QStringList vides;        // cells that must be empty
        QList<TCellRange> cadres;  // framed corners
        QStringList nonCadrees;
    };
    // The sizes sit around the changes of block. With exactly 58 students the titles of the right
    // block are already written and framed at D8:F8, though nobody is in it; with 57 they are not.
    const std::vector<Cas> cas = {
        {1, {"A9=1"}, {"A10", "D8"}, {TCellRange(8, 1, 9, 3)}, {"A10", "D8"}},
        {57, {"A65=57"}, {"A66", "D8"}, {TCellRange(8, 1, 65, 3)}, {"A66", "D9"}},
        {58, {"A66=58", "D8=N°", "F8=Noms et Prénoms"}, {"D9", "A67"}, {TCellRange(8, 1, 66, 3), TCellRange(8, 4, 8, 6)}, {"D9", "A67"}},
        {59, {"A66=58", "D9=59"}, {"D10", "A67"}, {TCellRange(8, 1, 66, 3), TCellRange(8, 4, 9, 6)}, {"D10", "A67"}},
        {117, {"D66=116", "A67=117"}, {"D67", "A68"}, {TCellRange(8, 1, 67, 3), TCellRange(8, 4, 66, 6)}, {"A68", "D67"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.eleves);
        QList<TEleveListeFormatee> eleves;
        for (int i = 1; i <= c.eleves; ++i) eleves << TEleveListeFormatee{QStringLiteral("M%1").arg(i), QStringLiteral("Nom"), QStringLiteral("P")};
        // The sheet is filled and read in memory, without a file or a database, which keeps 117
        // students cheap to test.
        TWorksheet s(QStringLiteral("6A"));
        RemplirListeFormatee(s, std::nullopt, Year, QStringLiteral("6A"), QStringLiteral("Sixième A"), eleves);
        auto cellule = [&s](const QString& ref) { return TCellRange::Parse(ref); };
        for (const QString& r : c.remplies) {
            // "A66=58" is split at the equals sign into the cell and the text expected in it.
            // Numbers are compared as text.
            const QStringList kv = r.split(QLatin1Char('='));
            const TCellRange at = cellule(kv[0]);
            EXPECT_EQ(s.Value(at.Row1, at.Col1).toString(), kv[1]) << r.toStdString();
        }
        for (const QString& r : c.vides) {
            const TCellRange at = cellule(r);
            // isValid tells a cell never written from one holding an empty text, so a block that
            // wrote blanks would fail.
            EXPECT_FALSE(s.Value(at.Row1, at.Col1).isValid()) << r.toStdString();
        }
        // The first and the last cell of each frame are looked at, which fixes its extent; the
        // cells just outside are checked below. A style that says nothing about borders counts as
        // having none.
        for (const TCellRange& k : c.cadres)
            for (const auto& [row, col] : {std::pair{k.Row1, k.Col1}, std::pair{k.Row2, k.Col2}})
                EXPECT_TRUE(s.StyleAt(row, col).Borders.value_or(false)) << row << "," << col;
        for (const QString& r : c.nonCadrees) {
            const TCellRange at = cellule(r);
            EXPECT_FALSE(s.StyleAt(at.Row1, at.Col1).Borders.value_or(false)) << r.toStdString();
        }
        // Without the school's row, no identity and no picture.
        EXPECT_FALSE(s.Value(1, 1).isValid());
    }
}

// A true .xls holds dates and numbers as typed cells, where the other tests write texts. The date
// must arrive as 5 March 2012 and the telephone as 699123456, without decimals or an exponent.
TEST_F(StudentWorkbooksTest, AnXlsListWithDateAndNumberCellsReadsAsTheWorkstationShowsThem)
{
    const QString f = Dir.filePath(QStringLiteral("liste.xls"));
    // xlwt counts rows and columns from 0, so write(0, 3) is D1, the date of birth in the layout
    // without matricules. The second row stops at the sex: its missing cells read as empty and
    // give a null date, a 0 and an empty telephone.
    RunPython({f}, R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook()
s = wb.add_sheet("6B")
date = xlwt.easyxf(num_format_str="dd/mm/yyyy")
s.write(0, 0, "Ndjomo"); s.write(0, 1, "Alice"); s.write(0, 2, "F")
s.write(0, 3, datetime.date(2012, 3, 5), date); s.write(0, 4, "Mbalmayo"); s.write(0, 5, "o"); s.write(0, 6, 699123456)
s.write(1, 0, "Essomba"); s.write(1, 1, "Yves"); s.write(1, 2, "M")
wb.save(sys.argv[1])
)PY");
    Importer(f, false, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6B", 2, 2, 0)});
    EXPECT_EQ(Dump(QStringLiteral("personne P JOIN eleve E ON E.mat = P.mat"), QStringLiteral("P.nom, E.dnais, E.lnais, E.redoublant, P.tel"),
                   QStringLiteral("E.idclasse = '6B' AND P.mat <> 'E5'")),
              (QStringList{"Essomba|NULL||0|", "Ndjomo|2012-03-05|Mbalmayo|1|699123456"}));
}

// The first row is compared with the titles one expects in the columns that have a form of their
// own: matricule, sex, date of birth, repeater. Names and places are free text, so "Nom" in a name
// column is no sign of a title, and the message lists just the cells that gave the row away.
TEST_F(StudentWorkbooksTest, AFirstRowOfColumnTitlesIsRefusedInEitherLayoutAndWritesNothing)
{
    const struct {
        const char* nom;
        bool avec;
        QStringList ligne1;
        QString titres;  // the cells named by the refusal
    } cas[] = {
        {"avec", true, {"Matricule", "Nom", "Prénoms", "Sexe", "Date de naissance", "Lieu de naissance", "Redoublant"},
         "« Matricule » en colonne A, « Sexe » en colonne D, « Date de naissance » en colonne E, « Redoublant » en colonne G"},
        {"sans", false, {"NOM", "PRENOM(S)", "SEXE", "DATE DE NAISSANCE :", "LIEU", "REDOUBLANT"},
         "« SEXE » en colonne C, « DATE DE NAISSANCE : » en colonne D, « REDOUBLANT » en colonne F"},
        {"date seule", false, {"Ndi", "Paul", "M", "Né(e) le"}, "« Né(e) le » en colonne D"},
        {"matricule seul", true, {"N° matricule", "Nom", "Prénom"}, "« N° matricule » en colonne A"},
    };
    const QStringList avant = Ecrit();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        // The row under the titles has a matricule even in the cases without, where it would be
        // refused too. The message expected shows that the title row is reported first.
        const QString f = Classeur(QStringLiteral("titres.xlsx"), {c.ligne1, {"T1", "Talla", "Jean", "M", "", "", "N"}});
        Importer(f, c.avec, QStringLiteral("6B"));
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages().front().text,
                  QStringLiteral("La ligne 1 du classeur ") + f + QStringLiteral(" ressemble à une ligne de titres de colonnes (") + c.titres
                      + QStringLiteral(").\r\nLa liste n'a pas de ligne de titres : supprimez cette ligne, le premier élève doit être à la "
                                       "ligne 1. Rien n'a été importé.\r\nColonnes attendues : ")
                      + ColonnesAttendues(c.avec ? TDispositionListe::AvecMatricule : TDispositionListe::SansMatricule) + QLatin1Char('.'));
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Ecrit(), avant);
    }
    // A student whose names are also words is no title row: only the columns of a form of their own
    // are looked at.
    DialogTest::Reset();
    // A student really called "Nom Prénom", born in "Tuteur": his sex and repeater cells are good,
    // so he is imported.
    Importer(Classeur(QStringLiteral("noms.xlsx"), {{"Nom", "Prénom", "M", "", "Tuteur", "N"}}), false, QStringLiteral("6B"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{Fin("6B", 1, 1, 0)});
}

// A list whose columns are not where the chosen layout reads them (a list with matricules imported
// as one without, or the reverse; the sex and the date of birth swapped) is refused as such before
// any row is checked: the warning says which layout was expected, what was found and the columns
// expected; nothing is written. A slip in one row among good ones is still told by its row.
TEST_F(StudentWorkbooksTest, AListLaidOutOtherwiseThanChosenIsRefusedAsSuchAndWritesNothing)
{
    // The same two students in both layouts, the second list being the first without its column A.
    // A list imported under the wrong choice then has its columns off by exactly one.
    const Cellules avecMatricules{{"M1", "Ngono", "Awa", "F", "05/03/2012", "Douala", "N"},
                                  {"M2", "Talla", "Jean", "M", "12/01/2011", "", "O"}};
    const Cellules sansMatricules{{"Ngono", "Awa", "F", "05/03/2012", "Douala", "N"}, {"Talla", "Jean", "M", "12/01/2011", "", "O"}};
    // The message says what the columns look like, with an example from row 1, and then which
    // column holds the wrong kind of value. With sex and date swapped the list matches neither
    // layout, so just the two faulty columns are named.
    const struct {
        const char* nom;
        bool avec;  // the choice "Élèves avec matricule"
        Cellules rows;
        QString trouve;
    } cas[] = {
        {"avec matricules, importée sans", false, avecMatricules,
         "ses colonnes sont celles d'une liste avec matricules (à la ligne 1 : « M1 » en colonne A (un matricule), le sexe « F » en "
         "colonne D, la date de naissance « 05/03/2012 » en colonne E) ; la colonne D, celle de la date de naissance, contient des "
         "sexes (M ou F) (« F » à la ligne 1)"},
        {"sans matricules, importée avec", true, sansMatricules,
         "ses colonnes sont celles d'une liste sans matricules (à la ligne 1 : « Ngono » en colonne A (un nom), le sexe « F » en "
         "colonne C, la date de naissance « 05/03/2012 » en colonne D) ; la colonne D, celle du sexe, contient des dates "
         "(« 05/03/2012 » à la ligne 1)"},
        {"sexe et date échangés", true, {{"M1", "Ngono", "Awa", "05/03/2012", "F"}, {"M2", "Talla", "Jean", "12/01/2011", "M"}},
         "la colonne D, celle du sexe, contient des dates (« 05/03/2012 » à la ligne 1) ; la colonne E, celle de la date de "
         "naissance, contient des sexes (M ou F) (« F » à la ligne 1)"},
    };
    const QStringList avant = Ecrit();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        const QString f = Classeur(QStringLiteral("disposition.xlsx"), c.rows);
        Importer(f, c.avec, QStringLiteral("6B"));
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages().front().text,
                  QStringLiteral("Le classeur ") + f + QStringLiteral(" ne semble pas disposé comme une liste ")
                      + (c.avec ? QStringLiteral("avec") : QStringLiteral("sans")) + QStringLiteral(" matricules : ") + c.trouve
                      + QStringLiteral(".\r\nVérifiez le choix « Élèves avec matricule » et l'ordre des colonnes. Rien n'a été importé."
                                       "\r\nColonnes attendues : ")
                      + ColonnesAttendues(c.avec ? TDispositionListe::AvecMatricule : TDispositionListe::SansMatricule) + QLatin1Char('.'));
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Ecrit(), avant);
    }
    // Each list under its own choice goes in whole.
    DialogTest::Reset();
    Importer(Classeur(QStringLiteral("avec.xlsx"), avecMatricules), true, QStringLiteral("6B"));
    // The same two names go into a second class without a question, because Importer leaves the
    // search for namesakes off unless asked.
    Importer(Classeur(QStringLiteral("sans.xlsx"), sansMatricules), false, QStringLiteral("5A"));
    EXPECT_EQ(DialogTest::Texts(), (QStringList{Fin("6B", 2, 2, 0), Fin("5A", 2, 2, 0)}));
}

TEST_F(StudentWorkbooksTest, TheFormShowsTheColumnsOfTheChosenLayoutInOrder)
{
    TImportEleveFromExcel f;
    f.Preparer();
    // Found by its object name, so renaming the label in the form breaks this test at the next
    // line and not with a null pointer.
    auto* label = f.findChild<QLabel*>(QStringLiteral("LabelColonnesAttendues"));
    ASSERT_NE(label, nullptr);
    const QString avec = QStringLiteral("A matricule, B nom, C prénoms, D sexe (M ou F), E date de naissance (jj/mm/aaaa), F lieu de "
                                        "naissance, G redoublant (O ou N), H téléphone, I adresse, J père, K mère, L tuteur, M nationalité");
    const QString sans = QStringLiteral("A nom, B prénoms, C sexe (M ou F), D date de naissance (jj/mm/aaaa), E lieu de naissance, F "
                                        "redoublant (O ou N), G téléphone, H adresse, I père, J mère, K tuteur, L nationalité");
    const QString debut = QStringLiteral("Colonnes attendues, sans ligne de titres (le premier élève à la ligne 1) : ");
    // Checked before any choice is made: the form opens on the layout with matricules and the
    // label must agree with it from the start.
    EXPECT_EQ(label->text(), debut + avec + QLatin1Char('.'));
    // Changing the index is all the test does, so the label has to follow the box by itself. Going
    // back to 0 below shows that it follows in both directions.
    f.ComboBoxMatriculePresent->setCurrentIndex(1);
    EXPECT_EQ(label->text(), debut + sans + QLatin1Char('.'));
    f.ComboBoxMatriculePresent->setCurrentIndex(0);
    EXPECT_EQ(label->text(), debut + avec + QLatin1Char('.'));
}
