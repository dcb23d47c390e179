#pragma once
// Makes the settings forms of the shell openable from the main menu: the parameter list, the
// module settings, the class list and the bulk photo import.

void RegisterShellSettingsForms();
