#include "ControleSaisie.h"

#include "TALVENFonctionsU.h"

QString RefusCode(const QString& Champ, const QString& Code)
{
    for (const QChar c : Code) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || CaracteresInterditsCode.contains(c)) {
            QStringList interdits;
            for (const QChar i : CaracteresInterditsCode) interdits << QString(i);
            return QStringLiteral("%1 « %2 » n'est pas accepté : un code ne peut contenir ni espace ni aucun des caractères %3.")
                .arg(Champ, Code, interdits.join(QLatin1Char(' ')));
        }
    }
    return QString();
}

int LongueurColonne(const QString& Table, const QString& Colonne)
{
    TEntityQuery q(QStringLiteral("providerdonneeLongueurColonne"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH AS longueur FROM information_schema.COLUMNS"),
                                QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :table AND COLUMN_NAME = :colonne")},
                               {{QStringLiteral("table"), Table.toLower()}, {QStringLiteral("colonne"), Colonne.toLower()}});
    if (d.IsEmpty()) return 0;
    d.First();
    const qint64 n = d.FieldByName(QStringLiteral("longueur")).AsFloat();
    return n > 0 && n < 65536 ? int(n) : 0;
}

QString RefusLongueur(const QString& Champ, const QString& Texte, int Longueur)
{
    // Characters as the server counts them in a column: a character outside the basic plane is
    // one, not the two halves it takes in the text.
    const qsizetype saisis = Texte.toUcs4().size();
    if (Longueur <= 0 || saisis <= Longueur) return QString();
    return QStringLiteral("%1 ne peut dépasser %2 caractères ; %3 ont été saisis. Raccourcissez le texte : rien n'a été enregistré.")
        .arg(Champ)
        .arg(Longueur)
        .arg(saisis);
}

QString RefusSaisie(const QList<TChampSaisi>& Champs)
{
    for (const TChampSaisi& c : Champs) {
        if (c.Code) {
            if (const QString r = RefusCode(c.Champ, c.Texte); !r.isEmpty()) return r;
        }
    }
    for (const TChampSaisi& c : Champs) {
        if (c.Table.isEmpty() || c.Colonne.isEmpty()) continue;
        if (const QString r = RefusLongueur(c.Champ, c.Texte, LongueurColonne(c.Table, c.Colonne)); !r.isEmpty()) return r;
    }
    return QString();
}
