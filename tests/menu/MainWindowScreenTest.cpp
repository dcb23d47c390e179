// The main window on the laptop screen of this program (1366x768, FormOpeningTest.cpp): whole on it,
// title bar included, the school names whole.

#include "DbTest.h"
#include "FenetrePrincipaleSurEcran.h"

#include <QGuiApplication>
#include <QScreen>

class MainWindowOnALaptop : public QtTest {};

TEST_F(MainWindowOnALaptop, WholeOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768)) << "l'écran du portable attendu";
    VerifierFenetrePrincipaleSurEcran();
}
