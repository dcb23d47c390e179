#include "StudentsMenu.h"

#include "ConsultElvU.h"
#include "MenuRegistry.h"
#include "UniteOrientation.h"
#include "enregelvU.h"

void RegisterStudentsForms()
{
    MenuRegistry::Register(QStringLiteral("ScolariteEleveNouveauMenuItem"),
                           [](const TMenuContext& context) { TEnregElv::Ouvrir(context.Owner, context.Photo); });
    MenuRegistry::Register(QStringLiteral("ScolariteEleveConsulterMenuItem"),
                           [](const TMenuContext& context) { TConsultElv::Ouvrir(context); });
    MenuRegistry::Register(QStringLiteral("Orientation1"), [](const TMenuContext& context) { TFormOrientation::Ouvrir(context.Owner); });
}
