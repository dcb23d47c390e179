/*
 * Gathers small helpers that hold no state between calls: window placement, date text checks,
 * dropping of work tables, list filling and freeing, random draws, civility abbreviations and
 * running an outside program. Several hand their work to shared routines, while the command line
 * is first cut into words here and then given to QProcess.
 */
#include "TALVENFonctionsU.h"

#include "Dialogs.h"
#include "ObjectLists.h"
#include "TQDataModuleU.h"

#include <QProcess>
#include <QRandomGenerator>

void CenterForm(QWidget* form)
{
    PlacerSurEcran(form);
}

// Accepts "dd/MM/yyyy" with both digits of day and month. A text of another shape leaves the three
// outputs untouched; past that check they are written even when the answer is false, as with
// "31/02/2020", so read them only after true.
bool DecodeDateString(const QString& date, int& day, int& month, int& year)
{
    if (date.size() != 10 || date[2] != QLatin1Char('/') || date[5] != QLatin1Char('/')) return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    day = date.mid(0, 2).toInt(&ok1);
    month = date.mid(3, 2).toInt(&ok2);
    year = date.mid(6, 4).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return false;
    return QDate::isValid(year, month, day);
}

void DropTableIfExists(const QString& tableName)
{
    // The name may carry its database ("bd_2019_2020.table"); each part is quoted.
    QStringList parts;
    // Quoting the whole text at once would make the dot part of a single table name.
    for (const QString& p : tableName.split(QLatin1Char('.'))) parts << QuoteIdentifier(p);
    TSQLQuery query(TQDataModule, TQDataModule->TQSQLConnection);
    query.SQL << QStringLiteral("DROP TABLE IF EXISTS ") + parts.join(QLatin1Char('.'));
    query.ExecSQL();
}

QString CopyUntilChar(const QString& text, QChar delimiter)
{
    const qsizetype i = text.indexOf(delimiter);
    // Without the delimiter the whole text comes back; with it in first place, the empty text.
    return i < 0 ? text : text.left(i);
}

void FreeComboboxObjects(QComboBox* combo)
{
    FreeItemObjects(combo);
}

void FreeCheckListBoxObjects(QListWidget* list)
{
    FreeItemObjects(list);
}

void FillComboboxSequences(QComboBox* combo)
{
    combo->clear();
    for (int i = 1; i <= 6; ++i) combo->addItem(QString::number(i));
    combo->setCurrentIndex(0);
}

// Draws without repetition: each number taken leaves the candidates. The whole range is built in
// memory first, and it is empty when highest is below lowest.
QList<int> GetRandomNumbers(int lowest, int highest, int howMany)
{
    QList<int> candidates;
    for (int v = lowest; v <= highest; ++v) candidates << v;
    // Keeps the draw below from running out of candidates: 11 numbers asked from 1 to 10 raise
    // here.
    if (howMany > candidates.size())
        throw EListError(QStringLiteral("Indice de liste hors limites (%1).").arg(candidates.size()));
    QList<int> result;
    for (int i = 0; i < howMany; ++i) {
        const int pos = int(QRandomGenerator::global()->bounded(quint32(candidates.size())));
        result << candidates.takeAt(pos);
    }
    return result;
}

// Any langue other than exactly "EN" gets the French form, and an unknown civility comes back as
// it is.
QString AbbreviateCivilite(const QString& civilite, const QString& langue)
{
    const bool en = langue == QLatin1String("EN");
    if (civilite == QStringLiteral("Monsieur")) return en ? QStringLiteral("Mr.") : QStringLiteral("M.");
    if (civilite == QStringLiteral("Madame")) return en ? QStringLiteral("Mrs.") : QStringLiteral("Mme");
    if (civilite == QStringLiteral("Mademoiselle")) return en ? QStringLiteral("Ms.") : QStringLiteral("Mlle");
    if (civilite == QStringLiteral("Sœur")) return en ? civilite : QStringLiteral("Sr.");
    return civilite;
}

namespace {
// The words of a command line: blanks outside double quotes separate them; inside quotes a doubled
// quote stands for one quote.
QStringList SplitCommandLine(const QString& line)
{
    // inWord is kept apart from the text so that "" yields an empty argument while a run of blanks
    // yields none. Quotes may open in mid-word: "a b"c is the single word a bc, and "a""b" gives
    // a"b.
    QStringList words;
    QString word;
    bool quoted = false, inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            inWord = true;
            if (quoted && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                word += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c.isSpace() && !quoted) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to close it; an unclosed quote simply runs to the end of
    // the line.
    if (inWord) words << word;
    return words;
}
} // namespace

bool ExecuteAndWait(const QString& CommandLine)
{
    QStringList words = SplitCommandLine(CommandLine);
    QProcess process;
    // What the program prints goes to this process's own output and error streams.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!words.isEmpty()) process.setProgram(words.takeFirst());
    process.setArguments(words);
    process.start();
    // -1 waits without time limit, here and for the end below, so the calling thread is blocked
    // until the program finishes.
    if (!process.waitForStarted(-1))
        throw Exception(QStringLiteral("CreateProcess --> Une erreur est survenue : ") + process.errorString());
    process.waitForFinished(-1);
    return true;
}
