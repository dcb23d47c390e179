#pragma once
// The checks of what a user typed before a form saves it, shared by the forms of the school's
// structure (classes, levels, sections, languages, subjects, departments, rooms, grades, bands):
// a code goes into file names, lists and the statements of the suite's other modules, so it holds
// no blank and none of the characters they cannot carry; a text is saved whole or not at all,
// never cut to its column without a word. And the limits of the typed fields of every form: each
// field that writes a column takes that column's length, read from the server's schema.

#include <QHash>
#include <QList>
#include <QString>

class QWidget;

// The characters a code may not hold besides blanks and control characters.
inline const QString CaracteresInterditsCode = QStringLiteral("\\/:*?\"<>|,;'`%");

// The refusal of a code (empty when it may be saved): a blank, a control character or one of
// CaracteresInterditsCode, named with the field. An empty code is the caller's own check.
QString RefusCode(const QString& Champ, const QString& Code);

// The number of characters each text column of the school-year database holds, by "table.colonne"
// in lower case: read from the server's schema in one statement the first time a database is asked
// for (the server and database of the school-year connection), then kept for the run of the
// program. A column without such a limit is absent.
QHash<QString, int> LongueursColonnes();

// The number of characters a column of the school-year database holds; 0 when the column has no
// such limit or is unknown.
int LongueurColonne(const QString& Table, const QString& Colonne);

// A typed field of a form and the column its text is saved into ("table.colonne").
struct TChampColonne {
    QWidget* Champ;  // a QLineEdit, an editable QComboBox or a QPlainTextEdit
    const char* Colonne;
};
// Gives each field the length of its column as its limit, in characters. A key typed or a text
// pasted that would take the field past it is refused, the text staying as it was; a text the
// program sets is kept whole, for the save's check to refuse it with its limit rather than cut it.
// A column the schema does not limit, or a schema that cannot be read (no school-year connection
// yet), leaves the field as it was: the save still checks.
void LimiterAuxColonnes(const QList<TChampColonne>& Champs);

// The refusal of a text longer than Longueur characters (empty when it fits or Longueur is 0),
// naming the field, its limit and the length typed.
QString RefusLongueur(const QString& Champ, const QString& Texte, int Longueur);

// One typed field: its name as the form shows it, the text saved, the column it is saved into, and
// whether it is a code.
struct TChampSaisi {
    TChampSaisi(const QString& champ, const QString& texte, const QString& table, const QString& colonne, bool code = false)
        : Champ(champ), Texte(texte), Table(table), Colonne(colonne), Code(code) {}
    QString Champ;
    QString Texte;
    QString Table;
    QString Colonne;
    bool Code = false;
};

// The first refusal among the fields, in their order: a code's characters, then a text longer than
// its column. Empty when every field may be saved.
QString RefusSaisie(const QList<TChampSaisi>& Champs);
