#include "MarksMenu.h"

#include "CalCulNoteSeqU.h"
#include "CalculMoyenneU.h"
#include "MenuRegistry.h"

void RegisterMarksForms()
{
    MenuRegistry::Register(QStringLiteral("NotesCalculerNotesSequentiellesMenuItem"),
                           [](const TMenuContext& context) { TCalCulNoteSeq::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("NotesCalculerMoyennesParClasseMenuItem"),
                           [](const TMenuContext& context) { TCalculMoyenne::Ouvrir(context.Owner); });
}
