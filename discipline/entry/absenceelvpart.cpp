#include "absenceelvpart.h"

#include "DonneesAbsences.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TAbscElvPart::TAbscElvPart(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AbscElvPart"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FillComboboxSequences(ComboBox1);
    auto heures = [this](const char* nom) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(nom));
        s->setRange(0, 9999);
        return s;
    };
    JvValidateEdit1 = heures("JvValidateEdit1");
    JvValidateEdit2 = heures("JvValidateEdit2");
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Enregistrer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Séquence :"), ComboBox1);
    f->addRow(QStringLiteral("Nombre d'heures :"), JvValidateEdit1);
    f->addRow(QStringLiteral("NBH. Justifiées :"), JvValidateEdit2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TAbscElvPart::~TAbscElvPart()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TAbscElvPart::Preparer(const QString& matricule)
{
    Matricule = matricule;
    ComboBox1->setCurrentIndex(0);
    MenuOuverture::Legende(this, QStringLiteral(" -- Enregistrer des heures d'absence"));
}

void TAbscElvPart::OuvrirPourEleve(const TMenuContext& context)
{
    TAbscElvPart form(context.Owner);
    form.Preparer(context.Params.value(QStringLiteral("Matricule")).toString());
    ShowModal(&form);
}

void TAbscElvPart::BitBtn1Click()
{
    TResultatAbsence r;
    try {
        r = EnregistrerAbsenceEleve(Matricule, ComboBox1->currentText(), JvValidateEdit1->value(), JvValidateEdit2->value());
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        MessageDlg(MessageOperationAnnulee + ExceptionMessage(e), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    switch (r) {
    case TResultatAbsence::JustifieesExcessives:
        Refuser(QStringLiteral("Le nombre d'heures d'absence total doit être >= au nombre d'heures d'absence justifiées."));
        return;
    case TResultatAbsence::DejaEnregistree: Refuser(QStringLiteral("Absence déjà enregistrée.")); return;
    case TResultatAbsence::Aucune: return;
    case TResultatAbsence::Enregistree: break;
    }
    PlaySuccessSound();
    JvValidateEdit1->setValue(0);
    JvValidateEdit2->setValue(0);
    accept();
}
