// Every typed field of the editing forms holds what its column holds, read from the server's schema:
// keys typed past the column's length are refused, a text pasted into a memo past it is refused
// whole, and a text the program sets is kept whole for the save to refuse with its limit.

#include "DbTest.h"

#include "AssistantConfigU.h"
#include "DlgLangue.h"
#include "DlgSection.h"
#include "EnregCDU.h"
#include "EnregDerogation.h"
#include "FonctionPersonnel.h"
#include "LoginState.h"
#include "ParametresEtablissementU.h"
#include "UnitConfigEvaluationBySubject.h"
#include "UnitCreateNewNiveau.h"
#include "UnitDlgAppreciation.h"
#include "UnitDlgCote.h"
#include "UnitEditExamen.h"
#include "UnitEditSerie.h"
#include "UnitGenerationMatricule.h"
#include "UnitInsertUpdateCompetences.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "UnitModificationCentraliseEvaluation.h"
#include "UniteGrade.h"
#include "UniteSalle.h"
#include "departementU.h"
#include "enregdeptU.h"
#include "enregelvU.h"
#include "enreguserU.h"
#include "enregpersU.h"
#include "matiereU.h"
#include "modifelvU.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <string>
#include <memory>

namespace {

// A form built for the test, and the widget that owns it (its opener's form, or itself).
struct TOuverte {
    std::unique_ptr<QWidget> Proprietaire;
    QWidget* Forme = nullptr;
};
template <class T>
TOuverte Seule()
{
    auto f = std::make_unique<T>();
    QWidget* forme = f.get();
    return {std::move(f), forme};
}

// The forms, built as their openers build them.
const std::map<std::string, std::function<TOuverte()>>& Formes()
{
    static const std::map<std::string, std::function<TOuverte()>> formes{
        {"TEnregElv", Seule<TEnregElv>},
        {"TModifElv", Seule<TModifElv>},
        {"TEnregPers", Seule<TEnregPers>},
        {"TFormFonctionPersonnel", Seule<TFormFonctionPersonnel>},
        {"TFormGrade", Seule<TFormGrade>},
        {"TFormDepartement", Seule<TFormDepartement>},
        {"TEnregDept", Seule<TEnregDept>},
        {"TFrmDlgSection", Seule<TFrmDlgSection>},
        {"TFrmDlgLangue", Seule<TFrmDlgLangue>},
        {"TFormManageNiveau", Seule<TFormManageNiveau>},
        {"TFormManageClasse", Seule<TFormManageClasse>},
        {"TFormCreateNewNiveau",
         [] {
             // Opened by the class editor's "+", which owns it.
             auto classes = std::make_unique<TFormManageClasse>();
             QWidget* niveau = new TFormCreateNewNiveau(classes.get());
             return TOuverte{std::move(classes), niveau};
         }},
        {"TMatiere", Seule<TMatiere>},
        {"TFormSalle", Seule<TFormSalle>},
        {"TEditSerieEditSerie", Seule<TEditSerieEditSerie>},
        {"TFormEditExamen", Seule<TFormEditExamen>},
        {"TFormDlgAppreciation", Seule<TFormDlgAppreciation>},
        {"TFormGenerationMatricule", Seule<TFormGenerationMatricule>},
        {"TParametresEtablissementF", Seule<TParametresEtablissementF>},
        {"TEnregUser", Seule<TEnregUser>},
        {"TEnregCD", Seule<TEnregCD>},
        {"TFormEnregDerogation", Seule<TFormEnregDerogation>},
        {"TFormDlgCote", Seule<TFormDlgCote>},
        {"TFormInsertUpdateCompetences", Seule<TFormInsertUpdateCompetences>},
        {"TFormConfigEvaluationBySubject", Seule<TFormConfigEvaluationBySubject>},
        {"TFormModificationCentraliseEvaluation", Seule<TFormModificationCentraliseEvaluation>},
        {"TAssistantConfig",
         [] {
             // The lines take their limits once the year's database is known: past the year page.
             auto w = std::make_unique<TAssistantConfig>();
             w->BitBtn4Click();
             w->AnneeScolaireEdit->setText(Session().Annee);
             w->BitBtn4Click();
             QWidget* forme = w.get();
             return TOuverte{std::move(w), forme};
         }},
    };
    return formes;
}

struct TCas {
    const char* Forme;
    const char* Champ;    // objectName
    const char* Colonne;  // table.colonne
};

const TCas kCas[] = {
    // Students: registration and editing.
    {"TEnregElv", "EditNom", "personne.nom"},
    {"TEnregElv", "EditPrenom", "personne.pnom"},
    {"TEnregElv", "EditLieuNaissance", "eleve.lnais"},
    {"TEnregElv", "EditNationalite", "personne.nat"},
    {"TEnregElv", "EditPere", "eleve.pere"},
    {"TEnregElv", "EditMere", "eleve.mere"},
    {"TEnregElv", "EditTuteur", "eleve.tuteur"},
    {"TEnregElv", "EditTelephone", "personne.tel"},
    {"TEnregElv", "EditMatNational", "eleve.mat_nationnal"},
    {"TEnregElv", "MemoAddresse", "personne.adr"},
    {"TModifElv", "EditNom", "personne.nom"},
    {"TModifElv", "EditPrenom", "personne.pnom"},
    {"TModifElv", "EditLieuDeNaissance", "eleve.lnais"},
    {"TModifElv", "EditNationnalite", "personne.nat"},
    {"TModifElv", "EditPere", "eleve.pere"},
    {"TModifElv", "EditMere", "eleve.mere"},
    {"TModifElv", "EditTuteur", "eleve.tuteur"},
    {"TModifElv", "EditTelephone", "personne.tel"},
    {"TModifElv", "EditMatNationnal", "eleve.mat_nationnal"},
    {"TModifElv", "MemoAdresse", "personne.adr"},
    // Staff, functions, grades, departments.
    {"TEnregPers", "EditNom", "personne.nom"},
    {"TEnregPers", "EditPrenom", "personne.pnom"},
    {"TEnregPers", "EditNationalite", "personne.nat"},
    {"TEnregPers", "EditCni", "personnel.cni"},
    {"TEnregPers", "EditNumeroTelephone", "personne.tel"},
    {"TEnregPers", "MemoAdresse", "personne.adr"},
    {"TEnregPers", "EditSpecialite", "personnel.spec"},
    {"TEnregPers", "EditMatriculeProfessionnel", "personnel.matricule_professionnel"},
    {"TEnregPers", "ComboBoxDiplome", "personnel.diplome"},
    {"TFormFonctionPersonnel", "EditCode", "fonction.code"},
    {"TFormFonctionPersonnel", "EditNom", "fonction.nom"},
    {"TFormFonctionPersonnel", "MemoDescription", "fonction.description"},
    {"TFormGrade", "EditCode", "grade.code"},
    {"TFormGrade", "EditIntitule", "grade.intitule"},
    {"TFormDepartement", "Edit2", "departement.nom"},
    {"TEnregDept", "EditNom", "departement.nom"},
    // Structure: sections and languages, levels, classes, subjects, rooms, series, exams, bands,
    // matricule formats.
    {"TFrmDlgSection", "EditCode", "section.code"},
    {"TFrmDlgSection", "EditLibelle", "section.libelle"},
    {"TFrmDlgLangue", "EditCode", "langue.code"},
    {"TFrmDlgLangue", "EditLibelle", "langue.libelle"},
    {"TFormManageNiveau", "EditCode", "niveau.code"},
    {"TFormManageNiveau", "EditNom", "niveau.nom"},
    {"TFormCreateNewNiveau", "EditCode", "niveau.code"},
    {"TFormCreateNewNiveau", "EditNom", "niveau.nom"},
    {"TFormManageClasse", "EditCode", "classe.code"},
    {"TFormManageClasse", "EditLibelle", "classe.lib"},
    {"TMatiere", "Edit2", "matiere.code"},
    {"TMatiere", "Edit3", "matiere.lib"},
    {"TFormSalle", "EditNom", "salle.nom"},
    {"TEditSerieEditSerie", "Edit1", "series.nom"},
    {"TFormEditExamen", "Edit1", "examens.nom"},
    {"TFormDlgAppreciation", "EditCode", "appreciations.code"},
    {"TFormDlgAppreciation", "EditLibelle", "appreciations.libelle"},
    {"TFormGenerationMatricule", "EditPrefixeValeur", "generation_matricule.prefixe"},
    {"TFormGenerationMatricule", "EditInfixeValeur", "generation_matricule.infixe"},
    {"TFormGenerationMatricule", "EditSuffixeValeur", "generation_matricule.suffixe"},
    // Users.
    {"TEnregUser", "EditLogin", "utilisateur.login"},
    {"TEnregUser", "EditNom", "utilisateur.nom"},
    // Discipline.
    {"TEnregCD", "Memo1", "sanction.motif"},
    {"TFormEnregDerogation", "Memo1", "derogation.motif"},
    // Parameters: the school, grade letters, competences, assignments, the first-run wizard.
    {"TParametresEtablissementF", "EditNomEtablissementAnglais", "configuration.nom_en"},
    {"TParametresEtablissementF", "EditDeviseFrancias", "configuration.devise_fr"},
    {"TParametresEtablissementF", "EditDeviseAnglais", "configuration.devise_en"},
    {"TParametresEtablissementF", "EditBoitePostale", "configuration.boite_postale"},
    {"TParametresEtablissementF", "EditTelephone", "configuration.telephone"},
    {"TParametresEtablissementF", "EditFax", "configuration.fax"},
    {"TParametresEtablissementF", "EditAdresse", "configuration.adresse"},
    {"TParametresEtablissementF", "EditLocalisation", "configuration.localisation"},
    {"TParametresEtablissementF", "EditVille", "configuration.ville"},
    {"TParametresEtablissementF", "ComboBoxPrefixeRegion", "configuration.prefixe_region"},
    {"TParametresEtablissementF", "EditRegionFr", "configuration.region"},
    {"TParametresEtablissementF", "EditRegionEn", "configuration.region_en"},
    {"TParametresEtablissementF", "ComboBoxPrefixeDepartement", "configuration.prefixe_departement"},
    {"TParametresEtablissementF", "EditDepartementFr", "configuration.departement"},
    {"TParametresEtablissementF", "EditDepartementEn", "configuration.departement_en"},
    {"TParametresEtablissementF", "ComboBoxCiviliteResponsableEtablissement", "configuration.civilite_responsable"},
    {"TParametresEtablissementF", "EditResponsableEtablissement", "configuration.nom_responsable"},
    {"TParametresEtablissementF", "ComboBoxPrefixeQualiteResponsableEtablissement", "configuration.prefixe_qualite_responsable"},
    {"TParametresEtablissementF", "ComboBoxQualiteResponsableEtablissement", "configuration.qualite_responsable"},
    {"TParametresEtablissementF", "EditCodeEtablissement", "configuration.code_etablissement"},
    {"TParametresEtablissementF", "EditCodeCentre", "configuration.code_centre"},
    {"TFormDlgCote", "EditCote", "cotes.cote"},
    {"TFormInsertUpdateCompetences", "MemoLibCompetences", "competences.lib_competence"},
    {"TFormConfigEvaluationBySubject", "EditIntitule", "proportion_devoirs.intitule"},
    {"TFormModificationCentraliseEvaluation", "EditIntitule", "proportion_devoirs.intitule"},
    {"TAssistantConfig", "NomEtablissementEdit", "configuration.nom_fr"},
    {"TAssistantConfig", "DeviseEdit", "configuration.devise_fr"},
    {"TAssistantConfig", "LocalisationEdit", "configuration.ville"},
    {"TAssistantConfig", "TelephoneEdit", "configuration.telephone"},
    {"TAssistantConfig", "AdresseEdit", "configuration.boite_postale"},
    {"TAssistantConfig", "FaxEdit", "configuration.fax"},
    {"TAssistantConfig", "NomUtilisateurEdit", "utilisateur.nom"},
    {"TAssistantConfig", "LoginEdit", "utilisateur.login"},
};

// The field as the user reaches it, enabled with the panels holding it (a form enables its editing
// panel after "Nouveau", a matricule part once "Valeur" is chosen).
void Atteindre(QWidget* champ)
{
    for (QWidget* w = champ; w; w = w->parentWidget()) w->setEnabled(true);
}

// Empties a line as the user does: all selected, then deleted.
void Vider(QLineEdit* e)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
}

// A text of n characters in lines of 80, as a long paste holds.
QString Lignes(int n)
{
    QString t;
    t.reserve(n);
    while (t.size() < n) t += (t.size() % 81 == 80) ? QLatin1Char('\n') : QLatin1Char('a');
    return t;
}

} // namespace

class FieldLimitsTest : public DbTest {
protected:
    // The length the server gives the column, in characters.
    int Longueur(const QString& colonne)
    {
        const QStringList p = colonne.split(QLatin1Char('.'));
        return Scalar(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                                     "WHERE TABLE_SCHEMA = '%1' AND TABLE_NAME = '%2' AND COLUMN_NAME = '%3'")
                          .arg(YearDb, p[0], p[1]))
            .toInt();
    }
};

TEST_F(FieldLimitsTest, EveryTypedFieldHoldsWhatItsColumnHolds)
{
    std::map<std::string, TOuverte> ouvertes;
    for (const TCas& c : kCas) {
        SCOPED_TRACE(std::string(c.Forme) + " " + c.Champ + " -> " + c.Colonne);
        TOuverte& ouverte = ouvertes[c.Forme];
        if (!ouverte.Forme) {
            ouverte = Formes().at(c.Forme)();
            ASSERT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        }
        QWidget* forme = ouverte.Forme;
        const int n = Longueur(QLatin1String(c.Colonne));
        ASSERT_GT(n, 0);
        auto* champ = forme->findChild<QWidget*>(QLatin1String(c.Champ));
        ASSERT_TRUE(champ);
        Atteindre(champ);

        QLineEdit* ligne = qobject_cast<QLineEdit*>(champ);
        if (auto* liste = qobject_cast<QComboBox*>(champ)) ligne = liste->lineEdit();
        if (ligne) {
            ASSERT_FALSE(ligne->isReadOnly());
            // Keys typed past the column's length are refused.
            Vider(ligne);
            QTest::keyClicks(ligne, QString(n + 1, QLatin1Char('a')));
            EXPECT_EQ(ligne->text().size(), n);
            // The limit counts characters as the server does: one outside the basic plane is one,
            // though a QString holds it in two units.
            Vider(ligne);
            const std::u32string horsPlan(std::size_t(n), U'\U0001D400');
            ligne->insert(QString::fromUcs4(horsPlan.data(), n));
            EXPECT_EQ(ligne->text().toUcs4().size(), n);
            ligne->insert(QString::fromUcs4(U"\U0001D400", 1));
            EXPECT_EQ(ligne->text().toUcs4().size(), n);
            // A text the program sets is kept whole: the save refuses it with its limit.
            ligne->setText(QString(n + 3, QLatin1Char('b')));
            EXPECT_EQ(ligne->text().size(), n + 3);
            continue;
        }
        auto* memo = qobject_cast<QPlainTextEdit*>(champ);
        ASSERT_TRUE(memo);
        ASSERT_FALSE(memo->isReadOnly());
        memo->clear();
        memo->setFocus();
        // A paste past the length is refused whole; one that fits is kept; a key past it is refused.
        memo->insertPlainText(Lignes(n + 1));
        EXPECT_EQ(memo->toPlainText(), QString());
        memo->insertPlainText(Lignes(n));
        EXPECT_EQ(memo->toPlainText().size(), n);
        QTest::keyClicks(memo, QStringLiteral("z"));
        EXPECT_EQ(memo->toPlainText(), Lignes(n));
        memo->moveCursor(QTextCursor::Start);
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClicks(memo, QStringLiteral("zy"));
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("z") + Lignes(n).mid(1));
        // An undo never brings back the key refused.
        memo->undo();
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("z") + Lignes(n).mid(1));
    }
}
