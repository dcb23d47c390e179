#pragma once
// Registers with the main menu the forms of the marks subsystem that this library holds.

void RegisterMarksForms();
