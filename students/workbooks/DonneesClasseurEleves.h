#pragma once
// The student list workbook and the statements of the forms that read and write it: the import of
// a class's students from a workbook, the backup lists (one workbook per class, read back by the
// import) and the formatted class list laid out for printing.
//
// The student list workbook: only its single worksheet is read; no header row; row 1 holds the
// first student and the list ends at the first row whose column A is empty after trimming. Two
// layouts (columns A to M):
//   with matricule:    matricule, nom, prénoms, sexe, date de naissance, lieu de naissance,
//                      redoublant, téléphone, adresse, père, mère, tuteur, nationalité
//   without matricule: the same from nom (column A), without the matricule (column M not read).
// Sex "M" or "F" (either case) or empty; date "dd/mm/yyyy" or empty; repeater "O" or "N" (either
// case) or empty (not a repeater). A first row that reads as column titles is refused (see
// LireClasseurEleves).

#include "Exceptions.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TWorkbook;
class TWorksheet;

enum class TDispositionListe { AvecMatricule, SansMatricule };

// One student row of the workbook, its texts trimmed (sex and date with every blank removed).
struct TLigneListeEleves {
    int Ligne = 0;  // from 1
    QString Matricule;  // with-matricule layout only
    QString Nom, Prenom, Sexe, DateNaissance, LieuNaissance, Redoublant, Telephone, Adresse, Pere, Mere, Tuteur, Nationalite;
    QDate Naissance;  // set by the check; invalid for an empty date

    // "nom prénoms", each trimmed.
    QString NomComplet() const { return Nom + QLatin1Char(' ') + Prenom; }
};

// A refusal of the workbook: its message, and whether it is shown as an error (a warning, and a
// refusal in the sense of Exceptions.h, otherwise).
class ERefusListe : public Exception {
public:
    ERefusListe(const QString& message, bool erreur) : Exception(message), Erreur(erreur) { Refus = !erreur; }
    bool Erreur;
};

// The age limits of the school (configuration.age_min and age_max, absent when empty) and the
// server's year, read once for a whole list.
struct TLimitesAge {
    std::optional<int> Min, Max;
    int AnneeServeur = 0;
    static TLimitesAge Lire();
    // "Élève trop jeune", "Élève trop vieux", or empty when the date of birth is accepted.
    QString Refus(const QDate& naissance) const;
};

// The columns of the layout in order, as the import form shows them and its refusals repeat them:
// "A matricule, B nom, C prénoms, D sexe (M ou F), ...".
QString ColonnesAttendues(TDispositionListe disposition);

// Reads the rows of the workbook, up to the first row whose column A is empty. The workbook is
// read by the workbook layer (one reading process for the whole file); a workbook it refuses
// raises its message. A workbook of more than one worksheet raises ERefusListe, and so does a
// first row that reads as column titles: a usual title ("Matricule", "Sexe", "Date de naissance",
// "Redoublant", ..., case and accents aside) in a column whose values have a form of their own (the
// matricule, the sex, the date of birth, the repeater flag).
QList<TLigneListeEleves> LireClasseurEleves(const QString& fichier, TDispositionListe disposition);

// The check of every row, in order: stops at the first row that breaks a rule by raising
// ERefusListe with the message that names the class, the row and the column. Sets Naissance.
// Besides the values, every text must fit whole in its column (the lengths read once from the
// school-year database's schema, counted in characters as the server counts them), and a
// matricule is written in ordinary characters (none invisible, no blank but the plain space, no
// full-width or other variant of an ordinary character); then a matricule may stand on one row
// only and must not be held already in the school year, both compared as the server compares
// the matricules for its keys (a few statements for the whole list).
void VerifierListeEleves(QList<TLigneListeEleves>& lignes, TDispositionListe disposition, const QString& codeClasse,
                         const TLimitesAge& limites);

// The duplicates: the rows (indexes) whose name, blanks removed, is that of a student of the
// school year (one statement for the whole list, the server's comparison of names: letter case,
// accents, "Œ" and "OE" aside, under the collation of personne.nom).
QSet<int> LignesDejaInscrites(const QList<TLigneListeEleves>& lignes);
// The answer to the question asked about a namesake: add him or not, this one only or this one
// and every namesake after him in the list.
enum class TReponseHomonyme { Ajouter, Ignorer, AjouterTous, IgnorerTous };
// Keeps the rows to import: a row whose name is that of a student of the year or of an earlier
// kept row (both compared as the server compares names) is kept only when demander(name) says so; once it answered for every namesake, the
// namesakes after it are decided so without asking. ignorees receives the rows left out, in order.
QList<TLigneListeEleves> ChoisirLignes(const QList<TLigneListeEleves>& lignes,
                                       const std::function<TReponseHomonyme(const QString&)>& demander,
                                       QList<TLigneListeEleves>& ignorees);

// The box after an import into the class: the rows read, the students imported and the namesakes
// left out, each of these named by its row (and its matricule in the with-matricule layout), twenty
// of them, then how many more.
QString MessageImportListe(const QString& codeClasse, int importes, const QList<TLigneListeEleves>& ignorees,
                           TDispositionListe disposition);

// Writes the students of the rows into the class, in one transaction (no journal row): the persons,
// their empty photo rows and the students (a few multi-row statements), then the head count of the
// class and the compulsory fee instalments of every imported student. Without matricules, the
// matricules are generated by the class's format. Returns the matricules written, in row order.
// Raises (after the rollback) on any error: nothing of the import stays. A matricule that another
// workstation enrolled since the check (before the write, or while the write waited for it)
// raises ERefusListe naming the row and who holds it, as the check does.
QStringList ImporterEleves(const QList<TLigneListeEleves>& lignes, TDispositionListe disposition, const QString& codeClasse,
                           const QString& annee, const QString& login);

// ---- Backup lists

struct TClasseTrouvee {
    QString Code, Libelle;
};
enum class TCritereSauvegarde { Code, Libelle, Niveau };
// The classes whose code or label begins with the text (every class for an empty text), or those
// of the level whose code is the text, by label.
QList<TClasseTrouvee> ChercherClasses(TCritereSauvegarde critere, const QString& texte);
// The level codes, in order.
QStringList LireCodesNiveaux();

// The thirteen texts (columns A to M of the with-matricule layout) of every student of the class,
// suspended and excluded ones included, by family name then first names.
QList<QStringList> LireListeSauvegarde(const QString& codeClasse);
// Writes the backup list of the class into the folder: one worksheet named after the class code
// (as a worksheet name may be), cells A1:T8000 text-formatted, one student per row. The file is
// the worksheet's name + ".xlsx"; an earlier file of that name is replaced. Returns its path;
// eleves, when given, receives how many students it lists.
QString ExporterListeSauvegarde(const QString& dossier, const QString& codeClasse, int* eleves = nullptr);
// What the box after the export says: the folder, and each file written with how many students it
// lists (fichiers: path and count, in the order written).
QString MessageListesSauvegarde(const QString& dossier, const QList<QPair<QString, int>>& fichiers);

// ---- Formatted class list

struct TIdentiteListe {
    QString NomFr, NomEn, DeviseFr, DeviseEn, BoitePostale, Telephone, Ville;
    QByteArray Logo;
};
// The school's identity (none when table configuration has no row).
std::optional<TIdentiteListe> LireIdentiteListe();
struct TEleveListeFormatee {
    QString Matricule, Nom, Prenom;
};
// Every student of the class, whatever his standing, by family name then first names.
QList<TEleveListeFormatee> LireElevesClasse(const QString& codeClasse);
// Lays the formatted class list out on the worksheet: the identity in both languages (rows 1 to
// 4, merged by three columns) with the logo, the class on C6, the numbered list from row 9 in two
// side-by-side blocks of 58 rows per band, framed, Arial 10, text cells.
void RemplirListeFormatee(TWorksheet& feuille, const std::optional<TIdentiteListe>& identite, const QString& annee,
                          const QString& codeClasse, const QString& libelleClasse, const QList<TEleveListeFormatee>& eleves);
