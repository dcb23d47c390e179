#pragma once
// What the two cancellation dialogs share: the lists of a class, a sequence ("1" to "6"), a
// subject of the class set up in that sequence and one of its assignments, and their cascade (a
// class or a sequence reloads the subjects, a subject the assignments; no subject is preselected).

#include "DonneesAnnulation.h"

#include <QDialog>

class QComboBox;
class QGridLayout;
class QPushButton;

class TFormChoixDevoirAnnulation : public QDialog {
    Q_OBJECT
public:
    explicit TFormChoixDevoirAnnulation(QWidget* owner = nullptr);
    ~TFormChoixDevoirAnnulation() override;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxMatiere;
    QComboBox* ComboBoxDevoir;
    QPushButton* Button1;  // "Valider"

    void ComboBoxClasseChange();
    void ComboBoxSequenceChange();
    void ComboBoxMatiereChange();
    // The subjects of the class set up in the sequence (a teacher's own, when the dialog keeps to
    // them); emptied without a class and a sequence.
    void LoadComboBoxMatiere();
    // The assignments of the subject, the first selected; emptied without a subject.
    void LoadComboBoxDevoir();

    // The chosen assignment and its neighbours.
    TDevoirAnnule Choix() const;

protected:
    // Fills the lists: a teacher's classes only when ParEnseignant; the class and the sequence
    // given selected (-1 for none).
    void RemplirListes(bool ParEnseignant, int IndexClasse, int IndexSequence);
    QGridLayout* Grille;

private:
    bool parEnseignant_ = false;
    bool chargement_ = false;
};
