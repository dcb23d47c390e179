#include "DonneesDiscipline.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

int EntierCellule(const QString& texte)
{
    bool ok = false;
    const int v = texte.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(texte));
    return v;
}

void VerrouillerEleves(const QStringList& Matricules)
{
    if (Matricules.isEmpty()) return;
    QMap<QString, QVariant> p;
    const QString in = InListe(Matricules, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeVerrouEleves"), true);
    q.Open({QStringLiteral("SELECT mat FROM eleve WHERE mat IN (") + in + QStringLiteral(") FOR UPDATE")}, p);
}

QString TexteMotif(const QString& texteMemo)
{
    if (texteMemo.isEmpty()) return QString();
    QString t = texteMemo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString r;
    for (const QString& ligne : t.split(QLatin1Char('\n'))) r += ligne + QStringLiteral("\r\n");
    return r;
}
