// The numeric fields of the printouts' criteria, driven with real keys through the careless
// inputs that apply to each (ChampsRefuses.h): the minimum average of the honour roll and of the
// scholarships, the number of students rewarded, the bounds of the results list, the minimum mark
// of the marks per class. Each refusal is told, naming the field, and the field shows again what
// it showed.

#include "ResultsFixture.h"

#include "ChampsRefuses.h"
#include "NombreEleveBoursierU.h"
#include "PropositionDeBourseU.h"
#include "ResultatEleveU.h"
#include "SaisieNombre.h"
#include "UnitCritereImpressionTableauHonneur.h"
#include "noteChoixClasseU.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

class RefusedPrintNumbers : public ResultsTest {};

TEST_F(RefusedPrintNumbers, EachFieldRefusesACarelessValueAndShowsAgainWhatItHeld)
{
    TFormCritereImpressionTableauHonneur honneur;
    honneur.JvValidateEdit1->setValue(12);
    EssayerRefus({"honour roll: minimum average", &honneur, honneur.JvValidateEdit1, QStringLiteral("Moyenne minimale"), 0, 20, 2});
    honneur.hide();

    TFormPropositionDeBourse bourse;
    bourse.JvValidateEditMoyenneMin->setValue(12);
    bourse.JvValidateEditNombreEleve->setValue(3);
    EssayerRefus({"scholarships: minimum average", &bourse, bourse.JvValidateEditMoyenneMin, QStringLiteral("Moyenne minimale"), 10, 20, 2});
    EssayerRefus({"scholarships: students per subject", &bourse, bourse.JvValidateEditNombreEleve, QStringLiteral("Nombre d'élèves"), 0,
                  100000, 0});
    bourse.hide();

    TFormNombreEleveBoursier premiers;
    premiers.JvValidateEditNombreEleve->setValue(5);
    EssayerRefus({"best students: number", &premiers, premiers.JvValidateEditNombreEleve, QStringLiteral("Nombre d'élève"), 0, 100000, 0});
    premiers.hide();

    TResultatEleve resultats;
    resultats.MoyeneMinJvValidateEdit->setEnabled(true);
    resultats.MoyenneMaxJvValidateEdit->setEnabled(true);
    resultats.MoyeneMinJvValidateEdit->setValue(8);
    resultats.MoyenneMaxJvValidateEdit->setValue(14.5);
    EssayerRefus({"results: lower bound", &resultats, resultats.MoyeneMinJvValidateEdit, QStringLiteral("Moyenne minimale"), 0, 20, 2});
    EssayerRefus({"results: upper bound", &resultats, resultats.MoyenneMaxJvValidateEdit, QStringLiteral("Moyenne maximale"), 0, 20, 2});
    resultats.hide();

    TNoteChoixClasse notes;
    EssayerRefus({"marks per class: minimum mark", &notes, notes.JvValidateEditMinNote, QStringLiteral("Note minimale pour avoir la moyenne"),
                  0, 20, 2});
    notes.hide();
}
