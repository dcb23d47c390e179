#pragma once
// The choice of a row of a list grid, made the ways a user makes it: a double click on a row (as
// the window system reports it, whatever press came before it), or Return (Enter) with a current
// row, runs Choix. Return is then the grid's own: it no longer
// reaches the form's default button (which would close a picker without its choice).

#include <functional>

class QTableWidget;

void ChoixDeLigne(QTableWidget* grille, std::function<void()> Choix);
