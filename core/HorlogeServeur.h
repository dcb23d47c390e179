#pragma once
// The server's clock within a batch: while an instance lives on a thread, GetServerDateTime reads
// the server's clock once (to the millisecond) and then answers that reading plus the time elapsed
// since on this workstation, instead of asking the server for every page that prints the time.
// Instances nest; each thread has its own.

class THorlogeServeur {
public:
    THorlogeServeur();
    ~THorlogeServeur();
    THorlogeServeur(const THorlogeServeur&) = delete;
    THorlogeServeur& operator=(const THorlogeServeur&) = delete;
};
