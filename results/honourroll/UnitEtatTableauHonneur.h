#pragma once
// The honour-roll certificate of one student (210 x 148 mm, landscape), in French or in English by
// the language of his class: the school header in both languages with the logo between them, the
// title, the school year, the student, his class and the council date, the mention, the line of
// his average, rank and period, the place and date (left blank for the hand), the three
// signatures. Everything lies on the title band; the page footer holds the product caption. The
// dialog sets the public fields, then calls printCertificate before each export.

#include "QuickRep.h"

#include <QObject>

struct TCertificatTableauHonneur;

class TFormtEtatTableauHonneur : public QObject {
    Q_OBJECT
public:
    explicit TFormtEtatTableauHonneur(QObject* owner = nullptr);

    QString CodeLangue;
    QString AnneeScolaire;
    QString NomEleve;
    QString NonCodeClasse;
    QString Moyenne;
    QString Rang;
    QString VilleEtablissement;
    QString DateSignature;
    QString DateConseilCLasse;
    QString SessionExamen;
    int TypeSession = 0;  // 0 sequence, 1 term, 2 year
    QString MentionSpeciale;

    TQuickRep* QuickRep1;

    // The public fields from the texts of a certificate.
    void Affecter(const TCertificatTableauHonneur& c);
    // Fills the page from the public fields and the school's settings.
    void printCertificate();
};
