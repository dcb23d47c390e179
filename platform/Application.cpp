/*
 * Keeps the program running when an event handler throws: notify catches the exception and
 * SignalerErreur logs it, calls the AvantMessage hook and shows a dialog.
 */
#include "Application.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "GardeFormulaires.h"

#include <QDebug>

std::function<void()> TApplication::AvantMessage;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Return and the wheel in the fields of every form (GardeFormulaires.h).
    InstallerGardeFormulaires(this);
}

void TApplication::SignalerErreur(const std::exception& e)
{
    // Logged first, so a trace remains even if the hook or the dialog below throws.
    qWarning().noquote() << "Erreur non traitée par la fiche :" << ExceptionMessage(e);
    try {
        if (AvantMessage) AvantMessage();
        // A refusal is no error: its own text, as a warning.
        if (EstRefus(e))
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtWarning, mbOK);
        else
            MessageDlg(QStringLiteral("Une erreur est survenue :\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    } catch (const std::exception& again) {
        qWarning().noquote() << "Message d'erreur impossible à afficher :" << ExceptionMessage(again);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        SignalerErreur(e);
    } catch (...) {
        SignalerErreur(Exception(QStringLiteral("erreur inattendue.")));
    }
    // Reached only after an exception: the event is reported as not handled and the event loop
    // goes on.
    return false;
}
