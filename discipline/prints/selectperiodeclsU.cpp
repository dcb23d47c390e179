/*
 * Asks for a class and a sequence and previews the conduct record for them. The class list holds
 * TCClasse objects behind its items: Preparer fills it, CodeClasse reads the code of the selected
 * one, and the destructor frees them. BitBtn1Click refuses a missing choice, then opens the rows
 * and gives them to a report that lasts as long as the preview.
 */
#include "selectperiodeclsU.h"

#include "DonneesEtatsDiscipline.h"
#include "Exceptions.h"
#include "GridList.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "impr_conduiteU.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSelectPeriodeCls::TSelectPeriodeCls(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectPeriodeCls"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    ComboBoxSequence = new QComboBox(this);
    ComboBoxSequence->setObjectName(QStringLiteral("ComboBoxSequence"));
    FillComboboxSequences(ComboBoxSequence);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TSelectPeriodeCls::~TSelectPeriodeCls()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    // The combo box does not own the objects attached to its items. They are freed here while it
    // still exists, since child widgets are destroyed later, by the base class.
    FreeItemObjects(ComboBoxClasse);
}

void TSelectPeriodeCls::Preparer()
{
    MenuOuverture::Classes(ComboBoxClasse);
    ComboBoxSequence->setCurrentIndex(0);
    Appel = 1;
    MenuOuverture::Legende(this, QStringLiteral(" - Choisir la classe et la séquence."));
}

void TSelectPeriodeCls::Ouvrir(QWidget* owner)
{
    TSelectPeriodeCls form(owner);
    form.Preparer();
    ShowModal(&form);
}

// With no class selected there is no object and the result is an empty string, which BitBtn1Click
// takes as "no class".
QString TSelectPeriodeCls::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TSelectPeriodeCls::BitBtn1Click()
{
    // Both values are read once, so the query and the report's title are sure to name the same
    // class and sequence.
    const QString classe = CodeClasse(), sequence = ComboBoxSequence->currentText();
    if (classe.isEmpty()) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (sequence.isEmpty()) {
        MessageDlg(QStringLiteral("Aucune séquence sélectionnée."), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The report is declared inside the try block, so an exception destroys it before the handler
    // closes the datasets it was reading.
    try {
        Timpr_conduite etat(this);
        etat.Preparer(OuvrirReleveConduite(classe, sequence), classe, sequence);
        etat.QuickRep1->PreviewModal();
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        MessageDlg(QStringLiteral("Une erreur est survenue :\r\n") + ExceptionMessage(e), TMsgDlgType::mtWarning, mbOK);
    }
}
