#pragma once
// The text dialog of one competence: a new one for a subject of a class and a period, or the change
// of a stored one, written by EnregistrerCompetence (DonneesCompetences). Nothing here writes a
// journal row.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TGardeSaisie;

class TFormInsertUpdateCompetences : public QDialog {
    Q_OBJECT
public:
    explicit TFormInsertUpdateCompetences(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QPlainTextEdit* MemoLibCompetences;  // at most 255 characters
    QPushButton* BitBtnAjouter;
    QPushButton* ButtonFermer;

    int id_competence = -1;  // -1: a new competence
    int id_calsse_matiere = 0;
    int typesession = 0;
    int session = 1;
    // The subject, class and period as the box after the save names them ("de la matière
    // Mathématiques (classe 6A, séquence 1)").
    QString Designation;

    void BitBtnAjouterClick();
};
