/*
 * Builds the entry form and writes what it holds. The constructor sets up the fields, the column
 * limits, the guard against lost typing and the button connections; saving then trims the texts,
 * has them checked, and adds or changes the language according to Edit. Edit stays false and Liste
 * null unless the opener sets them.
 */
#include "DlgLangue.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ListesReference.h"
#include "TQDataModuleU.h"
#include "UnitFormLangue.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDlgLangue::TFrmDlgLangue(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmDlgLangue"));
    EditCode = new QLineEdit(this);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    Majuscules(EditCode);
    EditLibelle = new QLineEdit(this);
    EditLibelle->setObjectName(QStringLiteral("EditLibelle"));
    LimiterAuxColonnes({{EditCode, "langue.code"}, {EditLibelle, "langue.libelle"}});
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code : "), EditCode);
    f->addRow(QStringLiteral("Libellé : "), EditLibelle);
    // DisposerSaisie creates both buttons and hands them back through its reference parameters, so
    // the connections below must come after it.
    DisposerSaisie(this, f, BitBtnEnregistrer, BitBtnFermer);
    resize(342, 174);
    Garde = new TGardeSaisie(this, {EditCode, EditLibelle});
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFrmDlgLangue::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFrmDlgLangue::BitBtnFermerClick);
}

void TFrmDlgLangue::BitBtnEnregistrerClick()
{
    const TSaisieLangue s{EditCode->text().trimmed(), EditLibelle->text().trimmed()};
    if (SaisieRefusee([&](bool* son) { return RefusLangue(s, Edit, son); })) return;
    // A failed save keeps what was typed, the dialog open for a new try.
    if (!Edit) {
        if (!AjouterLangue(s)) return;
        if (Liste) Liste->RefreshGrid();
        EditCode->clear();
        EditLibelle->clear();
        // Called after the two clears, so that the guard takes the emptied fields as the saved
        // state, not the language just written.
        Garde->Enregistre();
        // Over the dialog, which stays open for the next language.
        MessageDlg(MessageLangueEnregistree(s, false), TMsgDlgType::mtInformation, mbOK);
    } else {
        if (!ModifierLangue(s)) return;
        if (Liste) Liste->RefreshGrid();
        // Over the dialog, before it closes.
        MessageDlg(MessageLangueEnregistree(s, true), TMsgDlgType::mtInformation, mbOK);
        accept();
    }
}
