/*
 * Lets the user pick an exam, one of its series and the print options, then reads the matching
 * candidates and hands them to a print form. The menu action calls Preparer first, which fills
 * both lists, and shows the dialog only if that succeeds. The items of the two lists carry the
 * exam and series objects that the print click uses and the destructor frees. Changing the exam
 * reloads the series, so the two selections stay consistent.
 */
#include "UnitClasseSerie.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TClasseSerie::TClasseSerie(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ClasseSerie"));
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
    CheckBoxNBPligneParPage = caseACocher("CheckBoxNBPligneParPage", QStringLiteral("Limiter le nombre de lignes par page"), false);
    JvValidateEditNbLigneParPage = new TChampEntier(this);
    JvValidateEditNbLigneParPage->setObjectName(QStringLiteral("JvValidateEditNbLigneParPage"));
    JvValidateEditNbLigneParPage->setRange(0, 999);
    JvValidateEditNbLigneParPage->setValue(20);
    // Matches the unchecked limit box above; the toggled signal fires only on a change, so the
    // starting state has to be set by hand.
    JvValidateEditNbLigneParPage->setEnabled(false);
    CheckBoxElevesEnRegleUniquement = caseACocher("CheckBoxElevesEnRegleUniquement", QStringLiteral("Élèves en règle uniquement"), true);
    CheckBoxEffectifTotal = caseACocher("CheckBoxEffectifTotal", QStringLiteral("Afficher l'effectif total"), true);
    CheckBoxStatEPS = caseACocher("CheckBoxStatEPS", QStringLiteral("Afficher les statistiques sur l'épreuve d'EPS"), true);
    CheckBoxSTatEF = caseACocher("CheckBoxSTatEF", QStringLiteral("Afficher les statistiques sur les épreuves facultatives"), true);
    CheckBoxAppercu = caseACocher("CheckBoxAppercu", QStringLiteral("Aperçu avant impression"), true);
    Button1 = CreerBouton(this, "Button1", QStringLiteral("&Imprimer"));
    Button1->setDefault(true);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Examen :"), ComboBoxExamen);
    f->addRow(QStringLiteral("Série :"), ComboBoxSerie);
    f->addRow(CheckBoxNBPligneParPage);
    f->addRow(QStringLiteral("Nombre de lignes par page :"), JvValidateEditNbLigneParPage);
    for (QCheckBox* c : {CheckBoxElevesEnRegleUniquement, CheckBoxEffectifTotal, CheckBoxStatEPS, CheckBoxSTatEF, CheckBoxAppercu})
        f->addRow(c);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boutons);
    resize(430, 330);
    // Connected last, so that setting the initial values above runs no handler.
    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, &TClasseSerie::ComboBoxExamenChange);
    connect(CheckBoxNBPligneParPage, &QCheckBox::toggled, this, &TClasseSerie::CheckBoxNBPligneParPageClick);
    connect(Button1, &QPushButton::clicked, this, &TClasseSerie::Button1Click);
}

TClasseSerie::~TClasseSerie()
{
    // The attached objects are released while the combo boxes still exist, since Qt deletes these
    // child widgets only after this body. Signals are blocked because emptying the exam list could
    // otherwise run ComboBoxExamenChange and show its message during closing.
    for (QComboBox* c : {ComboBoxExamen, ComboBoxSerie}) {
        const QSignalBlocker bloque(c);
        FreeComboboxObjects(c);
    }
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

bool TClasseSerie::Preparer()
{
    // On false the user has already seen the reason, so the caller only has to give up opening the
    // dialog.
    if (!ChargerExamenEtSeries(ComboBoxExamen, ComboBoxSerie)) return false;
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner l'examen et la série"));
    return true;
}

void TClasseSerie::ComboBoxExamenChange()
{
    if (ComboBoxExamen->count() == 0) {
        ShowMessage(MessageAucunExamen);
        return;
    }
    ChargerSeriesExamen(ComboBoxExamen, ComboBoxSerie);
    if (ComboBoxSerie->count() == 0) ShowMessage(MessageAucuneSerie);
}

void TClasseSerie::CheckBoxNBPligneParPageClick()
{
    // Disabling the field keeps its number: the print click still reads it, together with the flag
    // saying whether the limit applies.
    JvValidateEditNbLigneParPage->setEnabled(CheckBoxNBPligneParPage->isChecked());
}

void TClasseSerie::Button1Click()
{
    // Both pointers are borrowed from the combo box items and must not be deleted here. Either is
    // null when its list has no selection, as with an exam that has no series.
    const auto* examen = ItemObjectAs<TCExamen>(ComboBoxExamen, ComboBoxExamen->currentIndex());
    const auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    if (!examen || !serie) {
        MessageDlg(QStringLiteral("Veuillez sélectionner un examen et une série."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    std::vector<std::unique_ptr<TCEleveExamen>> candidats;
    // The final false asks for the order by name then first name. A failed read ends the click
    // before the previous print form is touched.
    if (!SansErreur([&] { candidats = LireCandidatsExamen(*examen, *serie, CheckBoxElevesEnRegleUniquement->isChecked(), false); }))
        return;
    // With the settled-fees box checked, the result is also empty when the exam has candidates but
    // none of them is in good standing.
    if (candidats.empty()) {
        MessageDlg(QStringLiteral("Aucun élève candidat à cet examen.\r\nBV saisir les fiches si cela n'a pas encore été fait"),
                   TMsgDlgType::mtWarning, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    const bool limite = CheckBoxNBPligneParPage->isChecked();
    // Checked before the old print form is deleted, so a refusal leaves that form as it was.
    if (const QString refus = TBordereauCandidats::RefusLignesParPage(limite, JvValidateEditNbLigneParPage->value()); !refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        TGardeNombre::De(JvValidateEditNbLigneParPage)->Reprendre();
        return;
    }
    // One print form is kept at a time: each print replaces the last. The new one is a child of
    // the dialog, which deletes it on closing if no further print does.
    delete Bordereau;
    auto* b = new TFormImprimeBordereauExamen(this);
    Bordereau = b;
    b->Limite_Number_Line_Per_Page = limite;
    b->NB_LIGNE_PAR_PAGE = JvValidateEditNbLigneParPage->value();
    b->Afficher_Effectif_Total = CheckBoxEffectifTotal->isChecked();
    b->Afficher_Stat_EPS = CheckBoxStatEPS->isChecked();
    b->Afficher_Stat_EF = CheckBoxSTatEF->isChecked();
    // Ownership leaves the unique_ptr here: the print form's list receives raw pointers, and
    // candidats keeps only nulls.
    for (auto& c : candidats) b->ListeCandidat << c.release();
    // The options and candidates are set before these calls, which work from them. Exceptions are
    // caught here because they must not escape from a slot into Qt's event loop.
    try {
        b->PrintHeader(examen, serie);
        b->Imprimer(CheckBoxAppercu->isChecked());
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

void RegisterClasseSerie()
{
    MenuRegistry::Register(QStringLiteral("EtatImpressionImprimerTouslescandidatsExamen"), [](const TMenuContext& c) {
        // The dialog lives on the stack, which suits a modal display: it is destroyed, and its
        // list objects freed, once ShowModal returns or Preparer refuses.
        TClasseSerie form(c.Owner);
        if (!form.Preparer()) return;
        ShowModal(&form);
    });
}
