#pragma once
// The program's application object. Every event, and so every menu action, button click and form
// slot, is dispatched through notify(): an exception that a handler let through stops there, its
// French message is shown, and it never reaches Qt's event loop (which cannot unwind through it).
// It carries the guard of the keys and the wheel in the forms' fields (GardeFormulaires.h).

#include <QApplication>

#include <exception>
#include <functional>

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message of an error no handler caught: "Une erreur est survenue :" and its text; a
    // refusal (Exceptions.h) by its own text, as a warning.
    static void SignalerErreur(const std::exception& e);
    // Called first when an error reaches the guard (the program rolls back a transaction left
    // open, plays the failure sound).
    static std::function<void()> AvantMessage;
};
