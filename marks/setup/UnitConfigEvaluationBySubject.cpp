/*
 * Runs the dialog that edits the evaluations of one class, subject and sequence. The lists form a
 * cascade: section fills level, level fills class, class fills subject, and the chain ends in
 * rafraichTab, which reads the evaluations again and sets the grid, the buttons and the largest
 * weight an addition may take. The chargement_ flag keeps signals raised while code fills the
 * widgets from starting the cascade again. Adding and modifying judge the input against the rows
 * last read; they and removal ask for confirmation, write in a transaction, then read the list
 * again whether or not the write succeeded.
 */
#include "UnitConfigEvaluationBySubject.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UniteFonctionReport.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Tries the three object types in turn, so one helper serves the class, subject and level lists;
// the first that yields a pointer gives the code. Callers take an empty string as nothing chosen.
QString Code(QComboBox* liste)
{
    if (auto* c = ItemObjectAs<TCClasse>(liste, liste->currentIndex())) return c->GetCode();
    if (auto* m = ItemObjectAs<TCMatiere>(liste, liste->currentIndex())) return m->GetCode();
    if (auto* n = ItemObjectAs<TCNiveau>(liste, liste->currentIndex())) return n->GetCode();
    return QString();
}
} // namespace

TFormConfigEvaluationBySubject::TFormConfigEvaluationBySubject(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormConfigEvaluationBySubject"));
    // Hands back the same pointer with its own type, so creation and naming fit in one assignment.
    const auto nomme = [](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    ComboBoxSection = nomme(new QComboBox(this), "ComboBoxSection");
    ComboBoxNiveau = nomme(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = nomme(new QComboBox(this), "ComboBoxClasse");
    ComboBoxSequence = nomme(new QComboBox(this), "ComboBoxSequence");
    // Index 0 is sequence 1. The make-up sequence, 7, is not offered in this form.
    for (int i = 1; i <= 6; ++i) ComboBoxSequence->addItem(QString::number(i));
    ComboBoxMatiere = nomme(new QComboBox(this), "ComboBoxMatiere");
    DBGridDevoirs = nomme(new QTableWidget(0, 2, this), "DBGridDevoirs");
    DBGridDevoirs->setHorizontalHeaderLabels({QStringLiteral("Intitulé"), QStringLiteral("Pourcentage")});
    DBGridDevoirs->setColumnWidth(0, 300);
    DBGridDevoirs->setColumnWidth(1, 120);
    DBGridDevoirs->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridDevoirs->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only: a change goes through the two fields under the grid and the buttons.
    DBGridDevoirs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridDevoirs->verticalHeader()->hide();
    EditIntitule = nomme(new QLineEdit(this), "EditIntitule");
    LimiterAuxColonnes({{EditIntitule, "proportion_devoirs.intitule"}});
    // A weight from 0 to 100, two decimals: a value refused is told as typed and the field shows
    // again what it showed; the save judges the weight left (and, for a new one, what remains).
    JvValidateEditProportion = nomme(new TChampNombre(this, 0, 100, 2, QStringLiteral("Proportion")), "JvValidateEditProportion");
    BitBtnAjouter = nomme(new QPushButton(QStringLiteral("&Ajouter"), this), "BitBtnAjouter");
    BitBtnModifier = nomme(new QPushButton(QStringLiteral("&Modifier"), this), "BitBtnModifier");
    BitBtnRetirer = nomme(new QPushButton(QStringLiteral("&Retirer"), this), "BitBtnRetirer");
    BitBtnFermer = nomme(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtnFermer");

    auto* grille = new QGridLayout(this);
    const QStringList etiquettes{QStringLiteral("Section :"), QStringLiteral("Niveau :"), QStringLiteral("Classe :"),
                                 QStringLiteral("Séquence :"), QStringLiteral("Matière :")};
    const QList<QComboBox*> listes{ComboBoxSection, ComboBoxNiveau, ComboBoxClasse, ComboBoxSequence, ComboBoxMatiere};
    // Labels and lists are paired by index, so both must keep the same order and length. They take
    // layout rows 0 to 4; the rows below are fixed numbers starting at 5, to be shifted if a list
    // is added.
    for (int i = 0; i < listes.size(); ++i) {
        grille->addWidget(new QLabel(etiquettes[i], this), i, 0);
        grille->addWidget(listes[i], i, 1);
    }
    grille->addWidget(new QLabel(QStringLiteral("Liste des devoirs"), this), 5, 0, 1, 2);
    grille->addWidget(DBGridDevoirs, 6, 0, 1, 2);
    grille->addWidget(new QLabel(QStringLiteral("Intitulé :"), this), 7, 0);
    grille->addWidget(EditIntitule, 7, 1);
    grille->addWidget(new QLabel(QStringLiteral("Proportion :"), this), 8, 0);
    grille->addWidget(JvValidateEditProportion, 8, 1);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BitBtnAjouter, BitBtnModifier, BitBtnRetirer, BitBtnFermer}) boutons->addWidget(b);
    grille->addLayout(boutons, 9, 0, 1, 2);
    resize(520, 520);
    Garde = new TGardeSaisie(this, {EditIntitule, JvValidateEditProportion});

    // Filling a list moves its current index and emits these signals midway, hence the test of
    // chargement_ in each handler. The connections come after the sequences were added, so that
    // first selection does not reach rafraichTab before the other lists are loaded.
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxSectionChange(); });
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxNiveauChange(); });
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) ComboBoxClasseChange(); });
    connect(ComboBoxMatiere, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) rafraichTab(); });
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) rafraichTab(); });
    connect(DBGridDevoirs, &QTableWidget::currentCellChanged, this, [this] { if (!chargement_) DBGridDevoirsRowChanged(); });
    connect(BitBtnAjouter, &QPushButton::clicked, this, &TFormConfigEvaluationBySubject::BitBtnAjouterClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormConfigEvaluationBySubject::BitBtnModifierClick);
    connect(BitBtnRetirer, &QPushButton::clicked, this, &TFormConfigEvaluationBySubject::BitBtnRetirerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFormConfigEvaluationBySubject::~TFormConfigEvaluationBySubject()
{
    // Done in the destructor's body, while the lists still exist: Qt deletes the child widgets
    // only later, in the base destructors. Each list goes to the function of the type it holds.
    TCSection::FreeCombobox(ComboBoxSection);
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
}

void TFormConfigEvaluationBySubject::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" - Configuration des évaluations par matière"));
    // Stays raised until the lists are prepared, since putting the sequence back to index 0 could
    // otherwise reload the grid halfway. The explicit call at the end then runs the cascade from
    // the top, even if no index changed.
    chargement_ = true;
    ListeVide::Signaler(ComboBoxNiveau, ListeVide::Niveaux());
    ListeVide::Attendre(ComboBoxNiveau, ComboBoxSection);
    ListeVide::Signaler(ComboBoxClasse, ListeVide::Classes());
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    ComboBoxSequence->setCurrentIndex(0);
    TCSection::FreeCombobox(ComboBoxSection);
    MenuOuverture::Sections(ComboBoxSection);
    chargement_ = false;
    ComboBoxSectionChange();
}

void TFormConfigEvaluationBySubject::Ouvrir(QWidget* owner)
{
    TFormConfigEvaluationBySubject form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

void TFormConfigEvaluationBySubject::ComboBoxSectionChange()
{
    // The level list is emptied before the section is looked up, so without a section the
    // emptiness passes down: no level, no class, and an evaluation key that Cle refuses. The flag
    // is a plain bool, not a counter, so each step lowers its own before calling the next, which
    // raises it again.
    chargement_ = true;
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    if (auto* s = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex())) {
        TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, s->GetId());
        ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    }
    chargement_ = false;
    ComboBoxNiveauChange();
}

void TFormConfigEvaluationBySubject::ComboBoxNiveauChange()
{
    chargement_ = true;
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    const QString niveau = Code(ComboBoxNiveau);
    if (!niveau.isEmpty()) MenuOuverture::ClassesDuNiveau(ComboBoxClasse, niveau);
    chargement_ = false;
    ComboBoxClasseChange();
}

void TFormConfigEvaluationBySubject::ComboBoxClasseChange()
{
    chargement_ = true;
    MenuOuverture::MatieresDeLaClasse(ComboBoxMatiere, Code(ComboBoxClasse));
    chargement_ = false;
    rafraichTab();
}

// Fills cle even when it returns false, so callers must test the result before using it. A class
// and a subject with sequence "1" give true; a missing class alone gives false.
bool TFormConfigEvaluationBySubject::Cle(TCleEvaluation& cle) const
{
    cle = {Code(ComboBoxClasse), Code(ComboBoxMatiere), ComboBoxSequence->currentText()};
    return !cle.Classe.isEmpty() && !cle.Matiere.isEmpty() && !cle.Sequence.isEmpty();
}

void TFormConfigEvaluationBySubject::rafraichTab()
{
    // Resizing the grid and choosing its first cell move the current cell, which would fill the
    // fields from a half-built list. The row handler is therefore held back here and called once
    // at the end.
    chargement_ = true;
    evaluations_.clear();
    DBGridDevoirs->setRowCount(0);
    TCleEvaluation cle;
    if (!Cle(cle)) {
        // Nothing can be written without a class and a subject.
        for (QPushButton* b : {BitBtnAjouter, BitBtnModifier, BitBtnRetirer}) b->setEnabled(false);
        chargement_ = false;
        Garde->Enregistre();
        return;
    }
    evaluations_ = LireEvaluations(cle);
    const QLocale locale;
    DBGridDevoirs->setRowCount(int(evaluations_.size()));
    for (int i = 0; i < evaluations_.size(); ++i) {
        DBGridDevoirs->setItem(i, 0, new QTableWidgetItem(evaluations_[i].Intitule));
        DBGridDevoirs->setItem(i, 1, new QTableWidgetItem(locale.toString(evaluations_[i].Proportion, 'f', 2)));
    }
    const qint64 total = TotalCentiemes(evaluations_);
    BitBtnModifier->setEnabled(!evaluations_.isEmpty());
    // An addition needs both weight left and fewer than three rows: 40 and 60 make 4000 + 6000 =
    // 10000 hundredths and disable it, while 30 and 30 leave it enabled.
    BitBtnAjouter->setEnabled(total < 10000 && evaluations_.size() < 3);
    // The weight left, back in the field's unit: a total of 6550 hundredths gives (10000 - 6550) /
    // 100.0 = 34.5. A full set-up gives 100 rather than 0; the add button is disabled in that
    // case.
    proportionMax_ = total == 10000 ? 100 : (10000 - total) / 100.0;
    if (!evaluations_.isEmpty()) DBGridDevoirs->setCurrentCell(0, 0);
    chargement_ = false;
    DBGridDevoirsRowChanged();
}

// Null when no row is current. The pointer leads into evaluations_ and dies when rafraichTab
// replaces that list, so the handlers copy the id and title they need before refreshing.
const TEvaluation* TFormConfigEvaluationBySubject::Courante() const
{
    const int r = DBGridDevoirs->currentRow();
    return r >= 0 && r < evaluations_.size() ? &evaluations_[r] : nullptr;
}

void TFormConfigEvaluationBySubject::DBGridDevoirsRowChanged()
{
    const TEvaluation* e = Courante();
    // Marks are looked up at each change of row, and the button stays disabled for an evaluation
    // that has some. Without a row, e is null and the lookup is not reached.
    BitBtnRetirer->setEnabled(e && !EvaluationANotes(e->Id));
    if (e) {
        EditIntitule->setText(e->Intitule);
        JvValidateEditProportion->setText(QLocale().toString(e->Proportion, 'f', 2));
    }
    // The fields were filled by code, not typed, so the guard takes their contents as the saved
    // state.
    Garde->Enregistre();
}

// A refused text also returns 0, so only valide tells it from a 0 that was really typed.
double TFormConfigEvaluationBySubject::ProportionSaisie(bool& valide) const
{
    double v = 0;
    valide = JvValidateEditProportion->Juger(v) == TRefusNombre::Aucun;
    return valide ? v : 0;
}

// Called after rafraichTab has overwritten the fields with the selected row. The guard is not told
// to record this state, since these values were not saved.
void TFormConfigEvaluationBySubject::RemettreSaisie(const QString& Intitule, const QString& Poids)
{
    EditIntitule->setText(Intitule);
    JvValidateEditProportion->setText(Poids);
}

void TFormConfigEvaluationBySubject::BitBtnAjouterClick()
{
    TCleEvaluation cle;
    if (!Cle(cle)) return;
    bool valide = false;
    const double proportion = ProportionSaisie(valide);
    // A new weight may not go past what the set-up has left.
    valide = valide && Centiemes(proportion) <= Centiemes(proportionMax_);
    // The id is -1 because the evaluation has none yet. With 70 already used, proportionMax_ is
    // 30: a typed 30 passes as 3000 <= 3000, while 30.01 makes valide false.
    if (const QString r = RefusEvaluation(cle, evaluations_, -1, EditIntitule->text(), proportion, valide); !r.isEmpty()) {
        MessageDlg(r, TMsgDlgType::mtInformation, mbOK);
        // Only a refusal about the weight resets the weight field; a refused title stays as typed,
        // to be corrected.
        if (EstRefusProportion(r)) JvValidateEditProportion->Reprendre();
        return;
    }
    if (MessageDlg(QStringLiteral("Voulez-vous vraiment ajouter cette évaluation ?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // Copied now because the refresh below may put the selected row's title in the field, while
    // the message and a refused save both need the typed one.
    const QString intitule = EditIntitule->text();
    const bool fait = EcrireEnTransaction([&] { AjouterEvaluation(cle, intitule, proportion); }, {}, true);
    // Refused or not, the list shows the evaluations as they are now; refused, what was typed stays.
    const QString poids = JvValidateEditProportion->text();
    rafraichTab();
    if (!fait) return RemettreSaisie(intitule, poids);
    // The texts go through a single arg call, so a title that itself contains "%2" is not
    // substituted again. The 'g' format drops trailing zeros: the grid shows two decimals for
    // 33.5, this message only one.
    MessageDlg(QStringLiteral("L'évaluation « %1 » (proportion : %2 %) a été ajoutée à la matière %3 de la classe %4, séquence %5.")
                   .arg(intitule.trimmed(), QLocale().toString(proportion, 'g', 15), cle.Matiere, cle.Classe, cle.Sequence),
               TMsgDlgType::mtInformation, mbOK);
}

void TFormConfigEvaluationBySubject::BitBtnModifierClick()
{
    TCleEvaluation cle;
    const TEvaluation* e = Courante();
    if (!Cle(cle) || !e) return;
    const int id = e->Id;
    bool valide = false;
    const double proportion = ProportionSaisie(valide);
    // The weight is not compared with proportionMax_ here, because that figure still counts this
    // row's old weight. With rows of 50 and 30 it is 20, yet changing 30 to 45 would only bring
    // the total to 95. The id tells RefusEvaluation which row is being replaced.
    if (const QString r = RefusEvaluation(cle, evaluations_, id, EditIntitule->text(), proportion, valide); !r.isEmpty()) {
        MessageDlg(r, TMsgDlgType::mtInformation, mbOK);
        if (EstRefusProportion(r)) JvValidateEditProportion->Reprendre();
        return;
    }
    if (MessageDlg(QStringLiteral("Voulez-vous vraiment modifier cette évaluation ?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    const QString ancien = e->Intitule, intitule = EditIntitule->text();
    const bool fait = EcrireEnTransaction([&] { ModifierEvaluation(id, intitule, proportion); }, {}, true);
    const QString poids = JvValidateEditProportion->text();
    rafraichTab();
    if (!fait) return RemettreSaisie(intitule, poids);
    // Nothing here recalculates marks or averages with the new weight, so the message asks the
    // user to do it. The two halves have separate arg calls, which is why the numbering restarts
    // at %1.
    ShowMessage(QStringLiteral("L'évaluation « %1 » de la matière %2 de la classe %3, séquence %4, a été modifiée : intitulé « %5 », "
                               "proportion : %6 %.\r\n")
                    .arg(ancien, cle.Matiere, cle.Classe, cle.Sequence, intitule.trimmed(), QLocale().toString(proportion, 'g', 15))
                + QStringLiteral("Pensez à recalculer les notes ainsi que les moyennes de la séquence %1 en classe de %2")
                      .arg(cle.Sequence, cle.Classe));
}

void TFormConfigEvaluationBySubject::BitBtnRetirerClick()
{
    TCleEvaluation cle;
    const TEvaluation* e = Courante();
    if (!Cle(cle) || !e) return;
    const int id = e->Id;
    // No is the default answer, unlike the questions for adding and modifying.
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment retirer cette évaluation ?"), TMsgDlgType::mtConfirmation, mbYesNo,
                         mbNo) != mrYes)
        return;
    // Taken before the refresh, which replaces the list e points into. A removal has no typed text
    // to put back, so a failed one needs no further step here.
    const QString intitule = e->Intitule;
    const bool fait = EcrireEnTransaction([&] { RetirerEvaluation(cle, id); }, {}, true);
    TQDataModule->CloseAllDataSet();
    rafraichTab();
    if (fait)
        MessageDlg(QStringLiteral("L'évaluation « %1 » a été retirée de la matière %2 de la classe %3, séquence %4.")
                       .arg(intitule, cle.Matiere, cle.Classe, cle.Sequence),
                   TMsgDlgType::mtInformation, mbOK);
}
