/*
 * Asks for a class and a sequence, then opens the entry grid on the students who have neither late
 * arrivals nor detentions for them. Preparer fills the classes and sets the caption before the
 * dialog is shown; "&Valider" reads the students and passes them to the grid, and this dialog
 * closes when the grid does. The data module's datasets are closed when there is nothing to enter
 * and when the dialog is destroyed.
 */
#include "selectdclsU.h"

#include "DonneesSanctions.h"
#include "GridList.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "enregsanc1U.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSelectdcls::TSelectdcls(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Selectdcls"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    FillComboboxSequences(ComboBox2);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Valider"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBox2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TSelectdcls::~TSelectdcls()
{
    // The data module is tested because the dialog may be destroyed when the global pointer is
    // null.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    FreeItemObjects(ComboBoxClasse);
}

void TSelectdcls::Preparer(quint8 appels)
{
    Appels = appels;
    MenuOuverture::Classes(ComboBoxClasse);
    ComboBox2->setCurrentIndex(0);
    // The two openers differ only in the dash that starts the caption.
    MenuOuverture::Legende(this, Appels == 1 ? QStringLiteral(" -- Enregistrer de nouvelles sanctions")
                                             : QStringLiteral(" - Enregistrer de nouvelles sanctions"));
}

void TSelectdcls::Ouvrir(QWidget* owner, quint8 appels)
{
    TSelectdcls form(owner);
    form.Preparer(appels);
    ShowModal(&form);
}

QString TSelectdcls::CodeClasse() const
{
    // Without a selected class object the code is empty, which BitBtn1Click treats as having no
    // student.
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TSelectdcls::BitBtn1Click()
{
    const QString classe = CodeClasse(), sequence = ComboBox2->currentText();
    // An empty class code skips the read, so a missing class and a class with no student left end
    // in the same warning, and the dialog stays open for another choice.
    const QVector<TLigneHeures> lignes = classe.isEmpty() ? QVector<TLigneHeures>() : ElevesSansRetardNiConsigne(classe, sequence);
    if (lignes.isEmpty()) {
        TQDataModule->CloseAllDataSet();
        MessageDlg(QStringLiteral("Aucune sanction à enregistrer."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    {
        // The inner block destroys the grid, a child of this dialog, before the dialog itself
        // closes.
        TEnregSanc1 grille(this);
        grille.Preparer(1, classe, sequence, lignes);
        ShowModal(&grille);
    }
    // Back to where the user opened the choice.
    close();
}
