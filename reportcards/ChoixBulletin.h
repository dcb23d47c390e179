#pragma once
// The controls the two report-card print dialogs build alike: the box of the card kind and the
// pass mark of the subjects-passed line.

#include <functional>
#include <initializer_list>

#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// The "Type de bulletin" box named Nom: "Séquentiel" (checked), "Trimestriel" and "Annuel" side by
// side; a click on any of them runs Clic.
QGroupBox* BoiteTypeBulletin(QWidget* Parent, const char* Nom, QRadioButton*& Sequentiel, QRadioButton*& Trimestriel,
                             QRadioButton*& Annuel, const std::function<void()>& Clic);
// The period row of a dialog (its label and its list) keeps its room while the annual kind hides
// it, so that what lies below, the list the user is about to click in, stays where it is.
void GarderPlacePeriode(std::initializer_list<QWidget*> Ligne);
// The card kind checked in the box (CARTE_SEQUENCE, CARTE_TRIMESTRE, CARTE_ANNEE), and checking one.
int TypeBulletinCoche(const QRadioButton* Trimestriel, const QRadioButton* Annuel);
void CocherTypeBulletin(int Type, QRadioButton* Sequentiel, QRadioButton* Trimestriel, QRadioButton* Annuel);
// The "Print number of subjects passed?" box and its pass mark (12, greyed until the box is ticked).
QCheckBox* CaseMatieresReussies(QWidget* Parent);
// The pass mark's field: a mark from 0 to 20 with two decimals at most (a value refused as it is
// typed is told and the field shows again what it showed).
QLineEdit* ChampNoteMinimale(QWidget* Parent);
// The pass mark can be typed only while the subjects-passed line is asked; it starts again at 12.
void BasculerNoteMinimaleBulletin(const QCheckBox* Demande, QLineEdit* NoteMinimale);
// The pass mark typed, -1 when the subjects-passed line is not asked. A text that is not a number
// (with "," or "." as the separator) or a negative mark shows Refus and gives false.
bool LireNoteMinimaleBulletin(const QCheckBox* Demande, QLineEdit* NoteMinimale, const QString& Refus, double& Note);
// A decimal number typed with "," or "." as the separator (LireNombreSaisi); false when the text is not one.
bool LireNombreDecimal(const QString& Texte, double& Valeur);
