#pragma once
// The Golden annual card by terms: the three term marks of every subject beside the annual mark,
// the conduct and the averages of the three terms. Chosen by the print dialogs when the user asks
// for the term details only and the annual average is the mean of the term averages.

#include "BulletinAnnuelGolden.h"

class TFormBulletinAnnuelTroisTrimestre : public TFormBulletinAnnuelGoldenBase {
    Q_OBJECT
public:
    explicit TFormBulletinAnnuelTroisTrimestre(QObject* owner = nullptr);
    // Leaves the global reference designating no freed layout.
    ~TFormBulletinAnnuelTroisTrimestre() override;
};

// The program-wide reference to this layout: the program creates one instance at start-up
// (CreerFormBulletinAnnuelTroisTrimestre) so that the reference always designates a layout; one
// put here and freed leaves it designating the start-up instance again. The cards the print
// dialogs make fill and print themselves and never read it (nor do their worker threads).
extern thread_local TFormBulletinAnnuelTroisTrimestre* FormBulletinAnnuelTroisTrimestre;
// Creates the start-up instance (owned by Owner) when there is none yet.
void CreerFormBulletinAnnuelTroisTrimestre(QObject* Owner);
