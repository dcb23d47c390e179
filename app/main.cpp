// TALVEN Duruzi: the marks-and-reports program.

#include "AccueilU.h"
#include "Application.h"
#include "InitMotDePasse.h"
#include "JournalU.h"
#include "MenuPrincipal.h"
#include "RegisterAllForms.h"
#include "TQDataModuleU.h"
#include "UnitBulletinAnnuelTroisTrimestre.h"
#include "System.h"
#include "Upassword.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    BrancherGardeErreurs();
    BrancherControleDesDroits();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Qt's own dialogs (folder chooser, print set-up) speak French like the rest of the program.
    InstallQtFrenchTranslations(app);
    QApplication::setApplicationName(QStringLiteral("TALVEN Duruzi 2019"));
    QApplication::setApplicationDisplayName(QStringLiteral("TALVEN Duruzi 2019"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The forms each subsystem makes openable from the main menu (and from other forms).
    RegisterAllForms();

    Accueil = new TAccueil();
    Password = new TPassword(Accueil);
    TFormInitMotDePasse::Brancher(Password);
    Journal = new TJournal(Accueil);
    TQDataModule = new TTQDataModule(&app);
    // The annual card by terms is always designated by its global reference (the print dialogs put
    // the card they print there).
    CreerFormBulletinAnnuelTroisTrimestre(Accueil);
    Accueil->show();
    Password->Timer1->start();

    const int rc = app.exec();
    delete Accueil;
    return rc;
}
