#pragma once

// Makes the staff forms openable: staff records, grades, functions, the staff lists by criterion,
// the teacher accounts, and the staff list as the head-teacher picker of the class settings.
void RegisterStaffForms();
