/*
 * Fills the exam and series widgets that the forms share and builds the text that shows a
 * candidate. Combo box items carry the exam and series objects, so the series list is rebuilt from
 * the object at the exam list's current index. The grid holds names only: the row number alone
 * links it to the vector that filled it, so that vector must keep its order while the grid shows
 * it.
 */
#include "ExamensCommun.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "UniteCEleveExamen.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTableWidget>

const QString MessageAucunExamen =
    QStringLiteral("Aucun examen enregistré\r\nVeuillez d'abord enregistrer les examens ainsi que les séries\r\nLes examens se créent dans ") +
    CheminMenuExamens + QStringLiteral(", les séries dans ") + CheminMenuSeries + QLatin1Char('.');
const QString MessageAucuneSerie = QStringLiteral(
    "Veuillez d'abord enregistrer les séries et faire le paramétrage des séries pour tous les examens\r\nLes séries se créent dans ") +
    CheminMenuSeries + QStringLiteral(", les séries de chaque examen se choisissent dans ") + CheminMenuExamens + QLatin1Char('.');

void AfficherNoms(QTableWidget* grille, const QVector<TLigneExamen>& lignes)
{
    // The grid's own signals stay silent during the refill, so the caller must itself refresh
    // whatever depends on the current row.
    const QSignalBlocker bloque(grille);
    grille->clearContents();
    grille->setRowCount(int(lignes.size()));
    for (int i = 0; i < lignes.size(); ++i) grille->setItem(i, 0, new QTableWidgetItem(lignes[i].Nom));
    if (!lignes.isEmpty()) {
        grille->selectRow(0);
        grille->setCurrentCell(0, 0);
    }
}

const TLigneExamen* LigneCourante(const QTableWidget* grille, const QVector<TLigneExamen>& lignes)
{
    if (lignes.isEmpty()) return nullptr;
    const int r = LigneChoisie(grille);
    // A row outside the vector falls back to the first: with 3 names, -1 or 3 gives element 0. The
    // pointer refers into the caller's vector and dies when that is changed.
    return &lignes[r >= 0 && r < lignes.size() ? r : 0];
}

bool ChargerExamenEtSeries(QComboBox* examens, QComboBox* series)
{
    const QSignalBlocker b1(examens), b2(series);
    TCExamen::LoadComboboxExamen(examens, Session().Annee);
    if (examens->count() == 0) {
        ShowMessage(MessageAucunExamen);
        return false;
    }
    examens->setCurrentIndex(0);
    ChargerSeriesExamen(examens, series);
    if (series->count() == 0) {
        ShowMessage(MessageAucuneSerie);
        return false;
    }
    return true;
}

void ChargerSeriesExamen(QComboBox* examens, QComboBox* series)
{
    const QSignalBlocker bloque(series);
    const auto* examen = ItemObjectAs<TCExamen>(examens, examens->currentIndex());
    if (!examen) {
        TCSerie::FreeComboboxSerie(series);
        return;
    }
    TCSerie::LoadComboboxSerie(series, Session().Annee, examen->GetId());
    // An emptied list gets index -1, so looking up its current object finds no series.
    series->setCurrentIndex(series->count() > 0 ? 0 : -1);
}

QString NaissanceCandidat(const TCEleveExamen& c)
{
    const TCEleve* e = c.GetEleve();
    return QStringLiteral("Né(e) le ") + e->GetDateNaissance().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
           e->GetLieuNaissance();
}

QString LigneCandidat(const TCEleveExamen& c, bool AvecCodes)
{
    const TCEleve* e = c.GetEleve();
    const QString sep = QStringLiteral(" - ");
    // leftJustified pads but does not cut: a longer value keeps its full length and pushes the
    // following columns right. The birth text uses 22 characters before the birthplace, leaving 8
    // within its width of 30.
    QString ligne = e->GetMatricule().leftJustified(7) + sep + (e->GetNom() + QLatin1Char(' ') + e->GetPrenom()).leftJustified(50) +
                    sep + NaissanceCandidat(c).leftJustified(30);
    if (AvecCodes)
        ligne += sep + c.GetEPS().leftJustified(1) + sep + c.GetEpreuveFacultative1().leftJustified(1) + sep +
                 c.GetEpreuveFacultative2().leftJustified(1);
    return ligne;
}
