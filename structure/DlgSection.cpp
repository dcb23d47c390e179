/*
 * Collects the code, label and language of a section and writes them. The language id comes from
 * the TCLangue object attached to the chosen item, its label from the text shown. Saving runs
 * RefusSection before either write, and Edit chooses between adding and changing. The constructor
 * leaves the language box empty, so it has to be filled before the user can choose.
 */
#include "DlgSection.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ListesReference.h"
#include "TQDataModuleU.h"
#include "UnitFormSection.h"
#include "UniteCLangue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDlgSection::TFrmDlgSection(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmDlgSection"));
    EditCode = new QLineEdit(this);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    Majuscules(EditCode);
    EditLibelle = new QLineEdit(this);
    EditLibelle->setObjectName(QStringLiteral("EditLibelle"));
    LimiterAuxColonnes({{EditCode, "section.code"}, {EditLibelle, "section.libelle"}});
    ComboBoxLangue = new QComboBox(this);
    ComboBoxLangue->setObjectName(QStringLiteral("ComboBoxLangue"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code : "), EditCode);
    f->addRow(QStringLiteral("Libellé : "), EditLibelle);
    f->addRow(QStringLiteral("Langue : "), ComboBoxLangue);
    DisposerSaisie(this, f, BitBtnEnregistrer, BitBtnFermer);
    resize(342, 174);
    Garde = new TGardeSaisie(this, {EditCode, EditLibelle});
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFrmDlgSection::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFrmDlgSection::BitBtnFermerClick);
}

TFrmDlgSection::~TFrmDlgSection()
{
    // The objects behind the items are freed while the box still exists: Qt deletes child widgets
    // later, in the base class destructor.
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
}

void TFrmDlgSection::BitBtnEnregistrerClick()
{
    TSaisieSection s{EditCode->text().trimmed(), EditLibelle->text().trimmed()};
    // Without an object for the current index, IdLangue and LibelleLangue keep their initial
    // values, and RefusSection judges the entry as it is.
    if (const auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) {
        s.IdLangue = langue->GetId();
        s.LibelleLangue = ComboBoxLangue->currentText().trimmed();
    }
    if (SaisieRefusee([&](bool* son) { return RefusSection(s, Edit, son); })) return;
    if (!Edit) {
        // A failed save keeps what was typed, for a new try.
        if (!AjouterSection(s)) return;
        if (Liste) Liste->RefreshGrid();
        EditCode->clear();
        EditLibelle->clear();
        // Index -1 selects nothing, so the next section does not silently take over the language
        // of the last one.
        ComboBoxLangue->setCurrentIndex(-1);
        Garde->Enregistre();
        // Over the dialog, which stays open for the next section.
        MessageDlg(MessageSectionEnregistree(s, false), TMsgDlgType::mtInformation, mbOK);
    } else {
        if (!ModifierSection(s)) return;
        if (Liste) Liste->RefreshGrid();
        MessageDlg(MessageSectionEnregistree(s, true), TMsgDlgType::mtInformation, mbOK);
        accept();
    }
}
