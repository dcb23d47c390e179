#pragma once
// The read-only detail of one student, opened from the student browser.

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TDetailEleve : public QDialog {
    Q_OBJECT
public:
    explicit TDetailEleve(QWidget* owner = nullptr);

    QLineEdit* Edit1;   // matricule
    QLineEdit* Edit2;   // family name
    QLineEdit* Edit3;   // first names
    QLineEdit* Edit4;   // date and place of birth
    QLineEdit* Edit5;   // sex
    QLineEdit* Edit6;   // nationality
    QLineEdit* Edit7;   // father
    QLineEdit* Edit8;   // mother
    QLineEdit* Edit9;   // tutor
    QLineEdit* Edit10;  // telephone
    QLineEdit* Edit11;  // class
    QPlainTextEdit* Memo1;
    QFrame* Panel1;
    QLabel* Image1;
    QPushButton* BitBtn1;
    QImage PhotoAffichee;  // the stored photo, or the default picture

    // Fills the form with the stored student; false when no student has the matricule.
    bool Charger(const QString& Matricule, const QImage& photoDefaut);
    static void Ouvrir(QWidget* owner, const QString& Matricule, const QImage& photoDefaut);
};
