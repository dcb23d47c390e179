#pragma once
// The dialog that asks the new weights of the two assignments left to a subject of a class, for the
// whole class (the cancellation of an assignment, the dispensation of a whole class). It is asked
// before its opener's transaction, so that nothing stays locked while it is open; its save is
// allowed only when both weights are above 0 and add up to 100 (compared in hundredths).
// "Enregistrer" gives the weights (W1, W2, Executed) and closes the dialog: the opener's save goes
// on at once, writes them under its locks (AjusterProportions, DonneesProportions) once it has
// checked that the assignments are still as the dialog showed them, and its box tells them.
// "Fermer", Escape or the title bar close it without them (after a question when weights were
// typed): the opener stores nothing and says so (MessageAjustementAbandonne).

#include "SaisieNombre.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TCDevoir;

// True when the two weights may be saved.
bool ProportionsAjustementValides(double W1, double W2);

// The box of an operation whose adjustment dialog was closed without the weights: Rien says what
// was not done ("le devoir … n'a pas été supprimé").
QString MessageAjustementAbandonne(const QString& Rien);

class TFormAjustementProportions : public QDialog {
    Q_OBJECT
public:
    explicit TFormAjustementProportions(QWidget* owner = nullptr);

    const TCDevoir* Devoir1 = nullptr;
    const TCDevoir* Devoir2 = nullptr;
    bool Executed = false;
    double W1 = 0, W2 = 0;  // the weights given, once Executed
    quint8 Appel = 0;  // 0 cancellation of an assignment, 1 dispensation of a whole class

    QLabel* LabelDevoir1;
    QLabel* LabelDevoir2;
    TChampNombre* JvValidateEditDevoir1;
    TChampNombre* JvValidateEditDevoir2;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // What the opener sets: the two assignments, the call mode, the labels and configured weights.
    void Preparer(const TCDevoir* D1, const TCDevoir* D2, quint8 appel);
    void ProportionChange();
    void ButtonEnregistrerClick();
    void done(int r) override;
    // Whether a field shows another weight than the configured one shown at first.
    bool PoidsModifies() const;
    // Asked before the dialog closes without the weights once weights were typed; "Non" (the
    // default) keeps it open with them.
    static const QString QuestionAbandon;

    // Shows the dialog for the two assignments (outside any transaction); true, with the weights
    // in W1 and W2, when they were given.
    static bool Ajuster(QWidget* owner, const TCDevoir* D1, const TCDevoir* D2, quint8 Appel, double& W1, double& W2);

private:
    bool Poids(double& W1, double& W2) const;
};
