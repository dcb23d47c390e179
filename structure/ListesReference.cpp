#include "ListesReference.h"

#include "Database.h"
#include "Exceptions.h"
#include "TalvenUtils.h"

#include <QLineEdit>
#include <QObject>
#include <QTableWidget>

namespace {
QString Normaliser(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char(' ')) continue;
        r.append(c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c);
    }
    return r;
}

QString Echapper(const QString& texte)
{
    QString p = texte;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p;
}
} // namespace

bool MemeNom(const QString& a, const QString& b)
{
    return Normaliser(a) == Normaliser(b);
}

QString MotifContient(const QString& texte)
{
    return QLatin1Char('%') + Echapper(texte) + QLatin1Char('%');
}

QString MotifDebut(const QString& texte)
{
    return Echapper(texte) + QLatin1Char('%');
}

void AfficherLignes(QTableWidget* grille, TDataSet* data, const QStringList& champs,
                   const std::function<QString(const QString&, const QVariant&)>& format)
{
    const QSignalBlocker bloque(grille);
    grille->clearContents();
    grille->setRowCount(data->RecordCount());
    int ligne = 0;
    for (data->First(); !data->Eof(); data->Next(), ++ligne)
        for (int c = 0; c < champs.size(); ++c) {
            const QVariant v = data->FieldByName(champs[c]).Value();
            grille->setItem(ligne, c, new QTableWidgetItem(format ? format(champs[c], v) : v.toString()));
        }
    data->First();
    if (ligne > 0) grille->setCurrentCell(0, 0);
}

void SuivreGrille(QTableWidget* grille, TDataSet* data)
{
    QObject::connect(grille, &QTableWidget::currentCellChanged, grille, [data](int row) {
        if (row >= 0 && row < data->RecordCount()) data->SetRecNo(row + 1);
    });
}

bool Refuser(const QString& texte, TMsgDlgType type)
{
    PlayFailureSound();
    MessageDlg(texte, type, mbOK);
    return false;
}

void Majuscules(QLineEdit* champ)
{
    QObject::connect(champ, &QLineEdit::textChanged, champ, [champ](const QString& texte) {
        const QString haut = texte.toUpper();
        if (haut == texte) return;
        const int curseur = champ->cursorPosition();
        champ->setText(haut);
        champ->setCursorPosition(curseur);
    });
}

bool SansErreur(const std::function<void()>& lecture)
{
    try {
        lecture();
        return true;
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return false;
    }
}
