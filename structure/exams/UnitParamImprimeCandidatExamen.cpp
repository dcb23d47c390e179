/*
 * Lets the user tick candidates of an exam and series and prints them as a bordereau in one of two
 * formats. Changing the exam reloads the series and then the candidate list, and each rebuild of
 * that list clears the selection. The select-all box, the ticks in the list and the counter are
 * kept in step by two handlers that avoid triggering each other. Printing checks the input, copies
 * the options and the ticked candidates into a new report, then calls PrintHeader before Imprimer.
 * Preparer must succeed before the dialog is shown.
 */
#include "UnitParamImprimeCandidatExamen.h"

#include "Dialogs.h"
#include "DonneesExamens.h"
#include "Exceptions.h"
#include "ExamensCommun.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitImprimeBordereauExamen.h"
#include "UnitImprimeBordereauExamenBEPC.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TFormParamImprimeCandidatExamen::TFormParamImprimeCandidatExamen(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamImprimeCandidatExamen"));
    auto liste = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto caseACocher = [this](const char* name, const QString& texte, bool coche) {
        auto* c = new QCheckBox(texte, this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(coche);
        return c;
    };
    ComboBoxExamen = liste("ComboBoxExamen");
    ComboBoxSerie = liste("ComboBoxSerie");
    CheckBoxElevesEnRegleUniquement = caseACocher("CheckBoxElevesEnRegleUniquement", QStringLiteral("Élèves en règle uniquement"), true);
    CheckBoxNBPligneParPage = caseACocher("CheckBoxNBPligneParPage", QStringLiteral("Limiter le nombre de lignes par page"), false);
    JvValidateEditNbLigneParPage = new TChampEntier(this);
    JvValidateEditNbLigneParPage->setObjectName(QStringLiteral("JvValidateEditNbLigneParPage"));
    JvValidateEditNbLigneParPage->setRange(0, 999);
    JvValidateEditNbLigneParPage->setValue(20);
    // Matches the unticked box above: its handler is connected later and runs only on a change, so
    // the starting state is set by hand.
    JvValidateEditNbLigneParPage->setEnabled(false);
    CheckBoxElevesSelectionner = caseACocher("CheckBoxElevesSelectionner", QStringLiteral("Tout sélectionner"), false);
    CheckBoxElevesSelectionner->setTristate(true);
    CheckListBoxCandidatExamen = new QListWidget(this);
    CheckListBoxCandidatExamen->setObjectName(QStringLiteral("CheckListBoxCandidatExamen"));
    CheckListBoxCandidatExamen->setFont(QFont(QStringLiteral("Liberation Mono")));
    LabelSelection = new QLabel(QStringLiteral("Sélection : 0"), this);
    LabelSelection->setObjectName(QStringLiteral("LabelSelection"));
    CheckBoxEffectifTotal = caseACocher("CheckBoxEffectifTotal", QStringLiteral("Afficher l'effectif total"), true);
    CheckBoxStatEPS = caseACocher("CheckBoxStatEPS", QStringLiteral("Afficher les statistiques sur l'épreuve d'EPS"), true);
    CheckBoxSTatEF = caseACocher("CheckBoxSTatEF", QStringLiteral("Afficher les statistiques sur les épreuves facultatives"), true);
    CheckBoxAppercu = caseACocher("CheckBoxAppercu", QStringLiteral("Aperçu avant impression"), true);
    RadioGroupFormat = new QGroupBox(QStringLiteral("Format"), this);
    RadioGroupFormat->setObjectName(QStringLiteral("RadioGroupFormat"));
    RadioGroupFormatItems = new QButtonGroup(RadioGroupFormat);
    auto* formats = new QHBoxLayout(RadioGroupFormat);
    // n gives each button its group id and object name: 0 for BAC/Probatoire, 1 for BEPC.
    // BitBtnImprimerClick tests for id 1, so changing the order of the labels would swap the
    // reports.
    int n = 0;
    for (const QString& format : {QStringLiteral("BAC/Probatoire"), QStringLiteral("BEPC")}) {
        auto* b = new QRadioButton(format, RadioGroupFormat);
        b->setObjectName(QStringLiteral("RadioGroupFormat%1").arg(n));
        RadioGroupFormatItems->addButton(b, n++);
        formats->addWidget(b);
    }
    RadioGroupFormatItems->button(0)->setChecked(true);
    BitBtnImprimer = CreerBouton(this, "BitBtnImprimer", QStringLiteral("&Imprimer"));
    BitBtnImprimer->setDefault(true);
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* choix = new QFormLayout;
    choix->addRow(QStringLiteral("Examen :"), ComboBoxExamen);
    choix->addRow(QStringLiteral("Série :"), ComboBoxSerie);
    choix->addRow(CheckBoxElevesEnRegleUniquement);
    auto* options = new QFormLayout;
    options->addRow(CheckBoxNBPligneParPage);
    options->addRow(QStringLiteral("Nombre de lignes par page :"), JvValidateEditNbLigneParPage);
    for (QCheckBox* c : {CheckBoxEffectifTotal, CheckBoxStatEPS, CheckBoxSTatEF, CheckBoxAppercu}) options->addRow(c);
    options->addRow(RadioGroupFormat);
    auto* haut = new QHBoxLayout;
    haut->addLayout(choix, 1);
    haut->addLayout(options, 1);
    auto* selection = new QHBoxLayout;
    selection->addWidget(CheckBoxElevesSelectionner);
    selection->addStretch();
    selection->addWidget(LabelSelection);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addLayout(selection);
    v->addWidget(CheckListBoxCandidatExamen, 1);
    v->addLayout(RangeeBoutons({BitBtnImprimer}, BitBtnFermer));
    resize(860, 560);

    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, &TFormParamImprimeCandidatExamen::ComboBoxExamenChange);
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this, &TFormParamImprimeCandidatExamen::ComboBoxSerieChange);
    connect(CheckBoxNBPligneParPage, &QCheckBox::toggled, this, &TFormParamImprimeCandidatExamen::CheckBoxNBPligneParPageClick);
    // clicked is emitted for the user's clicks and not for setCheckState(). With a signal that
    // also reports changes made by code, the update of this box after one tick in the list would
    // tick or untick every line.
    connect(CheckBoxElevesSelectionner, &QCheckBox::clicked, this, &TFormParamImprimeCandidatExamen::CheckBoxElevesSelectionnerClick);
    connect(CheckListBoxCandidatExamen, &QListWidget::itemChanged, this,
            &TFormParamImprimeCandidatExamen::CheckListBoxCandidatExamenClick);
    connect(BitBtnImprimer, &QPushButton::clicked, this, &TFormParamImprimeCandidatExamen::BitBtnImprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormParamImprimeCandidatExamen::BitBtnFermerClick);
}

TFormParamImprimeCandidatExamen::~TFormParamImprimeCandidatExamen()
{
    for (QComboBox* c : {ComboBoxExamen, ComboBoxSerie}) {
        const QSignalBlocker bloque(c);
        FreeComboboxObjects(c);
    }
    // The counting handler is connected to this list and must not run over items whose objects are
    // being freed.
    const QSignalBlocker bloque(CheckListBoxCandidatExamen);
    FreeCheckListBoxObjects(CheckListBoxCandidatExamen);
}

bool TFormParamImprimeCandidatExamen::Preparer()
{
    if (!ChargerExamenEtSeries(ComboBoxExamen, ComboBoxSerie)) return false;
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    RefreshCheckListBoxCandidats();
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner l'examen et la série"));
    return true;
}

void TFormParamImprimeCandidatExamen::ComboBoxExamenChange()
{
    ChargerSeriesExamen(ComboBoxExamen, ComboBoxSerie);
    ComboBoxSerieChange();
}

void TFormParamImprimeCandidatExamen::CheckBoxNBPligneParPageClick()
{
    // Only the access to the field changes: its number is kept while disabled, so ticking the box
    // again brings back the earlier limit.
    JvValidateEditNbLigneParPage->setEnabled(CheckBoxNBPligneParPage->isChecked());
}

void TFormParamImprimeCandidatExamen::RefreshCheckListBoxCandidats()
{
    // Holds to the end of the method, so that clearing and adding items does not start the recount
    // for each line.
    const QSignalBlocker bloque(CheckListBoxCandidatExamen);
    FreeCheckListBoxObjects(CheckListBoxCandidatExamen);
    const auto* examen = ItemObjectAs<TCExamen>(ComboBoxExamen, ComboBoxExamen->currentIndex());
    const auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    if (examen && serie) {
        std::vector<std::unique_ptr<TCEleveExamen>> candidats;
        SansErreur([&] { candidats = LireCandidatsExamen(*examen, *serie, CheckBoxElevesEnRegleUniquement->isChecked(), true); });
        for (auto& c : candidats) {
            const QString texte = LigneCandidat(*c, false);
            AddItemObject(CheckListBoxCandidatExamen, texte, c.release(), true);
        }
    }
    // The blocked signals leave the box and the label as they were for the previous list, so both
    // are reset by hand. setCheckState() does not emit clicked, so the select-all handler does not
    // run.
    CheckBoxElevesSelectionner->setCheckState(Qt::Unchecked);
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
}

int TFormParamImprimeCandidatExamen::NBCandidatSelectionne() const
{
    int n = 0;
    for (int i = 0; i < CheckListBoxCandidatExamen->count(); ++i)
        n += CheckListBoxCandidatExamen->item(i)->checkState() == Qt::Checked;
    return n;
}

// A three-state Qt box goes from clear to partial, to ticked, to clear at each click. Turning
// partial into ticked makes a click on a clear box select everything at once; a click on a greyed
// box also gives ticked, and one on a ticked box clears all the lines.
void TFormParamImprimeCandidatExamen::CheckBoxElevesSelectionnerClick()
{
    // A click on the greyed box ticks it.
    if (CheckBoxElevesSelectionner->checkState() == Qt::PartiallyChecked) CheckBoxElevesSelectionner->setCheckState(Qt::Checked);
    const bool tout = CheckBoxElevesSelectionner->checkState() == Qt::Checked;
    {
        // Without the blocker, each line changed would recount the list, 200 lines making up to
        // 40,000 checks, and would set the box to partial on the way.
        const QSignalBlocker bloque(CheckListBoxCandidatExamen);
        for (int i = 0; i < CheckListBoxCandidatExamen->count(); ++i)
            CheckListBoxCandidatExamen->item(i)->setCheckState(tout ? Qt::Checked : Qt::Unchecked);
    }
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(tout ? CheckListBoxCandidatExamen->count() : 0));
}

void TFormParamImprimeCandidatExamen::CheckListBoxCandidatExamenClick()
{
    const int n = NBCandidatSelectionne();
    // Zero is tested first so that an empty list, where n and the count are both 0, gives a clear
    // box instead of a ticked one. With 5 lines, 3 ticks give partial and 5 give ticked.
    const Qt::CheckState etat = n == 0 ? Qt::Unchecked
                                : n == CheckListBoxCandidatExamen->count() ? Qt::Checked
                                                                          : Qt::PartiallyChecked;
    CheckBoxElevesSelectionner->setCheckState(etat);
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(n));
}

void TFormParamImprimeCandidatExamen::BitBtnImprimerClick()
{
    if (NBCandidatSelectionne() == 0) {
        MessageDlg(QStringLiteral("Aucun candidat sélectionné.\r\nBV Sélectionner les candidats"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const bool limite = CheckBoxNBPligneParPage->isChecked();
    // An empty text means the limit is accepted; otherwise the text is the warning itself. Both
    // the box and the number are passed.
    if (const QString refus = TBordereauCandidats::RefusLignesParPage(limite, JvValidateEditNbLigneParPage->value()); !refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        TGardeNombre::De(JvValidateEditNbLigneParPage)->Reprendre();
        return;
    }
    // The previous report is kept until the next print and not destroyed when Imprimer returns.
    // Deleting a QObject also removes it from its owner, so the dialog will not delete it a second
    // time.
    delete Bordereau;
    if (RadioGroupFormatItems->checkedId() == 1) Bordereau = new TFormImprimeBordereauExamenBEPC(this);
    else Bordereau = new TFormImprimeBordereauExamen(this);
    TBordereauCandidats* b = Bordereau;
    b->Limite_Number_Line_Per_Page = limite;
    b->NB_LIGNE_PAR_PAGE = JvValidateEditNbLigneParPage->value();
    b->Afficher_Effectif_Total = CheckBoxEffectifTotal->isChecked();
    b->Afficher_Stat_EPS = CheckBoxStatEPS->isChecked();
    b->Afficher_Stat_EF = CheckBoxSTatEF->isChecked();
    // Candidates go in the order of the list. The report gets copies because
    // RefreshCheckListBoxCandidats frees the list's own objects, while the report can outlive such
    // a refresh.
    for (int i = 0; i < CheckListBoxCandidatExamen->count(); ++i)
        if (CheckListBoxCandidatExamen->item(i)->checkState() == Qt::Checked)
            if (const auto* c = ItemObjectAs<TCEleveExamen>(CheckListBoxCandidatExamen, i)) b->ListeCandidat << c->Copie();
    // A failure in the header or the printing is shown and leaves the dialog open, so the user can
    // change a setting and print again.
    try {
        b->PrintHeader(ItemObjectAs<TCExamen>(ComboBoxExamen, ComboBoxExamen->currentIndex()),
                       ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex()));
        b->Imprimer(CheckBoxAppercu->isChecked());
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

void RegisterParamImprimeCandidatExamen()
{
    // The form is local to the handler, so its lists are freed on return, also when Preparer fails
    // and nothing is shown.
    MenuRegistry::Register(QStringLiteral("EtatImpressionImprimerCandidatSelectionneExamen"), [](const TMenuContext& c) {
        TFormParamImprimeCandidatExamen form(c.Owner);
        if (!form.Preparer()) return;
        ShowModal(&form);
    });
}
