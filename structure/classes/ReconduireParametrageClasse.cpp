/*
 * Offers two lists of the year's classes and copies from the first choice to the second on a
 * click. Preparer must fill the lists before the form is shown, as Ouvrir does. BitBtn1Click turns
 * the choices into class codes, has RefusReconduction judge the pair, then calls
 * ReconduireParametrage, whose list of copies feeds the final message. The form stays open
 * afterwards for another pair.
 */
#include "ReconduireParametrageClasse.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ParametresParClasseU.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormReconduireParametrageClasse::TFormReconduireParametrageClasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormReconduireParametrageClasse"));
    ComboBoxClasseSource = new QComboBox(this);
    ComboBoxClasseDestination = new QComboBox(this);
    BitBtn1 = new QPushButton(QStringLiteral("&Reconduire"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Reconduire le paramétrage de la classe :"), ComboBoxClasseSource);
    f->addRow(QStringLiteral("Vers :"), ComboBoxClasseDestination);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addStretch(1);
    v->addLayout(b);
    resize(526, 172);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormReconduireParametrageClasse::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormReconduireParametrageClasse::BitBtn2Click);
}

TFormReconduireParametrageClasse::~TFormReconduireParametrageClasse()
{
    // Each list was loaded separately and has its own objects to release.
    TCClasse::FreeComboboxClasse(ComboBoxClasseSource);
    TCClasse::FreeComboboxClasse(ComboBoxClasseDestination);
}

void TFormReconduireParametrageClasse::Preparer()
{
    for (QComboBox* c : {ComboBoxClasseSource, ComboBoxClasseDestination}) {
        TCClasse::LoadComboboxClasse(c, Session().Annee, QString(), false);
        // Nothing is preselected, so that a copy needs two deliberate choices.
        c->setCurrentIndex(-1);
    }
}

void TFormReconduireParametrageClasse::Ouvrir(QWidget* owner)
{
    TFormReconduireParametrageClasse form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral("  -- Reconduire le paramétrage des matières d'une classe vers une autre"));
    ShowModal(&form);
}

void TFormReconduireParametrageClasse::BitBtn1Click()
{
    // Gives an empty code when nothing is selected; RefusReconduction receives it as such.
    auto code = [](QComboBox* c) {
        auto* classe = ItemObjectAs<TCClasse>(c, c->currentIndex());
        return classe ? classe->GetCode() : QString();
    };
    const QString source = code(ComboBoxClasseSource);
    const QString destination = code(ComboBoxClasseDestination);
    if (const QString r = RefusReconduction(source, destination); !r.isEmpty()) {
        // A missing choice is shown as an error, a refusal of two chosen classes as a warning.
        MessageDlg(r, source.isEmpty() || destination.isEmpty() ? TMsgDlgType::mtError : TMsgDlgType::mtWarning, mbOK);
        return;
    }
    QStringList copiees;
    // On failure no success message appears, and both choices remain for another try.
    if (!ReconduireParametrage(source, destination, &copiees)) return;
    MessageDlg(MessageReconductionParametrage(source, destination, copiees), TMsgDlgType::mtInformation, mbOK);
}
