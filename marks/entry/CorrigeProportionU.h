#pragma once
// The grid in which the user shares by hand the weights of the marks of students dispensed from
// one of three assignments: the question of a save (the marks entry, the one-student grid, the
// consultation's dispensation, the import), asked before its transaction (PrevoirPartage) so that
// nothing stays locked while it is open. "Enregistrer" takes the weights into the question's
// answer, sets the opener's flag and closes the grid: the opener's save then goes on at once,
// writes them under its locks (AppliquerPartage) and its box tells the weights given (PoidsDonnes).
// "Fermer", Escape or the title bar close it without an answer (after a question when weights were
// typed): the flag stays false, the opener stores nothing and says so (MessageCorrectionAbandonnee).

#include "UniteFonctionReport_notes.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;
class QTableWidget;
class TCDevoir;

// The box of a save whose correction grid was closed without an answer: Rien says what was not
// stored ("aucune note n'a été enregistrée (classe …)"), Suite (when given) what the user may do.
QString MessageCorrectionAbandonnee(const QString& Rien, const QString& Suite = QString());

class TCorrigeProportionForm : public QDialog {
    Q_OBJECT
public:
    explicit TCorrigeProportionForm(QWidget* owner = nullptr);

    QTableWidget* StringGridDonnee;
    QLabel* LabelEleve;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // The elements of the weight cells, by grid row followed by column ("12": row 1, column 2).
    QMap<QString, TElement> ListeDevoirs;
    int Nlig = 0;
    int Ncol = 0;
    quint8 appel = 0;  // 0 marks entry or import, 1 consultation
    // The opener's flag: set true by "Enregistrer", which closes the grid with its answer.
    bool* CorrectionProportionEffectuee = nullptr;

    // Titles of the assignments (columns 2 to 4) and their ids (first to column 2, second to 3).
    void Preparer(quint8 Appel, const QList<const TCDevoir*>& Devoirs);
    void Preparer(quint8 Appel, const QList<TDevoirConfigure>& Devoirs);
    // One student's row; a weight cell per mark, "Disp" for a dispensed one.
    void AjouterEleve(const QString& Matricule, const QString& Nom, const QVector<TElement>& Elements);
    int NombreEleves() const;

    // Fills the form with the question's students; its save gives Partage its answer (Partage must
    // outlive the form). Returns false, with the form left empty, when nobody is asked about.
    bool Remplir(quint8 Appel, TPartageProportions& Partage);
    // Asks the question in a form of its own, modal over Owner: true once its weights were given
    // (Partage holds them), false when it was closed without them. Nobody asked about: true.
    static bool Demander(QWidget* Owner, quint8 Appel, TPartageProportions& Partage);

    // Whether a weight cell shows another weight than the question showed (or no number).
    bool PoidsModifies() const;
    // Asked before the grid closes without an answer once weights were typed; "Non" (the default)
    // keeps it open with them.
    static const QString QuestionAbandon;

    // The students whose weights do not add up to 100 (or 0), as the refusal lists them; empty when
    // the grid may be saved. Raises for a cell that is not a number.
    QString ElevesIncorrects() const;

    // A weight cell is edited with the shared editor of number cells (TDelegueNombre): 0 to 100,
    // two decimals, no minus sign. A refused value (above 100, more decimals, a pasted text that is
    // no number, Enter on an emptied cell) is told, and the cell shows again what it showed before
    // that value, open for a new try; the save reads only weights the user typed or was shown.
    bool EstCelluleModifiable(int row, int col) const;
    void CelluleSelectionnee(int row, int col);

    // A refusal keeps the grid open, nothing given; otherwise the answer is given and the grid closes.
    void ButtonEnregistrerClick();
    void done(int r) override;

private:
    void Colonnes(quint8 Appel, const QStringList& Titres, const QList<int>& Ids);
    TPartageProportions* partage_ = nullptr;
    QList<int> idsDevoirs_;
    bool chargement_ = false;
};
