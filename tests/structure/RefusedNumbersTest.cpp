// The numeric fields of the school's structure, driven with real keys through the careless inputs
// that apply to each (ChampsRefuses.h): the group and coefficient of a subject of a class, the
// maxima and thresholds of a level, the capacity of a room, the ages of the school, the lines per
// page of the candidate lists. Each refusal is told, naming the field, and the field shows again
// what it showed. And the refusals of the saves: a group or a coefficient the subject of a class
// refuses, a number of lines the list refuses, shows again what the field held, and nothing of it
// is written.

#include "StructureClassesFixture.h"

#include "ChampsRefuses.h"
#include "Dialogs.h"
#include "ParametresEtablissementU.h"
#include "ParametresNiveauU.h"
#include "ParametresParClasseU.h"
#include "SaisieNombre.h"
#include "SelectMatiereEnseignantU.h"
#include "UnitClasseSerie.h"
#include "UniteSalle.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

class RefusedStructureNumbers : public StructureClassesTest {
protected:
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        AddClass(QStringLiteral("6A"));
        AddClassSubject(QStringLiteral("6A"), QStringLiteral("FRAN"), QStringLiteral("26A02"), 3);
    }
};

TEST_F(RefusedStructureNumbers, EachFieldRefusesACarelessValueAndShowsAgainWhatItHeld)
{
    TFormSelectMatiereEnseignant matiere;
    matiere.JvValidateEditGroupe->setValue(2);
    matiere.JvValidateEditCoefficient->setValue(1.5);
    EssayerRefus({"subject of a class: group", &matiere, matiere.JvValidateEditGroupe, QStringLiteral("Groupe"), 0, 99, 0});
    EssayerRefus({"subject of a class: coefficient", &matiere, matiere.JvValidateEditCoefficient, QStringLiteral("Coefficient"), 0, 999, 2});
    matiere.hide();

    TParametresNiveau niveau;
    niveau.AbsenceMaxJvValidateEdit->setValue(20);
    niveau.MoyenneMinAdmiJvValidateEdit->setValue(10);
    niveau.MinVersementJvValidateEdit->setValue(25000);
    EssayerRefus({"level: hours of absence", &niveau, niveau.AbsenceMaxJvValidateEdit, QStringLiteral("Nbr d'heures d'absence maximal"), 0,
                  99999, 0});
    EssayerRefus({"level: pass average", &niveau, niveau.MoyenneMinAdmiJvValidateEdit, QStringLiteral("Moy. min. pour être admis"), 0, 20,
                  2});
    EssayerRefus({"level: payment", &niveau, niveau.MinVersementJvValidateEdit,
                  QStringLiteral("Versement minimal pour avoir le bulletin"), 0, 1e9, 2});
    niveau.hide();

    Session().Droits = QStringList{QStringLiteral("GESTION_SALLE_DE_CLASSE")};
    TFormSalle salle;
    salle.Preparer();
    salle.BitBtnNouveauClick();
    EssayerRefus({"room: capacity", &salle, salle.JvValidateEditCapacite, QStringLiteral("Capacité"), 0, 99999, 0});
    salle.hide();

    TParametresEtablissementF ecole;
    ecole.Charger();
    EssayerRefus({"school: minimum age", &ecole, ecole.JvValidateEditAgeMin, QStringLiteral("Âge min"), 0, 999, 0});
    EssayerRefus({"school: maximum age", &ecole, ecole.JvValidateEditAgeMax, QStringLiteral("Âge max"), 0, 999, 0});
    ecole.hide();

    TClasseSerie candidats;
    candidats.CheckBoxNBPligneParPage->setChecked(true);
    EssayerRefus({"candidate list: lines per page", &candidats, candidats.JvValidateEditNbLigneParPage,
                  QStringLiteral("Nombre de lignes par page"), 0, 999, 0});
    candidats.hide();
}

// A group or a coefficient the subject of a class refuses at its save (typed with keys: 5 for a
// group of 1 to 3, 0 for a coefficient): told, the field shows again what it held, nothing written.
TEST_F(RefusedStructureNumbers, ASubjectOfAClassRefusedAtItsSaveShowsAgainItsGroupAndCoefficient)
{
    TParametresParClasse f;
    f.Preparer();
    ASSERT_TRUE(f.SelectionnerMatiere(QStringLiteral("FRAN")));
    QStringList vus;
    int groupe = -1;
    double coefficient = -1;
    DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [&](QDialog* d) {
        auto& s = *static_cast<TFormSelectMatiereEnseignant*>(d);
        s.show();
        s.JvValidateEditGroupe->setFocus();
        s.JvValidateEditGroupe->selectAll();
        QTest::keyClicks(s.JvValidateEditGroupe, QStringLiteral("5"));
        s.BitBtn1Click();
        groupe = s.JvValidateEditGroupe->value();
        s.JvValidateEditCoefficient->setFocus();
        s.JvValidateEditCoefficient->selectAll();
        QTest::keyClicks(s.JvValidateEditCoefficient, QStringLiteral("0"));
        s.BitBtn1Click();
        coefficient = s.JvValidateEditCoefficient->value();
        vus = DialogTest::Texts();
        s.hide();
        return int(mrCancel);
    });
    f.BitBtnModifierClick();
    EXPECT_EQ(vus, (QStringList{"Le groupe doit être compris entre 1 et 3", "Le coefficient doit être supérieur à zéro (0)"}));
    EXPECT_EQ(groupe, 1);
    EXPECT_EQ(coefficient, 3);
    EXPECT_EQ(Rows(QStringLiteral("SELECT coefficient, groupe FROM classe_matiere WHERE classe = '6A'")), QList<QVariantList>({{3.0, 1}}));
}
