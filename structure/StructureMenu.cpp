/*
 * Ties main-menu item names to the code that opens their forms. Five items are registered here
 * directly, each with a lambda that hands the menu's owner window to the form's static Ouvrir; the
 * remaining forms go through registration functions of their own units. Registering opens no form
 * from these lambdas: Ouvrir runs when the registry calls the one stored under that name.
 */
#include "StructureMenu.h"

#include "ExamsMenu.h"
#include "MenuRegistry.h"
#include "ParametresEtablissementU.h"
#include "ParametresNiveauU.h"
#include "ParametresParClasseU.h"
#include "ReconduireParametrageClasse.h"
#include "StaffMenu.h"
#include "UnitFormAppreciation.h"
#include "UnitFormLangue.h"
#include "UnitFormSection.h"
#include "UnitGenerationMatricule.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "UnitParametrerLesClasses.h"
#include "UniteSalle.h"
#include "departementU.h"
#include "matiereU.h"

void RegisterStructureForms()
{
    RegisterParametrerLesClasses();
    RegisterStaffForms();
    // The lambda captures nothing and takes the owner from the context at each call, so it stays
    // valid after this function returns.
    MenuRegistry::Register(QStringLiteral("FichierNiveauMenuItem"),
                           [](const TMenuContext& c) { TFormManageNiveau::Ouvrir(c.Owner); });
    MenuRegistry::Register(QStringLiteral("FichierClasseMenuItem"),
                           [](const TMenuContext& c) { TFormManageClasse::Ouvrir(c.Owner); });
    MenuRegistry::Register(QStringLiteral("ParametresParNiveauMenuItem"),
                           [](const TMenuContext& c) { TParametresNiveau::Ouvrir(c.Owner); });
    MenuRegistry::Register(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem"),
                           [](const TMenuContext& c) { TParametresParClasse::Ouvrir(c.Owner); });
    // The key is plain text: a letter changed here still compiles.
    MenuRegistry::Register(QStringLiteral("Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1"),
                           [](const TMenuContext& c) { TFormReconduireParametrageClasse::Ouvrir(c.Owner); });
    RegisterMatiere();
    RegisterDepartement();
    RegisterSalle();
    RegisterSection();
    RegisterLangue();
    RegisterAppreciation();
    RegisterParametresEtablissement();
    RegisterExamForms();
    RegisterGenerationMatricule();
}
