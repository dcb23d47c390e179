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

QString TexteMotif(const QString& texteMemo)
{
    if (texteMemo.isEmpty()) return QString();
    QString t = texteMemo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString r;
    for (const QString& ligne : t.split(QLatin1Char('\n'))) r += ligne + QStringLiteral("\r\n");
    return r;
}
