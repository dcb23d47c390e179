#pragma once
// What the list forms share: the read chain behind their grid and the sort by a click on a column
// title (the clicked field becomes the sort column, the direction turns over at each click).

#include "Dialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QButtonGroup;
class QHBoxLayout;
class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TDataSet;
class TDataSetProvider;
class TSQLConnection;
class TSQLQuery;

// Builds the read chain of a list form, owned by it: SQLQuery1 on the connection given (none: the
// one set before it opens), DataSetProvider1 reading it, and ClientDataSet1 fed by that provider.
void CreerChaineGrille(QObject* owner, TSQLQuery*& query, TDataSetProvider*& provider, TClientDataSet*& data,
                       TSQLConnection* connection = nullptr);
// The same chain for a data unit that reads into it: the query stays reachable through
// provider->DataSet; returns ClientDataSet1.
TClientDataSet* CreerLectureGrille(QObject* owner, TDataSetProvider*& provider, TSQLConnection* connection = nullptr);

// Builds the read-only grid of a list form: a column per title, whole rows selected one at a
// time, no row headers.
QTableWidget* CreerGrilleListe(QWidget* owner, const char* name, const QStringList& titres);

// A click on the title of the column of FieldName: it becomes Trich, and Trisens turns from `asc`
// to `desc`, from anything else to `asc` (each form keeps the words, and so the case, of its own).
void BasculerTri(QString& Trich, QString& Trisens, const QString& FieldName, const QString& asc = QStringLiteral("ASC"),
                 const QString& desc = QStringLiteral("DESC"));

// "ORDER BY <column> <direction><suite>": the direction is `desc` when Trisens is it, else `asc`.
// The column must be one the caller checked against its grid's fields.
QString ClauseTri(const QString& column, const QString& Trisens, const QString& suite,
                  const QString& asc = QStringLiteral("ASC"), const QString& desc = QStringLiteral("DESC"));

// A push button of the form, named as given (none: no name).
QPushButton* CreerBouton(QWidget* parent, const char* name, const QString& texte);

// The search criteria of a list form: a group box titled `titre` (named `name` when given) holding one
// radio button per choice in a row, numbered from 0 in the button group returned; `coche` is checked
// (-1: none).
QButtonGroup* CreerCriteres(QWidget* owner, QGroupBox*& groupe, const QString& titre, const QStringList& choix,
                            int coche = 0, const char* name = "RadioGroup1");

// A row of buttons: those on the left, a stretch, then the one on the right.
QHBoxLayout* RangeeBoutons(std::initializer_list<QPushButton*> gauche, QPushButton* droite);

// Checks the criterion numbered `index` of the group (none of that number: nothing changes).
void CocherCritere(QButtonGroup* criteres, int index);

// Empties the search field without starting the search its change starts.
void ViderSansRecherche(QLineEdit* champ);

// The search box of a list form: a group box titled `titre` holding the one line edit `name`, put in
// `champ`. Returns the box.
QGroupBox* CreerBoiteRecherche(QWidget* owner, QLineEdit*& champ, const char* name,
                               const QString& titre = QStringLiteral("Recherche"));

// LIKE patterns matching the text letter for letter ("%", "_" and "\" included): the text anywhere
// in the value, or at its start.
QString MotifContient(const QString& texte);
QString MotifDebut(const QString& texte);

// Refills the grid from the dataset's rows, one column per field, and makes the first row current;
// the grid's signals are held meanwhile. `format` (optional) gives a column's shown text from its
// field and value (the dataset stands on that row); without it, the value's text.
void AfficherLignes(QTableWidget* grille, TDataSet* data, const QStringList& champs,
                   const std::function<QString(const QString& champ, const QVariant& valeur)>& format = {});
// Makes the dataset follow the row chosen in the grid.
void SuivreGrille(QTableWidget* grille, TDataSet* data);

// The failure sound, then the message; returns false so that a check can end with it.
bool Refuser(const QString& texte, TMsgDlgType type = TMsgDlgType::mtWarning);

// Turns the field's text into upper case, the cursor kept in place: every change of it, or, with
// `frappeSeule`, only what the user types (text set by the program is left as it is).
void Majuscules(QLineEdit* champ, bool frappeSeule = false);

// Runs a read of a handler; an error is shown (error message, no sound) and gives false.
bool SansErreur(const std::function<void()>& lecture);
