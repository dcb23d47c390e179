/*
 * Reads the accounts of one school year into a combobox, looks a login up, and checks the
 * characters of a password before it is accepted. The account queries name the database of the
 * year they are given, so the same connection can serve several years. The password check goes
 * character by character and gathers what it refuses into one French message; an empty message
 * means the password is accepted.
 */
#include "UniteCUtilisateur.h"

#include "ListeVide.h"
#include "TALVENFonctionsU.h"

#include <algorithm>
#include <iterator>

namespace {
// The year's database name becomes part of the SQL text, where a bound parameter cannot stand,
// hence the quoting.
QString Table(const QString& annee)
{
    return QuoteIdentifier(YearDatabaseName(annee)) + QStringLiteral(".`utilisateur`");
}
} // namespace

void TCUtilisateur::LoadCombobox(QComboBox* ComboBox, const QString& Annee, bool OnlyActif, bool WithAllOption)
{
    ListeVide::Signaler(ComboBox, ListeVide::Utilisateurs());
    if (!ComboBox) throw Exception(MSG_COMPOSANT_NULL);
    FreeCombobox(ComboBox);
    QStringList sql = {QStringLiteral("SELECT login, pass, etat, nom, is_enseignant FROM ") + Table(Annee)};
    if (OnlyActif) sql << QStringLiteral("WHERE etat = '1'");
    sql << QStringLiteral("ORDER BY nom ASC");
    // Added before the rows are read so that it comes first. It is an object like the others, with
    // login "Tout" and etat "0", so code that uses the selection must tell it from a real account.
    if (WithAllOption)
        AddItemObject(ComboBox, QStringLiteral("Tout"),
                      new TCUtilisateur(QStringLiteral("Tout"), QString(), QStringLiteral("0"), QStringLiteral("Tout"),
                                        QStringLiteral("0")));
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql);
    AddRowObjects(
        ComboBox, d,
        [](TDataSet& d) {
            auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
            return new TCUtilisateur(s("login"), s("pass"), s("etat"), s("nom"), s("is_enseignant"));
        },
        &TCUtilisateur::GetNom, true);
}

void TCUtilisateur::FreeCombobox(QComboBox* ComboBox)
{
    FreeComboboxObjects(ComboBox);
}

bool TCUtilisateur::Exists(const QString& Login, const QString& SchoolYear)
{
    TEntityQuery q;
    return !q.Open({QStringLiteral("SELECT login FROM ") + Table(SchoolYear), QStringLiteral("WHERE `login` = :login")},
                   {{QStringLiteral("login"), Login}})
                .IsEmpty();
}

bool CaractereMotDePasseAdmis(char32_t c)
{
    // "é" (0xE9) passes here and "€" (0x20AC) through the table below, but U+0080 fails both: in
    // this code page byte 0x80 is the euro sign.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    // The server's latin1 is the Windows Western code page: 27 more signs and letters in the bytes
    // 0x80 to 0x9F, and five of those bytes kept for the control characters of the same number.
    static const char32_t autres[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                      0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178, 0x0081, 0x008D, 0x008F,
                                      0x0090, 0x009D};
    return std::find(std::begin(autres), std::end(autres), c) != std::end(autres);
}

QString RefusCaracteresMotDePasse(const QString& MotDePasse)
{
    QStringList refuses;
    // Whole code points, not UTF-16 units: a sign outside the basic plane would otherwise be split
    // into two halves and named as two unreadable characters.
    for (const char32_t c : MotDePasse.toUcs4()) {
        if (CaractereMotDePasseAdmis(c)) continue;
        const QString texte = QString::fromUcs4(&c, 1);
        if (!refuses.contains(texte)) refuses << texte;
    }
    if (refuses.isEmpty()) return QString();
    // The bare % in the list of signs is followed by a space, so arg does not take it for a
    // placeholder.
    return QStringLiteral("Le mot de passe contient %1 : « %2 ».\r\nUn mot de passe ne peut contenir que des lettres "
                          "de l'alphabet latin, accentuées ou non (é, è, ê, à, ç, ñ, ß, œ…), des chiffres, des espaces et les "
                          "signes courants du clavier (. , ; : ! ? ' - _ @ # $ % & * + = / € …).")
        .arg(refuses.size() > 1 ? QStringLiteral("des caractères non acceptés") : QStringLiteral("un caractère non accepté"),
             refuses.join(QStringLiteral(" », « ")));
}
