#pragma once
// The feedback sounds: "son/succes.wav" after a successful write, "son/echec.wav" before a refusal
// or an error message, each only when the file exists (paths relative to the current folder).

void PlaySuccessSound();
void PlayFailureSound();
