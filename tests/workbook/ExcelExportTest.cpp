// Excel exports of a dataset and of the end-of-year decision list, checked in a real spreadsheet
// reader: layout, types, text format, refusals, sheet names.

#include "DbTest.h"
#include "SpreadsheetReader.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDecisionEleve.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

// A class list: texts with leading zeros and accents, a real, a date, an integer, nulls.
void FillStudents(TDataSet& ds)
{
    // The nulls are typed, and there are three of them: the average and the birth date of the
    // second record, the name of the third. That leaves 18 - 3 = 15 filled cells when the six
    // fields are exported. The birth dates and averages are real QDate and double values, so the
    // tests can tell a kept type from a text.
    ds.SetData({QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("moyenne"), QStringLiteral("dnais"),
                QStringLiteral("id_section"), QStringLiteral("ordre_niveau")},
               {
                   {QStringLiteral("00123"), QStringLiteral("NGÔ Ébène"), 12.5, QDate(2008, 3, 5), 1, 6},
                   {QStringLiteral("0456"), QStringLiteral("O'NEIL \"Zoé\""), QVariant(QMetaType::fromType<double>()),
                    QVariant(QMetaType::fromType<QDate>()), 2, 6},
                   {QStringLiteral("A789"), QVariant(QMetaType::fromType<QString>()), 9.75, QDate(2007, 12, 31), 1, 7},
               });
}

// Returns the message of the Exception that `f` throws. When nothing is thrown it gives a fixed
// text that matches no expected refusal, so a refusal that did not happen fails the caller's
// comparison. Exceptions of other types pass through and fail the test.
QString ExceptionText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message;
    }
    return QStringLiteral("(rien levé)");
}

} // namespace

class ExcelExportTest : public QtTest {
protected:
    // The path the export is expected to build from the chosen folder and the name it was given,
    // with the extension added.
    QString Book(const QString& name) const { return QDir(dir.path()).filePath(name + QStringLiteral(".xlsx")); }
    QTemporaryDir dir;
    TClientDataSet ds;
};

// Follows one export with title and header from the dialog to the saved cells: the message shown,
// the title's font, the header row, the type of each column and the edges of the text format.
TEST_F(ExcelExportTest, DataSetWithHeaderAsSpreadsheetSeesIt)
{
    FillStudents(ds);
    // The export asks for its folder through a dialog, so the answer has to be scripted before the
    // call.
    DialogTest::AnswerPath(dir.path());
    // The excluded fields are one list separated by semicolons. ID_SECTION and Ordre_Niveau must
    // match id_section and ordre_niveau whatever their case, and a name that is not in the dataset
    // is ignored. With the last argument false, the title and the header are written.
    ExportDataSetToExcel(&ds, QStringLiteral("Liste_6A"), QStringLiteral("LISTE DES ÉLÈVES DE 6e A"),
                         QStringLiteral("ID_SECTION;Ordre_Niveau;absent"), false);

    const QString path = Book(QStringLiteral("Liste_6A"));
    // The file, then what it holds and how many rows.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Vos données ont été exportées vers le fichier Excel ayant pour nom \r\n") + path +
                                               QStringLiteral("\r\nLISTE DES ÉLÈVES DE 6e A (3 ligne(s)).")});
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtInformation);

    // C200, C201 and D1 hold no value, and are named here because their format is checked at the
    // end of the test.
    const QJsonObject s = SheetOf(DumpWorkbook(path, {QStringLiteral("C200"), QStringLiteral("C201"), QStringLiteral("D1"),
                                                      QStringLiteral("A4")}));
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), QStringLiteral("Liste_6A"));
    const QJsonObject a1 = CellOf(s, QStringLiteral("A1"));
    EXPECT_EQ(a1.value(QStringLiteral("v")).toString(), QStringLiteral("LISTE DES ÉLÈVES DE 6e A"));
    EXPECT_EQ(a1.value(QStringLiteral("font")).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(a1.value(QStringLiteral("size")).toDouble(), 12.0);
    EXPECT_TRUE(a1.value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(a1.value(QStringLiteral("align")).toString(), QStringLiteral("center"));

    // Header on row 4 without the excluded fields (no empty column), records from row 5.
    EXPECT_EQ(FilledCells(s), (QStringList{"A1", "A4", "A5", "A6", "A7", "B4", "B5", "B6", "C4", "C5", "C7", "D4", "D5", "D7"}));
    const QStringList header{"mat", "nom", "moyenne", "dnais"};
    // The address is built from the column index: c = 0 gives A4 and c = 3 gives D4. Four
    // consecutive columns show that leaving out two fields did not open a gap.
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(ValueOf(s, QStringLiteral("%1%2").arg(QChar('A' + c)).arg(4)).toString(), header[c]);
    EXPECT_FALSE(CellOf(s, QStringLiteral("A4")).value(QStringLiteral("bold")).toBool());

    // Texts keep their leading zeros and accents as text; numbers and dates keep their type.
    const QJsonObject a5 = CellOf(s, QStringLiteral("A5"));
    // The value, the stored type and the format are checked apart: "00123" turned into the number
    // 123 would lose its zeros, and a text format alone does not show that the cell holds a text.
    EXPECT_EQ(a5.value(QStringLiteral("v")).toString(), QStringLiteral("00123"));
    EXPECT_EQ(a5.value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    EXPECT_EQ(a5.value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("A6")).toString(), QStringLiteral("0456"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("B5")).toString(), QStringLiteral("NGÔ Ébène"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("B6")).toString(), QStringLiteral("O'NEIL \"Zoé\""));
    // C5 lies inside the range that carries the text format, yet its stored type must stay
    // numeric, so that 12.5 can still be computed with.
    EXPECT_EQ(CellOf(s, QStringLiteral("C5")).value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    EXPECT_EQ(ValueOf(s, QStringLiteral("C5")).toDouble(), 12.5);
    EXPECT_EQ(ValueOf(s, QStringLiteral("C7")).toDouble(), 9.75);
    // A date without a time comes back from the reader as midnight of that day.
    EXPECT_TRUE(CellOf(s, QStringLiteral("D5")).value(QStringLiteral("is_date")).toBool());
    EXPECT_EQ(ValueOf(s, QStringLiteral("D5")).toString(), QStringLiteral("2008-03-05T00:00:00"));

    // Only A1:C200 carry the text format.
    EXPECT_EQ(CellOf(s, QStringLiteral("C200")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    // C201 is one row below the formatted range and D1 one column to its right, so together with
    // C200 they pin both edges.
    EXPECT_EQ(CellOf(s, QStringLiteral("C201")).value(QStringLiteral("fmt")).toString(), QStringLiteral("General"));
    EXPECT_EQ(CellOf(s, QStringLiteral("D1")).value(QStringLiteral("fmt")).toString(), QStringLiteral("General"));
}

TEST_F(ExcelExportTest, WithoutHeaderRecordsStartOnRowOne)
{
    FillStudents(ds);
    ds.Last();  // the export starts from the first record whatever the position
    DialogTest::AnswerPath(dir.path());
    // The last argument set to true drops the title and the header, which is why the title passed
    // here must not appear in the sheet.
    ExportDataSetToExcel(&ds, QStringLiteral("LISTE_ELEVES_6_A"), QStringLiteral("titre ignoré"), QString(), true);

    const QJsonObject s = SheetOf(DumpWorkbook(Book(QStringLiteral("LISTE_ELEVES_6_A"))));
    // The first record is on row 1 although the cursor stood on the last one when the export
    // began.
    EXPECT_EQ(ValueOf(s, QStringLiteral("A1")).toString(), QStringLiteral("00123"));
    EXPECT_FALSE(CellOf(s, QStringLiteral("A1")).value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(ValueOf(s, QStringLiteral("A3")).toString(), QStringLiteral("A789"));
    // F is the sixth field, ordre_niveau, and row 3 the third record, whose value is 7. Reaching
    // column F shows that an empty exclusion list keeps every field.
    EXPECT_EQ(ValueOf(s, QStringLiteral("F3")).toDouble(), 7.0);  // nothing excluded
    EXPECT_EQ(FilledCells(s).size(), 15);  // 3 rows of 6 fields, the three nulls left empty
    // Dropping the first character of an address leaves its row, "F3" giving 3. This holds because
    // the six columns have one-letter names. Three records fill rows 1 to 3, so a cell on row 4
    // would be a header or a shifted record.
    for (const QString& cell : FilledCells(s)) EXPECT_NE(cell.mid(1).toInt(), 4) << cell.toStdString();
}

TEST_F(ExcelExportTest, EmptyDataSetGivesTitleAndFieldNames)
{
    // Fields without a single record: the export must still succeed and leave a sheet with its
    // title on row 1 and its field names on row 4.
    ds.SetData({QStringLiteral("Matricule"), QStringLiteral("Noms et Prénoms")}, {});
    DialogTest::AnswerPath(dir.path());
    ExportDataSetToExcel(&ds, QStringLiteral("Vide"), QStringLiteral("Aucun"), QString(), false);
    const QJsonObject s = SheetOf(DumpWorkbook(Book(QStringLiteral("Vide"))));
    EXPECT_EQ(FilledCells(s), (QStringList{"A1", "A4", "B4"}));
    EXPECT_EQ(ValueOf(s, QStringLiteral("B4")).toString(), QStringLiteral("Noms et Prénoms"));
}

// Goes through the refusals in turn, then a name holding separators. One folder serves the whole
// test, so the file made for the second refusal is still there for the later ones.
TEST_F(ExcelExportTest, RefusalsLeaveFilesAsTheyAre)
{
    FillStudents(ds);
    // No folder chosen.
    DialogTest::AnswerPath(QString());
    // An empty answer stands for a dialog closed without a choice.
    EXPECT_EQ(ExceptionText([&] { ExportDataSetToExcel(&ds, QStringLiteral("x"), QString(), QString(), false); }),
              QStringLiteral("Impossible d'ouvrir le répertoire"));

    // An existing file is refused with its path and kept.
    const QString path = Book(QStringLiteral("Promus_2019_2020_6A"));
    // The file is given known bytes that are not a workbook, so that an overwritten or emptied
    // file shows when it is read back below.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("déjà là");
    f.close();
    DialogTest::AnswerPath(dir.path());
    EXPECT_EQ(ExceptionText([&] { ExportDataSetToExcel(&ds, QStringLiteral("Promus_2019_2020_6A"), QString(), QString(), false); }),
              QStringLiteral("Le fichier destination :") + path + QStringLiteral("Existe déjà."));
    DialogTest::AnswerPath(dir.path());
    QList<TDecisionEleve*> list;
    TDecisionEleve one(QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("N"), QStringLiteral("P"),
                       QStringLiteral("M"), QStringLiteral("01/01/2010"), 8);
    // The list holds the address of a local object, which therefore has to live until the export
    // returns.
    list << &one;
    EXPECT_EQ(ExceptionText([&] { ExportDecisionElevesToExcel(list, QString(), QStringLiteral("Promus_2019_2020_6A")); }),
              QStringLiteral("Le fichier destination :") + path + QStringLiteral("Existe déjà."));
    // Read after both exports were refused, so the check covers the dataset export and the
    // decision export together.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("déjà là"));
    f.close();

    // A separator in the name does not lead out of the chosen folder.
    DialogTest::AnswerPath(dir.path());
    // Each slash becomes an underscore, so "../6e/A" gives the plain file name ".._6e_A" inside
    // the chosen folder. The dots may stay: without a separator they are ordinary characters of a
    // name.
    ExportDataSetToExcel(&ds, QStringLiteral("../6e/A"), QString(), QString(), true);
    EXPECT_TRUE(QFile::exists(Book(QStringLiteral(".._6e_A"))));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("../6e/A.xlsx"))));
    // The refusals are thrown to the caller and not shown, so three refused exports and one that
    // succeeded leave a single message.
    EXPECT_EQ(DialogTest::Texts().size(), 1);  // only the successful export told the user
}

// A folder that does not take the workbook: refused before anything is written, alone (a refusal,
// never under "Une erreur est survenue"), in French, naming the file, the folder and why; nothing
// is left in it. Replacing the folder by a file stops root as well as anyone; a folder made
// read-only stops only a user other than root.
TEST_F(ExcelExportTest, AFolderThatCannotBeWrittenIsRefusedNamingTheFileTheFolderAndWhy)
{
    FillStudents(ds);
    QList<TDecisionEleve*> list;
    TDecisionEleve one(QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("N"), QStringLiteral("P"),
                       QStringLiteral("M"), QStringLiteral("01/01/2010"), 8);
    list << &one;
    // This path is deliberately not created, and the last check of the test also shows that the
    // export did not create it.
    const QString absent = QDir(dir.path()).filePath(QStringLiteral("absent"));
    const QString fichier = QDir(dir.path()).filePath(QStringLiteral("fichier"));
    const QString protege = QDir(dir.path()).filePath(QStringLiteral("protege"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QDir().mkpath(protege));
    // Reading and entering the folder stay allowed and writing is taken away, so the folder is
    // found and it is the creation of a file in it that fails.
    ASSERT_TRUE(QFile::setPermissions(protege, QFile::ReadOwner | QFile::ExeOwner));
    // The folder "fichier/sous" cannot exist because its parent is an ordinary file, which no
    // permission changes. It therefore gives the same reason as the absent folder, for root too.
    const struct {
        const char* cas;
        QString dossier;
        bool sousRoot;  // the case holds for root too
        const char* raison;
    } cas[] = {
        {"a folder that does not exist", absent, true, "Le dossier n'existe pas."},
        {"a file in the folder's place", fichier + QStringLiteral("/sous"), true, "Le dossier n'existe pas."},
        {"a read-only folder", protege, false, "Vous n'avez pas le droit d'écrire à cet endroit."},
    };
    // Both exports are given the same file name, so a single expected message serves for the two.
    // The lambdas refer to `ds` and `list` by reference and run while both still exist.
    const std::pair<const char*, std::function<void()>> exports[] = {
        {"dataset", [&] { ExportDataSetToExcel(&ds, QStringLiteral("LISTE_ELEVES_6A"), QString(), QString(), true); }},
        {"decisions", [&] { ExportDecisionElevesToExcel(list, QStringLiteral("T"), QStringLiteral("LISTE_ELEVES_6A")); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The effective user is the one the system checks when a file is created, so it decides
        // whether the case means anything.
        if (!c.sousRoot && ::geteuid() == 0) continue;  // root writes in a read-only folder
        for (const auto& [nom, exporter] : exports) {
            SCOPED_TRACE(nom);
            // Clears the dialogs of the round before, so that the check for an absence of messages
            // concerns this export alone.
            DialogTest::Reset();
            DialogTest::AnswerPath(c.dossier);
            QString message;
            // The starting values are those of an export that threw nothing: an empty message and
            // no refusal. Such an export then fails both checks below without a separate test.
            bool refus = false;
            try {
                exporter();
            } catch (const Exception& e) {
                message = e.Message;
                refus = e.Refus;
            }
            // The first place takes the folder as the system writes it, the second the reason of
            // the case.
            EXPECT_EQ(message, QStringLiteral("Impossible d'enregistrer le classeur « LISTE_ELEVES_6A.xlsx » dans le dossier « %1 ».\n%2")
                                   .arg(QDir::toNativeSeparators(c.dossier), QString::fromUtf8(c.raison)));
            EXPECT_TRUE(refus);
            EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        }
    }
    // The right to write is given back before the checks, so that a file left inside could be
    // removed along with the temporary folder.
    QFile::setPermissions(protege, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Hidden entries are listed as well, because a temporary file whose name starts with a dot
    // would otherwise go unnoticed.
    EXPECT_TRUE(QDir(protege).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // The whole content of the temporary folder is compared: the two entries made above and
    // nothing more.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"fichier", "protege"}));
}

TEST_F(ExcelExportTest, LongFileNameKeepsFileAndCutsSheetName)
{
    FillStudents(ds);
    // This name has 34 characters and a sheet name holds at most 31. The sheet is expected to be
    // called "Redoublants_2019_2020_TERMINALE", losing "_C1", while the file keeps the whole name.
    const QString name = QStringLiteral("Redoublants_2019_2020_TERMINALE_C1");
    DialogTest::AnswerPath(dir.path());
    ExportDataSetToExcel(&ds, name, QStringLiteral("LISTE"), QString(), false);
    const QJsonObject s = SheetOf(DumpWorkbook(Book(name)));
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), name.left(31));
    EXPECT_EQ(ValueOf(s, QStringLiteral("A5")).toString(), QStringLiteral("00123"));
}

TEST_F(ExcelExportTest, EmptyDecisionListRefusedBeforeFolderIsAsked)
{
    DialogTest::AnswerPath(dir.path());
    EXPECT_EQ(ExceptionText([&] { ExportDecisionElevesToExcel({}, QStringLiteral("T"), QStringLiteral("EXCLUS_x")); }),
              QStringLiteral("Il n'y a aucun élève à exporter."));
    // The answer scripted at the start is still waiting, which shows that the export gave up
    // before it opened the dialog. An export that had asked for the folder would have taken it.
    EXPECT_EQ(SelectDirectory(QString(), QString()), dir.path());  // the scripted folder was not used
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The decision list built from a year database with a plain statement, as the end-of-year lists do.
class DecisionExportTest : public DbTest {
protected:
    QTemporaryDir dir;
};

TEST_F(DecisionExportTest, ExcludedStudentsOfClassAsSpreadsheetSeesThem)
{
    // Four students, of whom two must come out. ABENA is in 6A but admitted, and ZANGA is excluded
    // but in 5B, so each of them is held back by one condition of the query alone. O'NEIL has no
    // first name, which tests a null on its way to the sheet.
    Exec(QStringLiteral("INSERT INTO classe (code, lib) VALUES ('6A', 'Sixième A'), ('5B', 'Cinquième B')"));
    Exec(QStringLiteral("INSERT INTO personne (mat, nom, pnom, typ) VALUES "
                        "('00017', 'NGÔ', 'Ébène', 'élève'), ('0042', 'O''NEIL', NULL, 'élève'), "
                        "('1001', 'ABENA', 'Paul', 'élève'), ('2002', 'ZANGA', 'Marie', 'élève')"));
    Exec(QStringLiteral("INSERT INTO eleve (mat, dnais, sexe, idclasse) VALUES "
                        "('00017', '2008-03-05', 'F', '6A'), ('0042', '2007-12-31', 'M', '6A'), "
                        "('1001', '2009-01-10', 'M', '6A'), ('2002', '2008-06-01', 'F', '5B')"));
    Exec(QStringLiteral("INSERT INTO moyenne_an (eleve, moyenne) VALUES ('00017', 6.25), ('0042', 4.5), ('1001', 12), ('2002', 3)"));
    Exec(QStringLiteral("INSERT INTO decision (mat, decision, motif, moyenne) VALUES "
                        "('00017', 'Exclu', 'Moyenne insuffisante ; âge', 6.25), ('0042', 'Exclu', 'Travail', 4.5), "
                        "('1001', 'Admis', '', 12), ('2002', 'Exclu', 'Travail', 3)"));

    // The class is bound as a parameter and not pasted into the statement. The order by name fixes
    // the rows of the sheet: NGÔ comes before O'NEIL, hence rows 4 and 5 below.
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT E.mat, E.idclasse AS classe, P.nom, P.pnom, E.sexe, E.dnais, M.moyenne, D.motif "
                                            "FROM eleve E INNER JOIN personne P ON P.mat = E.mat "
                                            "INNER JOIN moyenne_an M ON M.eleve = E.mat INNER JOIN decision D ON D.mat = E.mat "
                                            "WHERE E.idclasse = :classe AND D.decision = 'Exclu' ORDER BY P.nom, P.pnom"),
                             {{QStringLiteral("classe"), QStringLiteral("6A")}});
    TClientDataSet* rows = TQDataModule->ClientDataSetDonnees1;
    // Two containers share the students: `owned` keeps them alive and `list` holds the bare
    // pointers the export takes. Since each one is allocated apart, its address stays valid when
    // the vector grows, and `owned` must last until the export is done.
    std::vector<std::unique_ptr<TDecisionEleve>> owned;
    QList<TDecisionEleve*> list;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        owned.push_back(std::make_unique<TDecisionEleve>(
            rows->FieldByName(QStringLiteral("mat")).AsString(), rows->FieldByName(QStringLiteral("classe")).AsString(),
            rows->FieldByName(QStringLiteral("nom")).AsString(), rows->FieldByName(QStringLiteral("pnom")).AsString(),
            rows->FieldByName(QStringLiteral("sexe")).AsString(), rows->FieldByName(QStringLiteral("dnais")).AsString(),
            rows->FieldByName(QStringLiteral("moyenne")).AsFloat(), rows->FieldByName(QStringLiteral("motif")).AsString()));
        list << owned.back().get();
    }
    // Stops here if the query gave another number, as the row by row checks below would then mean
    // nothing.
    ASSERT_EQ(list.size(), 2);

    // `replace` changes the string it is called on, so it works on a copy and leaves Year as it
    // was. A slash left in the name would not suit a file name.
    const QString name = QStringLiteral("EXCLUS_") + QString(Year).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral("_6A");
    DialogTest::AnswerPath(dir.path());
    ExportDecisionElevesToExcel(list, QStringLiteral("LISTE DES ELEVES EXCLUS : CLASSE DE 6A"), name);

    const QString path = QDir(dir.path()).filePath(name + QStringLiteral(".xlsx"));
    // The file, then what it holds and for how many students.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Vos données ont été exportées vers le fichier Excel ayant pour nom \r\n") +
                                               QDir::toNativeSeparators(path) +
                                               QStringLiteral("\r\nLISTE DES ELEVES EXCLUS : CLASSE DE 6A (2 élève(s)).")});
    // T8000 is the last corner of the text format for this list, U1 one column past it and A8001
    // one row past it.
    const QJsonObject s = SheetOf(DumpWorkbook(path, {QStringLiteral("T8000"), QStringLiteral("U1"), QStringLiteral("A8001")}));
    // The title equals the whole name, which holds while the name stays within the 31 characters
    // of a sheet name.
    EXPECT_EQ(s.value(QStringLiteral("title")).toString(), name);
    EXPECT_EQ(ValueOf(s, QStringLiteral("A1")).toString(), QStringLiteral("LISTE DES ELEVES EXCLUS : CLASSE DE 6A"));
    const QStringList headings{"Matricule", "Nom(s)", "Prénom(s)", "Sexe", "Né(e) Le", "Moyenne", "Motif"};
    // The birth date was read with AsString, so the sheet must hold the text 05/03/2008 and not a
    // date. The average was read with AsFloat and stays a number.
    const QList<QJsonValue> row4{QStringLiteral("00017"), QStringLiteral("NGÔ"), QStringLiteral("Ébène"), QStringLiteral("F"),
                                 QStringLiteral("05/03/2008"), 6.25, QStringLiteral("Moyenne insuffisante ; âge")};
    // The third value is a JSON null: a missing first name must leave the cell empty.
    const QList<QJsonValue> row5{QStringLiteral("0042"), QStringLiteral("O'NEIL"), QJsonValue(), QStringLiteral("M"),
                                 QStringLiteral("31/12/2007"), 4.5, QStringLiteral("Travail")};
    for (int c = 0; c < 7; ++c) {
        const QChar col('A' + c);
        EXPECT_EQ(ValueOf(s, QStringLiteral("%1%2").arg(col).arg(3)).toString(), headings[c]);
        // JSON values are compared with their type, so a matricule saved as a number or an average
        // saved as a text fails here, even if it looks the same on the screen.
        EXPECT_EQ(ValueOf(s, QStringLiteral("%1%2").arg(col).arg(4)), row4[c]) << c;
        EXPECT_EQ(ValueOf(s, QStringLiteral("%1%2").arg(col).arg(5)), row5[c]) << c;
    }
    EXPECT_EQ(CellOf(s, QStringLiteral("A4")).value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    EXPECT_EQ(CellOf(s, QStringLiteral("E4")).value(QStringLiteral("t")).toString(), QStringLiteral("s"));
    EXPECT_EQ(CellOf(s, QStringLiteral("F4")).value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    // One title, seven headings, seven values for NGÔ and six for O'NEIL, 21 cells in all. One
    // cell more would mean that the class or an empty first name had been written.
    EXPECT_EQ(FilledCells(s).size(), 1 + 7 + 7 + 6);  // the class is not exported
    EXPECT_EQ(CellOf(s, QStringLiteral("T8000")).value(QStringLiteral("fmt")).toString(), QStringLiteral("@"));
    EXPECT_EQ(CellOf(s, QStringLiteral("U1")).value(QStringLiteral("fmt")).toString(), QStringLiteral("General"));
    EXPECT_EQ(CellOf(s, QStringLiteral("A8001")).value(QStringLiteral("fmt")).toString(), QStringLiteral("General"));
}
