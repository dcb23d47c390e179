#pragma once

// Makes the forms of the report cards openable from the main menu (called once at start-up).
void RegisterReportCardsForms();
