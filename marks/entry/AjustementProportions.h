#pragma once
// The dialog that re-weights the two assignments left to a subject of a class, for the whole class,
// inside the transaction of its opener (the cancellation of an assignment, the dispensation of a
// whole class). Its save is allowed only when both weights are above 0 and add up to 100
// (compared in hundredths); its writes are AjusterProportions' (DonneesProportions). Executed then
// tells the opener that it may commit.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TCDevoir;

// True when the two weights may be saved.
bool ProportionsAjustementValides(double W1, double W2);

class TFormAjustementProportions : public QDialog {
    Q_OBJECT
public:
    explicit TFormAjustementProportions(QWidget* owner = nullptr);

    const TCDevoir* Devoir1 = nullptr;
    const TCDevoir* Devoir2 = nullptr;
    bool Executed = false;
    quint8 Appel = 0;  // 0 cancellation of an assignment, 1 dispensation of a whole class

    QLabel* LabelDevoir1;
    QLabel* LabelDevoir2;
    QLineEdit* JvValidateEditDevoir1;
    QLineEdit* JvValidateEditDevoir2;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // What the opener sets: the two assignments, the call mode, the labels and configured weights.
    void Preparer(const TCDevoir* D1, const TCDevoir* D2, quint8 appel);
    void ProportionChange();
    void ButtonEnregistrerClick();
    void done(int r) override;

    // Shows the dialog for the two assignments inside the opener's transaction; true when the new
    // weights were saved.
    static bool Ajuster(QWidget* owner, const TCDevoir* D1, const TCDevoir* D2, quint8 Appel);

private:
    bool Poids(double& W1, double& W2) const;
};
