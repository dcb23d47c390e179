#pragma once
// The recording of a derogation for the student picked in the student picker (ranking in a
// sequence or over the year, discipline, age, work, repeating, minimum average for admission), and
// the two checks of the report cards: whether a student has his average of a sequence, and of both
// sequences of a term.

#include "MenuRegistry.h"
#include "SaisieNombre.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TGardeSaisie;

// True when the student has exactly one average for the sequence.
bool HasMoyenneSequence(const QString& Matricule, const QString& Sequence);
// True when the student has his averages of both sequences of the term ("1" to "3"); the class is
// not used.
bool HasMoyennesTrimestre(const QString& CodeClasse, const QString& Matricule, const QString& Trimestre);

class TFormEnregDerogation : public QDialog {
    Q_OBJECT
public:
    explicit TFormEnregDerogation(QWidget* owner = nullptr);
    ~TFormEnregDerogation() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString Classe;  // the student's class, set by the picker
    // The highest minimum average the picker proposes (the level's own minimum average, 10 when
    // none); shown as a hint, only the bounds 0 to 20 are enforced.
    double MaximumMoyenne = 10;

    QLineEdit* EditMatricule;
    QLineEdit* Edit2;  // "Noms et Prénoms :"
    QLineEdit* Edit3;  // "Classe :"
    QComboBox* ComboBoxTypeDerogation;
    QPlainTextEdit* Memo1;  // "Motif :"
    QLabel* Label7;         // "Séquence :" or "Moyenne :"
    QComboBox* ComboBox1;   // sequences 1 to 6
    TChampNombre* MoyenneMinAdmiJvValidateEdit;  // 0 to 20, two decimals
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Prepares it for the student of the picker's context.
    void Preparer(const TMenuContext& context);
    static void OuvrirPourEleve(const TMenuContext& context);

    void ComboBoxTypeDerogationChange();
    void BitBtn1Click();
};
