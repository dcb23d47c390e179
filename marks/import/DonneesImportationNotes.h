#pragma once
// The marks import from a workbook: the marks of one assignment of one class, typed by a teacher in
// a spreadsheet (column A the matricule, B the name, C the first name, D the mark; no header row,
// the first empty matricule ends the list), checked row by row and stored in one transaction as
// the marks entry stores typed marks: new marks inserted, stored ones updated (each change in the
// mark-change log), the weights of dispensed students corrected, one journal row for the inserted
// marks. The import stores marks only: the class's sequence marks are made from them afterwards by
// the sequence-marks computation. The writes are set-based: a few statements for a class, whatever
// the number of its students and files.
//
// The whole file is checked before anything is written: a refused file writes nothing. A first row
// that reads as column titles (a usual title such as "Matricule" or "Note", case and accents
// aside, in column A or D, where no student's matricule or mark can be a word) is refused, and so
// is a file whose columns look out of place (marks in column A, texts in column D, in most rows):
// the refusal names the columns expected and what was found.

#include "Exceptions.h"
#include "UniteFonctionReport_notes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class TCDevoir;
class TWorkbookSession;

// What to do with a row whose mark cell is empty.
enum class TNotesAbsentes { Zero, Dispenser, Ignorer };

struct TParamsImportNotes {
    QString Classe;
    QString Matiere;
    QString LibelleMatiere;
    QString Sequence;
    const TCDevoir* Devoir = nullptr;  // the assignment whose marks are imported
    QList<const TCDevoir*> Devoirs;    // every assignment of the subject in the sequence, in list order
    bool EnRegleUniquement = false;    // only the students in good standing
    TNotesAbsentes Absentes = TNotesAbsentes::Zero;
    bool MettreAJour = false;          // replace the stored marks that differ
    QString Fichier;
};

// A file refused by the checks (layout, marks, duplicates): the message to show; nothing written.
class ERefusImportNotes : public Exception {
public:
    using Exception::Exception;
};

// One row kept from the file.
struct TNoteImportee {
    QString Matricule;
    QString Nom;   // B + " " + C
    double Valeur = 0;  // -1: dispensed
    int Ligne = 0;      // its row in the file, from 1
};

// A row of the file whose mark was not stored, and why ("hors de la classe 6B", ...).
struct TLigneNonImportee {
    int Ligne = 0;
    QString Matricule;
    QString Nom;  // B + " " + C; blank when the file gives no name
    QString Raison;
};

// The rows of a file once checked, in file order.
struct TLectureNotes {
    QList<TNoteImportee> Notes;
    int LignesExclues = 0;  // rows of definitively excluded students, skipped
    // The rows left out at reading, in file order: the definitively excluded students, and the
    // empty marks when they are to be ignored.
    QList<TLigneNonImportee> Laissees;
};

// The text shown before the error lines of a refused file (the layout the import expects).
extern const QString MessageFormatNotes;

// The columns of a marks workbook in order, as the import form shows them and the refusal of a
// title row repeats them: "A matricule, B nom, C prénom, D note (...)".
QString ColonnesNotes();

// Reads and checks the file (one worksheet; row by row from row 1). Raises ERefusImportNotes with
// the message to show: several worksheets, an empty file, or the error lines (row, matricule, name
// and mark) of the bad marks and duplicate matricules. A file that cannot be read as a workbook
// raises Exception. Reads the definitive exclusions of the file's matricules in one statement.
TLectureNotes LireFichierNotes(const QString& Fichier, TNotesAbsentes Absentes, TWorkbookSession& Classeurs);

// What an import did.
struct TBilanImportNotes {
    int ElevesClasse = 0;  // students of the class taken into account
    int LignesLues = 0;    // marks kept from the file
    int Ajoutees = 0;
    int Modifiees = 0;
    int Dispenses = 0;
    int Ignorees = 0;
    // Why marks were not stored: the ignored rows by cause, and the students dispensed already.
    int HorsClasse = 0;     // matricules of no student of the class (not excluded)
    int PasEnRegle = 0;     // students not in good standing, when only those in good standing are imported
    int Gardees = 0;        // stored marks kept: replacing them was not asked for or not allowed
    int Identiques = 0;     // stored marks of the same value
    int DejaDispenses = 0;  // dispensed marks (weight 0) imported as -1 or as the value they keep
    QString Classe;
    QStringList Inserees;  // matricules of the inserted marks
    // Each ignored row (the Ignorees), and the other rows of the file whose mark was not stored
    // (definitively excluded, already dispensed, empty marks ignored), each in file order.
    QList<TLigneNonImportee> DetailIgnorees, DetailAutres;
    // Whether the import stored nothing (no mark added or modified).
    bool RienImporte() const { return Ajoutees == 0 && Modifiees == 0; }
    // The summary shown at the end: when nothing was stored, that nothing was imported and why,
    // instead of the success. The count of ignored marks is followed by the students ignored
    // (matricule, name, row and why), then by the other rows not stored; at most
    // LignesDetaillees of each, then how many more.
    QString Resume() const;
    static constexpr int LignesDetaillees = 20;
    QString Raisons() const;  // why nothing was stored, as Resume tells it
};

// The weight correction of three assignments, asked before the import's transaction: the question
// of the students imported (matricule, name from the file) whose weights need a choice; the answer
// is given in the question (TDemandePartage), false when it was not.
using TCorrectionTroisDevoirs = TDemandePartage;

// Reads, checks and stores the file, in one transaction with its journal row. Raises
// ERefusImportNotes for a refused file, EEcritureAbandonnee when the weight correction was not
// given (TPartagePerime when the marks or assignments it showed changed before the import could
// store them), ERefus naming the assignment when it was removed meanwhile (on this workstation or
// another: checked under the locks of the import, MessageDevoirRetire), Exception for any other
// error; in every case nothing is stored. Stored marks are replaced
// only when P.MettreAJour, the user is not a teacher and holds the right to modify marks.
TBilanImportNotes ImporterNotes(const TParamsImportNotes& P, TWorkbookSession& Classeurs,
                                const TCorrectionTroisDevoirs& Correction = {});

// The files read and checked as ImporterNotesFichiers reads and checks them before it writes
// anything (several files read at once; the definitive exclusions of all of them in one lookup),
// in list order; raises the error of the first file that cannot be read or is refused. Writes
// nothing.
QList<TLectureNotes> LireFichiersNotes(const QList<TParamsImportNotes>& Fichiers);

// The marks inserted from which an import of many files refreshes the statistics when it ends.
constexpr int SeuilStatistiquesNotes = 2000;

// Imports many files (the sheets of a level or of the school): every file read and checked first
// (see LireFichiersNotes), then the files written class by class: consecutive files of one class
// and sequence, each subject once, in one transaction (locks, marks, change log, weight correction
// of the class's subjects together, the files' journal rows; no sequence marks), as ImporterNotes
// writes one; the questions of the weight correction of a class are asked before its transaction.
// Progression (when given) is told after each file once it is stored.
// The first file that cannot be read or is refused stops the import and raises after the files
// before it are stored; an error while writing a class rolls that class back and raises (the
// classes before it stay stored). When the marks inserted reach Seuil, the
// server's statistics of the marks tables are refreshed at the end (ActualiserStatistiquesNotes).
QList<TBilanImportNotes> ImporterNotesFichiers(const QList<TParamsImportNotes>& Fichiers,
                                               const TCorrectionTroisDevoirs& Correction = {},
                                               const std::function<void(int Faits)>& Progression = {},
                                               int Seuil = SeuilStatistiquesNotes);

// Refreshes the server's statistics of the marks tables (outside any transaction): after a restart
// the server may count a table loaded in bulk as empty and run the next computation as if it were,
// many times slower.
void ActualiserStatistiquesNotes();

// The codes of the year's sections that have no language (none set, or one no longer recorded),
// by code: the import's section list leaves them out, as every list of sections does.
QStringList SectionsSansLangue();
// The refusal of the import's opening when no section can be chosen: none recorded, or (SansLangue
// not empty) those recorded have no language, named, with the menu item that sets it.
QString MessageAucuneSection(const QStringList& SansLangue);
