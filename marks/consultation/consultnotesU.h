#pragma once
// The marks consultation: the marks of one assignment of a class, subject and sequence beside the
// students who have none yet, with the explanation of the current student's sequence mark. From it
// the user enters new marks (the marks-entry picker), modifies the stored ones (the entry grid in
// modification mode, then the averages already computed are refreshed), dispenses the chosen
// students, or the whole class, from the assignment.

#include "DonneesConsultationNotes.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
struct TMenuContext;

class TConsultNotes : public QDialog {
    Q_OBJECT
public:
    explicit TConsultNotes(QWidget* owner = nullptr);
    ~TConsultNotes() override;

    QString Trich = QStringLiteral("nom");
    QString Trisens1 = QStringLiteral("asc");
    bool CorrectionProportionEffectuee = true;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxMatiere;
    QComboBox* ComboBoxDevoir;
    QGroupBox* RadioGroup1;  // "Critère de recherche": "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QGroupBox* RadioGroup2;  // "Dispensé": "Tous" (0), "Oui" (1), "Non" (2)
    QButtonGroup* RadioGroup2Items;
    QTableWidget* DBGrid1;   // "Matricule", "Nom(s)", "Notes"
    QPlainTextEdit* Memo1;
    QPushButton* BitBtnDispenser;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnNouvellesNotes;
    QPushButton* BitBtnFermer;
    QAction* DispenserToutLeMonde;  // the grid's pop-up menu

    // As the main menu opens it: the user's classes (the first selected), the lists, the buttons
    // from the rights, the grid. BoutonNotes: whether the main window's marks shortcut button is
    // enabled.
    void Preparer(bool BoutonNotes);
    static void Ouvrir(const TMenuContext& context);

    void ComboBoxClasseChange();
    void LoadComboboxSequence();
    void LoadListeDevoir();
    void Refraichgrid1();
    // A click on the title of a column (0 matricule, 1 names, 2 marks).
    void DBGrid1TitleClick(int colonne);
    // The current row changed: the two dispensation commands and the explanation.
    void LigneCourante();

    void BitBtnNouvellesNotesClick();
    void BitBtnModifierClick();
    void BitBtnDispenserClick();
    void DispenserToutLeMondeClick();

    // The rows of the grid, in grid order.
    const QList<TLigneConsultation>& Lignes() const { return lignes_; }
    // What the selection of the lists and the filters amount to.
    TDevoirConsulte Choix() const;
    TFiltreConsultation Filtre() const;

private:
    QString CodeClasse() const;
    QList<const TCDevoir*> Devoirs() const;
    // The matricules of the selected rows, or of the current row when none is selected.
    QStringList ElevesChoisis() const;
    // The names the grid shows for these students, by matricule.
    QMap<QString, QString> NomsAffiches(const QStringList& Matricules) const;
    bool chargement_ = false;
    QList<TLigneConsultation> lignes_;
};
