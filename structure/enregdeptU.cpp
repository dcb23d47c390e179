/*
 * Takes one name in a modal dialog, has it checked and written as a department, and keeps the
 * number and name obtained for the caller. The constructor builds the widgets and wires the
 * buttons, and BitBtn1Click does the work. AjouterDepartementDepuisPersonnel runs the dialog and
 * reads NumAjoute and NomAjoute once it has closed; it leaves ComboBoxDepartement null, so its
 * caller gets the result only through num and nom.
 */
#include "enregdeptU.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "ListesReference.h"
#include "UniteCDepartement.h"
#include "DonneesDepartements.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEnregDept::TEnregDept(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EnregDept"));
    EditNom = new QLineEdit(this);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    LimiterAuxColonnes({{EditNom, "departement.nom"}});
    BitBtn1 = new QPushButton(QStringLiteral("&Valider"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Annuler"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nom :"), EditNom);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boutons);
    resize(360, 121);
    Garde = new TGardeSaisie(this, {EditNom});
    connect(BitBtn1, &QPushButton::clicked, this, &TEnregDept::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEnregDept::BitBtn2Click);
}

void TEnregDept::BitBtn1Click()
{
    const QString nom = EditNom->text().trimmed();
    // The trimmed name is the one checked, written and handed back, so outer blanks never count. A
    // refusal leaves the dialog open with the text still typed.
    if (!ControleAccepte([&] { return RefusDepartement(nom); }, TMsgDlgType::mtWarning)) return;
    const int num = AjouterDepartement(nom, QString(), QStringLiteral("Une erreur est survenue : \r\n"));
    // Zero means no department was added: the dialog stays open and NumAjoute keeps its 0.
    if (num == 0) return;
    NumAjoute = num;
    NomAjoute = nom;
    if (ComboBoxDepartement) {
        AddItemObject(ComboBoxDepartement, nom, new TCDepartement(num, nom));
        ComboBoxDepartement->setCurrentIndex(ComboBoxDepartement->count() - 1);
    }
    // Over the dialog, before it closes.
    MessageDlg(QStringLiteral("Le département « %1 » a été enregistré.").arg(nom),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}

bool AjouterDepartementDepuisPersonnel(QWidget* owner, int& num, QString& nom)
{
    TEnregDept dlg(owner);
    dlg.EditNom->clear();
    ShowModal(&dlg);
    // The number decides, not the way the dialog was closed; on false, num and nom are left
    // untouched.
    if (dlg.NumAjoute == 0) return false;
    num = dlg.NumAjoute;
    nom = dlg.NomAjoute;
    return true;
}
