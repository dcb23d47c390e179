#pragma once
// The form that computes the sequence marks of a whole class, or of one student picked from a
// list (Appel 1).

#include "CalculFormU.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TCalCulNoteSeq : public TCalculForm {
    Q_OBJECT
public:
    explicit TCalCulNoteSeq(QWidget* owner = nullptr);
    ~TCalCulNoteSeq() override;

    quint8 Appel = 0;   // 0 whole class (menu), 1 one student (student picker)
    QString Classe;     // class of the student (Appel 1)
    QString Matricule;  // the student (Appel 1)

    QLabel* Label1;
    QComboBox* ComboBoxClasse;
    QLabel* Label2;
    QComboBox* ComboBoxSequence;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QCheckBox* CheckBoxElevesEnRegle;

    // As the main menu opens it: the classes of the user, the periods 1 to 7, the check box from
    // the login state.
    void PrepareClasse();
    // As the student picker opens it for one student of a class.
    void PrepareEleve(const QString& CodeClasse, const QString& MatriculeEleve);
    // Opens the form modally from the main menu.
    static void Ouvrir(QWidget* owner);

    void BitBtn1Click();

private:
    void CalculEleve(const QString& classe, const QString& sequence, bool enRegle);
};
