#include "UniteCExamen.h"

#include "TALVENFonctionsU.h"

namespace {
const QString kAnnee = QStringLiteral("Vous devez passer l'année scolaire.");

TCExamen* Build(TDataSet& d)
{
    return new TCExamen(d.FieldByName(QStringLiteral("num")).AsInteger(), d.FieldByName(QStringLiteral("nom")).AsString());
}
} // namespace

TCExamen* TCExamen::FindByNom(const QString& Nom, const QString& Annee)
{
    CheckNotBlank(Nom, QStringLiteral("Vous devez passer le nom de la série en paramètre."));
    CheckNotBlank(Annee, kAnnee);
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `E`.`num`, `E`.`nom` FROM ") + YearTable(Annee, QStringLiteral("examens")) +
                                QStringLiteral(" `E` WHERE `E`.`nom` = :nom")},
                               {{QStringLiteral("nom"), Nom}});
    return PickResultRow(d, TResultRule::Last) ? Build(d) : nullptr;
}

TCExamen* TCExamen::FindByID(int Id, const QString& Annee)
{
    CheckNotBlank(Annee, kAnnee);
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `E`.`num`, `E`.`nom` FROM ") + YearTable(Annee, QStringLiteral("examens")) +
                                QStringLiteral(" `E` WHERE `E`.`num` = :num")},
                               {{QStringLiteral("num"), Id}});
    return PickResultRow(d, TResultRule::ExactlyOne) ? Build(d) : nullptr;
}

void TCExamen::LoadComboboxExamen(QComboBox* Combobox, const QString& Annee)
{
    if (!Combobox) throw Exception(QStringLiteral("Impossible de charger un composant null."));
    CheckNotBlank(Annee, kAnnee);
    FreeComboboxObjects(Combobox);
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `N`.`num`, `N`.`nom` FROM ") + YearTable(Annee, QStringLiteral("examens")) +
                                QStringLiteral(" `N` ORDER BY `N`.`num` ASC")});
    for (d.First(); !d.Eof(); d.Next()) {
        TCExamen* e = Build(d);
        AddItemObject(Combobox, e->Nom, e);
    }
    Combobox->setCurrentIndex(-1);  // the list was emptied: nothing selected
}
