#include "StudentsMenu.h"

#include "ConsultElvU.h"
#include "ConvertisseurImagesU.h"
#include "FormGenerateDataForTALVENPhoto.h"
#include "MenuRegistry.h"
#include "SelectEleve.h"
#include "UniteOrientation.h"
#include "enregelvU.h"

void RegisterStudentsForms()
{
    MenuRegistry::Register(QStringLiteral("ScolariteEleveNouveauMenuItem"),
                           [](const TMenuContext& context) { TEnregElv::Ouvrir(context.Owner, context.Photo); });
    MenuRegistry::Register(QStringLiteral("ScolariteEleveConsulterMenuItem"),
                           [](const TMenuContext& context) { TConsultElv::Ouvrir(context); });
    MenuRegistry::Register(QStringLiteral("Orientation1"), [](const TMenuContext& context) { TFormOrientation::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("OutilsConvertisseurdimagesMenuItem"),
                           [](const TMenuContext& context) { TConvertisseurImageForm::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("MenuItemGenDataForPhoto"),
                           [](const TMenuContext& context) { TFormGenerateDataForTALVENPhotoFrame::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Gnrerlescartesdidentitsscolaires"),
                           [](const TMenuContext& context) { TSelectEleveForm::Ouvrir(context); });
}
