#include "UniteCUtilisateur.h"

#include "TALVENFonctionsU.h"

namespace {
QString Table(const QString& annee)
{
    return QuoteIdentifier(YearDatabaseName(annee)) + QStringLiteral(".`utilisateur`");
}
} // namespace

void TCUtilisateur::LoadCombobox(QComboBox* ComboBox, const QString& Annee, bool OnlyActif, bool WithAllOption)
{
    if (!ComboBox) throw Exception(MSG_COMPOSANT_NULL);
    FreeCombobox(ComboBox);
    QStringList sql = {QStringLiteral("SELECT login, pass, etat, nom, is_enseignant FROM ") + Table(Annee)};
    if (OnlyActif) sql << QStringLiteral("WHERE etat = '1'");
    sql << QStringLiteral("ORDER BY nom ASC");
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
