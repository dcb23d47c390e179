/*
 * Runs the dialog that adds or renames a series, whose only field is its name. The caller sets
 * Edit, Id, NomLu and Liste first; the save handler checks the name, then adds a series or
 * modifies the one held in Id. After an addition the dialog stays open and refreshes the list
 * behind it, while a change ends with accept().
 */
#include "UnitEditSerie.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesExamens.h"
#include "GridList.h"
#include "ListesReference.h"
#include "TQDataModuleU.h"
#include "UnitSerie.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TEditSerieEditSerie::TEditSerieEditSerie(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EditSerieEditSerie"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    LimiterAuxColonnes({{Edit1, "series.nom"}});
    Majuscules(Edit1, true);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nom :"), Edit1);
    // The two buttons receive their values here, so the lines that name and connect them have to
    // follow.
    DisposerSaisie(this, f, BitBtn1, BitBtn2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    resize(340, 110);
    Garde = new TGardeSaisie(this, {Edit1});
    connect(BitBtn1, &QPushButton::clicked, this, &TEditSerieEditSerie::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TEditSerieEditSerie::BitBtn2Click);
}

TEditSerieEditSerie::~TEditSerieEditSerie()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TEditSerieEditSerie::BitBtn1Click()
{
    const QString nom = Edit1->text();
    if (SaisieRefusee([&](bool* son) {
            *son = true;
            return RefusNomSerie(nom, Edit, Id);
        }))
        return;
    // A failed save keeps what was typed, the editor open for a new try.
    if (!Edit) {
        // This calls the free function AjouterSerie from the data layer, not the method of the
        // same name in TFormEditExamen.
        if (!EcrireExamensSeries([&] { AjouterSerie(nom); })) return;
        ShowMessage(QStringLiteral("La série « %1 » a été enregistrée.").arg(nom));
        Edit1->clear();
        Garde->Enregistre();
        if (Liste) Liste->Rafraichgrid();
    } else {
        if (!EcrireExamensSeries([&] { ModifierSerie(Id, nom, NomLu); })) return;
        ShowMessage(QStringLiteral("La série « %1 » a été modifiée.").arg(nom));
        accept();
    }
}
