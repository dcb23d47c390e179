/*
 * Drives a modal form that changes one evaluation title over all the classes of a chosen scope,
 * for one sequence. Choosing a scope or a sequence reloads the titles, selects the first one and
 * copies its title and weight into the two edit fields. Saving checks those fields, reads the
 * scope again, asks for confirmation, writes in one transaction, then reloads the titles and
 * reports how many subjects changed. The weight typed decides the path: zero removes the
 * evaluation, another value renames and re-weights it.
 */
#include "UnitModificationCentraliseEvaluation.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesEvaluations.h"
#include "EcritureEnTransaction.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UnitGestionCentraliseeEvaluation.h"
#include "UniteFonctionReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

// The order matters: Perimetre takes the three scope lists and Garde the two edit fields, so these
// must exist first. The connections come last, so no slot runs on a half-built form.
TFormModificationCentraliseEvaluation::TFormModificationCentraliseEvaluation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormModificationCentraliseEvaluation"));
    const TListesEvaluationCentralisee listes = CreerListesEvaluationCentralisee(this);
    ComboBoxSection = listes.Section;
    ComboBoxNiveau = listes.Niveau;
    ComboBoxClasse = listes.Classe;
    ComboBoxSequence = listes.Sequence;
    ComboBoxEvaluation = ListeEvaluationCentralisee(this, "ComboBoxEvaluation");
    EditIntitule = new QLineEdit(this);
    EditIntitule->setObjectName(QStringLiteral("EditIntitule"));
    LimiterAuxColonnes({{EditIntitule, "proportion_devoirs.intitule"}});
    // A weight from 0 to 100, two decimals: a value refused is told as typed and the field shows
    // again what it showed.
    JvValidateEditProportion = new TChampNombre(this, 0, 100, 2, QStringLiteral("Nouvelle proportion"));
    JvValidateEditProportion->setObjectName(QStringLiteral("JvValidateEditProportion"));
    BitBtnEnregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    Perimetre = new TPerimetreEvaluation(ComboBoxSection, ComboBoxNiveau, ComboBoxClasse, this);
    // Only the two edit fields are watched: the lists choose what to change and hold no data that
    // closing could lose.
    Garde = new TGardeSaisie(this, {EditIntitule, JvValidateEditProportion});

    auto* grille = new QGridLayout(this);
    // The call fills rows 0 to 4, which is why the form's own rows start at 5.
    PlacerListesEvaluationCentralisee(grille, this, listes, QStringLiteral("Evaluation :"), ComboBoxEvaluation);
    grille->addWidget(new QLabel(QStringLiteral("Nouvel intitulé :"), this), 5, 0);
    grille->addWidget(EditIntitule, 5, 1);
    grille->addWidget(new QLabel(QStringLiteral("Nouvelle proportion :"), this), 6, 0);
    grille->addWidget(JvValidateEditProportion, 6, 1);
    grille->addWidget(BitBtnEnregistrer, 7, 0);
    grille->addWidget(BitBtnFermer, 7, 1);
    connect(Perimetre, &TPerimetreEvaluation::Change, this, &TFormModificationCentraliseEvaluation::LoadCOmboboxEvaluation);
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, &TFormModificationCentraliseEvaluation::LoadCOmboboxEvaluation);
    connect(ComboBoxEvaluation, &QComboBox::currentIndexChanged, this, &TFormModificationCentraliseEvaluation::ComboBoxEvaluationChange);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFormModificationCentraliseEvaluation::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFormModificationCentraliseEvaluation::~TFormModificationCentraliseEvaluation()
{
    // Must run in this body: the lists are children of the form, destroyed by the base class
    // afterwards, and the objects behind their entries have to be freed while the lists still
    // exist.
    Perimetre->Liberer();
}

void TFormModificationCentraliseEvaluation::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" -- Création des évaluations"));
    // Without the blocker, moving the sequence to the first entry could load titles for a scope
    // not yet filled. The titles are not loaded here directly: their first load depends on the
    // Change signal of Perimetre.
    const QSignalBlocker b(ComboBoxSequence);
    ComboBoxSequence->setCurrentIndex(0);
    Perimetre->Charger();
}

void TFormModificationCentraliseEvaluation::Ouvrir(QWidget* owner)
{
    TFormModificationCentraliseEvaluation form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

void TFormModificationCentraliseEvaluation::LoadCOmboboxEvaluation()
{
    // Clearing, filling and selecting would each run ComboBoxEvaluationChange on an intermediate
    // state. With signals blocked it runs once, by the direct call at the end, which also empties
    // the edit fields when the scope has no title.
    const QSignalBlocker b(ComboBoxEvaluation);
    ListeVide::Signaler(ComboBoxEvaluation, ListeVide::Evaluations());
    ComboBoxEvaluation->clear();
    ComboBoxEvaluation->addItems(IntitulesEvaluations(Perimetre->Classes(), ComboBoxSequence->currentText()));
    ComboBoxEvaluation->setCurrentIndex(ComboBoxEvaluation->count() > 0 ? 0 : -1);
    ComboBoxEvaluationChange();
}

void TFormModificationCentraliseEvaluation::ComboBoxEvaluationChange()
{
    const QString titre = ComboBoxEvaluation->currentText();
    EditIntitule->setText(titre);
    // No title gives an empty weight, not 0, since 0 typed here means removal. Otherwise the
    // weight follows the default locale with two decimals: 33.5 shows as 33,50 in French.
    JvValidateEditProportion->setText(
        titre.isEmpty() ? QString() : QLocale().toString(GetProportionEvaluation(Session().Annee, titre), 'f', 2));
    // The values just loaded count as saved, so closing asks nothing until the user edits them. It
    // has to follow both setText calls.
    Garde->Enregistre();
}

// Each check stops at the first failure with its own message, before the confirmation and before
// anything is written.
void TFormModificationCentraliseEvaluation::BitBtnEnregistrerClick()
{
    const QString ancien = ComboBoxEvaluation->currentText();
    const QString nouveau = EditIntitule->text().trimmed();
    if (ancien.isEmpty()) {
        ShowMessage(QStringLiteral("Aucune évaluation n'est sélectionnée."));
        return;
    }
    if (nouveau.isEmpty()) {
        ShowMessage(QStringLiteral("Veuillez saisir l'intitulé de l'évaluation"));
        return;
    }
    // The text is kept as typed for the confirmation, while Juger puts the number to be written in
    // proportion.
    const QString texte = JvValidateEditProportion->text().trimmed();
    double proportion = 0;
    if (JvValidateEditProportion->Juger(proportion) != TRefusNombre::Aucun) {
        ShowMessage(QStringLiteral("Proportion non valide"));
        JvValidateEditProportion->Reprendre();
        return;
    }
    const QStringList classes = Perimetre->Classes();
    if (classes.isEmpty()) {
        ShowMessage(QStringLiteral("Aucune classe n'est concernée par cette modification."));
        return;
    }
    const QString sequence = ComboBoxSequence->currentText();
    const QString annee = Session().Annee;
    const QString liste = classes.join(QStringLiteral(", "));
    bool fait = false;
    int matieres = 0;
    // The comparison is made in hundredths, the precision of the field: 0,01 is still a change of
    // weight, and only a zero weight leads to removal.
    if (Centiemes(proportion) != 0) {
        // The four values go in one arg call, which replaces them in a single pass: a title
        // containing "%2" is shown as it is and does not take the place of another value.
        if (MessageDlg(QStringLiteral("Vous avez décidé de modifier l'évaluation %1 ainsi qu'il suit\r\nNouvel intitulé : %2\r\n"
                                      "Nouvelle proportion : %3\r\nClasses concernées : %4")
                           .arg(ancien, nouveau, texte, liste),
                       TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
            return;
        fait = EcrireEnTransaction(
            [&] { matieres = ModifierEvaluationParClasses(annee, sequence, ancien, nouveau, classes, proportion); }, {}, true);
    } else {
        // Here the question preselects No, because a hasty Enter would otherwise delete
        // evaluations.
        if (MessageDlgDefaut(QStringLiteral("Vous avez saisi une proportion égale à 0, cette évaluation sera supprimée pour les matières "
                                            "n'ayant pas de notes dans les classes %1\r\nLes autres évaluations de ces matières pour "
                                            "cette séquence seront alors ramenées à un total de 100 %.")
                                 .arg(liste),
                             TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
            return;
        fait = EcrireEnTransaction([&] { matieres = SupprimerEvaluationParClasses(annee, sequence, ancien, classes); }, {}, true);
    }
    // After a failed write the form keeps its selection and typed values, so the user can try
    // again.
    if (!fait) return;
    // The reload overwrites the edit fields and selects the first title, so the report below
    // relies on the local copies taken before the write. Its weight drops trailing zeros: 20.00
    // reads 20.
    LoadCOmboboxEvaluation();
    // What changed, where, and in how many subjects.
    ShowMessage(QStringLiteral("Modification effectuée avec succès.\r\n") +
                (Centiemes(proportion) != 0
                     ? QStringLiteral("L'évaluation « %1 » de la séquence %2 devient « %3 », proportion : %4 %, dans %5 matière(s) des "
                                      "classes %6.")
                           .arg(ancien, sequence, nouveau.trimmed(), QLocale().toString(proportion, 'g', 15), QString::number(matieres), liste)
                     : QStringLiteral("L'évaluation « %1 » de la séquence %2 a été retirée de %3 matière(s) sans notes des classes %4.")
                           .arg(ancien, sequence, QString::number(matieres), liste)));
}
