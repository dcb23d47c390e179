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
    if (!ComboBox) throw Exception(QStringLiteral("Impossible de charger un composant null."));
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
    for (d.First(); !d.Eof(); d.Next()) {
        auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
        auto* u = new TCUtilisateur(s("login"), s("pass"), s("etat"), s("nom"), s("is_enseignant"));
        AddItemObject(ComboBox, u->GetNom(), u);
    }
    ComboBox->setCurrentIndex(ComboBox->count() > 0 ? 0 : -1);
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
