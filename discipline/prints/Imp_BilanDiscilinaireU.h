#pragma once
// The printed disciplinary summary of a period: for each level, on a page of its own, one line per
// class (head count, unjustified and justified absence hours, detention and late-arrival hours,
// temporary and definitive exclusions) and the level's totals; then a page of the school's totals.

#include "DonneesEtatsDiscipline.h"
#include "EnteteListe.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class TImp_BilanDiscilinaire : public QObject {
    Q_OBJECT
public:
    explicit TImp_BilanDiscilinaire(QObject* owner = nullptr);

    // The figures of a line, in the order of the columns after the class.
    static const QStringList Champs;  // effectif, injustifie, justifie, consigne, retard, exclusion_temporaire, exclusion_definitive

    TQuickRep* QuickRep1;
    TEnteteListe Entete;
    TQRGroup* QRGroup1;                  // one level, from a new page
    TQRLabel* TitreQRLabel;
    TQRLabel* QRLabelNiveau;             // "Niveau " + level
    TQRDBText* QRDBTextClasse;
    QVector<TQRLabel*> QRLabelValeurs;   // the figures of the class
    TQRLabel* ObservationQRLabel;        // printed blank
    QVector<TQRLabel*> QRLabelTotauxNiveau;
    TQRLabel* TitreResumeQRLabel;
    QVector<TQRLabel*> QRLabelTotaux;    // the school's totals, one line each
    TQRLabel* QRLabelProduit;

    // The two titles for the period: of each level's page, and of the page of totals.
    static QString Titre(const TPeriodeDiscipline& Periode);
    static QString TitreResume(const TPeriodeDiscipline& Periode);
    // Gives it the rows (OuvrirBilanDisciplinaire), its titles and its header.
    void Preparer(TDataSet* donnees, const TPeriodeDiscipline& Periode);

private:
    QVector<double> niveau_, general_;  // running sums of the level and of the school
};
