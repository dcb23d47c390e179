// The main() of every test program: offscreen Qt (on the screen the program asks for, see
// EcranDeTest.h), dialogs and program end in test mode.

#include "Application.h"
#include "Dialogs.h"
#include "EcranDeTest.h"
#include "EcritureEnTransaction.h"
#include "MenuPrincipal.h"
#include "System.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The screen the program asked for, if any (read when the application is built).
    const std::unique_ptr<QTemporaryDir> configuration = ConfigurerEcranDeTest();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TApplication app(argc, argv);  // the program's own guard of event dispatch
    BrancherGardeErreurs();
    BrancherControleDesDroits();
    DialogTest::Enable(true);
    ApplicationTest::Enable(true);
    DocumentTest::Enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
