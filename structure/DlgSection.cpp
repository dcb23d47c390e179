#include "DlgSection.h"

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
    ComboBoxLangue = new QComboBox(this);
    ComboBoxLangue->setObjectName(QStringLiteral("ComboBoxLangue"));
    BitBtnEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code : "), EditCode);
    f->addRow(QStringLiteral("Libellé : "), EditLibelle);
    f->addRow(QStringLiteral("Langue : "), ComboBoxLangue);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtnEnregistrer);
    boutons->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boutons);
    resize(342, 174);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFrmDlgSection::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFrmDlgSection::BitBtnFermerClick);
}

TFrmDlgSection::~TFrmDlgSection()
{
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
}

void TFrmDlgSection::BitBtnEnregistrerClick()
{
    TSaisieSection s{EditCode->text().trimmed(), EditLibelle->text().trimmed()};
    if (const auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) {
        s.IdLangue = langue->GetId();
        s.LibelleLangue = ComboBoxLangue->currentText().trimmed();
    }
    try {
        bool son = false;
        if (const QString r = RefusSection(s, Edit, &son); !r.isEmpty()) {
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
        if (AjouterSection(s) && Liste) Liste->RefreshGrid();
        EditCode->clear();
        EditLibelle->clear();
        ComboBoxLangue->setCurrentIndex(-1);
    } else {
        if (ModifierSection(s) && Liste) Liste->RefreshGrid();
        accept();
    }
}
