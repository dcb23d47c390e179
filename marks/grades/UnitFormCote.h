#pragma once
// The grade-letter scales (table cotes), language by language, each from its lowest band up: a
// filter on the language and on the start of the grade text; adding a band, changing the grade
// text of one, deleting the top band of a language. Nothing here writes a journal row.

#include "DonneesCotes.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFormParamCote : public QDialog {
    Q_OBJECT
public:
    explicit TFormParamCote(QWidget* owner = nullptr);
    ~TFormParamCote() override;

    QComboBox* ComboBoxLangue;
    QLineEdit* EditCote;
    QTableWidget* DBGridCote;  // Code, Inf., Sup., Sup. Incl. ?, Langue
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;

    // Languages loaded (none selected), filter cleared, list filled: the form as the menu opens it.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RefreshGrid();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();

private:
    QList<TBandeCote> lignes_;  // the bands listed, in grid order
};
