#include "DonneesClasseurEleves.h"

#include "ElevesEnregistres.h"
#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "ImageBmp.h"
#include "LignesNommees.h"
#include "StatementValues.h"
#include "TALVENFonctionsU.h"
#include "TitresColonnes.h"
#include "TQDataModuleU.h"
#include "UniteCEleve.h"
#include "UniteCParamMatricule.h"
#include "Workbook.h"
#include "WorkbookReader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TSQLQuery> Lire(const QString& sql, const QMap<QString, QVariant>& params = {})
{
    auto q = std::make_unique<TSQLQuery>(nullptr, TQDataModule->TQSQLConnection);
    q->SQL << sql;
    for (auto it = params.cbegin(); it != params.cend(); ++it) q->Bind(it.key(), it.value());
    q->Open();
    return q;
}

QString Texte(TSQLQuery& q, const char* champ)
{
    const TField f = q.FieldByName(QString::fromLatin1(champ));
    return f.IsNull() ? QString() : f.AsString();
}

QString SansBlancs(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (!c.isSpace()) out += c;
    return out;
}

// The name as the duplicate search compares it: the spaces removed, as the statement removes them
// from the stored names; the server then compares them under the collation of the names.
QString CleNom(const QString& nom, const QString& prenom)
{
    return QString(nom + prenom).remove(QLatin1Char(' '));
}

// A LIKE pattern that finds the text at the start of the value, its own %, _ and \ standing for
// themselves.
QString DebutLike(const QString& texte)
{
    QString out;
    for (QChar c : texte) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += c;
    }
    return out + QLatin1Char('%');
}

// A day/month/year date, as the workstation converts a typed date; invalid when the text is none.
QDate ConvertirDate(const QString& texte)
{
    const QStringList parts = texte.split(QLatin1Char('/'));
    if (parts.size() != 3) return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int j = parts[0].toInt(&ok1), m = parts[1].toInt(&ok2);
    int a = parts[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return {};
    if (parts[2].size() <= 2) a += 2000;
    return QDate(a, m, j);
}

// The number of characters each text column the import writes may hold ("table.colonne", lower
// case), read from the school-year database's schema in one statement; a column without such a
// limit is absent.
QHash<QString, int> LongueursColonnesListe()
{
    auto q = Lire(QStringLiteral("SELECT LOWER(TABLE_NAME) AS t, LOWER(COLUMN_NAME) AS c, CHARACTER_MAXIMUM_LENGTH AS n\n"
                                 "FROM information_schema.COLUMNS\n"
                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME IN (:personne, :eleve) AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"),
                  {{QStringLiteral("personne"), QStringLiteral("personne")}, {QStringLiteral("eleve"), QStringLiteral("eleve")}});
    QHash<QString, int> out;
    for (q->First(); !q->Eof(); q->Next()) {
        const qint64 n = q->FieldByName(QStringLiteral("n")).AsFloat();
        if (n > 0 && n < 65535)
            out.insert(q->FieldByName(QStringLiteral("t")).AsString() + QLatin1Char('.') + q->FieldByName(QStringLiteral("c")).AsString(), int(n));
    }
    return out;
}

// One text of a row, the column it is written into and where it stands in each layout.
struct TTexteListe {
    QString TexteDe(const TLigneListeEleves& l) const { return l.*Champ; }
    QString TLigneListeEleves::*Champ;
    const char* Colonne;  // "table.colonne"
    const char* Libelle;
    char AvecMatricule, SansMatricule;  // the column letter of each layout; 0 when not read
};
const TTexteListe TextesListe[] = {
    {&TLigneListeEleves::Matricule, "personne.mat", "le matricule", 'A', 0},
    {&TLigneListeEleves::Nom, "personne.nom", "le nom", 'B', 'A'},
    {&TLigneListeEleves::Prenom, "personne.pnom", "les prénoms", 'C', 'B'},
    {&TLigneListeEleves::LieuNaissance, "eleve.lnais", "le lieu de naissance", 'F', 'E'},
    {&TLigneListeEleves::Telephone, "personne.tel", "le téléphone", 'H', 'G'},
    {&TLigneListeEleves::Adresse, "personne.adr", "l'adresse", 'I', 'H'},
    {&TLigneListeEleves::Pere, "eleve.pere", "le nom du père", 'J', 'I'},
    {&TLigneListeEleves::Mere, "eleve.mere", "le nom de la mère", 'K', 'J'},
    {&TLigneListeEleves::Tuteur, "eleve.tuteur", "le nom du tuteur", 'L', 'K'},
    {&TLigneListeEleves::Nationalite, "personne.nat", "la nationalité", 'M', 'L'},
};

// Every column of the list in order, as the import form and the refusals tell them: a short label
// and its letter in each layout (0 when not read).
struct TColonneListe {
    const char* Libelle;
    char AvecMatricule, SansMatricule;
};
const TColonneListe ColonnesListe[] = {
    {"matricule", 'A', 0},
    {"nom", 'B', 'A'},
    {"prénoms", 'C', 'B'},
    {"sexe (M ou F)", 'D', 'C'},
    {"date de naissance (jj/mm/aaaa)", 'E', 'D'},
    {"lieu de naissance", 'F', 'E'},
    {"redoublant (O ou N)", 'G', 'F'},
    {"téléphone", 'H', 'G'},
    {"adresse", 'I', 'H'},
    {"père", 'J', 'I'},
    {"mère", 'K', 'J'},
    {"tuteur", 'L', 'K'},
    {"nationalité", 'M', 'L'},
};

// Refuses a first row that reads as column titles: a title in a column whose values have a form of
// their own (the matricule, the sex, the date of birth, the repeater flag), where no student's
// value can be a word. The name columns are not looked at: a student may bear a name that is also
// a word.
void RefuserLigneDeTitres(const TWorkbookReader& classeur, const QString& fichier, TDispositionListe disposition)
{
    const bool avec = disposition == TDispositionListe::AvecMatricule;
    const QList<int> colonnes = avec ? QList<int>{1, 4, 5, 7} : QList<int>{3, 4, 6};
    QStringList titres;
    for (int c : colonnes) {
        const QString texte = classeur.Text(1, 1, c).trimmed();
        if (EstTitreDeColonne(texte))
            titres << QStringLiteral("« ") + texte + QStringLiteral(" » en colonne ") + QLatin1Char(char('A' + c - 1));
    }
    if (titres.isEmpty()) return;
    throw ERefusListe(QStringLiteral("La ligne 1 du classeur ") + fichier + QStringLiteral(" ressemble à une ligne de titres de colonnes (") + titres.join(QStringLiteral(", "))
                          + QStringLiteral(").\r\nLa liste n'a pas de ligne de titres : supprimez cette ligne, le premier élève doit être à la "
                                           "ligne 1. Rien n'a été importé.\r\nColonnes attendues : ")
                          + ColonnesAttendues(disposition) + QLatin1Char('.'),
                      false);
}

// The columns of a form of their own in a layout (from 1).
struct TColonnesTypees {
    int Sexe, Date, Redoublant;
};
TColonnesTypees ColonnesTypees(TDispositionListe disposition)
{
    if (disposition == TDispositionListe::AvecMatricule) return {4, 5, 7};
    return {3, 4, 6};
}

// The forms of the cells that have one: a sex, a date of birth (as typed, or as a date cell reads),
// a repeater flag.
bool EstSexe(const QString& cellule)
{
    const QString s = SansBlancs(cellule).toUpper();
    return s == QLatin1String("M") || s == QLatin1String("F");
}
bool EstDate(const QString& cellule)
{
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    return date.match(SansBlancs(cellule)).hasMatch();
}
bool EstRedoublant(const QString& cellule)
{
    const QString s = cellule.trimmed().toUpper();
    return s == QLatin1String("O") || s == QLatin1String("N");
}

// Whether a row holds, in the typed columns of the layout, only what they may hold (or nothing);
// and whether it holds something that shows the layout (a sex or a date where they go).
bool Convient(const QStringList& ligne, const TColonnesTypees& c)
{
    const QString sexe = ligne.value(c.Sexe - 1), date = ligne.value(c.Date - 1), redoublant = ligne.value(c.Redoublant - 1);
    return (sexe.isEmpty() || EstSexe(sexe)) && (date.isEmpty() || EstDate(date)) && (redoublant.isEmpty() || EstRedoublant(redoublant));
}
bool Temoigne(const QStringList& ligne, const TColonnesTypees& c)
{
    return EstSexe(ligne.value(c.Sexe - 1)) || EstDate(ligne.value(c.Date - 1));
}

// Refuses, before any row is checked, a list whose columns are not where the layout chosen reads
// them, in more than half of its rows: the layout of the other choice (with or without matricules)
// fits every row and shows in most of them while the chosen one does not fit, or the sex, date and
// repeater columns hold one another's values (swapped columns). The refusal says which layout was
// expected, what was found (the first row that shows it) and the columns expected, so that the
// user fixes the choice or the workbook; rows that only break a rule here and there are left to
// the check of each row.
void RefuserDispositionListe(const QList<QStringList>& lignes, const QString& fichier, TDispositionListe disposition)
{
    if (lignes.isEmpty()) return;
    const bool avec = disposition == TDispositionListe::AvecMatricule;
    const TDispositionListe autre = avec ? TDispositionListe::SansMatricule : TDispositionListe::AvecMatricule;
    const TColonnesTypees choisie = ColonnesTypees(disposition), inverse = ColonnesTypees(autre);
    const qsizetype n = lignes.size();
    auto majorite = [n](qsizetype k) { return 2 * k > n; };
    auto lettre = [](int colonne) { return QString(QLatin1Char(char('A' + colonne - 1))); };
    auto cite = [](const QString& valeur, int ligne) {
        return QStringLiteral("« ") + valeur + QStringLiteral(" » à la ligne ") + QString::number(ligne);
    };
    QStringList trouve;

    // The other choice of layout: it fits every row and shows in most, while the chosen one fails in most.
    qsizetype echecs = 0, temoins = 0;
    bool autreConvient = true;
    int premiere = -1;  // the first row that shows the other layout
    for (int i = 0; i < n; ++i) {
        if (!Convient(lignes[i], choisie)) ++echecs;
        autreConvient = autreConvient && Convient(lignes[i], inverse);
        if (Temoigne(lignes[i], inverse)) {
            ++temoins;
            if (premiere < 0) premiere = i;
        }
    }
    if (majorite(echecs) && autreConvient && majorite(temoins)) {
        const QStringList& l = lignes[premiere];
        QStringList details{QStringLiteral("« ") + l.value(0) + QStringLiteral(" » en colonne A (")
                            + (avec ? QStringLiteral("un nom") : QStringLiteral("un matricule")) + QLatin1Char(')')};
        if (!l.value(inverse.Sexe - 1).isEmpty())
            details << QStringLiteral("le sexe « ") + l.value(inverse.Sexe - 1) + QStringLiteral(" » en colonne ") + lettre(inverse.Sexe);
        if (!l.value(inverse.Date - 1).isEmpty())
            details << QStringLiteral("la date de naissance « ") + l.value(inverse.Date - 1) + QStringLiteral(" » en colonne ")
                           + lettre(inverse.Date);
        trouve << QStringLiteral("ses colonnes sont celles d'une liste ") + (avec ? QStringLiteral("sans") : QStringLiteral("avec"))
                      + QStringLiteral(" matricules (à la ligne ") + QString::number(premiere + 1) + QStringLiteral(" : ")
                      + details.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    // Swapped columns: a typed column holding, in most rows, the values of another.
    const struct {
        int colonne;
        const char* contenu;  // its label, as "la colonne D, celle du sexe"
        const char* trouve;   // what it holds instead
        bool (*forme)(const QString&);
    } echanges[] = {
        {choisie.Sexe, "celle du sexe", "des dates", EstDate},
        {choisie.Date, "celle de la date de naissance", "des sexes (M ou F)", EstSexe},
        {choisie.Redoublant, "celle du redoublant", "des dates", EstDate},
        {choisie.Redoublant, "celle du redoublant", "des sexes (M ou F)", EstSexe},
    };
    for (const auto& e : echanges) {
        qsizetype k = 0;
        int premiereLigne = -1;
        for (int i = 0; i < n; ++i)
            if (e.forme(lignes[i].value(e.colonne - 1))) {
                ++k;
                if (premiereLigne < 0) premiereLigne = i;
            }
        if (majorite(k))
            trouve << QStringLiteral("la colonne ") + lettre(e.colonne) + QStringLiteral(", ") + QString::fromUtf8(e.contenu)
                          + QStringLiteral(", contient ") + QString::fromUtf8(e.trouve) + QStringLiteral(" (")
                          + cite(lignes[premiereLigne].value(e.colonne - 1), premiereLigne + 1) + QLatin1Char(')');
    }
    if (trouve.isEmpty()) return;
    throw ERefusListe(QStringLiteral("Le classeur ") + fichier + QStringLiteral(" ne semble pas disposé comme une liste ")
                          + (avec ? QStringLiteral("avec") : QStringLiteral("sans")) + QStringLiteral(" matricules : ")
                          + trouve.join(QStringLiteral(" ; "))
                          + QStringLiteral(".\r\nVérifiez le choix « Élèves avec matricule » et l'ordre des colonnes. Rien n'a été "
                                           "importé.\r\nColonnes attendues : ")
                          + ColonnesAttendues(disposition) + QLatin1Char('.'),
                      false);
}

// The character set and collation of a text column: the server compares the texts of the column
// under it (for its keys, and in the statements that compare the column with a text), the same
// letters in either case or with or without accents, "Œ" and "OE", "ß" and "ss" being one text.
// Read from the schema, checked to be names.
struct TCollationColonne {
    QString Jeu, Collation;
    // The expression that compares a text of the statement as the column does.
    QString Comme(const QString& expression) const
    {
        return QStringLiteral("CONVERT(%1 USING %2) COLLATE %3").arg(expression, Jeu, Collation);
    }
};
// `libelle` names the column in the error raised when the schema does not hold it ("des
// matricules").
TCollationColonne CollationColonne(const QString& table, const QString& colonne, const QString& libelle)
{
    auto q = Lire(QStringLiteral("SELECT CHARACTER_SET_NAME AS jeu, COLLATION_NAME AS collation FROM information_schema.COLUMNS\n"
                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :t AND COLUMN_NAME = :c"),
                  {{QStringLiteral("t"), table}, {QStringLiteral("c"), colonne}});
    TCollationColonne c;
    if (!q->IsEmpty()) {
        q->First();
        c = {Texte(*q, "jeu"), Texte(*q, "collation")};
    }
    static const QRegularExpression nom(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!nom.match(c.Jeu).hasMatch() || !nom.match(c.Collation).hasMatch())
        throw Exception(QStringLiteral("La colonne %1 (%2.%3) est introuvable dans la base de l'année.").arg(libelle, table, colonne));
    return c;
}
// The matricule column (personne.mat), whose keys the server compares so.
TCollationColonne CollationMatricule()
{
    return CollationColonne(QStringLiteral("personne"), QStringLiteral("mat"), QStringLiteral("des matricules"));
}
// The name column (personne.nom): the namesake search compares the names under it.
TCollationColonne CollationNoms()
{
    return CollationColonne(QStringLiteral("personne"), QStringLiteral("nom"), QStringLiteral("des noms"));
}

// The texts as one JSON array, the list a statement reads with JSON_TABLE.
QString ListeJson(const QStringList& valeurs)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(valeurs)).toJson(QJsonDocument::Compact));
}

// The texts as the server compares them under the collation: the weights of each, in the order
// given, in one statement. Two texts are one when their weights are equal. `echec` is raised when
// the server did not give one weight for each text.
QStringList Poids(const QStringList& textes, const TCollationColonne& c, const QString& echec)
{
    if (textes.isEmpty()) return {};
    auto q = Lire(QStringLiteral("SELECT j.i, HEX(WEIGHT_STRING(") + c.Comme(QStringLiteral("j.m"))
                      + QStringLiteral(")) AS cle\nFROM JSON_TABLE(:liste, '$[*]' COLUMNS (i FOR ORDINALITY, m TEXT PATH '$')) AS j ORDER BY j.i"),
                  {{QStringLiteral("liste"), ListeJson(textes)}});
    QStringList out;
    for (q->First(); !q->Eof(); q->Next()) out << Texte(*q, "cle");
    if (out.size() != textes.size()) throw Exception(echec);
    return out;
}

// The matricules as the server compares them for its keys, in the order given (the texts are
// trimmed: no trailing blank plays a part).
QStringList ClesMatricules(const QStringList& matricules)
{
    return Poids(matricules, CollationMatricule(), QStringLiteral("Les matricules de la liste n'ont pas pu être comparés."));
}

// The names of the rows (CleNom) as the namesake search compares them, in row order.
QStringList ClesNoms(const QList<TLigneListeEleves>& lignes)
{
    QStringList cles;
    for (const TLigneListeEleves& l : lignes) cles << CleNom(l.Nom, l.Prenom);
    return Poids(cles, CollationNoms(), QStringLiteral("Les noms de la liste n'ont pas pu être comparés."));
}

// The refusal of a matricule holding a character that has no place in it (empty when it has
// none): a character one does not see (control, format such as the zero-width space or the
// soft hyphen, private or unassigned), a blank other than the plain space, or the variant of an
// ordinary character (a full-width digit or letter, a superscript, a ligature, a mathematical
// letter): the server takes such a variant, and an invisible character, for the ordinary text
// or for nothing, so that two matricules that differ by it are one key for the server while they
// read as two, and every search or printout that compares texts tells them apart.
QString RefusCaracteresMatricule(const QString& matricule)
{
    const QList<uint> points = matricule.toUcs4();
    for (const uint u : points) {
        const char32_t point = u;
        const QString c = QString::fromUcs4(&point, 1);
        const QString code = QStringLiteral("U+") + QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        switch (QChar::category(point)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return QStringLiteral("un caractère invisible (%1)").arg(code);
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            if (u != ' ') return QStringLiteral("un blanc spécial (%1) au lieu d'une espace ordinaire").arg(code);
            break;
        default: {
            const QString ordinaire = c.normalized(QString::NormalizationForm_KC);
            if (ordinaire != c.normalized(QString::NormalizationForm_C))
                return QStringLiteral("le caractère « %1 » (%2), une variante de « %3 »").arg(c, code, ordinaire);
            break;
        }
        }
    }
    return QString();
}

// An instalment of a compulsory fee of a level.
struct TTrancheDue {
    QVariant Id, Montant, Etat;
};

// The instalments of the compulsory fees of the class's level, as a new student's fee set-up
// lists them.
QList<TTrancheDue> TranchesObligatoires(const QString& codeClasse)
{
    auto q = Lire(QStringLiteral("SELECT T.id, T.montant, FN.etat\n"
                                 "FROM niveau N INNER JOIN frais_niveau FN ON N.code = FN.code_niveau INNER JOIN frais F ON F.id = FN.id_frais\n"
                                 "INNER JOIN tranche T ON T.id_frais = F.id INNER JOIN classe C ON C.niv = N.code\n"
                                 "WHERE FN.Optionnel = '0' AND C.code = :code_classe"),
                  {{QStringLiteral("code_classe"), codeClasse}});
    QList<TTrancheDue> out;
    for (q->First(); !q->Eof(); q->Next())
        out << TTrancheDue{q->FieldByName(QStringLiteral("id")).Value(), q->FieldByName(QStringLiteral("montant")).Value(),
                           q->FieldByName(QStringLiteral("etat")).Value()};
    return out;
}

// Every instalment for every student (instalment by instalment, the students in their order), as
// the rows of one statement.
void EcrireTranches(TSQLConnection& connexion, const QList<TTrancheDue>& tranches, const QStringList& matricules)
{
    if (tranches.isEmpty() || matricules.isEmpty()) return;
    QVariantList valeurs;
    valeurs.reserve(4 * tranches.size() * matricules.size());
    for (const TTrancheDue& t : tranches)
        for (const QString& m : matricules) valeurs << m << t.Id << t.Montant << t.Etat;
    ExecuteWithRows(connexion, QStringLiteral("INSERT INTO tranche_eleve (mat_eleve, id_tranche, montant, etat) VALUES (?, ?, ?, ?)"), 4,
                    valeurs);
}

// Who holds already, in the school year, each of the matricules (as a person, a student or a
// photo), compared as the server compares them for its keys, in one statement: by the index of
// the matricule in the list, the text that ends "le matricule X est déjà ...", such as "celui de
// l'élève Abena Luc, inscrit en 6A" (a student before a person, a person before a bare photo
// row), with the matricule as stored when it differs otherwise than by letter case.
QHash<int, QString> MatriculesDejaPris(const QStringList& matricules)
{
    QHash<int, QString> out;
    if (matricules.isEmpty()) return out;
    const TCollationColonne c = CollationMatricule();
    const QString liste = ListeJson(matricules);
    const QString lignes = QStringLiteral(" '$[*]' COLUMNS (i FOR ORDINALITY, m TEXT PATH '$')) AS j INNER JOIN ");
    auto q = Lire(QStringLiteral("SELECT K.i, K.mat, P.nom, P.pnom, E.mat AS eleve, E.idclasse\nFROM (")
                      + QStringLiteral("SELECT j.i, X.mat FROM JSON_TABLE(:l1,") + lignes + QStringLiteral("personne X ON X.mat = ")
                      + c.Comme(QStringLiteral("j.m")) + QStringLiteral("\nUNION SELECT j.i, X.mat FROM JSON_TABLE(:l2,") + lignes
                      + QStringLiteral("eleve X ON X.mat = ") + c.Comme(QStringLiteral("j.m"))
                      + QStringLiteral("\nUNION SELECT j.i, X.matricule FROM JSON_TABLE(:l3,") + lignes
                      + QStringLiteral("photos X ON X.matricule = ") + c.Comme(QStringLiteral("j.m"))
                      + QStringLiteral(") K\nLEFT JOIN personne P ON P.mat = K.mat LEFT JOIN eleve E ON E.mat = K.mat\n"
                                       "ORDER BY K.i, E.mat IS NULL, P.mat IS NULL"),
                  {{QStringLiteral("l1"), liste}, {QStringLiteral("l2"), liste}, {QStringLiteral("l3"), liste}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int i = q->FieldByName(QStringLiteral("i")).AsInteger() - 1;
        if (i < 0 || i >= matricules.size() || out.contains(i)) continue;
        const QString mat = Texte(*q, "mat");
        const QString nom = (Texte(*q, "nom") + QLatin1Char(' ') + Texte(*q, "pnom")).trimmed();
        const QString classe = Texte(*q, "idclasse");
        QString qui;
        if (!q->FieldByName(QStringLiteral("eleve")).IsNull())
            qui = QStringLiteral("celui de l'élève ") + nom + (classe.isEmpty() ? QString() : QStringLiteral(", inscrit en ") + classe);
        else if (!nom.isEmpty())
            qui = QStringLiteral("celui de ") + nom;
        else
            qui = QStringLiteral("attribué dans l'année scolaire");
        if (mat.compare(matricules[i], Qt::CaseInsensitive) != 0) qui += QStringLiteral(", sous le matricule ") + mat;
        out.insert(i, qui);
    }
    return out;
}

// The refusal of the row whose matricule another holds: the message names the class, the row and
// who holds it. A generated matricule was taken by another workstation while the import wrote.
[[noreturn]] void RefuserMatriculePris(const QString& codeClasse, const TLigneListeEleves& l, TDispositionListe disposition,
                                       const QString& matricule, const QString& qui)
{
    const QString prefixe = QStringLiteral("Classe de ") + codeClasse + QStringLiteral(", Ligne ") + QString::number(l.Ligne);
    if (disposition == TDispositionListe::AvecMatricule)
        throw ERefusListe(prefixe + QStringLiteral(", colonne A, le matricule ") + matricule + QStringLiteral(" est déjà ") + qui
                              + QStringLiteral(". Rien n'a été importé."),
                          false);
    throw ERefusListe(prefixe + QStringLiteral(" : le matricule ") + matricule + QStringLiteral(" donné à l'élève ") + l.NomComplet()
                          + QStringLiteral(" vient d'être attribué par un autre poste ; il est déjà ") + qui
                          + QStringLiteral(". Rien n'a été importé : importez la liste à nouveau."),
                      false);
}

// Refuses the first row whose matricule is held already in the school year (see above).
void RefuserMatriculesPris(const QString& codeClasse, const QList<TLigneListeEleves>& lignes, TDispositionListe disposition,
                           const QStringList& matricules)
{
    const QHash<int, QString> pris = MatriculesDejaPris(matricules);
    for (int i = 0; i < matricules.size() && i < lignes.size(); ++i)
        if (const auto p = pris.constFind(i); p != pris.constEnd()) RefuserMatriculePris(codeClasse, lignes[i], disposition, matricules[i], *p);
}

} // namespace

QString ColonnesAttendues(TDispositionListe disposition)
{
    QStringList colonnes;
    for (const TColonneListe& c : ColonnesListe) {
        const char lettre = disposition == TDispositionListe::AvecMatricule ? c.AvecMatricule : c.SansMatricule;
        if (lettre) colonnes << QString(QLatin1Char(lettre)) + QLatin1Char(' ') + QString::fromUtf8(c.Libelle);
    }
    return colonnes.join(QStringLiteral(", "));
}

TLimitesAge TLimitesAge::Lire()
{
    TLimitesAge l;
    l.AnneeServeur = GetServerDateTime().date().year();
    auto q = ::Lire(QStringLiteral("SELECT age_min, age_max FROM configuration"));
    if (!q->IsEmpty()) {
        q->First();
        const TField min = q->FieldByName(QStringLiteral("age_min"));
        const TField max = q->FieldByName(QStringLiteral("age_max"));
        if (!min.IsNull()) l.Min = min.AsInteger();
        if (!max.IsNull()) l.Max = max.AsInteger();
    }
    return l;
}

QString TLimitesAge::Refus(const QDate& naissance) const
{
    const int age = AnneeServeur - naissance.year();
    if (Min && age < *Min) return QStringLiteral("Élève trop jeune");
    if (Max && age > *Max) return QStringLiteral("Élève trop vieux");
    return QString();
}

QList<TLigneListeEleves> LireClasseurEleves(const QString& fichier, TDispositionListe disposition)
{
    const bool avec = disposition == TDispositionListe::AvecMatricule;
    TWorkbookSession session;
    const TWorkbookReader classeur(fichier, session);
    if (classeur.WorksheetCount() > 1) {
        if (avec) throw ERefusListe(QStringLiteral("Le classeur ") + fichier + QStringLiteral(" doit avoir une seule feuille."), false);
        throw ERefusListe(QStringLiteral("Le classeur ") + fichier + QStringLiteral(" doit avoir une seule feuille qui porte le nom de la classe."),
                          true);
    }
    QList<TLigneListeEleves> lignes;
    if (classeur.WorksheetCount() == 0) return lignes;
    RefuserLigneDeTitres(classeur, fichier, disposition);
    // The cells of the rows (A to M, trimmed), up to the first empty A.
    QList<QStringList> cellules;
    for (int r = 1; r <= classeur.RowCount(1); ++r) {
        if (classeur.Text(1, r, 1).trimmed().isEmpty()) break;
        QStringList ligne;
        for (int c = 1; c <= 13; ++c) ligne << classeur.Text(1, r, c).trimmed();
        cellules << ligne;
    }
    RefuserDispositionListe(cellules, fichier, disposition);
    const int decalage = avec ? 1 : 0;  // the column of the family name is B with the matricule
    for (int r = 1; r <= cellules.size(); ++r) {
        auto cellule = [&](int champ) { return cellules[r - 1].value(champ + decalage - 1); };
        const QString a = cellules[r - 1].value(0);
        TLigneListeEleves l;
        l.Ligne = r;
        if (avec) l.Matricule = a;
        l.Nom = cellule(1);
        l.Prenom = cellule(2);
        l.Sexe = SansBlancs(cellule(3));
        l.DateNaissance = SansBlancs(cellule(4));
        l.LieuNaissance = cellule(5);
        l.Redoublant = cellule(6);
        l.Telephone = cellule(7);
        l.Adresse = cellule(8);
        l.Pere = cellule(9);
        l.Mere = cellule(10);
        l.Tuteur = cellule(11);
        l.Nationalite = cellule(12);
        lignes << l;
    }
    return lignes;
}

void VerifierListeEleves(QList<TLigneListeEleves>& lignes, TDispositionListe disposition, const QString& codeClasse,
                         const TLimitesAge& limites)
{
    const bool avec = disposition == TDispositionListe::AvecMatricule;
    const QString retour = QStringLiteral("\r\n");
    const QHash<QString, int> longueurs = LongueursColonnesListe();
    for (TLigneListeEleves& l : lignes) {
        const QString prefixe = QStringLiteral("Classe de ") + codeClasse + QStringLiteral(", Ligne ") + QString::number(l.Ligne);
        const QString a = avec ? l.Matricule : l.Nom;
        auto avertir = [](const QString& message) { throw ERefusListe(message, false); };

        // A matricule is typed in ordinary characters: an invisible one or a variant would make a
        // key that reads as another (see RefusCaracteresMatricule).
        if (avec)
            if (const QString c = RefusCaracteresMatricule(l.Matricule); !c.isEmpty())
                avertir(prefixe + QStringLiteral(", colonne A, le matricule « ") + l.Matricule + QStringLiteral(" » contient ") + c
                        + QStringLiteral(" : un matricule s'écrit en caractères ordinaires, sans caractère invisible. Rien n'a été importé."));

        if (avec && l.Nom.isEmpty())
            avertir(prefixe + QStringLiteral(", colonne B, nom de l'élève de matricule ") + a + QStringLiteral(" manquant"));

        // An empty date of birth stays empty: nothing to check.
        l.Naissance = QDate();
        if (!l.DateNaissance.isEmpty()) {
            const QString d = QStringLiteral(",colonne ") + (avec ? QStringLiteral("E") : QStringLiteral("D"))
                              + QStringLiteral(", date de naissance de l'élève ") + (avec ? QStringLiteral("de matricule ") : QString())
                              + a + QStringLiteral(" incorrecte.");
            int jour = 0, mois = 0, annee = 0;
            const bool forme = DecodeDateString(l.DateNaissance, jour, mois, annee);
            const QDate convertie = ConvertirDate(l.DateNaissance);
            auto conversion = [&] {
                if (!convertie.isValid())
                    throw ERefusListe(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + prefixe + d + retour
                                          + QStringLiteral("« ") + l.DateNaissance + QStringLiteral(" » n'est pas une date correcte."),
                                      true);
            };
            if (avec) conversion();
            if (!forme) avertir(prefixe + d);
            if (!avec) conversion();
            const QString refus = limites.Refus(convertie);
            if (!refus.isEmpty()) avertir(prefixe + d + retour + refus);
            l.Naissance = convertie;
        }

        const QString sexe = l.Sexe.toUpper();
        if (!sexe.isEmpty() && sexe != QLatin1String("M") && sexe != QLatin1String("F")) {
            if (avec)
                avertir(prefixe + QStringLiteral(", colonne D, sexe de l'élève de matricule ") + a + QStringLiteral(" incorrect") + retour
                        + QStringLiteral("M pour masculin et F pour féminin"));
            avertir(prefixe + QStringLiteral(",colonne C, sexe de l'élève ") + a + QStringLiteral(" incorrect") + retour
                    + QStringLiteral("M pour masculin et F pour féminin"));
        }

        const QString redoublant = l.Redoublant.toUpper();
        if (!redoublant.isEmpty() && redoublant != QLatin1String("O") && redoublant != QLatin1String("N")) {
            if (avec)
                avertir(prefixe + QStringLiteral(", colonne G, valeur incorrecte (Elève en redoublant ou pas)") + retour
                        + QStringLiteral("O pour OUI et (N ou rien) pour NON"));
            avertir(prefixe + QStringLiteral(", colonne F, valeur incorrecte (Elève redoublant ou pas)") + retour
                    + QStringLiteral("O pour OUI et (N ou rien) pour NON"));
        }

        // Every text whole in its column: never cut, never left to the server's refusal.
        for (const TTexteListe& t : TextesListe) {
            const char lettre = avec ? t.AvecMatricule : t.SansMatricule;
            if (!lettre) continue;
            const QString refus = RefusLongueur(prefixe + QStringLiteral(", colonne ") + QLatin1Char(lettre) + QStringLiteral(" : ")
                                                    + QString::fromUtf8(t.Libelle),
                                                t.TexteDe(l), longueurs.value(QLatin1String(t.Colonne)));
            if (!refus.isEmpty()) avertir(refus);
        }
    }
    if (!avec) return;

    // A matricule is one student's: twice in the list, or already held in the school year, the
    // list is refused before anything is written. Both compare as the server does for its keys.
    QStringList matricules;
    for (const TLigneListeEleves& l : lignes) matricules << l.Matricule;
    const QStringList cles = ClesMatricules(matricules);
    QHash<QString, int> vus;  // key -> the index of its first row
    for (int i = 0; i < lignes.size(); ++i) {
        const TLigneListeEleves& l = lignes[i];
        if (const auto premiere = vus.constFind(cles[i]); premiere != vus.constEnd()) {
            const TLigneListeEleves& p = lignes[*premiere];
            throw ERefusListe(QStringLiteral("Classe de ") + codeClasse + QStringLiteral(", Ligne ") + QString::number(l.Ligne)
                                  + QStringLiteral(", colonne A, le matricule ") + l.Matricule + QStringLiteral(" figure déjà à la ligne ")
                                  + QString::number(p.Ligne) + QStringLiteral(" du classeur")
                                  + (p.Matricule.compare(l.Matricule, Qt::CaseInsensitive) != 0
                                         ? QStringLiteral(" sous la forme ") + p.Matricule + QStringLiteral(", que le serveur ne distingue pas de celle-ci")
                                         : QString())
                                  + QStringLiteral(". Rien n'a été importé."),
                              false);
        }
        vus.insert(cles[i], i);
    }
    RefuserMatriculesPris(codeClasse, lignes, disposition, matricules);
}

namespace {
// LignesDejaInscrites, the names of the rows already weighed (ClesNoms).
QSet<int> LignesInscrites(const QList<TLigneListeEleves>& lignes, const QStringList& cles)
{
    QSet<int> out;
    if (lignes.isEmpty()) return out;
    QStringList noms;
    for (const TLigneListeEleves& l : lignes) noms << CleNom(l.Nom, l.Prenom);
    noms.removeDuplicates();
    QMap<QString, QVariant> p;
    const QString in = InListe(noms, p, QStringLiteral("k"));
    // The names found are given back by their weights under the collation of the names, which the
    // weights of the rows are compared with: the server's comparison is the only one that plays
    // a part (letter case, accents, "Œ" and "OE" aside).
    const QString nom = QStringLiteral("REPLACE(CONCAT(P.nom, IF(P.pnom IS NULL, '', P.pnom)), ' ', '')");
    auto q = Lire(QStringLiteral("SELECT DISTINCT HEX(WEIGHT_STRING(") + nom + QStringLiteral(")) AS cle\n"
                                 "FROM personne P, eleve E WHERE P.mat = E.mat\nAND ")
                      + nom + QStringLiteral(" IN (") + in + QLatin1Char(')'),
                  p);
    QSet<QString> trouvees;
    for (q->First(); !q->Eof(); q->Next()) trouvees.insert(Texte(*q, "cle"));
    for (int i = 0; i < cles.size(); ++i)
        if (trouvees.contains(cles[i])) out.insert(i);
    return out;
}
} // namespace

QSet<int> LignesDejaInscrites(const QList<TLigneListeEleves>& lignes)
{
    return LignesInscrites(lignes, ClesNoms(lignes));
}

QList<TLigneListeEleves> ChoisirLignes(const QList<TLigneListeEleves>& lignes,
                                       const std::function<TReponseHomonyme(const QString&)>& demander,
                                       QList<TLigneListeEleves>& ignorees)
{
    ignorees.clear();
    const QStringList cles = ClesNoms(lignes);
    const QSet<int> inscrites = LignesInscrites(lignes, cles);
    QSet<QString> gardees;
    QList<TLigneListeEleves> out;
    std::optional<bool> pourTous;  // the answer given for every namesake still to come
    for (int i = 0; i < lignes.size(); ++i) {
        const TLigneListeEleves& l = lignes[i];
        const QString& cle = cles[i];
        if (inscrites.contains(i) || gardees.contains(cle)) {
            bool ajouter = false;
            if (pourTous) {
                ajouter = *pourTous;
            } else {
                const TReponseHomonyme r = demander(l.NomComplet());
                ajouter = r == TReponseHomonyme::Ajouter || r == TReponseHomonyme::AjouterTous;
                if (r == TReponseHomonyme::AjouterTous || r == TReponseHomonyme::IgnorerTous) pourTous = ajouter;
            }
            if (!ajouter) {
                ignorees << l;
                continue;
            }
        }
        gardees.insert(cle);
        out << l;
    }
    return out;
}

QString MessageImportListe(const QString& codeClasse, int importes, const QList<TLigneListeEleves>& ignorees,
                           TDispositionListe disposition)
{
    QStringList lignes{QStringLiteral("Classe de ") + codeClasse,
                       QStringLiteral("Total: ") + QString::number(importes + ignorees.size()),
                       QStringLiteral("Importés: ") + QString::number(importes),
                       QStringLiteral("Homonymes laissés de côté: ") + QString::number(ignorees.size())};
    QStringList homonymes;
    for (const TLigneListeEleves& l : ignorees)
        homonymes << QStringLiteral("Ligne %1 : ").arg(l.Ligne)
                         + (disposition == TDispositionListe::AvecMatricule ? l.Matricule + QStringLiteral(" - ") : QString())
                         + l.NomComplet().trimmed();
    lignes << LignesNommees(homonymes);
    return lignes.join(QStringLiteral("\r\n"));
}

QStringList ImporterEleves(const QList<TLigneListeEleves>& lignes, TDispositionListe disposition, const QString& codeClasse,
                           const QString& annee, const QString& login)
{
    const bool avec = disposition == TDispositionListe::AvecMatricule;
    QStringList ecrits;
    QStringList matricules;
    try {
        ExecuterEnTransaction([&] {
            ecrits.clear();
            matricules.clear();
            VerrouillerClasseDesEleves(codeClasse, QStringLiteral("Aucun élève n'a été importé."));
            if (avec) {
                for (const TLigneListeEleves& l : lignes) matricules << l.Matricule;
                // Checked again under the write: another workstation may have enrolled one of them
                // since the check of the list.
                RefuserMatriculesPris(codeClasse, lignes, disposition, matricules);
            } else {
                // Under the guard of the format's scope: a registration or an import giving
                // matricules of it in another class at this moment has ended before they are read.
                const std::unique_ptr<TCParamMatricule> format = TCParamMatricule::FormatOfClass(codeClasse, annee);
                TCParamMatricule::GarderPortee(*format);
                matricules = TCParamMatricule::GenerateSeveral(format.get(), int(lignes.size()));
            }

            // The compulsory instalments of the level, read first: a student of a level that asks
            // nothing is written in good standing, one who has instalments to pay is not.
            const QList<TTrancheDue> tranches = TranchesObligatoires(codeClasse);
            double du = 0;
            for (const TTrancheDue& t : tranches) du += t.Montant.toDouble();
            const QString enRegle = du > 0 ? QStringLiteral("0") : QStringLiteral("1");

            TSQLConnection& connexion = *TQDataModule->TQSQLConnection;
            const QString nationalite = avec ? QStringLiteral("CAMEROUNAISE") : QStringLiteral("Camerounaise");
            const QString typ = QStringLiteral("élève");
            // The persons, their empty photo rows and the students, each as the rows of one statement.
            const qsizetype n = lignes.size();
            QVariantList vp, vf, ve;
            vp.reserve(7 * n);
            vf.reserve(n);
            ve.reserve(11 * n);
            const QString oui = QStringLiteral("1"), non = QStringLiteral("0");
            for (qsizetype i = 0; i < n; ++i) {
                const TLigneListeEleves& l = lignes[i];
                const QString& m = matricules[i];
                vp << m << l.Nom << l.Prenom << (l.Nationalite.isEmpty() ? nationalite : l.Nationalite) << l.Telephone << l.Adresse << typ;
                vf << m;
                // The sex is kept upper case, as every other path writes it.
                ve << m << l.Sexe.toUpper() << l.Pere << l.Mere << l.Tuteur << (l.Naissance.isValid() ? QVariant(l.Naissance) : QVariant())
                   << l.LieuNaissance << codeClasse << login
                   << (l.Redoublant.compare(QLatin1String("o"), Qt::CaseInsensitive) == 0 ? oui : non) << enRegle;
            }
            if (n > 0) {
                ExecuteWithRows(connexion, QStringLiteral("INSERT INTO personne (mat, nom, pnom, nat, tel, adr, typ) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                7, vp);
                ExecuteWithRows(connexion, QStringLiteral("INSERT INTO photos (matricule, photo) VALUES (?, NULL)"), 1, vf);
                ExecuteWithRows(connexion,
                                QStringLiteral("INSERT INTO eleve (mat, sexe, pere, mere, tuteur, dnais, lnais, idclasse, enregistre_par, "
                                               "redoublant, en_regle, montant_verse) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                                11, ve);
            }
            UpdateEffectifClasses({codeClasse});
            EcrireTranches(connexion, tranches, matricules);
            ecrits = matricules;
        });
    } catch (const EDatabaseError& e) {
        // A matricule written by another workstation between the check above and the inserts
        // (its write still open then, the server made the insert wait for its end): the server
        // refused it as a duplicate key. Everything is rolled back; the refusal names the row and
        // who holds the matricule now.
        if (e.Code != 1062) throw;
        RefuserMatriculesPris(codeClasse, lignes, disposition, matricules);
        throw;
    }
    return ecrits;
}

// ---- Backup lists

QList<TClasseTrouvee> ChercherClasses(TCritereSauvegarde critere, const QString& texte)
{
    QString sql = QStringLiteral("SELECT C.code, lib, niv\nFROM classe C, niveau N WHERE C.niv = N.code\n");
    QMap<QString, QVariant> p;
    if (critere == TCritereSauvegarde::Niveau) {
        sql += QStringLiteral("AND niv = :texte\n");
        p.insert(QStringLiteral("texte"), texte);
    } else if (!texte.isEmpty()) {
        sql += critere == TCritereSauvegarde::Code ? QStringLiteral("AND UPPER(C.code) LIKE :texte\n") : QStringLiteral("AND UPPER(lib) LIKE :texte\n");
        p.insert(QStringLiteral("texte"), DebutLike(texte));
    }
    sql += QStringLiteral("ORDER BY lib ASC");
    auto q = Lire(sql, p);
    QList<TClasseTrouvee> out;
    for (q->First(); !q->Eof(); q->Next()) out << TClasseTrouvee{Texte(*q, "code"), Texte(*q, "lib")};
    return out;
}

QStringList LireCodesNiveaux()
{
    auto q = Lire(QStringLiteral("SELECT code FROM niveau ORDER BY code ASC"));
    QStringList out;
    for (q->First(); !q->Eof(); q->Next()) out << Texte(*q, "code");
    return out;
}

QList<QStringList> LireListeSauvegarde(const QString& codeClasse)
{
    auto q = Lire(QStringLiteral("SELECT E.mat, P.nom, P.pnom, E.sexe, E.dnais, E.lnais,\n"
                                 "E.redoublant, P.tel, P.adr, E.pere, E.mere, E.tuteur, P.nat\n"
                                 "FROM eleve E INNER JOIN personne P ON P.mat = E.mat\n"
                                 "WHERE E.idclasse = :classe ORDER BY P.nom ASC, P.pnom ASC"),
                  {{QStringLiteral("classe"), codeClasse}});
    QList<QStringList> out;
    for (q->First(); !q->Eof(); q->Next()) {
        const TField dnais = q->FieldByName(QStringLiteral("dnais"));
        out << QStringList{Texte(*q, "mat"),
                           Texte(*q, "nom"),
                           Texte(*q, "pnom"),
                           Texte(*q, "sexe"),
                           dnais.IsNull() ? QString() : dnais.AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                           Texte(*q, "lnais"),
                           Texte(*q, "redoublant") == QLatin1String("1") ? QStringLiteral("O") : QStringLiteral("N"),
                           Texte(*q, "tel"),
                           Texte(*q, "adr"),
                           Texte(*q, "pere"),
                           Texte(*q, "mere"),
                           Texte(*q, "tuteur"),
                           Texte(*q, "nat")};
    }
    return out;
}

QString ExporterListeSauvegarde(const QString& dossier, const QString& codeClasse, int* nombre)
{
    const QList<QStringList> eleves = LireListeSauvegarde(codeClasse);
    if (nombre) *nombre = int(eleves.size());
    TWorkbook classeur;
    TWorksheet& feuille = classeur.AddWorksheet(codeClasse);
    feuille.Format(TCellRange(1, 1, 8000, 20), {.NumberFormat = QStringLiteral("@")});
    for (int i = 0; i < eleves.size(); ++i)
        for (int c = 0; c < eleves[i].size(); ++c) feuille.SetValue(i + 1, c + 1, eleves[i][c]);
    // The file is named after the worksheet; characters a file name may not hold become "_".
    QString nom = feuille.Name();
    for (QChar& ch : nom)
        if (QStringLiteral("<>\"|").contains(ch) || ch.unicode() < 0x20) ch = QLatin1Char('_');
    const QString chemin = QDir::toNativeSeparators(QDir(dossier).filePath(nom + QStringLiteral(".xlsx")));
    classeur.SaveAs(chemin, true);
    return chemin;
}

QString MessageListesSauvegarde(const QString& dossier, const QList<QPair<QString, int>>& fichiers)
{
    QStringList lignes;
    for (const auto& [chemin, eleves] : fichiers)
        lignes << QStringLiteral("%1 : %2 élève(s)").arg(QFileInfo(chemin).fileName(), QString::number(eleves));
    return (QStringList{QStringLiteral("%1 liste(s) de sauvegarde enregistrée(s) dans le dossier « %2 » :")
                            .arg(QString::number(fichiers.size()), QDir::toNativeSeparators(QDir(dossier).absolutePath()))} +
            LignesNommees(lignes))
        .join(QStringLiteral("\r\n"));
}

// ---- Formatted class list

std::optional<TIdentiteListe> LireIdentiteListe()
{
    auto q = Lire(QStringLiteral("SELECT logo, nom_fr, nom_en, devise_fr, devise_en, boite_postale, prefixe_qualite_responsable,\n"
                                 "qualite_responsable, telephone, ville FROM configuration"));
    if (q->IsEmpty()) return std::nullopt;
    q->First();
    TIdentiteListe i;
    i.NomFr = Texte(*q, "nom_fr");
    i.NomEn = Texte(*q, "nom_en");
    i.DeviseFr = Texte(*q, "devise_fr");
    i.DeviseEn = Texte(*q, "devise_en");
    i.BoitePostale = Texte(*q, "boite_postale");
    i.Telephone = Texte(*q, "telephone");
    i.Ville = Texte(*q, "ville");
    const TField logo = q->FieldByName(QStringLiteral("logo"));
    if (!logo.IsNull()) i.Logo = logo.Value().toByteArray();
    return i;
}

QList<TEleveListeFormatee> LireElevesClasse(const QString& codeClasse)
{
    auto q = Lire(QStringLiteral("SELECT E.mat, nom, pnom\nFROM  eleve E INNER JOIN personne P ON P.mat = E.mat\n"
                                 "WHERE E.IdClasse = :classe\nORDER BY nom ASC, pnom ASC"),
                  {{QStringLiteral("classe"), codeClasse}});
    QList<TEleveListeFormatee> out;
    for (q->First(); !q->Eof(); q->Next()) out << TEleveListeFormatee{Texte(*q, "mat"), Texte(*q, "nom"), Texte(*q, "pnom")};
    return out;
}

void RemplirListeFormatee(TWorksheet& feuille, const std::optional<TIdentiteListe>& identite, const QString& annee,
                          const QString& codeClasse, const QString& libelleClasse, const QList<TEleveListeFormatee>& eleves)
{
    if (identite) {
        const TIdentiteListe& i = *identite;
        for (int r = 1; r <= 4; ++r) {
            feuille.Merge(TCellRange(r, 1, r, 3));
            feuille.Merge(TCellRange(r, 4, r, 6));
        }
        feuille.SetValue(1, 1, i.NomFr);
        feuille.SetValue(1, 4, i.NomEn);
        feuille.SetValue(2, 1, i.DeviseFr);
        feuille.SetValue(2, 4, i.DeviseEn);
        feuille.SetValue(3, 1, QStringLiteral("B.P. ") + i.BoitePostale + QStringLiteral(" Tél. ") + i.Telephone + QLatin1Char(' ') + i.Ville);
        feuille.SetValue(3, 4, QStringLiteral("PO Box ") + i.BoitePostale + QStringLiteral(" Phone ") + i.Telephone + QLatin1Char(' ') + i.Ville);
        feuille.SetValue(4, 1, QStringLiteral("Année scolaire: ") + annee);
        feuille.SetValue(4, 4, QStringLiteral("Academic year: ") + annee);
        const QImage logo = LireImageStockee(i.Logo);
        if (!logo.isNull()) feuille.InsertPicture(logo, 180, 8, 64, 64);
    }
    TPageMargins marges;
    marges.Bottom = 0.5;
    marges.Top = 0.5;
    marges.Left = marges.Right = marges.Header = marges.Footer = 0;
    feuille.SetMargins(marges);

    feuille.Format(TCellRange(1, 1, 8000, 20),
                   {.NumberFormat = QStringLiteral("@"), .FontName = QStringLiteral("Arial"), .FontSize = 10, .Bold = false});
    feuille.SetRowHeight(1, 8000, 12.5);
    const QStringList titres{QStringLiteral("N°"), QStringLiteral("Mat"), QStringLiteral("Noms et Prénoms")};
    for (int c = 0; c < 3; ++c) feuille.SetValue(8, c + 1, titres[c]);
    feuille.Format(TCellRange(8, 1, 8, 11), {.FontName = QStringLiteral("Arial"), .FontSize = 10, .Bold = true});
    feuille.SetColumnWidth(3, 36);
    feuille.SetColumnWidth(2, 7);
    feuille.SetColumnWidth(1, 4);
    feuille.SetColumnWidth(6, 36);
    feuille.SetColumnWidth(5, 7);
    feuille.SetColumnWidth(4, 4);
    feuille.SetValue(6, 3, QStringLiteral("Classe : ") + codeClasse + QStringLiteral(" - ") + libelleClasse);
    feuille.Format(TCellRange(6, 3), {.Bold = true, .Underline = true});

    // Bands of 58 rows from row 9: the left block (A to C), then the right one (D to F) beside it.
    const TCellStyle cadre{.Borders = true};
    int r = 9, c = 1, n = 1;
    for (const TEleveListeFormatee& e : eleves) {
        feuille.SetValue(r, c, QString::number(n));
        feuille.SetValue(r, c + 1, e.Matricule);
        feuille.SetValue(r, c + 2, e.Nom + QLatin1Char(' ') + e.Prenom);
        if ((r - 8) % 58 == 0) {
            if (c == 1) {
                feuille.Format(TCellRange(8, 1, r, 3), cadre);
                c = 4;
                if (r == 66)
                    for (int k = 0; k < 3; ++k) feuille.SetValue(8, k + 4, titres[k]);
                r -= 58;
            } else {
                feuille.Format(TCellRange(8, 4, r, 6), cadre);
                c = 1;
            }
        }
        ++r;
        ++n;
    }
    if (c == 1)
        feuille.Format(TCellRange(8, 1, r - 1, 3), cadre);
    else
        feuille.Format(TCellRange(8, 4, r - 1, 6), cadre);
}
