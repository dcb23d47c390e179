#pragma once
// The rights of an account (table droits, one row per right code): read for the rights editor,
// and replaced as a whole in one transaction with its journal row.

#include <QString>
#include <QStringList>

#include <optional>

namespace DonneesDroits {

// The account's right codes, in the order of the table. The data module's datasets are closed
// after the read. Raises on a database error.
QStringList Lire(const QString& login);

// Replaces the account's rows by one per code of `codes` (none left when it is empty), with the
// journal row `libelle` (none when empty). The rights are those of the school year of the login:
// in a year that is not the active one they are written only by a user holding "Modifier les
// Archives" (else he would grant himself that right there). A failure or a refusal shows its
// message without a sound. Inside the write, under the guard row of the account (which its other
// writes take): an account gone or deactivated meanwhile is refused, and so, when `lus` gives the
// codes the editor read, are rights changed since that read (another workstation's save).
bool Remplacer(const QString& login, const QStringList& codes, const QString& libelle,
               const std::optional<QStringList>& lus = std::nullopt);

// What the box after a save says: whose rights, how many he holds, and the rights granted and taken
// away (by their tabs and the captions of their boxes; a screenful each, then how many more), or
// that none changed.
QString MessageEnregistres(const QString& login, const QString& nom, const QStringList& avant, const QStringList& apres);

} // namespace DonneesDroits
