#pragma once
// The candidacy form of one student for the exam and series chosen in the candidacy dialog: his
// physical-education fitness and his optional tests. "Valider" records the candidacy (a new row,
// or the student's row changed) with its journal row.
//
// For the BEPC only the drawing and music tests are offered as first optional test, and there is
// no second optional test (its stored code is kept as it is).

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class TCEleveExamen;

class TFormSaisiFicheCandidatureExamen : public QDialog {
    Q_OBJECT
public:
    explicit TFormSaisiFicheCandidatureExamen(QWidget* owner = nullptr);

    TCEleveExamen* CEleveExamen = nullptr;  // the candidacy of the dialog's list, edited in place
    int ExamenBEPC = 0;                     // 1 when the exam is the BEPC

    QGroupBox* EPSRadioGroup;  // "EPS": "Apte", "Inapte"
    QButtonGroup* EPSRadioGroupItems;
    QGroupBox* EF1RadioGroup;  // "Epreuve Facultative 1": "Dessin", "Musique", "ESF", "Aucune"
    QButtonGroup* EF1RadioGroupItems;
    QGroupBox* EF2RadioGroup;  // "Epreuve Facultative 2": "TP de Chimie", "TP de Physique", "TP de SVT", "Informatique", "Aucune"
    QButtonGroup* EF2RadioGroupItems;
    QPushButton* BitBtn1;      // "&Valider"
    QPushButton* BitBtn2;      // "&Fermer"

    // The item of a group for a stored code.
    int EPSIndex(const QString& code) const;
    int EF1Index(const QString& code) const;
    int EF2Index(const QString& code) const;
    // The code stored for an item of a group.
    QString CodeEPS(int index) const;
    QString CodeEF1(int index) const;
    QString CodeEF2(int index) const;

    // Shows the candidacy: the BEPC mode (no "ESF", no second test) and the items of its codes.
    void Afficher(TCEleveExamen* candidature);

    // The item checked in a group, -1 when none; checks an item.
    static int ItemIndex(const QButtonGroup* groupe);
    static void SetItemIndex(QButtonGroup* groupe, int index);
    // The caption of the checked item of a group.
    static QString Legende(const QButtonGroup* groupe);

    // The question asked before the save and the journal text of the save, from the candidacy and
    // the captions of the checked items.
    QString Confirmation() const;
    QString TexteJournal() const;

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
