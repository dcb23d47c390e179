#pragma once
// General routines shared by every subsystem. One header; one .cpp per theme
// (TALVENFonctionsU_cipher.cpp, TALVENFonctionsU_clock.cpp, ...).

#include "Database.h"

#include <QComboBox>
#include <QDateTime>
#include <QList>
#include <QListWidget>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// ---------------------------------------------------------------------------------------------
// Connections (TALVENFonctionsU_connection.cpp)

// Opens and closes a connection of its own with the five parameter lines; true when it opened.
bool TestConnection(const QString& Database, const QString& UserName, const QString& Password,
                    const QString& HostName, const QString& Port);
// "bd_" followed by the year code with every "/" replaced by "_".
QString YearDatabaseName(const QString& annee);
// ":c0, :c1, ..." (prefix c by default) bound to the values in params, for an IN condition.
inline QString InListe(const QStringList& valeurs, QMap<QString, QVariant>& params, const QString& prefixe = QStringLiteral("c"))
{
    QStringList noms;
    for (const QString& v : valeurs) {
        const QString nom = prefixe + QString::number(noms.size());
        noms << QLatin1Char(':') + nom;
        params.insert(nom, v);
    }
    return noms.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------------------------
// Settings file and string cipher (TALVENFonctionsU_cipher.cpp)

// The fixed key string of the cipher (four digits and six lower-case letters).
extern const QString CIPHER_KEY;
QString GetWindowsSystemDirectory();
QString GetConfigFilePath();
QString EncryptText(const QString& Text, const QString& Key);
QString DecryptText(const QString& Text, const QString& Key);

// ---------------------------------------------------------------------------------------------
// Server clock and workstation identity (TALVENFonctionsU_clock.cpp)

QDateTime GetServerDateTime();
QString GetAnneeScolaireCourante();
// The school-year code of a date: its year, "/", the next year.
QString AnneeScolaireOf(const QDate& date);
QString GetIP();
QString GetMachineName();
QString GetTempDirectory();

// ---------------------------------------------------------------------------------------------
// General routines (TALVENFonctionsU_general.cpp)

// A form whole on the work area of its screen: before it shows, centred on the window under it
// (its parent's, else the screen) and made smaller when larger than that area; shown, after a
// change of its size, kept where it is unless it would leave that area.
void CenterForm(QWidget* form);
bool DecodeDateString(const QString& date, int& day, int& month, int& year);
// Drops a work table of the school-year connection (never inside the open transaction).
void DropTableIfExists(const QString& tableName);
QString CopyUntilChar(const QString& text, QChar delimiter);
void FreeComboboxObjects(QComboBox* combo);
void FreeCheckListBoxObjects(QListWidget* list);
void FillComboboxSequences(QComboBox* combo);
QList<int> GetRandomNumbers(int lowest, int highest, int howMany);
QString AbbreviateCivilite(const QString& civilite, const QString& langue);
// Starts the program of a command line (arguments split at blanks outside double quotes; a doubled
// quote inside quotes is one quote) and waits for its end; true once it ended, its exit code not
// examined. Raises "CreateProcess --> Une erreur est survenue : " + the reason when it cannot start.
bool ExecuteAndWait(const QString& CommandLine);

// ---------------------------------------------------------------------------------------------
// Excel export (TALVENFonctionsU_excel.cpp)
//
// Both routines ask for a folder ("Exporter vers le répertoire"), refuse an existing
// folder/NomFichier.xlsx, name the worksheet after the file (cut to the 31 characters a sheet name
// may have, characters it may not hold removed) and write a new workbook. Refusals and failures
// raise Exception with the message the caller shows.

class TDecisionEleve;

// One row per record of the dataset, the fields not named in ChampsExclus (names separated by
// ";", any case) from column A. With a header: the title in A1 (Arial 12, bold, centred), the
// field names on row 4, the records from row 5; without: the records from row 1. Cells A1:C200
// are text-formatted; values keep their type (texts stay texts, numbers numbers, dates dates).
// Ends with the information message naming the file, then the title and how many rows it holds.
void ExportDataSetToExcel(TDataSet* DataSet, const QString& NomFichier, const QString& Titre,
                          const QString& ChampsExclus, bool SansEntete);
// The end-of-year decision list: A1:T8000 text-formatted, the title in A1, the seven headings on
// row 3, one decision per row from row 4 (the average as a number). Refuses an empty list. Ends
// with the information message of ExportDataSetToExcel, counting the students.
void ExportDecisionElevesToExcel(const QList<TDecisionEleve*>& Liste, const QString& Titre,
                                 const QString& NomFichier);

// ---------------------------------------------------------------------------------------------
// JSON export (TALVENFonctionsU_json.cpp)
//
// A record is one object, a dataset one array. Signed integers, reals and Booleans are written
// unquoted (a point as decimal separator; null when the value is null or not a finite number);
// every other field is its text (dates "dd/MM/yyyy") between double quotes, "" when null.

// One member of the current record: "name":value.
QString FieldToJSON(const TField& Field);
// The current record: its members in field order, separated by ", ", between braces.
QString RecordToJSON(TDataSet* DataSet);
// Every record from the first, objects separated by ", ", between brackets ("[]" when empty); the
// dataset stays open after its last record.
QString DataSetToJSON(TDataSet* DataSet);
// Writes the array to a new file (replacing one of that name) in UTF-8 without byte-order mark,
// from the current record to the last, each object after the first on a line of its own, lines
// ended by CR LF; the file is flushed after every record. Closes the dataset when done. Raises
// Exception when the file cannot be created or written (the dataset then stays open).
void DataSetToJSONFile(TDataSet* DataSet, const QString& FileName);

// ---------------------------------------------------------------------------------------------
// Entities (TALVENFonctionsU_entities.cpp): what every entity finder and loader shares, the grade
// list and the staff matricule.

#include <QPointer>

// True when nothing is left of the text once blanks and control characters are cut at both ends.
bool IsBlankText(const QString& text);
// Raises Exception(message) when the text is blank.
void CheckNotBlank(const QString& text, const QString& message);
// The text with the letters a to z upper-cased (other characters unchanged).
QString UpperAZ(const QString& text);
// `bd_...`.`table` for a school-year code; `table` alone (the database of the school-year
// connection) when the code is empty.
QString YearTable(const QString& annee, const QString& table);

// The query, provider and client dataset of one finder or loader, owned by the data module and
// freed (client dataset, provider, query) when the object goes out of scope.
class TEntityQuery {
public:
    // CleanLeftover: a component of the data module already named ProviderName is freed first.
    explicit TEntityQuery(const QString& ProviderName = QStringLiteral("ProviderDonnee"), bool CleanLeftover = false);
    ~TEntityQuery();
    TEntityQuery(const TEntityQuery&) = delete;
    TEntityQuery& operator=(const TEntityQuery&) = delete;

    // Runs the statement (lines joined by line breaks) with its parameters and returns the rows.
    TClientDataSet& Open(const QStringList& lines, const QMap<QString, QVariant>& params = {});

    QPointer<TSQLQuery> Query;
    QPointer<TDataSetProvider> Provider;
    QPointer<TClientDataSet> Data;
};

// How a finder turns its rows into one result.
enum class TResultRule {
    Unique,      // none: nothing; one: that row; several: Exception(SeveralMessage)
    Last,        // the last row; nothing when none
    ExactlyOne,  // the row when exactly one, nothing otherwise
    First        // the first row; nothing when none
};
extern const QString MSG_RESULTAT_NON_UNIQUE;  // "Impossible de renvoyer un résultat unique."
// Places the dataset on the row the rule picks and returns true, or returns false for no result.
bool PickResultRow(TDataSet& data, TResultRule rule, const QString& SeveralMessage = MSG_RESULTAT_NON_UNIQUE);

// The messages of a missing argument that the finders and loaders share.
extern const QString MSG_PASSER_ANNEE;     // "Vous devez passer l'année scolaire."
extern const QString MSG_INDIQUER_ANNEE;   // "Vous devez indiquer l'année scolaire."
extern const QString MSG_COMPOSANT_NULL;   // "Impossible de charger un composant null."
// The checks of a list loader: Exception(NullMessage) when there is no list, then
// Exception(YearMessage) when the school year is blank.
void CheckLoadArgs(const QObject* List, const QString& Annee, const QString& YearMessage = MSG_PASSER_ANNEE,
                   const QString& NullMessage = MSG_COMPOSANT_NULL);

// Fills the list with the grades of the year (code, then title), an empty entry first when asked;
// the first item is selected. Annee empty: the year of the school-year connection.
void LoadComboboxGrade(QComboBox* Combobox, bool WithEmptyOption, const QString& Annee = QString());
// A free matricule for a new staff member of the year: the last two digits of the year code, a
// letter, two digits (such as 20K03). Raises Exception when every one of them is taken.
QString CreateMatPers(const QString& Annee);

// ---------------------------------------------------------------------------------------------
// Document headers (TALVENFonctionsU_headers.cpp): the school header of the printouts, from table
// `configuration` and the school-identity parameters. A label or image passed as nullptr is
// skipped. Statement errors reach the caller.

class TQuickRep;
class TQRImage;
class TQRLabel;

// Sets the caption of the report's label of that name (without regard to case); none: nothing.
void SetLabelCaptionByName(TQuickRep* Form, const QString& Name, const QString& Caption);
// Fills the labels found by name (national title lines, names, mottos and postal line of
// `configuration`, school-year lines) and the picture of LogoQRImage from `configuration`.logo.
void InitReportHeader(TQuickRep* Form, const QString& AnneeScolaire);
// The French name from `configuration`, the rest from the parameters, both school-year lines; the
// logo from TALVEN_LOGO_ETABLISSEMENT, hidden when LogoSuitParametre and REPORT_DISPLAY_LOGO_ON_REPORT
// reads "0".
void InitDocumentsHeader(bool LogoSuitParametre, TQRImage* Logo, TQRLabel* NomFr, TQRLabel* NomEn, TQRLabel* DeviseFr,
                         TQRLabel* DeviseEn, TQRLabel* BoitePostaleFr, TQRLabel* BoitePostaleEn, TQRLabel* AnneeScolaireFr,
                         TQRLabel* AnneeScolaireEn, const QString& AnneeScolaire);
// As InitDocumentsHeader, with one school-year line worded in the language ("EN": English).
void InitBulletinGoldenHeader(bool LogoSuitParametre, TQRImage* Logo, TQRLabel* NomFr, TQRLabel* NomEn, TQRLabel* DeviseFr,
                              TQRLabel* DeviseEn, TQRLabel* BoitePostaleFr, TQRLabel* BoitePostaleEn,
                              TQRLabel* AnneeScolaireLabel, const QString& AnneeScolaire, const QString& Langue);

// ---------------------------------------------------------------------------------------------
// Student checks and deletion (TALVENFonctionsU_students.cpp). Statements run on the school-year
// connection.

// True when another student than Matricule (any student when Matricule is empty) holds the
// national registration number.
bool MatriculeNationnalAlreadyUsed(const QString& Matricule, const QString& MatriculeNationnal);
// Age in whole calendar years: the server's year minus the year of birth.
int GetAge(const QDate& DateNaissance);
// Checks the age against age_min and age_max of the configuration (both included); Message gets
// "Élève trop jeune" or "Élève trop vieux" on refusal, the empty text otherwise. An empty bound sets
// no limit.
bool CheckAgeEleve(const QDate& DateNaissance, QString& Message);
// Sets the stored head count of each class to its number of students not excluded. Runs inside
// the caller's transaction.
void UpdateEffectifClasses(const QStringList& CodesClasses);
// Deletes the students with every row that depends on them, recounts their classes and journals
// the deletion, in one transaction: all or nothing. A matricule that is not a student's deletes
// nothing and raises.
void DeleteEleves(const QString& Login, const QStringList& Matricules);
// Deletes the student chosen in the student browser (of class Classe) with the rows that depend on
// him, recounts his class and journals "Suppression de l'élève : <matricule> - <nom> <prénom> -
// <classe>", in one transaction. A failure is reported (failure sound, message) and returns false.
bool SupprimerEleveConsulte(const QString& Login, const QString& Matricule, const QString& Nom, const QString& Prenom,
                            const QString& Classe);
