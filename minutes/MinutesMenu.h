#pragma once

// Makes the forms of the class-council minutes and evaluation transcripts openable from the main menu (called once at start-up).
void RegisterMinutesForms();
