#pragma once
// The absence grid of a class for one sequence: new absences of the students who have none yet
// (from the menu, or from the consultation), or the corrections of every student's absences (from
// the consultation, level, class and sequence fixed). "&Enregistrer" saves the whole grid.

#include "DonneesDiscipline.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class TGrilleHeures;
class TGardeSaisie;

class TAbscEleve : public QDialog {
    Q_OBJECT
public:
    explicit TAbscEleve(QWidget* owner = nullptr);
    ~TAbscEleve() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    // True when the grid lists the students without absences (new entries); false when the opener
    // fills it (corrections).
    bool Save = true;
    // 1 opened from the menu (journal "Ajout"), 2 from the consultation ("Modification").
    int App = 1;

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QCheckBox* CheckBoxEleveEnRegle;
    QTableWidget* SG1;
    TGrilleHeures* Grille;
    QPushButton* BitBtn1;
    QPushButton* BitBtnFermer;

    // New absences: levels of the year, the classes of the first, sequences 1 to 6, the grid
    // loaded, the caption.
    void PreparerNouvellesAbsences(int app);
    // Corrections: every level with the one named selected, its classes with the one labelled
    // selected, the sequence, all three lists and the check box disabled, the grid given.
    void PreparerCorrections(const QString& NomNiveau, const QString& LibelleClasse, const QString& Sequence,
                             const QVector<TLigneHeures>& Lignes);
    // From the menu.
    static void Ouvrir(QWidget* owner);

    QString CodeClasse() const;
    QString Sequence() const;

    void ComboBoxNiveauChange();
    // Reads the grid again (new absences only).
    void ChargerGrille();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keyboard goes to the grid when it holds students, so that the hours are typed at once.
    void ClavierALaGrille();
    bool pret_ = false;  // changes of the lists reload the grid
    QComboBox* listeOuverte_ = nullptr;  // the list whose drop-down was opened last, until a key or the wheel changes it
};
