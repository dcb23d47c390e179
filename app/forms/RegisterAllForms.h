#pragma once
// Every subsystem's registrations of the forms the main menu (and other forms) open, in the order
// the program makes them at start-up; the tests of the menu make the same ones.

void RegisterAllForms();
