/*
 * Lists the series by name and lets the user create, change or delete them, or pick one for the
 * exam editor. Rafraichgrid reads the rows into Lignes and shows them, and the other actions find
 * their series by looking up the grid's current row in Lignes, so the two must be refreshed
 * together. Whoever opens the form sets Origine, and Editeur for a pick, then calls Rafraichgrid
 * before showing it.
 */
#include "UnitSerie.h"

#include "ExamensCommun.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "UnitEditExamen.h"
#include "UnitEditSerie.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormSerie::TFormSerie(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSerie"));
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Nom")});
    DBGrid1->setColumnWidth(0, 300);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("Créer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("Modifier"));
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("Supprimer"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(DBGrid1, 1);
    v->addLayout(RangeeBoutons({BitBtn1, BitBtn2, BitBtn3}, BitBtn4));
    resize(420, 320);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSerie::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSerie::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormSerie::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormSerie::BitBtn4Click);
}

TFormSerie::~TFormSerie()
{
    // The data module is shared and may already be gone, hence the test before its data sets are
    // closed.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormSerie::Rafraichgrid()
{
    // Emptied first, so that a read which assigns nothing leaves an empty grid rather than the
    // former rows.
    Lignes.clear();
    SansErreur([&] { Lignes = LireSeries(); });
    AfficherNoms(DBGrid1, Lignes);
}

void TFormSerie::DBGrid1DblClick()
{
    // Both conditions are needed: the mode says that a pick is expected, and the pointer says who
    // receives it.
    if (Origine != 1 || !Editeur) return;
    const TLigneExamen* ligne = LigneCourante(DBGrid1, Lignes);
    if (!ligne) return;
    Editeur->AjouterSerie(ligne->Nom);
    accept();
}

void TFormSerie::BitBtn1Click()
{
    TEditSerieEditSerie editeur(this);
    editeur.Liste = this;
    editeur.Edit = false;
    editeur.Edit1->clear();
    MenuOuverture::Legende(&editeur, QStringLiteral(" -- Enregistrer des séries"));
    ShowModal(&editeur);
    // The result of the editor is not looked at: the list is read again however it was closed.
    Rafraichgrid();
}

void TFormSerie::BitBtn2Click()
{
    const TLigneExamen* ligne = LigneCourante(DBGrid1, Lignes);
    if (!ligne) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    TEditSerieEditSerie editeur(this);
    editeur.Liste = this;
    // The number identifies the series to change, while NomLu keeps the name as it was read, apart
    // from the text being edited.
    editeur.Id = ligne->Num;
    editeur.Edit = true;
    editeur.NomLu = ligne->Nom;
    editeur.Edit1->setText(ligne->Nom);
    MenuOuverture::Legende(&editeur, QStringLiteral(" -- Enregistrer des séries"));
    ShowModal(&editeur);
    Rafraichgrid();
}

void TFormSerie::BitBtn3Click()
{
    const TLigneExamen* ligne = LigneCourante(DBGrid1, Lignes);
    if (!ligne) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    // The checks (an exam offers the series, candidates sit in it) run inside the deletion.
    const int num = ligne->Num;
    const QString nom = ligne->Nom;
    // When the deletion returns false, the list and its rows stay as they are and no success is
    // announced.
    if (!EcrireExamensSeries([num, nom] { SupprimerSerie(num, nom); })) return;
    Rafraichgrid();
    ShowMessage(QStringLiteral("La série « %1 » a été supprimée.").arg(nom));
}

void RegisterSerie()
{
    // The function runs at each opening of the menu item, so the list and the user's rights are
    // read afresh every time.
    MenuRegistry::Register(QStringLiteral("ParametresParExamensSeriesSeriesMenuItem"), [](const TMenuContext& c) {
        TFormSerie form(c.Owner);
        form.Origine = 0;
        form.Rafraichgrid();
        const bool ecrire = Session().CanEditArchive;
        for (QPushButton* b : {form.BitBtn1, form.BitBtn2, form.BitBtn3}) b->setEnabled(ecrire);
        MenuOuverture::Legende(&form, QStringLiteral(" - Serie d'examens"));
        ShowModal(&form);
    });
}
