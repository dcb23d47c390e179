#pragma once
// What the staff forms share: the filling of a
// grid from a dataset, the row of the dataset under the grid's current row, and the staff photo
// (BMP file of at most 512 Ko, stored as a bitmap blob like the students' photos).

#include "ImageBmp.h"
#include "StructureCommun.h"
#include "VerrouLignes.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QTableWidget;
class TClientDataSet;
class TDataSet;
class TSQLQuery;

// Fills the grid with the rows of the dataset, one column per field; selects the first row.
void RemplirGrille(QTableWidget* grille, TDataSet* data, const QStringList& champs);
// Puts the dataset on the row shown at the grid's current row (the first when none is current);
// false when the dataset holds no row.
bool LigneCourante(QTableWidget* grille, TDataSet* data);
// LigneCourante, with the failure sound and "Aucune ligne sélectionnée." when there is no row.
bool LigneChoisie(QTableWidget* grille, TDataSet* data);

// Reads the list again with the statement (its parameters bound before) and refills the grid.
void RelireGrille(QTableWidget* grille, TSQLQuery* query, TClientDataSet* data, const QStringList& sql,
                  const QStringList& champs);

// Deletes the row under the grid (its field id) once `refus` finds nothing against it (else its
// refusal is shown as an error) and the user agrees; `supprimer` writes, then `relire` reads the
// list again and the box `fait` (built from the row before it goes) says what was deleted. True
// when it was deleted.
bool SupprimerReferencePersonnel(QTableWidget* grille, TDataSet* data, const std::function<QString(int)>& refus,
                                 const std::function<bool(int)>& supprimer, const std::function<QString()>& fait,
                                 const std::function<void()>& relire);
// Why a staff reference (grade, function) cannot be deleted: a staff member names the row Id in
// Colonne (a column of personnel) gives Refus; empty when none does.
QString RefusSuppressionReferencePersonnel(const QString& Colonne, int Id, const QString& Refus);
// Deletes the row Id of the reference table of Ref (grade, fonction) in one transaction without
// journal row, under its guard row (which the staff record's save takes): a row gone meanwhile is
// refused naming it (Nom: as the list showed it), and so is a row that a staff member names in
// Colonne by then (Refus); the refusal or the error is shown. True when deleted.
bool SupprimerReferencePersonnel(TReference Ref, const QString& Colonne, int Id, const QString& Nom, const QString& Refus);

// Inside the write of a staff reference (grade, function) of Table, whose name is in ColonneNom:
// takes the guard rows of the code and the name given, as the lists compare them (blanks and the
// case of A to Z aside), so that two such writes of one value wait for each other, then refuses
// (ERefus) naming the other row than IdModifie (-1: none) that holds one of them, the code tested
// first: RefusCode or RefusNom, followed by that row's code and name.
void ExigerCodeEtNomLibres(const QString& Table, const QString& ColonneNom, int IdModifie, const QString& Code, const QString& Nom,
                           const QString& RefusCode, const QString& RefusNom);

// The largest photo file accepted, in bytes (512 Ko).
constexpr qint64 TailleMaximalePhoto = TailleMaximaleFichierImage;

// The outcome of a photo file chosen by the user.
enum class TChoixPhoto { Acceptee, FormatIncorrect, TropGrande, Endommagee };
// Reads the file: a ".bmp" file (any case) of at most 512 Ko that holds a whole, readable BMP
// picture within the dimension limit is accepted and put in Image. Endommagee: too many pixels or
// pixel data cut off. Raison, when given, receives the French message of a refusal.
TChoixPhoto LirePhoto(const QString& Fichier, QImage& Image, QString* Raison = nullptr);

// Shows a picture in a label, scaled to it.
void AfficherPhoto(QLabel* label, const QImage& image);
