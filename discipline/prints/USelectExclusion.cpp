/*
 * Asks for a period and previews one of two exclusion lists, chosen by the call mode stored in
 * Appel. Preparer must set that mode before the dialog is shown, since both the window title and
 * ButtonImprimerClick depend on it. The click reads the period, opens the matching rows and passes
 * them to a report created for that preview.
 */
#include "USelectExclusion.h"

#include "Dialogs.h"
#include "GridList.h"
#include "TQDataModuleU.h"
#include "UEtatExclusionDefinitives.h"
#include "UEtatExclusionsTemporaires.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSelectExclusion::TSelectExclusion(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectExclusion"));
    QHBoxLayout* h = RangeeSession(this, ComboBoxTypeSession, LabelSession, ComboBoxSession);
    ButtonImprimer = CreerBouton(this, "ButtonImprimer", QStringLiteral("Imprimer"));
    Button1 = CreerBouton(this, "Button1", QStringLiteral("Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addLayout(h);
    v->addLayout(RangeeBoutons({ButtonImprimer}, Button1));
    connect(ComboBoxTypeSession, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeSessionChange(); });
    connect(ButtonImprimer, &QPushButton::clicked, this, [this] { SansErreur([this] { ButtonImprimerClick(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
}

TSelectExclusion::~TSelectExclusion()
{
    // The global data module may be null at this point, so it is tested before its datasets are
    // closed.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TSelectExclusion::Preparer(quint8 appel)
{
    Appel = appel;
    ComboBoxTypeSession->setCurrentIndex(0);
    // Needed even after the line above: if index 0 was already current, no signal is sent and the
    // session list would not be set up.
    ComboBoxTypeSessionChange();
    setWindowTitle(Appel == 1 ? QStringLiteral("Etat des exclusions définitives") : QStringLiteral("Etat des exclusions temporaires"));
}

void TSelectExclusion::Ouvrir(QWidget* owner, quint8 appel)
{
    TSelectExclusion form(owner);
    form.Preparer(appel);
    ShowModal(&form);
}

void TSelectExclusion::ComboBoxTypeSessionChange()
{
    ChangerTypeSession(ComboBoxTypeSession, LabelSession, ComboBoxSession);
}

void TSelectExclusion::ButtonImprimerClick()
{
    TPeriodeDiscipline periode;
    // Without a usable period the click ends here, before any rows are opened.
    if (!PeriodeChoisie(ComboBoxTypeSession->currentIndex(), ComboBoxSession, periode)) return;
    // Mode 1 is the definitive list and any other value falls to the temporary one, as in the
    // window title. The year is refused before the query because the definitive list has titles
    // for a sequence or a term only.
    if (Appel == 1) {
        if (periode.Type == TTypePeriode::Annee) {
            MessageDlg(QStringLiteral("Cette fonctionnalité sera disponible ultérieurement."), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        // The report is local: PreviewModal blocks until the preview closes, and the report is
        // destroyed on return.
        TEtatExclusionDefinitives etat(this);
        etat.Preparer(OuvrirExclusionsDefinitives(periode), periode);
        etat.QuickRep1->PreviewModal();
        return;
    }
    TEtatExclusionsTemporaires etat(this);
    etat.Preparer(OuvrirExclusionsTemporaires(periode), periode);
    etat.QuickRep1->PreviewModal();
}
