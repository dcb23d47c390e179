/*
 * Lets the user pick a class and exports its students to a new workbook in the temporary folder,
 * which is then handed to the desktop to open. Ouvrir drives the whole life of the form: it builds
 * it, fills the class box, shows it modally and destroys it on return. The class objects attached
 * to the box's items are the state the steps share: Preparer loads them, the export reads the
 * selected one and the destructor frees them.
 */
#include "BackupToExcel.h"

#include "Dialogs.h"
#include "DonneesClasseurEleves.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "Workbook.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TBackupToExcelForm::TBackupToExcelForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("BackupToExcelForm"));
    setWindowTitle(QStringLiteral("Liste formatée"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    BitBtn3 = new QPushButton(QStringLiteral("&Exporter"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setDefault(true);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtn3);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boutons);
    resize(360, 110);
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TBackupToExcelForm::~TBackupToExcelForm()
{
    // The class objects are freed here, while the box still exists: Qt deletes the child widgets
    // only after this body has run.
    FreeComboboxObjects(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TBackupToExcelForm::Preparer()
{
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, QString(), false);
    // With no class for the year the index is -1, so nothing is selected.
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
}

void TBackupToExcelForm::Ouvrir(QWidget* owner)
{
    TBackupToExcelForm form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Sauvegarde de la base de données."));
    ShowModal(&form);
}

void TBackupToExcelForm::BitBtn3Click()
{
    // Borrowed from the box, which keeps it until the form is destroyed: it must not be deleted
    // here.
    const auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtError, mbOK);
        return;
    }
    try {
        // Read before the workbook is created, so that a class without students leaves no file
        // behind.
        const QList<TEleveListeFormatee> eleves = LireElevesClasse(classe->GetCode());
        if (eleves.isEmpty()) {
            MessageDlg(QStringLiteral("Aucun élève en règle dans cette classe."), TMsgDlgType::mtError, mbOK);
            if (TQDataModule) TQDataModule->CloseAllDataSet();
            return;
        }
        TWorkbook classeur;
        TWorksheet& feuille = classeur.AddWorksheet(classe->GetCode());
        // Students 1 to 58 take rows 9 to 66 on the left, 59 to 116 the same rows on the right,
        // and 117 starts again on the left at row 67. Without a stored identity the heading is
        // left out.
        RemplirListeFormatee(feuille, LireIdentiteListe(), Session().Annee, classe->GetCode(), classe->GetLibelle(), eleves);
        // The spreadsheet program opens a file: the list is written in the temporary folder under
        // a name of its own, so that a list still open there is never overwritten.
        QString nom = feuille.Name();
        // A worksheet named 6A|B gives 6A_B in the file name.
        for (QChar& ch : nom)
            if (QStringLiteral("<>\"|").contains(ch) || ch.unicode() < 0x20) ch = QLatin1Char('_');
        Fichier = QDir::toNativeSeparators(QDir(QDir::tempPath())
                                               .filePath(QStringLiteral("Liste_") + nom + QLatin1Char('_')
                                                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"))
                                                         + QStringLiteral(".xlsx")));
        classeur.SaveAs(Fichier, false);
        if (!OpenDocument(Fichier))
            MessageDlg(QStringLiteral("Aucun tableur n'a pu ouvrir la liste ; elle est enregistrée dans le fichier :\r\n") + Fichier,
                       TMsgDlgType::mtInformation, mbOK);
    } catch (const std::exception& e) {
        // A folder that does not take the file is said alone, naming it and why.
        MontrerEchecEcriture(e, QStringLiteral("Une erreur est survenue :\r\n"));
    }
    close();
}
