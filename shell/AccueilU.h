#pragma once
// The main window. It holds the login state that every subsystem reads (Session()); its banner,
// status bar and menu are filled at login.

#include "LoginState.h"

#include <QMainWindow>

class TAccueil : public QMainWindow {
    Q_OBJECT
public:
    explicit TAccueil(QWidget* parent = nullptr);
    ~TAccueil() override;

    // The login state, shared with the routines of every subsystem.
    TLoginState& Etat() { return Session(); }
};

extern TAccueil* Accueil;
