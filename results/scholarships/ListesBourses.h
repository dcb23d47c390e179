#pragma once
// The scholarship proposals and the list of the school's best students, printed (modal preview)
// or written to a workbook, as the dialogs ask for them. Each builds its work tables, reads them and
// drops them; a failure is shown with its text and leaves nothing behind.

#include <QString>

class QWidget;
class TCMatiere;

namespace ListesBourses {

// The proposals by general average from the minimum: "Il n'y a pas de boursier" when nobody
// reaches it.
void ImprimerMoyenneGenerale(QWidget* owner, double MoyenneMin);
void ExporterMoyenneGenerale(double MoyenneMin);

// The Nombre best annual marks of the subject (code and label); a list nobody enters is told.
void ImprimerParMatiere(QWidget* owner, const QString& CodeMatiere, int Nombre);
void ExporterParMatiere(const QString& CodeMatiere, const QString& LibelleMatiere, int Nombre);

// The Nombre best students of the school (printed also when the list is empty); NombreTexte is
// the number as typed, for the title.
void ImprimerPremiers(QWidget* owner, int Nombre, const QString& NombreTexte);

// The titles of the printed lists.
QString TitreParMatiere(int Lignes, const QString& CodeMatiere);
QString TitrePremiers(int Nombre, const QString& NombreTexte);

} // namespace ListesBourses
