#pragma once
// Registers with the main menu the printouts of the results subsystem that this library holds.

void RegisterResultsForms();
