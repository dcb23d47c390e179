#pragma once
// The subjects taught in a class, with their teacher, coefficient, report-card group and language:
// TParametresParClasse lists the subjects of the class chosen, and the dialog
// TFormSelectMatiereEnseignant (SelectMatiereEnseignantU) adds or changes one. The routines that
// check and write them, and the assignment set-up marks entry needs, are in DonneesMatieresClasse.

#include "DonneesMatieresClasse.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TParametresParClasse : public QDialog {
    Q_OBJECT
public:
    explicit TParametresParClasse(QWidget* owner = nullptr);
    ~TParametresParClasse() override;

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditSerie;
    QLineEdit* EditMatriculeProfTitulaire;
    QLineEdit* EditNomsProfTitulaire;
    QLineEdit* EditMincoefficient;
    QLabel* LabelNombeMatiere;
    QTableWidget* DBGrid1;  // Matière, Enseignant, Groupe, Coeff.
    QPushButton* BitBtnAjouter;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnRetirer;
    QPushButton* ButtonFermer;

    TClientDataSet* ClientDataSet1;  // the subjects of the class listed

    static const QStringList GridFields;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    QString ClasseChoisie() const;
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void Rafraichirtab();
    void CalculNombreMatiereTotalCoefficient();
    void ClientDataSet1AfterScroll();
    void BitBtnAjouterClick();
    void BitBtnModifierClick();
    void BitBtnRetirerClick();
    void ButtonFermerClick() { close(); }

    bool SelectionnerMatiere(const QString& codeMatiere);

private:
    bool chargement_ = false;
};
