#include "UniteCSalle.h"

#include "TALVENFonctionsU.h"

void TCSalle::LoadComboboxSalle(QComboBox* Combobox, const QString& Annee, bool WithAllOption)
{
    if (!Combobox) throw Exception(QStringLiteral("Impossible de charger un composant null."));
    CheckNotBlank(Annee, QStringLiteral("Vous devez passer l'année scolaire."));
    FreeComboboxObjects(Combobox);
    if (WithAllOption) {
        const QString all = QStringLiteral("(Toutes les salles)");
        AddItemObject(Combobox, all, new TCSalle(0, all, all, 100));
    }
    TEntityQuery q;
    TClientDataSet& d = q.Open({QStringLiteral("SELECT `S`.`id`, `S`.`nom`, `S`.`description`, `S`.`capacite`"),
                                QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("Salle")) + QStringLiteral(" `S`"),
                                QStringLiteral("ORDER BY `S`.`nom` ASC")});
    for (d.First(); !d.Eof(); d.Next()) {
        auto* s = new TCSalle(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("nom")).AsString(),
                              d.FieldByName(QStringLiteral("description")).AsString(),
                              d.FieldByName(QStringLiteral("capacite")).AsInteger());
        AddItemObject(Combobox, s->GetNom(), s);
    }
    Combobox->setCurrentIndex(Combobox->count() > 0 ? 0 : -1);
}
