#pragma once
// The criteria dialog of the excluded students of a class or a level that ends with a national
// exam: the students excluded for good ("Exclusion définitive") or those excluded in case of exam
// failure. Each press of "&Imprimer" builds a new list and opens it in the preview; the dialog
// stays open until "&Fermer".

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;

class TFormFiltreExclusionPremiereterminale : public QDialog {
    Q_OBJECT
public:
    explicit TFormFiltreExclusionPremiereterminale(QWidget* owner = nullptr);

    QString Classe;       // class code (ParClasse)
    QString Niveau;       // level name
    int OrdreNiveau = 0;  // the level's order
    bool ParClasse = false;

    QGroupBox* RadioGroup1;  // "Exclusion définitive" (0), "Exclu(e) en cas d'échec à l'examen" (1)
    QButtonGroup* RadioGroup1Items;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // The title of the list for a choice (0 or 1).
    QString Titre(int choix) const;
    void BitBtn1Click();
};
