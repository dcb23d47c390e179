// The numeric fields of the student forms, driven with real keys through the careless inputs that
// apply to each (ChampsRefuses.h): the average that narrows the former students to re-enrol, the
// number of students the transfer picks at random. Each refusal is told, naming the field, and the
// field shows again what it showed; a number the random pick refuses (more than the students
// listed) shows again what the field held too.

#include "StudentFixture.h"

#include "ChampsRefuses.h"
#include "ObjectLists.h"
#include "SaisieNombre.h"
#include "TransfertEleve.h"
#include "UAjouterAncienEleve.h"
#include "UniteCClasse.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

class RefusedStudentNumbers : public StudentTest {};

TEST_F(RefusedStudentNumbers, EachFieldRefusesACarelessValueAndShowsAgainWhatItHeld)
{
    TFormAjouterAncienEleve anciens;
    anciens.JvValidateEditMoyenne->setValue(9);
    EssayerRefus({"re-enrolment: average", &anciens, anciens.JvValidateEditMoyenne, QStringLiteral("Moyenne"), 0, 20, 2});
    anciens.hide();

    Exec(QStringLiteral("UPDATE eleve SET en_regle = '1'"));
    TFormTransfertEleve transfert;
    transfert.Preparer();
    for (int i = 0; i < transfert.ComboBoxClasseDepart->count(); ++i)
        if (ItemObjectAs<TCClasse>(transfert.ComboBoxClasseDepart, i)->GetCode() == QLatin1String("6A"))
            transfert.ComboBoxClasseDepart->setCurrentIndex(i);
    ASSERT_EQ(transfert.CheckListBoxEleves->count(), 3);
    transfert.JvValidateEditNombre->setText(QStringLiteral("2"));
    EssayerRefus({"transfer: random pick", &transfert, transfert.JvValidateEditNombre, QStringLiteral("Nombre d'élèves à sélectionner"), 0,
                  99999, 0});
    // 4 typed while 3 students are listed: refused by the pick, the field shows the 2 it held.
    DialogTest::Reset();
    transfert.JvValidateEditNombre->setFocus();
    transfert.JvValidateEditNombre->selectAll();
    QTest::keyClicks(transfert.JvValidateEditNombre, QStringLiteral("4"));
    transfert.ButtonSelectionAleatoireClick();
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("Le nombre d'élèves à sélectionner est incorrect.\r\nIl doit être compris entre 1 et 3")});
    EXPECT_EQ(transfert.JvValidateEditNombre->text(), QStringLiteral("2"));
    transfert.hide();
}
