/*
 * Lets the user choose a period and whether to count only students in order with their fees, then
 * previews the disciplinary summary. Each change of the kind of period refills the list of periods
 * and hides it for the year. "&Imprimer" turns the choice into a TPeriodeDiscipline, opens the
 * data and hands both to the report, or warns when there are no rows.
 */
#include "BilanDisciplinaireU.h"

#include "Dialogs.h"
#include "EtatsDiscipline.h"
#include "GridList.h"
#include "Imp_BilanDiscilinaireU.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "TQDataModuleU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TBilanDisciplinaire::TBilanDisciplinaire(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("BilanDisciplinaire"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QString(), TypesPeriode);
    Label2 = new QLabel(QStringLiteral("Séquence : "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The period row keeps its room while the year hides it: what lies below stays in place.
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(ComboBox2)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // Its label keeps the width of its longest caption: the list beside it stays in place.
    GarderLargeur(Label2, {QStringLiteral("Séquence : "), QStringLiteral("Séquence"), QStringLiteral("Trimestre")});
    CheckBoxEleveEnRegle = new QCheckBox(QStringLiteral("Uniquement les élèves en règle"), this);
    CheckBoxEleveEnRegle->setObjectName(QStringLiteral("CheckBoxEleveEnRegle"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* periode = new QHBoxLayout;
    periode->addWidget(Label2);
    periode->addWidget(ComboBox2, 1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup1);
    v->addLayout(periode);
    v->addWidget(CheckBoxEleveEnRegle);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// The dataset of a previewed summary is left open by BitBtn1Click and is closed here, with the
// dialog.
TBilanDisciplinaire::~TBilanDisciplinaire()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TBilanDisciplinaire::Preparer()
{
    CocherCritere(RadioGroup1Items, 0);
    // Called directly, so that the periods are filled and shown whatever signals the change of
    // criterion emits.
    RadioGroup1Click();
    // Has to follow RadioGroup1Click, which sets the label to "Séquence" without the colon. The
    // colon therefore shows only until a kind of period is next chosen.
    Label2->setText(QStringLiteral("Séquence : "));
    CheckBoxEleveEnRegle->setChecked(false);
    MenuOuverture::Legende(this, QStringLiteral(" - Bilan disciplinaire"));
}

void TBilanDisciplinaire::Ouvrir(QWidget* owner)
{
    TBilanDisciplinaire form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TBilanDisciplinaire::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    // Runs the same refill as a click, so the list of periods always matches the kind just set.
    RadioGroup1Click();
}

void TBilanDisciplinaire::RadioGroup1Click()
{
    const int type = RadioGroup1Items->checkedId();
    // Kind 1, for example, sets the label to "Trimestre" and lists "1" to "3" with the first
    // selected. Kind 2 empties the list, and the two lines below then hide the label and the list.
    RemplirPeriodes(type, Label2, ComboBox2);
    Label2->setVisible(type != 2);
    ComboBox2->setVisible(type != 2);
}

void TBilanDisciplinaire::BitBtn1Click()
{
    TPeriodeDiscipline periode;
    // Without a usable sequence or term this returns silently, before any data is opened. The year
    // passes even though its list is empty.
    if (!PeriodeChoisie(RadioGroup1Items->checkedId(), ComboBox2, periode)) return;
    TDataSet* donnees = OuvrirBilanDisciplinaire(periode, CheckBoxEleveEnRegle->isChecked());
    if (donnees->IsEmpty()) {
        TQDataModule->CloseAllDataSet();
        MessageDlg(QStringLiteral("Aucune donnée à imprimer."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The report is local and reads `donnees` while it prints, so the dataset must stay open until
    // the preview returns.
    TImp_BilanDiscilinaire etat(this);
    etat.Preparer(donnees, periode);
    etat.QuickRep1->PreviewModal();
}
