// Escape on a form holding typed data that is not saved asks first, "Non" (keep the form and what
// was typed) the default button; a form with nothing typed, or whose typed data was saved while it
// stays open, closes at once. Each form that takes
// typed data is opened through the registry as the user opens it (the menu item, then the buttons
// that lead to its entry dialog or panel), typed into with real key events, and Escape pressed.
// A second check walks every registered item and the entry dialogs their buttons open: an entry
// field of a form that no guard watches, or a guarded form the table below does not cover, fails.

#include "EcoleAvecNotes.h"

#include "GrilleAuClavier.h"
#include "QuestionFermeture.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace {

using namespace ecole_avec_notes;

// A step on the way to a form: on a form of class `fiche`, the widget `objet` (object name, or a
// button's caption without its "&") is used as the user would: a button or an action is clicked, a
// list takes the entry `valeur`, a grid makes current the row holding the text `valeur`.
struct TEtape {
    const char* fiche;
    const char* objet;
    const char* valeur = nullptr;
};

// A form that takes typed data: the registered item that opens the way, the steps from there, the
// form, the field typed into (a grid: its cell), what is typed (in ASCII: the keys of the test
// layer). A form that stays open after a save names the button that saves what was typed, and
// the questions of the save answered "Oui".
struct TFicheSaisie {
    const char* item;
    std::vector<TEtape> chemin;
    const char* fiche;
    const char* champ;
    const char* texte;
    int ligne = -1;
    int colonne = -1;
    const char* enregistrer = nullptr;
    int confirmations = 0;
};

void PrintTo(const TFicheSaisie& f, std::ostream* os)
{
    *os << f.item << " > " << f.fiche << "." << f.champ;
}

const std::vector<TFicheSaisie>& FichesSaisie()
{
    static const std::vector<TFicheSaisie> fiches{
        // School structure
        {"ParametresGlobauxMenuItem", {}, "TParametresEtablissementF", "EditVille", "bis"},
        {"Sections1", {{"TFormSection", "BitBtnNouveau"}}, "TFrmDlgSection", "EditLibelle", "Anglophone"},
        {"Langues1", {{"TFormLangue", "BitBtnNouveau"}}, "TFrmDlgLangue", "EditLibelle", "Espagnol"},
        {"FichierDepartementMenuItem", {{"TFormDepartement", "BitBtn3"}}, "TFormDepartement", "Edit2", "Lettres", -1, -1, "BitBtn1"},
        {"FichierEnseignantNouveauMenuItem", {}, "TEnregPers", "EditNom", "MBARGA"},
        {"FichierEnseignantNouveauMenuItem", {{"TEnregPers", "BitBtn7"}}, "TEnregDept", "EditNom", "Lettres"},
        {"MenuFichierPersonnelFonction", {{"TFormFonctionPersonnel", "BitBtnNouveau"}}, "TFormFonctionPersonnel", "EditNom",
         "Censeur"},
        {"FichierEnseignantGradeMenuItem", {{"TFormGrade", "BitBtn3"}}, "TFormGrade", "EditIntitule", "PLEG"},
        {"FichierMatiereMenuItem", {{"TMatiere", "BitBtn3"}}, "TMatiere", "Edit3", "Histoire"},
        {"Salle1", {{"TFormSalle", "BitBtnNouveau"}}, "TFormSalle", "EditNom", "Salle 12", -1, -1, "BitBtnValider"},
        {"FichierNiveauMenuItem", {{"TFormManageNiveau", "Nouveau"}}, "TFormManageNiveau", "EditNom", "Cinquieme"},
        {"FichierClasseMenuItem", {{"TFormManageClasse", "Nouvelle"}}, "TFormManageClasse", "EditLibelle", "Sixieme B"},
        {"FichierClasseMenuItem", {{"TFormManageClasse", "Nouvelle"}, {"TFormManageClasse", "+"}}, "TFormCreateNewNiveau", "EditNom",
         "Cinquieme"},
        {"FormParametrerLesClasses", {}, "TFormParametrerLesClasses", "JvValidateEditMinCoefficient", "7"},
        {"ParametresParNiveauMenuItem",
         {{"TParametresNiveau", "Paramétrage Initial"}, {"TParametresNiveau", "Suivant"}, {"TParametresNiveau", "Suivant"}},
         "TParametresNiveau", "RetardMaxJvValidateEdit", "5"},
        {"ParametresMatiereBulletinParClasseMenuItem", {{"TParametresParClasse", "Ajouter"}}, "TFormSelectMatiereEnseignant",
         "JvValidateEditCoefficient", "3"},
        {"Apprciationdesnotesetmoyennes1", {{"TFormParamAppreciation", "BitBtnNouveau"}}, "TFormDlgAppreciation", "EditLibelle",
         "Passable"},
        {"ParametresParExamensSeriesExamensMenuItem", {{"TFormExamen", "BitBtn1"}}, "TFormEditExamen", "Edit1", "PROBATOIRE"},
        {"ParametresParExamensSeriesSeriesMenuItem", {{"TFormSerie", "BitBtn1"}}, "TEditSerieEditSerie", "Edit1", "TECHNIQUE", -1, -1,
         "BitBtn1"},
        {"MenuItemParamtreGenerationMatricules",
         {{"TFormGenerationMatricule", "ComboBoxPortee", "Tout l'établissement"},
          {"TFormGenerationMatricule", "ComboBoxPrefixeValeurGenereeAbsente", "Valeur"}},
         "TFormGenerationMatricule", "EditPrefixeValeur", "LYC"},
        // Students
        {"ScolariteEleveNouveauMenuItem", {}, "TEnregElv", "EditNom", "MBALLA"},
        {"ScolariteEleveConsulterMenuItem", {{"TConsultElv", "BitBtnModifier"}}, "TModifElv", "EditNom", "BIS"},
        // Discipline
        {"TListInsc.Appel1", {}, "TEnregCD", "Memo1", "Violence envers un camarade"},
        {"TListInsc.Appel2", {}, "TEnregCD", "Memo1", "Recidive"},
        {"TListInsc.Appel3", {}, "TFormEnregDerogation", "Memo1", "Maladie attestee"},
        {"TListInsc.Appel4", {}, "TAbscElvPart", "JvValidateEdit1", "4"},
        {"DisciplineAbsenceEleveEnregistrerMenuItem", {}, "TAbscEleve", "SG1", "3", 0, 2, "BitBtn1"},
        {"DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem", {{"TSelectdcls", "BitBtn1"}}, "TEnregSanc1", "SG1", "2", 0, 2,
         "BitBtnEnregistrer"},
        // Marks
        {"NotesConsulterMenuItem", {{"TConsultNotes", "BitBtnModifier"}}, "TFormSaisieNotes", "SG1", "12", 0, 2},
        // Marks set-up
        {"Parmatire1", {}, "TFormConfigEvaluationBySubject", "EditIntitule", "Interrogation"},
        {"Modifier1", {}, "TFormModificationCentraliseEvaluation", "EditIntitule", "Interrogation"},
        {"Crer1", {}, "TFormGestionCentraliseeEvaluation", "StringGridEvaluations", "DS", 0, 0, "BitBtnEnregistrer", 1},
        {"Paramtrerlescotes1", {{"TFormParamCote", "BitBtnNouveau"}}, "TFormDlgCote", "EditCote", "A"},
        {"Paramtrerlescomptences1", {{"TFormParametreCompetences", "BitBtnAjouter"}}, "TFormInsertUpdateCompetences",
         "MemoLibCompetences", "Resoudre une equation"},
        // Settings and accounts
        // The field holds 4, one of the year's 1 to 6 sequences: the 4 erased, then 3 typed.
        {"ParamtrespropresTALVENReport1", {}, "TFormParamReport", "JvValidateEditMinSequence", "\b3"},
        {"Modifierlesparamtres1",
         {{"TFormListeParametres", "DBGrid1", "Nombre minimal de séquences pour être classé"}, {"TFormListeParametres", "BitBtn1"}},
         "TFormModifValeurParametreTexte", "EditValeurParametre", "5"},
        {"AdministrationUtilisateurConsulterMenuItem", {{"TListeUtilisateurs", "ButtonNouveau"}}, "TEnregUser", "EditNom",
         "Intendant"},
        {"AdministrationUtilisateurConsulterMenuItem",
         {{"TListeUtilisateurs", "DBGrid1", "secretaire"}, {"TListeUtilisateurs", "MenuItemResetPwd"}}, "TFormResetPwd",
         "EditNewPwd", "nouveau1"},
        {"FichierModifierMotDePasse", {}, "TModifPassUser", "Edit2", "nouveau1"},
    };
    return fiches;
}

QString Classe(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className());
}

QString Legende(const QString& texte)
{
    return QString(texte).remove(QLatin1Char('&')).trimmed();
}

// The widget of a form named by a step or a field: its object name, else a button's caption.
QObject* Objet(QDialog* form, const QString& nom)
{
    for (QWidget* w : form->findChildren<QWidget*>(nom))
        if (w->window() == form) return w;
    if (auto* a = form->findChild<QAction*>(nom)) return a;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (b->window() == form && Legende(b->text()) == nom) return b;
    return nullptr;
}

// What a field holds (a grid: the text of its cell).
QString Valeur(QWidget* w, int ligne, int colonne)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* n = qobject_cast<QAbstractSpinBox*>(w)) return n->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) return v->model()->index(ligne, colonne).data().toString();
    return QString();
}

// The user types into the field: a key event per character, in the field or in the editor of the
// grid's cell (opened as the user opens it, left with Enter).
void Taper(QWidget* w, const QString& texte, int ligne, int colonne)
{
    if (auto* grille = qobject_cast<QTableWidget*>(w)) {
        QLineEdit* editeur = OuvrirEditeur(grille, ligne, colonne);
        ASSERT_TRUE(editeur) << "pas d'éditeur de cellule";
        editeur->selectAll();
        QTest::keyClicks(editeur, texte);
        QTest::keyClick(editeur, Qt::Key_Return);
        // The grid takes the cell's text once the key is handled, as the event loop goes on.
        QCoreApplication::processEvents();
        return;
    }
    w->setFocus();
    QTest::keyClicks(w, texte);
}

// Does a step on the form.
void Faire(QDialog* form, const TEtape& etape)
{
    QObject* o = Objet(form, QString::fromUtf8(etape.objet));
    ASSERT_TRUE(o) << Classe(form).toStdString() << " : pas de " << etape.objet;
    const QString valeur = etape.valeur ? QString::fromUtf8(etape.valeur) : QString();
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        const int i = c->findText(valeur);
        ASSERT_GE(i, 0) << etape.objet << " sans « " << etape.valeur << " »";
        c->setCurrentIndex(i);
        emit c->activated(i);
    } else if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
        const QAbstractItemModel* m = v->model();
        QModelIndex i;
        for (int c = 0; c < m->columnCount() && !i.isValid(); ++c)
            for (int r = 0; r < m->rowCount() && !i.isValid(); ++r)
                if (m->index(r, c).data().toString() == valeur) i = m->index(r, 0);
        ASSERT_TRUE(i.isValid()) << etape.objet << " sans la ligne « " << etape.valeur << " »";
        v->setCurrentIndex(i);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        ASSERT_TRUE(b->isEnabled()) << etape.objet << " désactivé";
        b->click();
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        ASSERT_TRUE(a->isEnabled()) << etape.objet << " désactivée";
        a->trigger();
    } else {
        FAIL() << etape.objet << " : ni bouton, ni liste, ni grille";
    }
}

class TypedFormEscape : public SurEcoleAvecNotes<TFicheSaisie> {
protected:
    void SetUp() override
    {
        SurEcoleAvecNotes<TFicheSaisie>::SetUp();
        // A subject the class is not taught yet, that the class's subject dialog offers.
        ecole_.Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES('HIST', 'Histoire')"));
    }

    // Opens the item and follows the steps to the form, then runs `scenario` on it, shown modally
    // as in use; true when the form was reached.
    bool Atteindre(const std::function<void(QDialog*, QWidget* champ)>& scenario)
    {
        const TFicheSaisie& f = GetParam();
        DialogTest::Reset();
        size_t etape = 0;
        bool atteinte = false;
        std::set<QString> classes{QString::fromUtf8(f.fiche)};
        for (const TEtape& e : f.chemin) classes.insert(QString::fromUtf8(e.fiche));
        std::function<void(QDialog*)> piloter = [&](QDialog* form) {
            const QString classe = Classe(form);
            while (etape < f.chemin.size() && classe == QString::fromUtf8(f.chemin[etape].fiche)) {
                const TEtape& e = f.chemin[etape++];
                Faire(form, e);
                if (!form->isVisible()) return;
                if (::testing::Test::HasFatalFailure()) {
                    form->reject();
                    return;
                }
            }
            if (!atteinte && etape == f.chemin.size() && classe == QString::fromUtf8(f.fiche)) {
                atteinte = true;
                QWidget* champ = qobject_cast<QWidget*>(Objet(form, QString::fromUtf8(f.champ)));
                if (!champ) {
                    ADD_FAILURE() << f.fiche << " : pas de champ " << f.champ;
                } else {
                    scenario(form, champ);
                }
            }
            if (form->isVisible()) form->reject();
        };
        for (const QString& c : classes)
            DialogTest::OnForm(c, [&](QDialog* form) { return ExecuterPuis(form, [&, form] { piloter(form); }); });
        EXPECT_TRUE(OuvrirElement(QString::fromUtf8(f.item)));
        FermerFenetresOuvertes();
        // The handlers go with what they drive.
        for (const QString& c : classes) DialogTest::OnForm(c, [](QDialog*) { return int(mrCancel); });
        return atteinte;
    }
};

} // namespace

TEST_P(TypedFormEscape, AsksBeforeTypedUnsavedDataIsLostElseClosesAtOnce)
{
    const TFicheSaisie& f = GetParam();
    // Nothing typed: Escape closes the form at once, without a question.
    bool fermee = false;
    QStringList messages;
    ASSERT_TRUE(Atteindre([&](QDialog* form, QWidget* champ) {
        const qsizetype avant = DialogTest::Texts().size();
        QTest::keyClick(champ, Qt::Key_Escape);
        fermee = !form->isVisible();
        messages = DialogTest::Texts().mid(avant);
    })) << "fiche non atteinte : " << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_TRUE(fermee);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Typed: the question, "Non" its default; "Non" keeps the form and what was typed, "Oui" closes it.
    ASSERT_TRUE(Atteindre([&](QDialog* form, QWidget* champ) {
        const QString vide = Valeur(champ, f.ligne, f.colonne);
        Taper(champ, QString::fromUtf8(f.texte), f.ligne, f.colonne);
        if (::testing::Test::HasFatalFailure()) return;
        const QString tape = Valeur(champ, f.ligne, f.colonne);
        ASSERT_NE(tape, vide) << "la frappe n'a rien changé";
        const qsizetype avant = DialogTest::Texts().size();
        DialogTest::Answer(mrNo);
        QTest::keyClick(champ, Qt::Key_Escape);
        EXPECT_EQ(DialogTest::Texts().mid(avant), QStringList{TGardeSaisie::Question});
        EXPECT_EQ(DialogTest::Defaut(TGardeSaisie::Question), mrNo);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Valeur(champ, f.ligne, f.colonne), tape);
        DialogTest::Answer(mrYes);
        QTest::keyClick(champ, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(DialogTest::Texts().mid(avant), QStringList(2, TGardeSaisie::Question));
    })) << "fiche non atteinte : " << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_TRUE(DialogTest::Unexpected().empty()) << DialogTest::Texts().join(" | ").toStdString();

    // Saved, and the form still open: Escape closes it at once.
    if (!f.enregistrer) return;
    bool enregistree = false;
    fermee = false;
    messages.clear();
    ASSERT_TRUE(Atteindre([&](QDialog* form, QWidget* champ) {
        Taper(champ, QString::fromUtf8(f.texte), f.ligne, f.colonne);
        if (::testing::Test::HasFatalFailure()) return;
        auto* bouton = qobject_cast<QAbstractButton*>(Objet(form, QString::fromUtf8(f.enregistrer)));
        ASSERT_TRUE(bouton) << f.enregistrer;
        for (int i = 0; i < f.confirmations; ++i) DialogTest::Answer(mrYes);
        bouton->click();
        enregistree = form->isVisible();
        const qsizetype avant = DialogTest::Texts().size();
        QTest::keyClick(champ, Qt::Key_Escape);
        fermee = !form->isVisible();
        messages = DialogTest::Texts().mid(avant);
    })) << "fiche non atteinte : " << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_TRUE(enregistree) << "la fiche se ferme à l'enregistrement : " << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_TRUE(DialogTest::Unexpected().empty()) << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_TRUE(fermee);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFormTakingTypedData, TypedFormEscape, ::testing::ValuesIn(FichesSaisie()),
                         [](const ::testing::TestParamInfo<TFicheSaisie>& info) {
                             return NomDeTest(QString::fromUtf8(info.param.fiche) + QLatin1Char('_') + QString::number(info.index));
                         });

namespace {

// Entry fields that take no data a closing question is due for: search and filter fields, and the
// fields of printouts, exports and imports (a title, a threshold, a file, a count), which the form
// uses for the one thing it prints or sends and never stores. "*": every field of the form.
struct TSansQuestion {
    const char* fiche;
    const char* champ;
};
const TSansQuestion kSansQuestion[] = {
    // Search and filter fields of lists and pickers.
    {"TFormDepartement", "Edit1"},
    {"TMatiere", "Edit1"},
    {"TFormSalle", "EditRecherche"},
    {"TFormFonctionPersonnel", "EditRecherche"},
    {"TFormGrade", "EditRecherche"},
    {"TFormManageClasse", "Edit1"},
    {"TFormManageNiveau", "EditRechercheCode"},
    {"TFormManageNiveau", "EditRechercheLibelle"},
    {"TFormParamAppreciation", "EditCode"},
    {"TFormParamAppreciation", "EditLibelle"},
    {"TFormParamCote", "EditCote"},
    {"TFormSelectMatiereEnseignant", "EditRecherche"},
    {"TParametresNiveau", "ComboBox2"},
    {"TParametresNiveau", "ComboBox3"},
    {"TParamCandidatExamenForm", "EditMatricule"},
    {"TParamCandidatExamenForm", "EditNom"},
    {"TConsultationEnseignantForm", "EditRecherche"},
    {"TListeEnseignantsForm", "*"},
    {"TConsultElv", "EditMatricule"},
    {"TConsultElv", "EditNomPrenom"},
    {"TFormAjouterAncienEleve", "EditNomOuMatricule"},
    {"TFormAjouterAncienEleve", "JvValidateEditMoyenne"},
    {"TFormTransfertEleve", "EditRecherche"},
    {"TFormTransfertEleve", "JvValidateEditNombre"},
    {"TFormSupprimerListeEleves", "EditRecherche"},
    {"TRechercheDesDoublons", "EditRecherche"},
    {"TSelectEleveForm", "EditMatricule"},
    {"TSelectEleveForm", "EditNom"},
    {"TExportEleve", "Edit1"},
    {"TListInsc", "EditRecherche"},
    {"TConsultAbsElv", "EditRecherche"},
    {"TConsultSanc", "Edit1"},
    {"TConsultNotes", "Edit1"},
    {"TEleveSequence", "Edit1"},
    {"TFormJournalNotes", "EditEleve"},
    {"TFormListeDerogation", "EditNomMatricule"},
    {"TFormListeDesClasses", "Edit1"},
    {"TFormListeParametres", "Edit1"},
    {"TListeUtilisateurs", "EditRecherche"},
    {"TSelectCls", "Edit1"},
    {"TJournal", "*"},
    // Printouts, exports and imports.
    {"TBilanPedagogique", "*"},
    {"TFormBordoreauDiscipline", "*"},
    {"TFormCriteImpressionListeDesELeves", "*"},
    {"TFormCritereImpressionTableauHonneur", "*"},
    {"TFormSelectSession", "*"},
    {"TFormNombreEleveBoursier", "*"},
    {"TFormPropositionDeBourse", "*"},
    {"TNoteChoixClasse", "*"},
    {"TResultatEleve", "*"},
    {"TClasseSerie", "*"},
    {"TFormParamImprimeCandidatExamen", "*"},
    {"TSelect_ElvBul", "*"},
    {"TSelectcls_Bul", "*"},
    {"TSelectClasseBulletinEvaluationForm", "*"},
    {"TSelectEleveBuletinEvaluation", "*"},
    {"TDemandeTransfertEltForm", "*"},
    {"TFormGenerateDataForTALVENPhotoFrame", "*"},
    {"TFormImportationDesNotes", "EditFichier"},
    {"TImportEleveFromExcel", "EditNomDuFichierAImporter"},
};

bool SansQuestion(const QString& fiche, const QString& champ)
{
    for (const TSansQuestion& s : kSansQuestion)
        if (fiche == QLatin1String(s.fiche) && (QLatin1String(s.champ) == QLatin1String("*") || champ == QLatin1String(s.champ)))
            return true;
    return false;
}

// An entry field: what the user types into (a line or text edit, a number or date field, an
// editable list, a grid whose cells open for typing). The line edit of a list or a number field
// is its owner's.
bool ChampDeSaisie(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly() && !qobject_cast<const QComboBox*>(e->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(e->parentWidget());
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* n = qobject_cast<const QAbstractSpinBox*>(w)) return !n->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        // A list of a drop-down list, or the titles of a grid, take nothing typed.
        if (qobject_cast<const QHeaderView*>(v)) return false;
        for (const QWidget* p = v->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QComboBox*>(p)) return false;
        if (v->editTriggers() == QAbstractItemView::NoEditTriggers || !v->model()) return false;
        const QAbstractItemModel* m = v->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->flags(m->index(r, c)) & Qt::ItemIsEditable) return true;
    }
    return false;
}

// Whether a guard of the form watches the field.
bool Garde(const QDialog* form, const QWidget* champ)
{
    for (QObject* o : form->children()) {
        if (auto* g = dynamic_cast<TGardeSaisie*>(o); g && g->Surveille(champ)) return true;
        if (dynamic_cast<TGardeGrille*>(o) && qobject_cast<const QAbstractItemView*>(champ)) return true;
    }
    return false;
}

// A button that leads to an entry dialog or panel: its caption starts so.
bool OuvreUneSaisie(const QAbstractButton* b)
{
    static const QStringList mots{QStringLiteral("Nouveau"), QStringLiteral("Nouvelle"), QStringLiteral("Nouvelles"),
                                  QStringLiteral("Créer"),   QStringLiteral("Modifier"), QStringLiteral("Ajouter"),
                                  QStringLiteral("Insérer"), QStringLiteral("Définir/Modifier"), QStringLiteral("+"),
                                  QStringLiteral("...")};
    const QString legende = Legende(b->text());
    return mots.contains(legende.section(QLatin1Char(' '), 0, 0));
}

class TypedFormsCovered : public SurEcoleAvecNotes<QString> {
protected:
    // Looks at a form as it shows, then opens what its buttons lead to (two levels down).
    void Explorer(QDialog* form)
    {
        const QString classe = Classe(form);
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (w->window() != form || !ChampDeSaisie(w)) continue;
            const QString champ = classe + QLatin1Char('.') + w->objectName();
            if (Garde(form, w)) {
                gardees_.insert(classe);
            } else if (!SansQuestion(classe, w->objectName())) {
                sansGarde_.insert(champ);
            }
        }
        if (profondeur_ >= 2) return;
        ++profondeur_;
        QList<QPointer<QAbstractButton>> boutons;
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
            if (b->window() == form && qobject_cast<QPushButton*>(b) && OuvreUneSaisie(b)) boutons << b;
        for (const QPointer<QAbstractButton>& b : boutons) {
            if (!form->isVisible()) break;
            if (b && b->isEnabled()) b->click();
        }
        --profondeur_;
    }

    std::set<QString> gardees_;    // the forms a guard watches
    std::set<QString> sansGarde_;  // the entry fields no guard watches
    int profondeur_ = 0;
};

} // namespace

TEST_P(TypedFormsCovered, EveryEntryFieldIsGuardedAndItsFormTested)
{
    const QString item = GetParam();
    // Each form reached is looked at as it shows, then closed.
    OuvrirJusquAuBout(item, [this](QDialog* form) {
        return ExecuterPuis(form, [this, form] {
            Explorer(form);
            if (form->isVisible()) form->reject();
        });
    });
    // The questions and pickers the buttons met were answered by default: no matter here.
    DialogTest::Reset();

    for (const QString& champ : sansGarde_) ADD_FAILURE() << "champ de saisie sans question à la fermeture : " << champ.toStdString();
    std::set<QString> testees;
    for (const TFicheSaisie& f : FichesSaisie()) testees.insert(QString::fromUtf8(f.fiche));
    for (const QString& fiche : gardees_)
        EXPECT_TRUE(testees.count(fiche)) << "fiche gardée absente du test de la touche Échap : " << fiche.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredItem, TypedFormsCovered, ::testing::ValuesIn(ElementsEnregistres()),
                         [](const ::testing::TestParamInfo<QString>& info) { return NomDeTest(info.param); });
