/*
 * Ties menu keys to the functions that open the forms. RegisterStudentsForms hands each key and
 * its opener to MenuRegistry, and no form is opened at that point. An opener takes a TMenuContext
 * when it is called; it passes on either the whole context or just the members its form asks for,
 * such as the owner window.
 */
#include "StudentsMenu.h"

#include "BackupToExcel.h"
#include "CertificatDeScolariteU.h"
#include "ConsultElvU.h"
#include "ConvertisseurImagesU.h"
#include "DemandeTransfertElt.h"
#include "ExportEleveU.h"
#include "FormGenerateDataForTALVENPhoto.h"
#include "ImportEleveFromExcelU.h"
#include "MenuRegistry.h"
#include "RechercheDesDoublonsU.h"
#include "SelectEleve.h"
#include "SupprimerListeElevesU.h"
#include "TransfertEleve.h"
#include "UAjouterAncienEleve.h"
#include "UniteOrientation.h"
#include "enregelvU.h"

namespace {
// The student picker's actions (its call modes 5 and 9), under the picker's keys.
QString ActionSelecteur(int mode)
{
    // Mode 5 gives TListInsc.Appel5, so each call mode has a key of its own.
    return QStringLiteral("TListInsc.Appel%1").arg(mode);
}
} // namespace

void RegisterStudentsForms()
{
    // Keys are plain strings that the compiler cannot check: with a changed letter the code still
    // builds, but the form is filed under another key.
    MenuRegistry::Register(QStringLiteral("ScolariteEleveNouveauMenuItem"),
                           [](const TMenuContext& context) { TEnregElv::Ouvrir(context.Owner, context.Photo); });
    MenuRegistry::Register(QStringLiteral("ScolariteEleveConsulterMenuItem"),
                           [](const TMenuContext& context) { TConsultElv::Ouvrir(context); });
    MenuRegistry::Register(QStringLiteral("Orientation1"), [](const TMenuContext& context) { TFormOrientation::Ouvrir(context.Owner); });
    // Passed without a lambda because this Ouvrir can be called with the context directly; the
    // lambdas that pass context.Owner are there to pick out that member.
    MenuRegistry::Register(QStringLiteral("ScolariteEleveAjouterUnAncienEleveMenuItem"), TFormAjouterAncienEleve::Ouvrir);
    MenuRegistry::Register(QStringLiteral("ScolariteEleveTransfererListeEleves"),
                           [](const TMenuContext& context) { TFormTransfertEleve::Ouvrir(context.Owner); });
    MenuRegistry::Register(ActionSelecteur(5), TCertificatDeScolariteF::OuvrirPourEleve);
    MenuRegistry::Register(ActionSelecteur(9), TDemandeTransfertEltForm::OuvrirPourEleve);
    MenuRegistry::Register(QStringLiteral("OutilsConvertisseurdimagesMenuItem"),
                           [](const TMenuContext& context) { TConvertisseurImageForm::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("MenuItemGenDataForPhoto"),
                           [](const TMenuContext& context) { TFormGenerateDataForTALVENPhotoFrame::Ouvrir(context.Owner); });
    // Gets the whole context, since the card picker also takes its default photo and its fallback
    // logo from it.
    MenuRegistry::Register(QStringLiteral("Gnrerlescartesdidentitsscolaires"),
                           [](const TMenuContext& context) { TSelectEleveForm::Ouvrir(context); });
    MenuRegistry::Register(QStringLiteral("FichierImporterListeElevesMenuItem"),
                           [](const TMenuContext& context) { TImportEleveFromExcel::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("Listedesauvegarde1"),
                           [](const TMenuContext& context) { TExportEleve::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ListeFormate1"),
                           [](const TMenuContext& context) { TBackupToExcelForm::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("ScolariteEleveRechercherLesDoublonsMenuItem"), TRechercheDesDoublons::Ouvrir);
    MenuRegistry::Register(QStringLiteral("Suppressiongroupedeslves1"),
                           [](const TMenuContext& context) { TFormSupprimerListeEleves::Ouvrir(context.Owner); });
}
