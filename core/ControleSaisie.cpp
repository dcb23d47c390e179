#include "ControleSaisie.h"

#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <memory>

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

namespace {
// The lengths read, by school-year database ("server|port|database").
QHash<QString, QHash<QString, int>> gLongueurs;
QMutex gLongueursVerrou;

const char* const kProprieteLimite = "longueurColonne";

// The characters of a text as the server counts those of a column: one for a character outside
// the basic plane too, which a QString holds in two units.
qsizetype Caracteres(const QString& texte)
{
    return texte.toUcs4().size();
}

// A line's limit: past it a text typed or pasted is refused (the line edit then keeps its text);
// within it the field's own validator, if any, decides.
class TValidateurLongueur final : public QValidator {
public:
    TValidateurLongueur(int limite, const QValidator* autre, QObject* parent) : QValidator(parent), Limite(limite), Autre(autre) {}
    State validate(QString& texte, int& position) const override
    {
        if (Caracteres(texte) > Limite) return Invalid;
        return Autre ? Autre->validate(texte, position) : Acceptable;
    }
    void fixup(QString& texte) const override
    {
        if (Autre) Autre->fixup(texte);
    }
    int Limite;
    QPointer<const QValidator> Autre;
};

void LimiterLigne(QLineEdit* ligne, int limite)
{
    const QValidator* actuel = ligne->validator();
    if (auto* v = dynamic_cast<const TValidateurLongueur*>(actuel)) {
        const_cast<TValidateurLongueur*>(v)->Limite = limite;
        return;
    }
    ligne->setValidator(new TValidateurLongueur(limite, actuel, ligne));
}

// A memo's limit, the number its property kProprieteLimite holds: a change that takes its text past
// it is undone, the text and the cursor coming back to where they were (a memo already past it, set
// so by the program, takes any change).
void SurveillerMemo(QPlainTextEdit* memo)
{
    if (memo->property(kProprieteLimite).isValid()) return;  // watched already
    struct TEtat {
        QString Precedent;
        int Position = 0;
        bool Retour = false;
    };
    auto etat = std::make_shared<TEtat>();
    etat->Precedent = memo->toPlainText();
    QObject::connect(memo->document(), &QTextDocument::contentsChange, memo, [etat](int position, int, int) {
        if (!etat->Retour) etat->Position = position;
    });
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, etat] {
        if (etat->Retour) return;
        const QString texte = memo->toPlainText();
        const int limite = memo->property(kProprieteLimite).toInt();
        if (limite <= 0 || Caracteres(texte) <= limite || Caracteres(etat->Precedent) > limite) {
            etat->Precedent = texte;
            return;
        }
        etat->Retour = true;
        // The text comes back outside the undo history, which is emptied: an undo could otherwise
        // bring back, step by step, the change refused.
        QTextDocument* document = memo->document();
        document->setUndoRedoEnabled(false);
        QTextCursor c(document);
        c.select(QTextCursor::Document);
        c.insertText(etat->Precedent);
        document->setUndoRedoEnabled(true);
        c.setPosition(std::clamp(etat->Position, 0, int(etat->Precedent.size())));
        memo->setTextCursor(c);
        etat->Retour = false;
    });
}
} // namespace

QHash<QString, int> LongueursColonnes()
{
    if (!TQDataModule) return {};
    TSQLConnection* connexion = TQDataModule->TQSQLConnection;
    const QString base = connexion->Param(QStringLiteral("Database"));
    if (base.isEmpty()) return {};
    const QString cle = connexion->Param(QStringLiteral("HostName")) + QLatin1Char('|') + connexion->Param(QStringLiteral("Port"))
                        + QLatin1Char('|') + base;
    {
        const QMutexLocker verrou(&gLongueursVerrou);
        const auto lues = gLongueurs.constFind(cle);
        if (lues != gLongueurs.constEnd()) return *lues;
    }
    QHash<QString, int> longueurs;
    TEntityQuery q(QStringLiteral("providerdonneeLongueurColonne"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT LOWER(TABLE_NAME) AS t, LOWER(COLUMN_NAME) AS c, CHARACTER_MAXIMUM_LENGTH AS n"),
                                QStringLiteral("FROM information_schema.COLUMNS"),
                                QStringLiteral("WHERE TABLE_SCHEMA = DATABASE() AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL")});
    for (d.First(); !d.Eof(); d.Next()) {
        const qint64 n = d.FieldByName(QStringLiteral("n")).AsFloat();
        if (n > 0 && n < 65536)
            longueurs.insert(d.FieldByName(QStringLiteral("t")).AsString() + QLatin1Char('.') + d.FieldByName(QStringLiteral("c")).AsString(),
                             int(n));
    }
    const QMutexLocker verrou(&gLongueursVerrou);
    gLongueurs.insert(cle, longueurs);
    return longueurs;
}

int LongueurColonne(const QString& Table, const QString& Colonne)
{
    return LongueursColonnes().value(Table.toLower() + QLatin1Char('.') + Colonne.toLower(), 0);
}

void LimiterAuxColonnes(const QList<TChampColonne>& Champs)
{
    QHash<QString, int> longueurs;
    try {
        longueurs = LongueursColonnes();
    } catch (const std::exception& e) {
        // The save's check still refuses a text too long for its column.
        qWarning("Longueurs des colonnes illisibles : %s", qPrintable(ExceptionMessage(e)));
        return;
    }
    for (const TChampColonne& c : Champs) {
        const int limite = longueurs.value(QString::fromLatin1(c.Colonne).toLower(), 0);
        if (!c.Champ || limite <= 0) continue;
        if (auto* ligne = qobject_cast<QLineEdit*>(c.Champ)) {
            // No length of the line's own: it would cut a text set by the program.
            ligne->setMaxLength(32767);
            LimiterLigne(ligne, limite);
        } else if (auto* liste = qobject_cast<QComboBox*>(c.Champ)) {
            if (!liste->lineEdit()) continue;
            LimiterLigne(liste->lineEdit(), limite);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c.Champ)) {
            SurveillerMemo(memo);
        } else {
            continue;
        }
        c.Champ->setProperty(kProprieteLimite, limite);
    }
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
