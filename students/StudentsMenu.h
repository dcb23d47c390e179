#pragma once

// Makes the forms of the student records openable from the main menu (called once at start-up).
void RegisterStudentsForms();
