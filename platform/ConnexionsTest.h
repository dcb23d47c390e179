#pragma once
// Test hook of the connections (Database.h): Crochet is called on the statement's thread before
// each statement sent inside a transaction (but its COMMIT or ROLLBACK), with its connection and its
// text; an empty function: nothing is called. A test ends the transaction there behind the
// program's back, as a node of a cluster does when it aborts it while answering a statement.

#include <QString>

#include <functional>

class TSQLConnection;

namespace ConnexionsTest {
void AvantInstructionEnTransaction(std::function<void(TSQLConnection& Connexion, const QString& Instruction)> Crochet);
} // namespace ConnexionsTest
