#include "AccueilU.h"

TAccueil* Accueil = nullptr;

TAccueil::TAccueil(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Accueil"));
    setWindowTitle(QStringLiteral("TALVEN Duruzi"));
    resize(1024, 700);
    Session().Arret = false;
}

TAccueil::~TAccueil()
{
    if (Accueil == this) Accueil = nullptr;
}
