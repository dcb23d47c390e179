/*
 * Tells whether a cell's text is a known column heading, in French or English. The text is reduced
 * to plain lowercase words, without accents, punctuation or a trailing mark scale, then looked up
 * whole in a fixed set.
 */
#include "TitresColonnes.h"

#include <QSet>

bool EstTitreDeColonne(const QString& Cellule)
{
    // Built once, on the first call. Entries must be written in the reduced form produced below:
    // one with an accent, a capital or punctuation would never match.
    static const QSet<QString> titres = {
        QStringLiteral("matricule"), QStringLiteral("matricules"), QStringLiteral("mat"), QStringLiteral("matr"),
        QStringLiteral("n matricule"), QStringLiteral("no matricule"), QStringLiteral("numero matricule"),
        QStringLiteral("numero de matricule"), QStringLiteral("registration number"), QStringLiteral("reg no"),
        QStringLiteral("nom"), QStringLiteral("noms"), QStringLiteral("prenom"), QStringLiteral("prenoms"),
        QStringLiteral("nom et prenom"), QStringLiteral("nom et prenoms"), QStringLiteral("noms et prenoms"),
        QStringLiteral("noms et prenom"), QStringLiteral("eleve"), QStringLiteral("eleves"), QStringLiteral("name"),
        QStringLiteral("names"), QStringLiteral("surname"), QStringLiteral("first name"),
        QStringLiteral("first names"), QStringLiteral("full name"), QStringLiteral("student"),
        QStringLiteral("sexe"), QStringLiteral("sex"), QStringLiteral("genre"), QStringLiteral("gender"),
        QStringLiteral("date de naissance"), QStringLiteral("date naissance"), QStringLiteral("date de naiss"),
        QStringLiteral("date naiss"), QStringLiteral("date"), QStringLiteral("naissance"), QStringLiteral("ne le"),
        QStringLiteral("nee le"), QStringLiteral("ne e le"), QStringLiteral("date of birth"),
        QStringLiteral("birth date"), QStringLiteral("dob"), QStringLiteral("lieu de naissance"),
        QStringLiteral("lieu naissance"), QStringLiteral("ne a"), QStringLiteral("nee a"),
        QStringLiteral("place of birth"), QStringLiteral("redoublant"), QStringLiteral("redoublement"),
        QStringLiteral("redouble"), QStringLiteral("repeater"), QStringLiteral("telephone"), QStringLiteral("tel"),
        QStringLiteral("phone"), QStringLiteral("adresse"), QStringLiteral("address"), QStringLiteral("pere"),
        QStringLiteral("nom du pere"), QStringLiteral("mere"), QStringLiteral("nom de la mere"),
        QStringLiteral("tuteur"), QStringLiteral("nom du tuteur"), QStringLiteral("father"),
        QStringLiteral("mother"), QStringLiteral("guardian"), QStringLiteral("nationalite"),
        QStringLiteral("nationality"), QStringLiteral("note"), QStringLiteral("notes"), QStringLiteral("mark"),
        QStringLiteral("marks"), QStringLiteral("score"), QStringLiteral("moyenne"), QStringLiteral("evaluation"),
        QStringLiteral("devoir"),
    };
    // "(s)" is joined to its word before punctuation is removed, otherwise "Prénom(s)" would end
    // as "prenom s" and match nothing. Form D then splits é into e and a separate accent.
    const QString d = QString(Cellule).replace(QStringLiteral("(s)"), QStringLiteral("s"), Qt::CaseInsensitive)
                          .normalized(QString::NormalizationForm_D);
    QString t;
    // Drops the accents and turns each other sign into a space, so "N° Matricule" gives "n
    // matricule" once simplified, and "Né(e) le" gives "ne e le".
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) t += c.isLetterOrNumber() ? c.toCaseFolded() : QLatin1Char(' ');
    t = t.simplified();
    // The longer ending goes first: were " 20" removed before it, "note sur 20" would be left as
    // "note sur". "Note/20" has become "note 20" here and gives "note".
    for (const QString& sur : {QStringLiteral(" sur 20"), QStringLiteral(" 20")})
        if (t.endsWith(sur)) t.chop(sur.size());
    return titres.contains(t);
}
