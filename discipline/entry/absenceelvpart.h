#pragma once
// The absences of one student for one sequence, opened by the student picker for the student
// picked: total hours and justified hours, saved once per student and sequence.

#include "MenuRegistry.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;
class TGardeSaisie;

class TAbscElvPart : public QDialog {
    Q_OBJECT
public:
    explicit TAbscElvPart(QWidget* owner = nullptr);
    ~TAbscElvPart() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString Matricule;  // the student, set by the picker
    QString NomEleve;   // his name and first name, for the messages (may be empty)

    QComboBox* ComboBox1;         // "Séquence :", 1 to 6
    QSpinBox* JvValidateEdit1;    // "Nombre d'heure :"
    QSpinBox* JvValidateEdit2;    // "NBH. Justifié :"
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Prepares it for a student as the picker opens it.
    void Preparer(const QString& Matricule, const QString& Nom = QString());
    // The picker's action: the student of the context, modally.
    static void OuvrirPourEleve(const TMenuContext& context);

    void BitBtn1Click();
};
