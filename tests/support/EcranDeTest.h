#pragma once
// The screen of the offscreen platform a test program runs on. By default it is the platform's own;
// a program one of whose units calls EcranDeTest(largeur, hauteur) at namespace scope (so before
// main) runs on a screen of that size, its available area the whole screen.

#include <QTemporaryDir>

#include <memory>

bool EcranDeTest(int largeur, int hauteur);

// Called by main() before the application is built: when a screen was asked and the platform is
// the offscreen one, writes its configuration into a temporary folder, names it to the platform and
// returns the folder (kept until the application is built); none otherwise.
std::unique_ptr<QTemporaryDir> ConfigurerEcranDeTest();
