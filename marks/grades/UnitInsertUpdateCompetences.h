#pragma once
// The text dialog of one competence: a new one for a subject of a class and a period, or the change
// of a stored one. Nothing here writes a journal row.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Writes a competence, in the caller's transaction: IdCompetence -1 adds the competence of the
// subject of a class (IdClasseMatiere) for the period (TypeSession 0 sequence, 1 term, 2 year with
// no period number), any other id changes the text of that row. A subject that has a competence
// for the period already (defined meanwhile elsewhere) is refused; a text longer than 255
// characters too.
void EnregistrerCompetence(int IdCompetence, int IdClasseMatiere, int TypeSession, int Session, const QString& Texte);

class TFormInsertUpdateCompetences : public QDialog {
    Q_OBJECT
public:
    explicit TFormInsertUpdateCompetences(QWidget* owner = nullptr);

    QPlainTextEdit* MemoLibCompetences;  // at most 255 characters
    QPushButton* BitBtnAjouter;
    QPushButton* ButtonFermer;

    int id_competence = -1;  // -1: a new competence
    int id_calsse_matiere = 0;
    int typesession = 0;
    int session = 1;

    void BitBtnAjouterClick();
};
