/*
 * Asks for a period and previews the list of students for the council. Ouvrir runs the dialog from
 * the stack: Preparer selects the first period type, and BitBtn1Click turns the choice into a
 * period, opens its rows and hands them to a report that lives as long as the preview.
 */
#include "ImprimCDU.h"

#include "Etat_CDU.h"
#include "GridList.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TImprimCD::TImprimCD(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ImprimCD"));
    QHBoxLayout* h = RangeeSession(this, ComboBoxTypeSession, LabelSession, ComboBoxSession);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    connect(ComboBoxTypeSession, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeSessionChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TImprimCD::~TImprimCD()
{
    // The data module is a global that may be null when the dialog goes, hence the test before
    // closing its datasets.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TImprimCD::Preparer()
{
    ComboBoxTypeSession->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when index 0 is already current.
    ComboBoxTypeSessionChange();
    MenuOuverture::Legende(this, QStringLiteral(" - Impression de la liste des élèves traduits au CD"));
}

void TImprimCD::Ouvrir(QWidget* owner)
{
    TImprimCD form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TImprimCD::ComboBoxTypeSessionChange()
{
    ChangerTypeSession(ComboBoxTypeSession, LabelSession, ComboBoxSession);
}

void TImprimCD::BitBtn1Click()
{
    TPeriodeDiscipline periode;
    if (!PeriodeChoisie(ComboBoxTypeSession->currentIndex(), ComboBoxSession, periode)) return;
    TEtat_CD etat(this);
    etat.Preparer(OuvrirListeConseil(periode), periode);
    etat.QuickRep1->PreviewModal();
}
