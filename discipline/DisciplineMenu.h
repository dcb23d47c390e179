#pragma once

// Makes the forms of discipline and the student picker openable from the main menu (called once at start-up).
void RegisterDisciplineForms();
