#pragma once
// The grid in which the user shares by hand the weights of the marks of students dispensed from
// one of three assignments: the question of a save (the marks entry, the one-student grid, the
// consultation's dispensation, the import), asked before its transaction (PrevoirPartage) so that
// nothing stays locked while it is open. Its save takes the weights into the question's answer and
// sets the opener's flag; the opener's save writes them under its locks (AppliquerPartage).
// Closing without a save leaves the flag false, and the opener saves nothing.

#include "UniteFonctionReport_notes.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;
class QTableWidget;
class TCDevoir;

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
    // The opener's flag: set true by a save, read on close.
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
    // Asks the question in a form of its own, modal over Owner: true once its weights were saved
    // (Partage holds them), false when it was closed without a save. Nobody asked about: true.
    static bool Demander(QWidget* Owner, quint8 Appel, TPartageProportions& Partage);

    // The students whose weights do not add up to 100 (or 0), as the refusal lists them; empty when
    // the grid may be saved. Raises for a cell that is not a number.
    QString ElevesIncorrects() const;

    // A weight cell is edited with the shared editor of number cells (TDelegueNombre): 0 to 100,
    // two decimals, no minus sign. A refused value (above 100, more decimals, a pasted text that is
    // no number, Enter on an emptied cell) is told, and the cell shows again what it showed before
    // that value, open for a new try; the save reads only weights the user typed or was shown.
    bool EstCelluleModifiable(int row, int col) const;
    void CelluleSelectionnee(int row, int col);

    void ButtonEnregistrerClick();
    void done(int r) override;

private:
    void Colonnes(quint8 Appel, const QStringList& Titres, const QList<int>& Ids);
    TPartageProportions* partage_ = nullptr;
    QList<int> idsDevoirs_;
    bool chargement_ = false;
};
