// The marks import from a workbook: files written by openpyxl (as a teacher's spreadsheet would
// be) imported into class 6B of the marks-entry fixture, the marks, the log and journal rows
// checked, and the refused files checked to write nothing.

#include "MarksEntryFixture.h"
#include "AutrePoste.h"

#include "../workbook/SpreadsheetReader.h"

#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "DonneesEvaluations.h"
#include "DonneesImportationNotes.h"
#include "Database.h"
#include "DernierMessage.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "RoundTrips.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UnitImportationDesNotes.h"
#include "WorkbookReader.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Writes a workbook with openpyxl: one sheet per list of rows; a row is a list of cells (numbers
// stay numbers, texts texts, null an empty cell).
void EcrireClasseur(const QString& path, const QJsonArray& feuilles)
{
    RunPython({path, QString::fromUtf8(QJsonDocument(feuilles).toJson(QJsonDocument::Compact))},
              "import sys, json, openpyxl\n"
              "wb = openpyxl.Workbook()\n"
              "wb.remove(wb.active)\n"
              "for i, rows in enumerate(json.loads(sys.argv[2])):\n"
              "    ws = wb.create_sheet('Feuil%d' % (i + 1))\n"
              "    for r, row in enumerate(rows, 1):\n"
              "        for c, v in enumerate(row, 1):\n"
              "            if v is not None: ws.cell(row=r, column=c, value=v)\n"
              "wb.save(sys.argv[1])\n");
}

QJsonArray Ligne(const QString& mat, const QJsonValue& note)
{
    return QJsonArray{mat, QStringLiteral("Nom") + mat, QStringLiteral("Prenom") + mat, note};
}

} // namespace

class MarksImportTest : public MarksEntryTest {
protected:
    void SetUp() override
    {
        MarksEntryTest::SetUp();
        Session().CanEditArchive = true;
        // The import's menu item needs "Saisie" of a user who is not a teacher.
        Session().Droits = {QStringLiteral("NOTE_MODIFICATION"), QStringLiteral("NOTE_SAISIE")};
        Session().IsEnseignant = false;
        AddStudent("Z", "6C");
    }
    void TearDown() override
    {
        qDeleteAll(devoirs_);
        MarksEntryTest::TearDown();
    }

    QString Fichier(const QJsonArray& lignes, const QString& nom = QStringLiteral("notes.xlsx"))
    {
        const QString path = QDir(dir_.path()).filePath(nom);
        EcrireClasseur(path, QJsonArray{lignes});
        return path;
    }

    // The parameters of an import into an assignment of 6B (ids of the fixture).
    TParamsImportNotes Params(const QString& matiere, const QStringList& ids, int index, const QString& fichier)
    {
        TParamsImportNotes p;
        p.Classe = QStringLiteral("6B");
        p.Matiere = matiere;
        p.LibelleMatiere = QStringLiteral("Libellé ") + matiere;
        p.Sequence = QStringLiteral("1");
        for (const QString& id : ids) {
            const auto r = Rows(QStringLiteral("SELECT intitule, proportion FROM proportion_devoirs WHERE id = %1").arg(id)).first();
            devoirs_ << new TCDevoir(id.toInt(), r[0].toString(), r[1].toDouble());
            p.Devoirs << devoirs_.last();
        }
        p.Devoir = p.Devoirs[index];
        p.Fichier = fichier;
        return p;
    }

    TBilanImportNotes Importer(const TParamsImportNotes& p, const TCorrectionTroisDevoirs& c = {})
    {
        TWorkbookSession session;
        return ImporterNotes(p, session, c);
    }

    // The refusal's message; fails when the import was not refused.
    QString Refus(const TParamsImportNotes& p)
    {
        try {
            Importer(p);
        } catch (const ERefusImportNotes& e) {
            return e.Message;
        }
        ADD_FAILURE() << "import accepted";
        return {};
    }

    // The form, opened on the assignment of MATH of 6B in sequence 1, empty marks ignored (no question).
    void PreparerFormulaire(TFormImportationDesNotes& f)
    {
        Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
        Exec("UPDATE niveau SET id_section = 1");
        ASSERT_TRUE(f.Preparer());
        f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
        f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(QStringLiteral("1")));
        f.ComboBoxMatiere->setCurrentIndex(f.ComboBoxMatiere->findText(QStringLiteral("Libellé MATH")));
        ASSERT_EQ(f.ComboBoxDevoir->count(), 1);
        f.RadioGroupAbsentes->button(2)->setChecked(true);
    }

    QTemporaryDir dir_;
    QList<TCDevoir*> devoirs_;
};

TEST_F(MarksImportTest, StoresTheMarksWithTheirJournalRowAndLeavesTheSequenceMarksToTheirComputation)
{
    // A, B, C of the class; N not in good standing (imported: the box is unchecked); X excluded
    // from the class and Z of another class are ignored; Q definitively excluded is skipped.
    Exec("INSERT INTO personne(mat, nom) VALUES('Q', 'NomQ')");
    Exec("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe) VALUES('Q', '6B', '0', '1', 'M')");
    Exec("INSERT INTO sanction(eleve, `sequence`, typ) VALUES('Q', '1', 'Exclusion définitive')");
    const QString f = Fichier({Ligne("A", 12.5), Ligne("B", "14"), Ligne("Q", 99), Ligne("C", -1), Ligne("N", 0), Ligne("X", 9),
                               Ligne("Z", 10), QJsonArray{QJsonValue(), "fin"}, Ligne("S", 3)});
    const TBilanImportNotes b = Importer(Params("MATH", {math}, 0, f));

    EXPECT_EQ(b.ElevesClasse, 5);  // A B C N Q
    EXPECT_EQ(b.LignesLues, 6);
    EXPECT_EQ(b.Ajoutees, 4);
    EXPECT_EQ(b.Dispenses, 1);
    EXPECT_EQ(b.Modifiees, 0);
    EXPECT_EQ(b.Ignorees, 2);
    EXPECT_EQ(Notes(math), (QStringList{"A 12.5 100", "B 14 100", "C -1 0", "N 0 100"}));
    EXPECT_EQ(Rows("SELECT libelle, operation, domaine FROM journal").size(), 1);
    const auto j = Rows("SELECT libelle, operation, domaine FROM journal").first();
    EXPECT_EQ(j[0].toString(), QStringLiteral("[Excel] Ajout des notes de : Libellé MATH--6B--1 : [A,B,C,N]"));
    EXPECT_EQ(j[1].toString(), QStringLiteral("Ajout"));
    EXPECT_EQ(j[2].toString(), QStringLiteral("Gestion des notes"));
    // The import stores marks only: the class's sequence marks are as they were (the fixture's
    // 0, dispensed, not counted) until the sequence-marks computation makes them from the marks.
    const QString sequentielles = QStringLiteral("SELECT CONCAT(eleve, ' ', note, ' ', dispense, ' ', valide) FROM notes_sequentielles "
                                                 "WHERE matiere = 'MATH' AND `sequence` = '1' ORDER BY eleve");
    auto lignes = [&] {
        QStringList l;
        for (const auto& r : Rows(sequentielles)) l << r[0].toString();
        return l;
    };
    EXPECT_EQ(lignes(), (QStringList{"A 0 1 0", "B 0 1 0", "C 0 1 0", "N 0 1 0"}));
    ASSERT_TRUE(CalculNotesSequentiellesClasse(QStringLiteral("1"), QStringLiteral("6B"), 0));
    EXPECT_EQ(lignes(), (QStringList{"A 12.5 0 1", "B 14 0 1", "C -1 1 1", "N 0 0 1"}));
    EXPECT_EQ(b.Resume(), QStringLiteral("Opération réalisée avec succès.\r\nNombre d'élèves de la classe : 5\r\nNombre de ligne(s) lue(s) "
                                         "dans le fichier : 6\r\nNombre de note(s) ajoutée(s) :4\r\nNombre de note(s) modifiée(s) : "
                                         "0\r\nNombre d'élève(s) dispensé(s) : 1\r\nNombre de note(s) ignorée(s) : 2"
                                         "\r\n  - X (NomX PrenomX), ligne 6 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"
                                         "\r\n  - Z (NomZ PrenomZ), ligne 7 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"
                                         "\r\nAutre(s) ligne(s) du fichier sans note enregistrée : 1"
                                         "\r\n  - Q (NomQ PrenomQ), ligne 3 : exclu définitivement"));
}

// A row names a student by his matricule to the letter: "a" is not A's (his mark would be stored
// under a matricule that is not his), and is told as out of the class.
TEST_F(MarksImportTest, ARowNamesAStudentByHisMatriculeToTheLetter)
{
    const QString f = Fichier({Ligne("a", 12), Ligne("B", 14), Ligne(QString::fromUtf8("\xC3\x89"), 9)});  // É for E
    AddStudent("E", "6B");
    const TBilanImportNotes b = Importer(Params("MATH", {math}, 0, f));
    EXPECT_EQ(Notes(math), QStringList{"B 14 100"});
    EXPECT_EQ(Count("note", "CAST(eleve AS BINARY) = CAST('B' AS BINARY)"), 1);
    EXPECT_EQ(b.Ajoutees, 1);
    EXPECT_EQ(b.HorsClasse, 2);
    EXPECT_EQ(b.DetailIgnorees.size(), 2);
    for (const auto& l : b.DetailIgnorees)
        EXPECT_EQ(l.Raison, QStringLiteral("hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"));
}

// A student of the file being deleted on another workstation when the import starts: the import
// waits for the deletion, then gives him no mark (no mark is left for a student who is no more).
TEST_F(MarksImportTest, AStudentBeingDeletedElsewhereIsWaitedForAndGetsNoMark)
{
    const QString f = Fichier({Ligne("A", 12), Ligne("B", 14)});
    TAutrePosteTenant autre(Server, YearDb, {"DELETE FROM eleve WHERE mat = 'A'", "DELETE FROM personne WHERE mat = 'A'"},
                            "INFO LIKE 'SELECT E.mat, E.en_regle%'", true);
    const TBilanImportNotes b = Importer(Params("MATH", {math}, 0, f));
    const QString erreur = autre.Finir();
    ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    EXPECT_TRUE(autre.Vu());
    EXPECT_EQ(Notes(math), QStringList{"B 14 100"});
    EXPECT_EQ(b.Ajoutees, 1);
    EXPECT_EQ(b.HorsClasse, 1);
}

// The form shows MATH's assignment "Devoir 1" (no mark yet) while another workstation removes it,
// as the removal allows: committed before the click, or held until the import waits for its lock
// and committed then. Either way the import is refused in a warning naming the assignment, and
// nothing is written (no mark of an assignment that no longer exists, no journal row).
TEST_F(MarksImportTest, AnAssignmentRemovedWhileTheFormShowsItTakesNoMarkAndTheImportSaysSo)
{
    TFormImportationDesNotes f;
    PreparerFormulaire(f);
    f.EditFichier->setText(Fichier({Ligne("A", 12), Ligne("B", 14), Ligne("C", 9), Ligne("N", 17)}));
    const QString config = Scalar(QStringLiteral("SELECT idconfig FROM proportion_devoirs WHERE id = %1").arg(math)).toString();
    const QString cle = QStringLiteral("classe = '6B' AND matiere = 'MATH' AND `sequence` = '1'");
    // The removal as RetirerEvaluation writes it, on a link of its own.
    const QStringList retrait{QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE %1 FOR UPDATE").arg(cle),
                              QStringLiteral("DELETE FROM proportion_devoirs WHERE id = %1").arg(math),
                              QStringLiteral("DELETE FROM config_nb_devoir_seq WHERE %1").arg(cle)};
    const struct {
        const char* nom;
        bool tenu;  // held until the import waits for a lock on the set-up
    } cas[] = {{"removed before the click", false}, {"removed while the import waits for its lock", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The assignment the form shows, as it was when the form read it.
        Exec(QStringLiteral("INSERT IGNORE INTO config_nb_devoir_seq(id, classe, matiere, `sequence`, nb_devoirs) "
                            "VALUES(%1, '6B', 'MATH', '1', 1)").arg(config));
        Exec(QStringLiteral("INSERT IGNORE INTO proportion_devoirs(id, intitule, proportion, idconfig) VALUES(%1, 'Devoir 1', 100, %2)")
                 .arg(math, config));
        DialogTest::Reset();
        std::unique_ptr<TAutrePosteTenant> autre;
        if (c.tenu) {
            autre = std::make_unique<TAutrePosteTenant>(Server, YearDb, retrait, QStringLiteral("INFO LIKE '%config_nb_devoir_seq%'"), true);
        } else {
            const QString retire = TAutrePoste(2).Faire([&] {
                ExecuterEnTransaction([&] { RetirerEvaluation({QStringLiteral("6B"), QStringLiteral("MATH"), QStringLiteral("1")}, math.toInt()); });
            });
            ASSERT_EQ(retire, QString());
        }
        f.BitBtnImporter->click();
        if (autre) {
            EXPECT_EQ(autre->Finir(), QString());
            EXPECT_TRUE(autre->Vu()) << "the import never waited for the removal";
        }
        EXPECT_EQ(Count("proportion_devoirs", QStringLiteral("id = %1").arg(math)), 0);
        EXPECT_EQ(DialogTest::Texts(), QStringList{"L'évaluation « Devoir 1 » n'existe plus : elle a été retirée, sur ce poste ou sur "
                                                   "un autre. Aucune note n'a été importée."});
        for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        EXPECT_EQ(Count("note"), 0);
        EXPECT_EQ(Count("journal"), 0);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

TEST_F(MarksImportTest, EmptyMarksFollowTheChoice)
{
    const QString f = Fichier({Ligne("A", QJsonValue()), Ligne("B", 11)});
    struct Cas {
        TNotesAbsentes choix;
        QStringList notes;
        int lues, dispenses;
    } cas[] = {{TNotesAbsentes::Zero, {"A 0 100", "B 11 100"}, 2, 0},
               {TNotesAbsentes::Dispenser, {"A -1 0", "B 11 100"}, 2, 1},
               {TNotesAbsentes::Ignorer, {"B 11 100"}, 1, 0}};
    for (const Cas& c : cas) {
        Exec("DELETE FROM note");
        TParamsImportNotes p = Params("MATH", {math}, 0, f);
        p.Absentes = c.choix;
        const TBilanImportNotes b = Importer(p);
        EXPECT_EQ(Notes(math), c.notes);
        EXPECT_EQ(b.LignesLues, c.lues);
        EXPECT_EQ(b.Dispenses, c.dispenses);
    }
}

// The file's path may be typed instead of chosen with "Parcourir": typed with blanks around it, the
// marks are read from it; a path that names no file is refused, naming it, and nothing is written.
TEST_F(MarksImportTest, APathTypedInTheFileFieldIsImportedOrRefusedNamingIt)
{
    TFormImportationDesNotes f;
    PreparerFormulaire(f);
    const QString fichier = Fichier({Ligne("A", 12), Ligne("B", 14)});
    const QString absent = QDir(dir_.path()).filePath(QStringLiteral("absent.xlsx"));
    const struct {
        QString tape;
        QString message;  // its beginning
        QStringList notes;
    } cas[] = {
        {absent, QStringLiteral("Le fichier « ") + absent + QStringLiteral(" » n'existe pas."), {}},
        {dir_.path(), QStringLiteral("« ") + dir_.path() + QStringLiteral(" » est un dossier, pas un fichier."), {}},
        {"  " + fichier + " ", QStringLiteral("Opération réalisée avec succès."), {"A 12 100", "B 14 100"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape.toStdString());
        DialogTest::Reset();
        f.EditFichier->clear();
        QTest::keyClicks(f.EditFichier, c.tape);
        f.BitBtnImporter->click();
        ASSERT_EQ(DialogTest::Texts().size(), 1);
        EXPECT_TRUE(DialogTest::Texts().first().startsWith(c.message)) << DialogTest::Texts().first().toStdString();
        EXPECT_EQ(Notes(math), c.notes);
    }
}

TEST_F(MarksImportTest, RefusedFilesWriteNothing)
{
    Mark("A", math, 8);
    const int journal = Count("journal");
    const QString debut = MessageFormatNotes;
    // The rules told to the user, word for word.
    EXPECT_EQ(debut, QStringLiteral(
                         "Opération annulée.\r\n Veuillez vérifier le format des notes saisies en respectant les règles suivantes\r\n"
                         " -- Pas de ligne d'entête, la première note commence à la première ligne\r\n"
                         " -- La première colonne contient le matricule, la seconde le nom, la troisième le prénom et la quatrième la "
                         "note\r\n"
                         " -- Seuls le matricule et la note sont obligatoires.\r\n"
                         " -- Si vous n'avez pas les noms et prénoms, laissez tout simplement les colonnes 2 et 3 vides.\r\n"
                         " -- La fin du fichier est détectée quand on trouve la première ligne avec la cellule du matricule vide.\r\n"));
    // Two sheets.
    {
        const QString path = QDir(dir_.path()).filePath("deux.xlsx");
        EcrireClasseur(path, QJsonArray{QJsonArray{Ligne("B", 10)}, QJsonArray{Ligne("C", 10)}});
        EXPECT_EQ(Refus(Params("MATH", {math}, 0, path)), QStringLiteral("Le classeur ") + path + " doit avoir une seule feuille.");
    }
    const struct {
        QJsonArray lignes;
        QString message;
    } cas[] = {
        {QJsonArray{QJsonArray{QJsonValue(), "x", "y", 12}, Ligne("B", 10)}, "Votre fichier est vide, aucune note à importer"},
        {QJsonArray{Ligne("B", 10), Ligne("C", 11), Ligne("N", 25), Ligne("Z", -2)},
         debut + "\r\n Ligne 3, Elève de matricule N, nom NomN PrenomN et de note 25 : La note doit être comprise entre 0 et 20, ou -1 "
                 "pour les élèves dispensés"
                 "\r\n Ligne 4, Elève de matricule Z, nom NomZ PrenomZ et de note -2 : La note doit être comprise entre 0 et 20, ou -1 "
                 "pour les élèves dispensés"},
        {QJsonArray{Ligne("B", 10), Ligne("C", 11), Ligne("b", 12)},
         debut + "\r\n Ligne 3, Elève de matricule b, nom Nomb Prenomb et de note 12 : Ce matricule figure déjà à la ligne 1 du "
                 "fichier (ligne en double)"},
        // The layout of another file: a header row, refused as such.
        {QJsonArray{QJsonArray{"Matricule", "Nom", "Prénom", "Note"}, Ligne("B", 10)},
         "La ligne 1 du classeur " + QDir(dir_.path()).filePath("notes.xlsx") +
             " ressemble à une ligne de titres de colonnes (« Matricule » en colonne A, « Note » en colonne D).\r\nLe fichier n'a pas de "
             "ligne de titres : supprimez cette ligne, la première note doit être à la ligne 1. Aucune note n'a été importée.\r\nColonnes "
             "attendues : A matricule, B nom, C prénom, D note (de 0 à 20, -1 pour un élève dispensé, vide si absente)."},
        // Formulas whose result was never computed (as a program that writes them without
        // computing leaves them): neither an empty mark nor the end of the list.
        {QJsonArray{Ligne("B", 10), Ligne("C", "=B2*2"), Ligne("=\"N\"", 11), Ligne("Z", 12)},
         debut + "\r\n Ligne 2, Elève de matricule C, nom NomC PrenomC : la cellule D2 contient une formule dont la valeur n'a jamais "
                 "été calculée (ouvrez le classeur dans un tableur et enregistrez-le, ou tapez la valeur elle-même)"
                 "\r\n Ligne 3, Elève de matricule , nom Nom=\"N\" Prenom=\"N\" : la cellule A3 contient une formule dont la valeur n'a "
                 "jamais été calculée (ouvrez le classeur dans un tableur et enregistrez-le, ou tapez la valeur elle-même)"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Refus(Params("MATH", {math}, 0, Fichier(c.lignes))), c.message);
        EXPECT_EQ(Notes(math), QStringList{"A 8 100"});
        EXPECT_EQ(Count("journal"), journal);
        EXPECT_EQ(Count("modifications_notes"), 0);
    }
}

TEST_F(MarksImportTest, TextMarksReadWithTheWorkstationsDecimalSeparator)
{
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString f = Fichier({Ligne("A", "12,5"), Ligne("B", 13.25), Ligne("C", "12.5")});
    const QString refus = Refus(Params("MATH", {math}, 0, f));
    QLocale::setDefault(avant);
    EXPECT_EQ(refus, MessageFormatNotes + "\r\n Ligne 3, Elève de matricule C, nom NomC PrenomC et de note 12.5 : Cette note n'est pas "
                                          "un nombre. Vérifiez que vous avez utilisé le séparateur décimal défini dans votre système");
    EXPECT_EQ(Count("note"), 0);

    // A mark typed as text is read with the workstation's decimal separator and no thousands
    // separator; a number cell is a number whatever the workstation.
    const struct {
        QLocale::Language langue;
        QLocale::Territory pays;
        QJsonValue cellule;
        double valeur;  // -99: not a number
    } cas[] = {
        {QLocale::French, QLocale::France, "12,5", 12.5},
        {QLocale::French, QLocale::France, "12.5", -99},
        {QLocale::French, QLocale::France, "1 000", -99},
        {QLocale::French, QLocale::France, "-1", -1},
        {QLocale::French, QLocale::France, 13.25, 13.25},
        {QLocale::English, QLocale::UnitedStates, "12.5", 12.5},
        {QLocale::English, QLocale::UnitedStates, "12,5", -99},
        {QLocale::English, QLocale::UnitedStates, "1,000", -99},
        {QLocale::English, QLocale::UnitedStates, 13.25, 13.25},
    };
    int i = 0;
    for (const auto& c : cas) {
        const QString chemin = Fichier(QJsonArray() << Ligne("A", c.cellule), QStringLiteral("cas%1.xlsx").arg(i++));
        QLocale::setDefault(QLocale(c.langue, c.pays));
        TWorkbookSession session;
        try {
            const TLectureNotes l = LireFichierNotes(chemin, TNotesAbsentes::Zero, session);
            EXPECT_EQ(l.Notes.size(), 1) << i;
            if (!l.Notes.isEmpty()) EXPECT_EQ(l.Notes[0].Valeur, c.valeur) << i;
        } catch (const ERefusImportNotes& e) {
            EXPECT_EQ(c.valeur, -99) << i;
            EXPECT_TRUE(e.Message.endsWith(QStringLiteral(" : Cette note n'est pas un nombre. Vérifiez que vous avez utilisé le séparateur "
                                                          "décimal défini dans votre système")))
                << i << e.Message.toStdString();
        }
        QLocale::setDefault(avant);
    }
}

TEST_F(MarksImportTest, StoredMarksAreReplacedOnlyWhenAskedByAllowedUsers)
{
    Mark("A", math, 8);
    Mark("B", math, -1);
    Mark("C", math, 15);
    const QString f = Fichier({Ligne("A", 9), Ligne("B", -1), Ligne("C", 15), Ligne("N", -1)});
    // "Non": the stored marks are ignored (B's dispensation counted nowhere); N is added.
    TBilanImportNotes b = Importer(Params("MATH", {math}, 0, f));
    EXPECT_EQ(b.Ajoutees, 1);
    EXPECT_EQ(b.Ignorees, 2);
    EXPECT_EQ(b.Modifiees, 0);
    // "Oui" by the subject's teacher: still ignored.
    Exec("DELETE FROM note WHERE eleve = 'N'");
    TParamsImportNotes p = Params("MATH", {math}, 0, f);
    p.MettreAJour = true;
    Session().IsEnseignant = true;
    Session().Login = QStringLiteral("PMATH");
    b = Importer(p);
    EXPECT_EQ(b.Modifiees, 0);
    EXPECT_EQ(b.Ignorees, 2);
    // "Oui" by a user with the right: A changes (logged), C is the same (ignored).
    Exec("DELETE FROM note WHERE eleve = 'N'");
    Session().IsEnseignant = false;
    Session().Login = QStringLiteral("admin");
    b = Importer(p);
    EXPECT_EQ(b.Modifiees, 1);
    EXPECT_EQ(b.Ignorees, 1);
    EXPECT_EQ(b.Ajoutees, 1);
    EXPECT_EQ(b.Dispenses, 1);
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", "B -1 0", "C 15 100", "N -1 0"}));
    const auto log = Rows("SELECT ancienne_note, nouvelle_note, login_initiateur FROM modifications_notes");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][0].toDouble(), 8);
    EXPECT_EQ(log[0][1].toDouble(), 9);
    EXPECT_EQ(log[0][2].toString(), "admin");
    // Without the right: ignored.
    Session().Droits.clear();
    Exec("UPDATE note SET note = 5 WHERE eleve = 'A'");
    b = Importer(p);
    EXPECT_EQ(b.Modifiees, 0);
    EXPECT_EQ(Scalar("SELECT note FROM note WHERE eleve = 'A'").toDouble(), 5);
}

TEST_F(MarksImportTest, ADispensedMarkChangesOnlyWhenTheImportedValueDiffersFromTheValueStored)
{
    // Dispensed from the consultation form, A and B keep their values with weight 0; C was
    // entered as dispensed (-1, weight 0).
    Mark("A", math, 12, 0);
    Mark("B", math, 12, 0);
    Mark("C", math, -1, 0);
    TParamsImportNotes p = Params("MATH", {math}, 0, Fichier({Ligne("A", 12), Ligne("B", 14), Ligne("C", -1)}));
    p.MettreAJour = true;
    const TBilanImportNotes b = Importer(p);
    EXPECT_EQ(Notes(math), (QStringList{"A 12 0", "B 14 100", "C -1 0"}));
    EXPECT_EQ(b.Modifiees, 1);
    // A, imported with the value he keeps, stays dispensed and is told so, as C: not as an ignored
    // "same mark".
    EXPECT_EQ(b.Ignorees, 0);
    EXPECT_EQ(b.DejaDispenses, 2);
    const auto log = Rows("SELECT ancienne_note, nouvelle_note FROM modifications_notes");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][0].toDouble(), 12);
    EXPECT_EQ(log[0][1].toDouble(), 14);
}

TEST_F(MarksImportTest, AnImportThatStoresNothingSaysSoAndWhy)
{
    // The columns in another order (name, first name, matricule, mark): no matricule of column A
    // is a student's of the class.
    QJsonArray autreOrdre;
    for (const char* m : {"A", "B", "C"}) autreOrdre.append(QJsonArray{QStringLiteral("Nom") + m, QStringLiteral("Prenom") + m, m, 12});
    TBilanImportNotes b = Importer(Params("MATH", {math}, 0, Fichier(autreOrdre)));
    EXPECT_TRUE(b.RienImporte());
    EXPECT_EQ(b.Resume(), QStringLiteral("Aucune note n'a été importée : aucun des matricules lus dans la première colonne (A) n'est celui d'un "
                                         "élève de la classe 6B. Vérifiez que les colonnes sont dans l'ordre matricule, nom, prénom, note."
                                         "\r\nNombre d'élèves de la classe : 4\r\nNombre de ligne(s) lue(s) dans le fichier : 3\r\nNombre de "
                                         "note(s) ajoutée(s) :0\r\nNombre de note(s) modifiée(s) : 0\r\nNombre d'élève(s) dispensé(s) : 0\r\n"
                                         "Nombre de note(s) ignorée(s) : 3"
                                         "\r\n  - NomA (PrenomA A), ligne 1 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"
                                         "\r\n  - NomB (PrenomB B), ligne 2 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"
                                         "\r\n  - NomC (PrenomC C), ligne 3 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"));
    EXPECT_EQ(Count("note"), 0);

    // Every cause told when no row was stored.
    Mark("A", math, 8);
    Mark("B", math, -1);
    Mark("C", math, 15);
    Exec("UPDATE eleve SET en_regle = '0' WHERE mat = 'N'");
    TParamsImportNotes p = Params("MATH", {math}, 0, Fichier({Ligne("A", 9), Ligne("B", -1), Ligne("N", 10), Ligne("Z", 11)}, "b.xlsx"));
    p.EnRegleUniquement = true;
    b = Importer(p);
    EXPECT_EQ(b.Resume().section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Aucune note n'a été importée : 1 matricule(s) hors de la classe 6B ; 1 élève(s) qui ne sont pas en règle ; 1 "
                             "note(s) déjà enregistrée(s), gardée(s) : elles ne sont remplacées que sur demande, par un utilisateur qui a "
                             "le droit de modifier les notes ; 1 élève(s) déjà dispensé(s)."));
    p.MettreAJour = true;
    p.Fichier = Fichier(QJsonArray() << Ligne("C", 15), "c.xlsx");
    EXPECT_EQ(Importer(p).Resume().section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Aucune note n'a été importée : 1 note(s) identique(s) à celle(s) déjà enregistrée(s)."));
    p.Absentes = TNotesAbsentes::Ignorer;
    p.Fichier = Fichier(QJsonArray() << Ligne("C", QJsonValue()), "vide.xlsx");
    EXPECT_EQ(Importer(p).Resume().section(QStringLiteral("\r\n"), 0, 0),
              QStringLiteral("Aucune note n'a été importée : le fichier ne porte aucune note à importer."));
    EXPECT_EQ(Notes(math), (QStringList{"A 8 100", "B -1 0", "C 15 100"}));
}

TEST_F(MarksImportTest, WeightsOfDispensedStudentsAreCorrected)
{
    // Two assignments: A dispensed from the first gets weight 100 on the imported one.
    Mark("A", fran[0], -1);
    Mark("B", fran[0], 10);
    Importer(Params("FRAN", fran, 1, Fichier({Ligne("A", 12), Ligne("B", 14)})));
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 12 100", "B 14 60"}));

    // Three assignments: a student whose weights need a choice goes to the correction, asked before
    // the import's transaction, which may refuse: then nothing is stored.
    Mark("A", ang[0], -1);
    Mark("A", ang[1], 10);
    QList<QPair<QString, QString>> demandes;
    auto refuse = [&](TPartageProportions& q) {
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        for (const TElevePartage& e : q.Eleves) demandes.append({e.Matricule, e.Nom});
        return false;
    };
    const TParamsImportNotes p = Params("ANG", ang, 2, Fichier({Ligne("A", 12), Ligne("B", 14)}, "ang.xlsx"));
    EXPECT_THROW(Importer(p, refuse), EEcritureAbandonnee);
    EXPECT_EQ(demandes, (QList<QPair<QString, QString>>{{"A", "NomA PrenomA"}}));
    EXPECT_EQ(Notes(ang[2]), QStringList());
    // The answer given, the import writes it with the marks.
    Importer(p, [&](TPartageProportions& q) {
        q.Poids["A"] = {{ang[1].toInt(), 40}, {ang[2].toInt(), 60}};
        return true;
    });
    EXPECT_EQ(Notes(ang[2]), (QStringList{"A 12 60", "B 14 50"}));
    EXPECT_EQ(Notes(ang[1]), QStringList{"A 10 40"});
}

TEST_F(MarksImportTest, TheWeightsOfTheSubjectsOfAClassAreCorrectedTogetherAsForOneFile)
{
    // Two subjects of two assignments imported together: in FRAN, A dispensed from the first gets
    // weight 100 on the imported one, C (weight 100 from an earlier dispensation, now lifted) gets
    // the assignments' weights back; in HIST, A dispensed from the imported one gives his other
    // mark weight 100. B, with both marks, keeps the assignments' weights; N has one mark only.
    AddSubject("6B", "HIST", 2);
    const QStringList hist = AddSetup("6B", "HIST", "1", {{"Devoir 1", 30}, {"Devoir 2", 70}});
    Mark("A", fran[0], -1);
    Mark("B", fran[0], 10);
    Mark("C", fran[0], 11, 100);
    Mark("A", hist[0], 8);
    Mark("B", hist[0], 9);
    const QString francais = Fichier({Ligne("A", 12), Ligne("B", 14), Ligne("C", 13), Ligne("N", 15)}, "fran.xlsx");
    const QString histoire = Fichier({Ligne("A", -1), Ligne("B", 16)}, "hist.xlsx");
    const QList<TBilanImportNotes> bilans =
        ImporterNotesFichiers({Params("FRAN", fran, 1, francais), Params("HIST", hist, 1, histoire)});
    ASSERT_EQ(bilans.size(), 2);
    EXPECT_EQ(bilans[1].Dispenses, 1);
    auto verifier = [&] {
        EXPECT_EQ(Notes(fran[0]), (QStringList{"A -1 0", "B 10 40", "C 11 40"}));
        EXPECT_EQ(Notes(fran[1]), (QStringList{"A 12 100", "B 14 60", "C 13 60", "N 15 60"}));
        EXPECT_EQ(Notes(hist[0]), (QStringList{"A 8 100", "B 9 30"}));
        EXPECT_EQ(Notes(hist[1]), (QStringList{"A -1 0", "B 16 70"}));
    };
    verifier();

    // The same files imported one at a time store the same weights; the two files together send
    // no more statements than the first alone.
    auto avantImport = [&] {
        Exec("DELETE FROM note");
        Mark("A", fran[0], -1);
        Mark("B", fran[0], 10);
        Mark("C", fran[0], 11, 100);
        Mark("A", hist[0], 8);
        Mark("B", hist[0], 9);
        return StatementsRun();
    };
    const TParamsImportNotes pf = Params("FRAN", fran, 1, francais), ph = Params("HIST", hist, 1, histoire);
    qint64 debut = avantImport();
    ImporterNotesFichiers({pf});
    const qint64 unFichier = StatementsRun() - debut;
    Importer(ph);
    verifier();
    debut = avantImport();
    ImporterNotesFichiers({pf, ph});
    EXPECT_EQ(StatementsRun() - debut, unFichier);
    verifier();
}

TEST_F(MarksImportTest, MatriculesWithQuotesBackslashesAndAccentsAreStoredAsTyped)
{
    // The rows of a class travel to the server as one value: every character of a matricule comes
    // back as it was, in the marks, their log and the journal.
    const QString mat = QStringLiteral("Q\"1\\'é");
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('Q\"1\\''é', 'NomQ', 'PrenomQ')"));
    Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe) VALUES('Q\"1\\''é', '6B', '0', '1', 'M')"));
    ASSERT_EQ(Scalar("SELECT COUNT(*) FROM eleve WHERE mat = 'Q\"1\\''é'").toInt(), 1);
    const TBilanImportNotes b = Importer(Params("MATH", {math}, 0, Fichier({Ligne(mat, 7.25), Ligne("A", 9)})));
    EXPECT_EQ(b.Ajoutees, 2);
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", mat + " 7.25 100"}));
    EXPECT_EQ(Scalar("SELECT libelle FROM journal").toString(), QStringLiteral("[Excel] Ajout des notes de : Libellé MATH--6B--1 : [") + mat + ",A]");
    TParamsImportNotes p = Params("MATH", {math}, 0, Fichier(QJsonArray() << Ligne(mat, 3.5), "change.xlsx"));
    p.MettreAJour = true;
    EXPECT_EQ(Importer(p).Modifiees, 1);
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", mat + " 3.5 100"}));
    const auto log = Rows("SELECT M.ancienne_note, M.nouvelle_note, N.eleve FROM modifications_notes M INNER JOIN note N ON N.id = M.id_note");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][0].toDouble(), 7.25);
    EXPECT_EQ(log[0][1].toDouble(), 3.5);
    EXPECT_EQ(log[0][2].toString(), mat);
}

TEST_F(MarksImportTest, FilesReadTogetherComeBackInListOrderAndTheFirstRefusalInTheListIsRaised)
{
    // Sixteen files, read several at once: each reading is the file's own, in list order.
    QList<TParamsImportNotes> fichiers;
    for (int i = 0; i < 16; ++i)
        fichiers << Params("MATH", {math}, 0,
                           Fichier({Ligne("A", i), Ligne(QStringLiteral("M%1").arg(i), 20 - i)}, QStringLiteral("f%1.xlsx").arg(i)));
    const QList<TLectureNotes> lectures = LireFichiersNotes(fichiers);
    ASSERT_EQ(lectures.size(), 16);
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(lectures[i].Notes.size(), 2) << i;
        EXPECT_EQ(lectures[i].Notes[0].Valeur, i);
        EXPECT_EQ(lectures[i].Notes[1].Matricule, QStringLiteral("M%1").arg(i));
        EXPECT_EQ(lectures[i].Notes[1].Valeur, 20 - i);
    }
    // Refused files at 11 (two sheets) and 5 (an empty first row): the refusal of 5 is raised,
    // whichever was read first; nothing is written.
    const QString deuxFeuilles = QDir(dir_.path()).filePath("deux.xlsx");
    EcrireClasseur(deuxFeuilles, QJsonArray{QJsonArray{Ligne("A", 1)}, QJsonArray{Ligne("B", 2)}});
    fichiers[11].Fichier = deuxFeuilles;
    fichiers[5].Fichier = Fichier(QJsonArray() << QJsonArray{QJsonValue(), "", "", 3}, "vide.xlsx");
    try {
        LireFichiersNotes(fichiers);
        ADD_FAILURE() << "files accepted";
    } catch (const ERefusImportNotes& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Votre fichier est vide, aucune note à importer"));
    }
    fichiers[5].Fichier = fichiers[4].Fichier;
    fichiers[4].Fichier = QDir(dir_.path()).filePath("absent.xlsx");
    try {
        ImporterNotesFichiers(fichiers);
        ADD_FAILURE() << "files accepted";
    } catch (const ERefusImportNotes&) {
        ADD_FAILURE() << "the later refusal was raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.contains(QStringLiteral("absent.xlsx"))) << e.Message.toStdString();
    }
    // The files before the one that cannot be read are stored: the first four of MATH, that is
    // the first one's marks (the next three find them stored).
    EXPECT_EQ(Notes(math), (QStringList{"A 0 100"}));
}

TEST_F(MarksImportTest, ManyFilesImportOneAfterTheOtherAndStopAtTheFirstRefusal)
{
    const QString a = Fichier({Ligne("A", 10), Ligne("B", 11)}, "math.xlsx");
    const QString b = Fichier({Ligne("A", 12), Ligne("B", 12)}, "fran.xlsx");
    const QString c = Fichier({Ligne("A", 30), Ligne("B", 5)}, "ang.xlsx");
    QList<int> faits;
    const QList<TBilanImportNotes> bilans =
        ImporterNotesFichiers({Params("MATH", {math}, 0, a), Params("FRAN", fran, 0, b)}, {}, [&](int n) { faits << n; }, 1);
    ASSERT_EQ(bilans.size(), 2);
    EXPECT_EQ(bilans[1].Ajoutees, 2);
    EXPECT_EQ(faits, (QList<int>{1, 2}));
    EXPECT_EQ(Notes(fran[0]), (QStringList{"A 12 40", "B 12 40"}));
    Exec("DELETE FROM note");
    EXPECT_THROW(ImporterNotesFichiers({Params("MATH", {math}, 0, a), Params("ANG", ang, 0, c), Params("FRAN", fran, 0, b)}),
                 ERefusImportNotes);
    EXPECT_EQ(Notes(math), (QStringList{"A 10 100", "B 11 100"}));
    EXPECT_EQ(Count("note"), 2);
}

TEST_F(MarksImportTest, FilesOfSeveralClassesAreWrittenClassByClassWithTheirJournalRowsAndNoSequenceMarks)
{
    // 6C has no sequence-mark row yet: the import makes none; the sequence-marks computation of
    // both classes then makes them from the marks imported.
    const QString fran6c = AddSetup("6C", "FRAN", "1", {{"Devoir 1", 100}}).first();
    AddStudent("Y", "6C");
    TParamsImportNotes c6 = Params("FRAN", {fran6c}, 0, Fichier({Ligne("Z", 14), Ligne("Y", -1), Ligne("A", 9)}, "fran6c.xlsx"));
    c6.Classe = QStringLiteral("6C");
    QList<int> faits;
    const QList<TBilanImportNotes> bilans = ImporterNotesFichiers(
        {Params("MATH", {math}, 0, Fichier({Ligne("A", 10), Ligne("B", 11)}, "math.xlsx")), c6}, {}, [&](int n) { faits << n; });
    ASSERT_EQ(bilans.size(), 2);
    EXPECT_EQ(faits, (QList<int>{1, 2}));
    EXPECT_EQ(bilans[1].ElevesClasse, 2);
    EXPECT_EQ(bilans[1].Ajoutees, 2);
    EXPECT_EQ(bilans[1].Ignorees, 1);  // A is not of 6C
    EXPECT_EQ(Notes(math), (QStringList{"A 10 100", "B 11 100"}));
    EXPECT_EQ(Notes(fran6c), (QStringList{"Y -1 0", "Z 14 100"}));
    QStringList journal;
    for (const auto& r : Rows("SELECT libelle FROM journal ORDER BY numero")) journal << r[0].toString();
    EXPECT_EQ(journal, (QStringList{"[Excel] Ajout des notes de : Libellé MATH--6B--1 : [A,B]",
                                    "[Excel] Ajout des notes de : Libellé FRAN--6C--1 : [Z,Y]"}));
    auto sequentielles = [&] {
        QStringList l;
        for (const auto& r : Rows("SELECT eleve, matiere, note, dispense, valide FROM notes_sequentielles "
                                  "WHERE (matiere = 'MATH' AND eleve IN ('A', 'B')) OR eleve IN ('Y', 'Z') ORDER BY eleve"))
            l << QStringLiteral("%1 %2 %3 %4 %5").arg(r[0].toString(), r[1].toString()).arg(r[2].toDouble()).arg(r[3].toString(), r[4].toString());
        return l;
    };
    EXPECT_EQ(sequentielles(), (QStringList{"A MATH 0 1 0", "B MATH 0 1 0"}));
    EXPECT_EQ(Count("notes_sequentielles", "eleve IN ('Y', 'Z')"), 0);
    ASSERT_TRUE(CalculNotesSequentiellesClasses(QStringLiteral("1"), {QStringLiteral("6B"), QStringLiteral("6C")}));
    EXPECT_EQ(sequentielles(), (QStringList{"A MATH 10 0 1", "B MATH 11 0 1", "Y FRAN -1 1 1", "Z FRAN 14 0 1"}));
}

TEST_F(MarksImportTest, TheStatementsSentGrowWithTheClassesNotWithTheRowsOrTheFiles)
{
    AddSubject("6B", "HIST", 1);
    const QString hist = AddSetup("6B", "HIST", "1", {{"Devoir 1", 100}}).first();
    const QString un = Fichier(QJsonArray() << Ligne("A", 10), "un.xlsx");
    const QString quatre = Fichier({Ligne("A", 10), Ligne("B", 11), Ligne("C", 12), Ligne("N", 13)}, "quatre.xlsx");
    AddStudent("D", "6B");
    const QString changes = Fichier({Ligne("A", 15), Ligne("B", 16), Ligne("C", 17), Ligne("N", -1), Ligne("D", 8)}, "changes.xlsx");
    // The statements of an import of the files, from an empty marks table or from the marks given.
    auto envois = [&](const QList<TParamsImportNotes>& fichiers, const QString& avant = QString()) {
        Exec("DELETE FROM note");
        Exec("DELETE FROM modifications_notes");
        if (!avant.isEmpty())
            for (TParamsImportNotes p : fichiers) {
                p.Fichier = avant;
                p.MettreAJour = false;
                ImporterNotesFichiers({p});
            }
        const qint64 debut = StatementsRun();
        ImporterNotesFichiers(fichiers);
        return StatementsRun() - debut;
    };
    auto maj = [&](const QString& matiere, const QString& devoir, const QString& fichier) {
        TParamsImportNotes p = Params(matiere, {devoir}, 0, fichier);
        p.MettreAJour = true;
        return p;
    };
    envois({Params("MATH", {math}, 0, un)});  // what the first write of the connection sends once
    const qint64 unFichier = envois({Params("MATH", {math}, 0, un)});
    EXPECT_GT(unFichier, 0);
    EXPECT_EQ(envois({Params("MATH", {math}, 0, quatre)}), unFichier);
    EXPECT_EQ(envois({Params("MATH", {math}, 0, quatre), Params("HIST", {hist}, 0, quatre)}), unFichier);
    // Stored marks changed (D always added): the same few statements more (the updates and their
    // log), for one mark or four, in one file or two.
    const qint64 unChange = envois({maj("MATH", math, changes)}, un);
    EXPECT_EQ(Count("modifications_notes"), 1);
    EXPECT_EQ(envois({maj("MATH", math, changes)}, quatre), unChange);
    EXPECT_EQ(Count("modifications_notes"), 4);
    EXPECT_EQ(envois({maj("MATH", math, changes), maj("HIST", hist, changes)}, quatre), unChange);
    EXPECT_EQ(Count("modifications_notes"), 8);
    EXPECT_EQ(Notes(hist), (QStringList{"A 15 100", "B 16 100", "C 17 100", "D 8 100", "N -1 0"}));
}

TEST_F(MarksImportTest, ASubjectTwiceInAListIsWrittenOnceAfterTheOther)
{
    // The second file finds the first one's marks stored: A ignored, B added.
    const QList<TBilanImportNotes> bilans = ImporterNotesFichiers({Params("MATH", {math}, 0, Fichier(QJsonArray() << Ligne("A", 10), "a.xlsx")),
                                                                   Params("MATH", {math}, 0, Fichier({Ligne("A", 12), Ligne("B", 11)}, "b.xlsx"))});
    ASSERT_EQ(bilans.size(), 2);
    EXPECT_EQ(bilans[1].Ajoutees, 1);
    EXPECT_EQ(bilans[1].Ignorees, 1);
    EXPECT_EQ(Notes(math), (QStringList{"A 10 100", "B 11 100"}));
    EXPECT_EQ(Count("journal"), 2);
}

TEST_F(MarksImportTest, TheFormChecksItsChoicesThenImportsAndSaysWhatItDid)
{
    // No section to choose: none recorded, or those recorded have no language (none set, or one
    // that no longer exists), which the form names with where to give them one.
    const struct {
        const char* sections;  // the rows of table section, if any
        QString message;
    } sansSection[] = {
        {nullptr, "Aucune section enregistrée.\r\nCréez-en dans Paramètres > Paramétrer les différentes sections."},
        {"(1, 'FR', 'Francophone', NULL)",
         "Aucune section ne peut être choisie : la section FR n'a pas de langue.\r\n"
         "Donnez-lui une langue dans Paramètres > Paramétrer les différentes sections."},
        {"(1, 'FR', 'Francophone', NULL), (2, 'EN', 'Anglophone', 99)",
         "Aucune section ne peut être choisie : les sections EN, FR n'ont pas de langue.\r\n"
         "Donnez-leur une langue dans Paramètres > Paramétrer les différentes sections."},
    };
    for (const auto& c : sansSection) {
        SCOPED_TRACE(c.sections ? c.sections : "aucune");
        DialogTest::Reset();
        Exec("DELETE FROM section");
        if (c.sections) Exec(QStringLiteral("INSERT INTO section(id, code, libelle, id_langue) VALUES %1").arg(QLatin1String(c.sections)));
        TFormImportationDesNotes f;
        EXPECT_FALSE(f.Preparer());
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtError);
    }
    DialogTest::Reset();
    Exec("DELETE FROM section");
    Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
    Exec("UPDATE niveau SET id_section = 1");
    TFormImportationDesNotes f;
    ASSERT_TRUE(f.Preparer());
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
    f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(QStringLiteral("1")));
    f.ComboBoxMatiere->setCurrentIndex(f.ComboBoxMatiere->findText(QStringLiteral("Libellé FRAN")));
    EXPECT_EQ(f.ComboBoxDevoir->count(), 2);
    f.ComboBoxDevoir->setCurrentIndex(1);
    f.BitBtnImporter->click();  // no file
    // "Considérer la note de 0" asks first; "No" stops.
    f.EditFichier->setText(Fichier({Ligne("A", 11), Ligne("B", QJsonValue())}));
    DialogTest::Answer(mrNo);
    f.BitBtnImporter->click();
    EXPECT_EQ(Count("note"), 0);
    f.RadioGroupAbsentes->button(1)->setChecked(true);  // "Dispenser": no question
    f.BitBtnImporter->click();
    EXPECT_EQ(DialogTest::Texts(),
              (QStringList{"Aucun fichier sélectionné.",
                           "Les notes absentes seront considérées comme 0\r\nConfirmez-vous cette opération ?",
                           "Opération réalisée avec succès.\r\nNombre d'élèves de la classe : 4\r\nNombre de ligne(s) lue(s) dans le "
                           "fichier : 2\r\nNombre de note(s) ajoutée(s) :2\r\nNombre de note(s) modifiée(s) : 0\r\nNombre d'élève(s) "
                           "dispensé(s) : 1\r\nNombre de note(s) ignorée(s) : 0"}));
    EXPECT_EQ(DialogTest::Defaut(QStringLiteral("Les notes absentes seront considérées comme 0\r\nConfirmez-vous cette opération ?")), mrNo);
    EXPECT_EQ(Notes(fran[1]), (QStringList{"A 11 60", "B -1 0"}));
    // The form stores marks only: the sequence marks of the class are left as they were.
    EXPECT_EQ(Count("notes_sequentielles", "`sequence` = '1' AND (note <> 0 OR dispense <> '1' OR valide <> '0')"), 0);
    EXPECT_EQ(Count("notes_sequentielles"), 12);
    // The same file again stores nothing: a warning says so, not a success.
    DialogTest::Reset();
    f.BitBtnImporter->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_TRUE(DialogTest::Messages().front().text.startsWith(QStringLiteral("Aucune note n'a été importée : ")));
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    // The box names the student ignored and why.
    EXPECT_TRUE(DialogTest::Messages().front().text.endsWith(
        QStringLiteral("ignorée(s) : 1\r\n  - A (NomA PrenomA), ligne 1 : note déjà enregistrée (11), gardée"
                       "\r\nAutre(s) ligne(s) du fichier sans note enregistrée : 1\r\n  - B (NomB PrenomB), ligne 2 : déjà dispensé")))
        << DialogTest::Messages().front().text.toStdString();
}

TEST_F(MarksImportTest, AnotherSequenceKeepsTheSubjectsAndAnUnsavedWeightCorrectionStoresNothing)
{
    Exec("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'FR', 'Francophone', 1)");
    Exec("UPDATE niveau SET id_section = 1");
    AddSetup("6B", "MATH", "2", {{"Composition", 100}});
    TFormImportationDesNotes f;
    ASSERT_TRUE(f.Preparer());
    auto textes = [](const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
        return l;
    };
    f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Classe 6B"), Qt::MatchContains));
    const QStringList matieres = textes(f.ComboBoxMatiere);
    EXPECT_EQ(matieres.size(), 3);
    f.ComboBoxMatiere->setCurrentIndex(f.ComboBoxMatiere->findText(QStringLiteral("Libellé MATH")));
    EXPECT_EQ(textes(f.ComboBoxDevoir), QStringList{"Devoir 1"});
    // Sequence 2: the subject list stays as it is (FRAN and ANG have no assignment there); the
    // assignments are those of the subject shown in sequence 2, the first selected.
    f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(QStringLiteral("2")));
    EXPECT_EQ(textes(f.ComboBoxMatiere), matieres);
    EXPECT_EQ(f.ComboBoxMatiere->currentText(), QStringLiteral("Libellé MATH"));
    EXPECT_EQ(textes(f.ComboBoxDevoir), QStringList{"Composition"});
    EXPECT_EQ(f.ComboBoxDevoir->currentIndex(), 0);
    f.ComboBoxMatiere->setCurrentIndex(f.ComboBoxMatiere->findText(QStringLiteral("Libellé FRAN")));
    EXPECT_EQ(f.ComboBoxDevoir->count(), 0);
    f.EditFichier->setText(Fichier({Ligne("A", 12), Ligne("B", 14)}));
    f.RadioGroupAbsentes->button(2)->setChecked(true);  // "Ignorer tout simplement": no question
    f.BitBtnImporter->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune évaluation sélectionnée."});

    // Three assignments in sequence 1: A, dispensed from the first, goes to the correction grid;
    // the grid closed without an answer stores nothing, and one box says so.
    Mark("A", ang[0], -1);
    Mark("A", ang[1], 10);
    f.ComboBoxSequence->setCurrentIndex(f.ComboBoxSequence->findText(QStringLiteral("1")));
    f.ComboBoxMatiere->setCurrentIndex(f.ComboBoxMatiere->findText(QStringLiteral("Libellé ANG")));
    ASSERT_EQ(f.ComboBoxDevoir->count(), 3);
    f.ComboBoxDevoir->setCurrentIndex(2);
    DialogTest::Reset();
    QStringList grille;
    DialogTest::OnForm(QStringLiteral("TCorrigeProportionForm"), [&](QDialog* d) {
        auto* c = qobject_cast<TCorrigeProportionForm*>(d);
        for (int r = 0; r < c->StringGridDonnee->rowCount(); ++r) grille << c->StringGridDonnee->item(r, 0)->text();
        return int(mrClose);
    });
    f.BitBtnImporter->click();
    EXPECT_EQ(grille, QStringList{"A"});
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TCorrigeProportionForm"});
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Correction des proportions fermée sans enregistrer : aucune note du fichier « " +
                                               f.EditFichier->text() + " » n'a été importée (classe 6B, Libellé ANG, séquence 1, "
                                                                       "devoir « Devoir 3 »)."});
    EXPECT_EQ(DernierMessage().type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Notes(ang[2]), QStringList());
    EXPECT_EQ(Count("journal"), 0);
}

TEST_F(MarksImportTest, TheEndMessageNamesEachRowNotStoredAndWhy)
{
    Exec("INSERT INTO personne(mat, nom) VALUES('Q', 'NomQ')");
    Exec("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe) VALUES('Q', '6B', '0', '1', 'M')");
    Exec("INSERT INTO sanction(eleve, `sequence`, typ) VALUES('Q', '1', 'Exclusion définitive')");
    Exec("UPDATE eleve SET en_regle = '0' WHERE mat = 'N'");
    Mark("A", math, 8);
    Mark("B", math, -1);
    TParamsImportNotes p = Params("MATH", {math}, 0,
                                  Fichier({Ligne("A", 9), Ligne("B", -1), Ligne("N", 10), Ligne("Z", 11), Ligne("C", QJsonValue()), Ligne("Q", 12)}));
    p.EnRegleUniquement = true;
    p.Absentes = TNotesAbsentes::Ignorer;
    const QString resume = Importer(p).Resume();
    const QString detail = resume.mid(resume.indexOf(QStringLiteral("Nombre de note(s) ignorée(s)")));
    EXPECT_EQ(detail, QStringLiteral("Nombre de note(s) ignorée(s) : 3"
                                     "\r\n  - A (NomA PrenomA), ligne 1 : note déjà enregistrée (8), gardée"
                                     "\r\n  - N (NomN PrenomN), ligne 3 : pas en règle (seuls les élèves en règle sont importés)"
                                     "\r\n  - Z (NomZ PrenomZ), ligne 4 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"
                                     "\r\nAutre(s) ligne(s) du fichier sans note enregistrée : 3"
                                     "\r\n  - B (NomB PrenomB), ligne 2 : déjà dispensé"
                                     "\r\n  - C (NomC PrenomC), ligne 5 : pas de note (les notes absentes sont ignorées)"
                                     "\r\n  - Q (NomQ PrenomQ), ligne 6 : exclu définitivement"))
        << resume.toStdString();

    // The same mark asked to replace the stored one.
    p.EnRegleUniquement = false;
    p.MettreAJour = true;
    p.Fichier = Fichier(QJsonArray() << Ligne("A", 8), "meme.xlsx");
    EXPECT_TRUE(Importer(p).Resume().endsWith(
        QStringLiteral("ignorée(s) : 1\r\n  - A (NomA PrenomA), ligne 1 : même note que celle déjà enregistrée")));

    // Many rows: the first ones named, then how many more; a row without a name gives its matricule.
    QJsonArray inconnus;
    for (int i = 1; i <= TBilanImportNotes::LignesDetaillees + 3; ++i) inconnus.append(QJsonArray{QStringLiteral("U%1").arg(i), QJsonValue(), QJsonValue(), 10});
    p.Fichier = Fichier(inconnus, "inconnus.xlsx");
    const QString beaucoup = Importer(p).Resume();
    const QStringList lignes = beaucoup.mid(beaucoup.indexOf(QStringLiteral("ignorée(s)"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), TBilanImportNotes::LignesDetaillees + 2) << beaucoup.toStdString();
    EXPECT_EQ(lignes.first(), QStringLiteral("ignorée(s) : %1").arg(TBilanImportNotes::LignesDetaillees + 3));
    EXPECT_EQ(lignes[1], QStringLiteral("  - U1, ligne 1 : hors de la classe 6B (autre classe, matricule inconnu, exclu ou suspendu)"));
    EXPECT_TRUE(lignes[TBilanImportNotes::LignesDetaillees].startsWith(QStringLiteral("  - U%1, ligne %1 : ").arg(TBilanImportNotes::LignesDetaillees)));
    EXPECT_EQ(lignes.last(), QStringLiteral("  ... et 3 autre(s)"));
}

// A file whose columns are not where the import reads them (marks in the matricule's column A, texts
// in the mark's column D) is refused as such before any row is checked: the message says what was
// expected and what was found; nothing is written. A file in place keeps the refusal of its rows.
TEST_F(MarksImportTest, AFileWhoseColumnsAreOutOfPlaceIsRefusedAsSuchByTheForm)
{
    Mark("A", math, 8);
    TFormImportationDesNotes f;
    PreparerFormulaire(f);
    const QString colonnes = QStringLiteral("A matricule, B nom, C prénom, D note (de 0 à 20, -1 pour un élève dispensé, vide si absente)");
    const struct {
        const char* nom;
        QJsonArray lignes;
        QString trouve;  // what the refusal found; empty: the rows are checked one by one
    } cas[] = {
        {"échangées", QJsonArray{QJsonArray{12, "NomB", "PrenomB", "B"}, QJsonArray{14.5, "NomC", "PrenomC", "C"}},
         "la colonne A, celle du matricule, contient des notes (« 12 » à la ligne 1) ; la colonne D, celle de la note, contient du "
         "texte (« B » à la ligne 1)"},
        {"notes en A", QJsonArray{QJsonArray{"12", "NomB", "PrenomB"}, QJsonArray{"-1", "NomC", "PrenomC"}},
         "la colonne A, celle du matricule, contient des notes (« 12 » à la ligne 1)"},
        {"noms en D", QJsonArray{Ligne("B", "Bella"), Ligne("C", "Cheng"), Ligne("N", 12)},
         "la colonne D, celle de la note, contient du texte (« Bella » à la ligne 1)"},
        // One stray text among marks: the row is named by the check, as before.
        {"une note en lettres", QJsonArray{Ligne("B", "abs"), Ligne("C", 11), Ligne("N", 12)}, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        const QString fichier = Fichier(c.lignes, QStringLiteral("disposition.xlsx"));
        f.EditFichier->setText(fichier);
        f.BitBtnImporter->click();
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        const QString message = DialogTest::Texts().first();
        if (c.trouve.isEmpty())
            EXPECT_TRUE(message.startsWith(MessageFormatNotes + "\r\n Ligne 1, Elève de matricule B")) << message.toStdString();
        else
            EXPECT_EQ(message, "Le classeur " + fichier + " ne semble pas disposé comme un fichier de notes : " + c.trouve +
                                   ".\r\nVérifiez l'ordre des colonnes. Aucune note n'a été importée.\r\nColonnes attendues : " + colonnes + ".");
        EXPECT_EQ(Notes(math), QStringList{"A 8 100"});
        EXPECT_EQ(Count("journal"), 0);
    }
}

// A dispensed student (his mark kept with weight 0) whose file mark is the value he keeps stays
// dispensed: the end message names him as dispensed, never as holding the same mark.
TEST_F(MarksImportTest, ADispensedStudentImportedWithTheMarkHeKeepsIsToldAsDispensed)
{
    Mark("A", math, 12, 0);  // dispensed, his 12 kept without counting
    Mark("B", math, 9);
    TFormImportationDesNotes f;
    PreparerFormulaire(f);
    f.EditFichier->setText(Fichier({Ligne("A", 12), Ligne("B", 9)}));
    const struct {
        int miseAJour;  // 0 "Oui", 1 "Non"
        QString fin;
    } cas[] = {
        {0, "ignorée(s) : 1\r\n  - B (NomB PrenomB), ligne 2 : même note que celle déjà enregistrée"
            "\r\nAutre(s) ligne(s) du fichier sans note enregistrée : 1\r\n  - A (NomA PrenomA), ligne 1 : déjà dispensé"},
        {1, "ignorée(s) : 1\r\n  - B (NomB PrenomB), ligne 2 : note déjà enregistrée (9), gardée"
            "\r\nAutre(s) ligne(s) du fichier sans note enregistrée : 1\r\n  - A (NomA PrenomA), ligne 1 : déjà dispensé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.miseAJour);
        DialogTest::Reset();
        f.RadioGroupMiseAJour->button(c.miseAJour)->setChecked(true);
        f.BitBtnImporter->click();
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        const QString message = DialogTest::Texts().first();
        EXPECT_TRUE(message.contains(QStringLiteral("1 élève(s) déjà dispensé(s)"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.fin)) << message.toStdString();
        EXPECT_EQ(Notes(math), (QStringList{"A 12 0", "B 9 100"}));
    }
    // Another mark, not to be replaced: the mark kept is told as the grids show it, dispensed.
    DialogTest::Reset();
    f.EditFichier->setText(Fichier(QJsonArray() << Ligne("A", 14), "autre.xlsx"));
    f.BitBtnImporter->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_TRUE(DialogTest::Texts().first().endsWith("ignorée(s) : 1\r\n  - A (NomA PrenomA), ligne 1 : note déjà enregistrée (dispensé), gardée"))
        << DialogTest::Texts().first().toStdString();
    EXPECT_EQ(Notes(math), (QStringList{"A 12 0", "B 9 100"}));
}

TEST_F(MarksImportTest, AFirstRowOfColumnTitlesIsRefusedAndTheFormShowsTheColumnsInOrder)
{
    Mark("A", math, 8);
    const int journal = Count("journal");
    const struct {
        QJsonArray ligne1;
        QString titres;
    } cas[] = {
        {QJsonArray{"N°", "Noms et prénoms", "", "Note/20"}, "« Note/20 » en colonne D"},
        {QJsonArray{"MATRICULE", "NOM", "PRENOM"}, "« MATRICULE » en colonne A"},
        {QJsonArray{"Mat.", "", "", "Note (sur 20)"}, "« Mat. » en colonne A, « Note (sur 20) » en colonne D"},
    };
    const QString colonnes = QStringLiteral("A matricule, B nom, C prénom, D note (de 0 à 20, -1 pour un élève dispensé, vide si absente)");
    for (const auto& c : cas) {
        const QString f = Fichier(QJsonArray{c.ligne1, Ligne("B", 10)});
        EXPECT_EQ(Refus(Params("MATH", {math}, 0, f)),
                  QStringLiteral("La ligne 1 du classeur ") + f + QStringLiteral(" ressemble à une ligne de titres de colonnes (") + c.titres +
                      QStringLiteral(").\r\nLe fichier n'a pas de ligne de titres : supprimez cette ligne, la première note doit être à la "
                                     "ligne 1. Aucune note n'a été importée.\r\nColonnes attendues : ") +
                      colonnes + QLatin1Char('.'));
        EXPECT_EQ(Notes(math), QStringList{"A 8 100"});
        EXPECT_EQ(Count("journal"), journal);
    }
    // Names that are also words are no title row.
    const TBilanImportNotes b = Importer(Params("MATH", {math}, 0, Fichier(QJsonArray() << QJsonArray{"B", "Nom", "Prénom", 10})));
    EXPECT_EQ(b.Ajoutees, 1);

    TFormImportationDesNotes form;
    EXPECT_EQ(form.LabelColonnesAttendues->objectName(), QStringLiteral("LabelColonnesAttendues"));
    EXPECT_EQ(form.LabelColonnesAttendues->text(),
              QStringLiteral("Colonnes attendues, sans ligne de titres (la première note à la ligne 1) : ") + colonnes + QLatin1Char('.'));
}
