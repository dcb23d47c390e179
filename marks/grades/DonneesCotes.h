#pragma once
// What the grade-letter scales read and write (table cotes): the bands listed by the editor, and
// the addition of a band, the change of its grade text and the deletion of the top band of a
// language. The writes run inside the caller's transaction and write no journal row.

#include <QList>
#include <QString>

// One band of a scale as the editor lists it.
struct TBandeCote {
    int Id = 0;
    QString Cote;
    double Inf = 0;
    double Sup = 0;
    QString IncSup;  // "Oui" or "Non"
    QString LibelleLangue;
};

// The bands of the language (every language when IdLangue is below 0) whose grade text starts with
// Debut (any text when empty; its "%", "_" and "\" match themselves, case ignored), by language
// code, then from the lowest band up.
QList<TBandeCote> LireCotes(int IdLangue, const QString& Debut);

// The writes, in the caller's transaction; the grade text is stored trimmed and in upper case.
// Each takes the guard of the language's scale first (RegleBandes::GarderBareme), then checks on
// what the scale then holds: a new band that breaks the rules of the scale (see RegleBandes), or
// whose language is gone, raises ERefus with the rule's message naming the scale's top band.
// LibelleLangue: the language as the dialog shows it, for the refusal of a language gone.
void AjouterCote(const QString& Cote, int IdLangue, double Inf, double Sup, bool IncSup, const QString& LibelleLangue = QString());
// Raises ERefus (CoteSupprimee, naming AncienneCote, the text the band had) when the band is gone.
void ModifierCote(int Id, const QString& Cote, const QString& AncienneCote = QString());
// Raises ERefus when the band is gone (CoteSupprimee, naming Cote) or is not the top band of its
// language (naming the band above it).
void SupprimerCote(int Id, const QString& Cote = QString());
// "La cote « A » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre." (and, for a
// change, "Rien n'a été enregistré.").
QString CoteSupprimee(const QString& Cote, bool Modification);

// What the box after a save says: the grade text (as stored), its language (Langue: its label) and
// its marks.
QString MessageCoteEnregistree(const QString& Cote, const QString& Langue, double Inf, double Sup, bool IncSup);
// What the box after a change says: the band's former grade text, its language and the new text.
QString MessageCoteModifiee(const QString& AncienneCote, const QString& Langue, const QString& Cote);
