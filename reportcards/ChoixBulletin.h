#pragma once
// The controls the two report-card print dialogs build alike: the box of the card kind and the
// pass mark of the subjects-passed line.

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// The "Type de bulletin" box named Nom: "Séquentiel" (checked), "Trimestriel" and "Annuel" side by
// side; a click on any of them runs Clic.
QGroupBox* BoiteTypeBulletin(QWidget* Parent, const char* Nom, QRadioButton*& Sequentiel, QRadioButton*& Trimestriel,
                             QRadioButton*& Annuel, const std::function<void()>& Clic);
// The card kind checked in the box (CARTE_SEQUENCE, CARTE_TRIMESTRE, CARTE_ANNEE), and checking one.
int TypeBulletinCoche(const QRadioButton* Trimestriel, const QRadioButton* Annuel);
void CocherTypeBulletin(int Type, QRadioButton* Sequentiel, QRadioButton* Trimestriel, QRadioButton* Annuel);
// The pass mark can be typed only while the subjects-passed line is asked; it starts again at 12.
void BasculerNoteMinimaleBulletin(const QCheckBox* Demande, QLineEdit* NoteMinimale);
