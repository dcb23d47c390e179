/*
 * Shows the exams in a grid and starts their creation, change and deletion. Lignes holds the rows
 * behind the grid, and both are replaced together by RafraichGrid, so a grid line can be turned
 * back into its exam. Creation and change go through a modal TFormEditExamen, which does its own
 * saving; deletion is done here. The menu entry builds the form, calls Preparer and then shows it.
 */
#include "UnitExamen.h"

#include "ExamensCommun.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "UnitEditExamen.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormExamen::TFormExamen(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormExamen"));
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Nom")});
    DBGrid1->setColumnWidth(0, 300);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("Créer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("Modifier"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("Supprimer"));
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(RangeeBoutons({BitBtn1, BitBtn2, BitBtn4}, BitBtn3));
    resize(420, 320);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormExamen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormExamen::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormExamen::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormExamen::BitBtn3Click);
}

TFormExamen::~TFormExamen()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormExamen::Preparer()
{
    RafraichGrid();
    const bool ecrire = Session().CanEditArchive;
    // BitBtn3 is left out, so the dialog can still be closed when the session forbids changes.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4}) b->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des examens"));
}

void TFormExamen::RafraichGrid()
{
    // Emptied before the read so that a failed read shows an empty grid instead of old rows, with
    // the grid and Lignes still in step.
    Lignes.clear();
    SansErreur([&] { Lignes = LireExamens(); });
    AfficherNoms(DBGrid1, Lignes);
}

void TFormExamen::BitBtn1Click()
{
    TFormEditExamen editeur(this);
    editeur.Liste = this;
    editeur.Edit = false;
    editeur.Edit1->clear();
    MenuOuverture::Legende(&editeur, QStringLiteral(" -- Enregistrer des examens"));
    ShowModal(&editeur);
    // The editor already refreshes the grid after each exam it adds; this last read also covers a
    // dialog closed without saving.
    RafraichGrid();
}

void TFormExamen::BitBtn2Click()
{
    const TLigneExamen* ligne = LigneCourante(DBGrid1, Lignes);
    if (!ligne) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    TFormEditExamen editeur(this);
    editeur.Liste = this;
    // The values are copied into the editor because ligne points into Lignes, which RafraichGrid
    // clears.
    editeur.Id = ligne->Num;
    editeur.Edit = true;
    editeur.NomLu = ligne->Nom;
    editeur.Edit1->setText(ligne->Nom);
    QStringList series;
    // If the series cannot be read the editor is not shown: a save hands over ListBox1 as the full
    // set of series, so it must start complete.
    if (!SansErreur([&] { series = LireNomsSeriesExamen(editeur.Id); })) return;
    editeur.ListBox1->addItems(series);
    TQDataModule->CloseAllDataSet();
    MenuOuverture::Legende(&editeur, QStringLiteral(" -- Enregistrer des examens"));
    ShowModal(&editeur);
    RafraichGrid();
}

void TFormExamen::BitBtn4Click()
{
    const TLigneExamen* ligne = LigneCourante(DBGrid1, Lignes);
    if (!ligne) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    // The checks (a level ends with the exam, candidates sit it) run inside the deletion.
    const int num = ligne->Num;
    // The number and the name are copied out first: RafraichGrid empties Lignes, which makes ligne
    // invalid, and the closing message still needs the name.
    const QString nom = ligne->Nom;
    if (!EcrireExamensSeries([num, nom] { SupprimerExamen(num, nom); })) return;
    RafraichGrid();
    ShowMessage(QStringLiteral("L'examen « %1 » a été supprimé.").arg(nom));
}

void RegisterExamen()
{
    MenuRegistry::Register(QStringLiteral("ParametresParExamensSeriesExamensMenuItem"), [](const TMenuContext& c) {
        TFormExamen form(c.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
