#pragma once

// Makes the forms of the school structure, staff and exams openable from the main menu (called once at start-up).
void RegisterStructureForms();
