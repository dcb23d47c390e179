#include "DisciplineMenu.h"

#include "MenuRegistry.h"
#include "listinscU.h"

void RegisterDisciplineForms()
{
    // The student picker, from each menu item of its call modes, and for the forms that open it
    // with the call mode as parameter "Appel".
    for (int mode = 1; mode <= 9; ++mode) {
        const QString item = TListInsc::ElementMenu(mode);
        if (item.isEmpty()) continue;
        MenuRegistry::Register(item, [mode](const TMenuContext& context) { TListInsc::Ouvrir(context.Owner, quint8(mode)); });
    }
    MenuRegistry::Register(TListInsc::Cle, [](const TMenuContext& context) {
        TListInsc::Ouvrir(context.Owner, quint8(context.Params.value(QStringLiteral("Appel")).toInt()));
    });
    TListInsc::RattacherAuMenu();
}
