/*
 * Runs the dialog in which an exam gets its name and its series. The caller sets Edit, Id, NomLu
 * and Liste before showing it, and for a change also fills the fields; BitBtn1Click then reads
 * them to add or to modify. Series enter ListBox1 by name through AjouterSerie, and the picker
 * opened by BitBtn3Click holds a pointer to this dialog. Inserting or removing a line changes only
 * the screen: nothing is written until the save button has passed its checks.
 */
#include "UnitEditExamen.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesExamens.h"
#include "GridList.h"
#include "ListesReference.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "UnitExamen.h"
#include "UnitSerie.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormEditExamen::TFormEditExamen(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormEditExamen"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    LimiterAuxColonnes({{Edit1, "examens.nom"}});
    Majuscules(Edit1, true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("Insérer"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("Retirer"));
    auto* liste = new QHBoxLayout;
    liste->addWidget(ListBox1, 1);
    auto* boutonsListe = new QVBoxLayout;
    boutonsListe->addWidget(BitBtn3);
    boutonsListe->addWidget(BitBtn4);
    boutonsListe->addStretch();
    liste->addLayout(boutonsListe);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nom :"), Edit1);
    f->addRow(QStringLiteral("Séries :"), liste);
    // BitBtn1 and BitBtn2 get their values in this call, so naming them and connecting their
    // signals must come after it.
    DisposerSaisie(this, f, BitBtn1, BitBtn2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    resize(380, 300);
    // The name and the series put in the list.
    Garde = new TGardeSaisie(this, {Edit1, ListBox1});
    connect(BitBtn3, &QPushButton::clicked, this, &TFormEditExamen::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormEditExamen::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormEditExamen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormEditExamen::BitBtn2Click);
}

TFormEditExamen::~TFormEditExamen()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormEditExamen::AjouterSerie(const QString& nom)
{
    // The comparison is exact: picking the same series twice leaves one line, but names that
    // differ only in case would both stay.
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->text() == nom) return;
    ListBox1->addItem(nom);
}

void TFormEditExamen::BitBtn3Click()
{
    TFormSerie series(this);
    // The picker keeps a plain pointer to this dialog, which outlives it: series is a local
    // object, destroyed when this method returns.
    series.Origine = 1;
    series.Editeur = this;
    series.Rafraichgrid();
    MenuOuverture::Legende(&series, QStringLiteral(" -- Serie d'examens"));
    ShowModal(&series);
}

void TFormEditExamen::BitBtn4Click()
{
    if (ListBox1->count() == 0) return;
    // The current item can be unselected, and then nothing is removed. Deleting a QListWidgetItem
    // also takes it out of its list.
    if (QListWidgetItem* item = ListBox1->currentItem(); item && item->isSelected()) delete item;
}

void TFormEditExamen::BitBtn1Click()
{
    if (ListBox1->count() == 0) {
        ShowMessage(QStringLiteral("Aucune série sélectionnée."));
        return;
    }
    const QString nom = Edit1->text();
    if (SaisieRefusee([&](bool* son) {
            *son = true;
            return RefusNomExamen(nom, Edit, Id);
        }))
        return;
    QStringList series;
    for (int i = 0; i < ListBox1->count(); ++i) series << ListBox1->item(i)->text();
    // A series that still has candidates of the exam stays: the editor stays open to put it back.
    if (Edit && SaisieRefusee([&](bool*) { return RefusSeriesRetirees(Id, series); })) return;
    // Series A and C give " avec 2 série(s) : A, C.". The two-argument arg() replaces both markers
    // in one pass, so a percent sign in a series name is left alone.
    const QString detail = QStringLiteral(" avec %1 série(s) : %2.").arg(QString::number(series.size()), series.join(QStringLiteral(", ")));
    // A failed save keeps what was typed, the editor open for a new try.
    if (!Edit) {
        if (!EcrireExamensSeries([&] { AjouterExamen(nom, series); })) return;
        ShowMessage(QStringLiteral("L'examen « %1 » a été enregistré").arg(nom) + detail);
        Edit1->clear();
        ListBox1->clear();
        Garde->Enregistre();
        if (Liste) Liste->RafraichGrid();
    } else {
        // No refresh of Liste is needed in this branch: TFormExamen::BitBtn2Click reloads its grid
        // once the dialog has closed.
        if (!EcrireExamensSeries([&] { ModifierExamen(Id, nom, series, NomLu); })) return;
        ShowMessage(QStringLiteral("L'examen « %1 » a été modifié").arg(nom) + detail);
        accept();
    }
}
