#include "DlgLangue.h"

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
    BitBtnEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code : "), EditCode);
    f->addRow(QStringLiteral("Libellé : "), EditLibelle);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtnEnregistrer);
    boutons->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boutons);
    resize(342, 174);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFrmDlgLangue::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFrmDlgLangue::BitBtnFermerClick);
}

void TFrmDlgLangue::BitBtnEnregistrerClick()
{
    const TSaisieLangue s{EditCode->text().trimmed(), EditLibelle->text().trimmed()};
    try {
        bool son = false;
        if (const QString r = RefusLangue(s, Edit, &son); !r.isEmpty()) {
            TQDataModule->CloseAllDataSet();
            if (son) Refuser(r, TMsgDlgType::mtError);
            else MessageDlg(r, TMsgDlgType::mtError, mbOK);
            return;
        }
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!Edit) {
        if (AjouterLangue(s) && Liste) Liste->RefreshGrid();
        EditCode->clear();
        EditLibelle->clear();
    } else {
        if (ModifierLangue(s) && Liste) Liste->RefreshGrid();
        accept();
    }
}
