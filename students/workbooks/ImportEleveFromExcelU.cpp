/*
 * Runs the import dialog, whose work is one chain in BitBtn1Click: read the workbook, check its
 * rows, ask about namesakes, then write. Each step hands its rows to the next, and an exception at
 * any of them skips the rest and ends in a message box. Ouvrir calls Preparer before showing the
 * form, because the constructor leaves the class list empty. The class objects attached to that
 * list stay with the form until its destructor frees them.
 */
#include "ImportEleveFromExcelU.h"

#include "DonneesClasseurEleves.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TImportEleveFromExcel::TImportEleveFromExcel(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ImportEleveFromExcel"));
    setWindowTitle(QStringLiteral("Importation de la liste des élèves"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    EditNomDuFichierAImporter = named(new QLineEdit(this), "EditNomDuFichierAImporter");
    BitBtn3 = named(new QPushButton(QStringLiteral("Parcourir"), this), "BitBtn3");
    ComboBoxMatriculePresent = named(new QComboBox(this), "ComboBoxMatriculePresent");
    // Index 1, "Non", selects the layout without matricule, both for the label and for the import;
    // keep the order of the items.
    ComboBoxMatriculePresent->addItems({QStringLiteral("Oui"), QStringLiteral("Non")});
    ComboBoxIgnoreBouble = named(new QComboBox(this), "ComboBoxIgnoreBouble");
    ComboBoxIgnoreBouble->addItems({QStringLiteral("Oui"), QStringLiteral("Non")});
    // Namesakes are looked for unless the user says otherwise: a list given twice would otherwise
    // enrol its students twice without a word.
    ComboBoxIgnoreBouble->setCurrentIndex(1);
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    LabelColonnesAttendues = named(new QLabel(this), "LabelColonnesAttendues");
    LabelColonnesAttendues->setWordWrap(true);
    BitBtn1 = named(new QPushButton(QStringLiteral("Importer"), this), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = named(new QPushButton(QStringLiteral("Fermer"), this), "BitBtn2");

    auto* fichier = new QHBoxLayout;
    fichier->addWidget(EditNomDuFichierAImporter, 1);
    fichier->addWidget(BitBtn3);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nom du fichier :"), fichier);
    f->addRow(QStringLiteral("Élèves avec matricule"), ComboBoxMatriculePresent);
    f->addRow(QStringLiteral("Ignorer les doublons"), ComboBoxIgnoreBouble);
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(LabelColonnesAttendues);
    v->addLayout(boutons);
    resize(560, 260);
    // The combo box is connected only below, so the label for the default layout has to be filled
    // by a direct call.
    AfficherColonnesAttendues();

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    connect(ComboBoxMatriculePresent, &QComboBox::currentIndexChanged, this, [this] { AfficherColonnesAttendues(); });
}

void TImportEleveFromExcel::AfficherColonnesAttendues()
{
    // BitBtn1Click derives the layout by the same test. The two must stay alike, or the label
    // would describe other columns than those read.
    const TDispositionListe disposition =
        ComboBoxMatriculePresent->currentIndex() == 1 ? TDispositionListe::SansMatricule : TDispositionListe::AvecMatricule;
    LabelColonnesAttendues->setText(QStringLiteral("Colonnes attendues, sans ligne de titres (le premier élève à la ligne 1) : ")
                                    + ColonnesAttendues(disposition) + QLatin1Char('.'));
}

TImportEleveFromExcel::~TImportEleveFromExcel()
{
    // The destructor's body runs before Qt deletes the child widgets, so the combo box still
    // exists and its objects can be reached.
    FreeComboboxObjects(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TImportEleveFromExcel::Preparer()
{
    EditNomDuFichierAImporter->clear();
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, QString(), false);
    // With no class in the year the index is -1, meaning nothing is selected.
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
}

void TImportEleveFromExcel::Ouvrir(QWidget* owner)
{
    // The form lives on the stack: leaving this function destroys it, which frees the class
    // objects and closes the datasets, so nothing is closed here.
    TImportEleveFromExcel form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Importation de la liste des élèves"));
    ShowModal(&form);
}

void TImportEleveFromExcel::BitBtn3Click()
{
    // The result replaces whatever was typed. It is not checked here but on "Importer", like a
    // typed path.
    EditNomDuFichierAImporter->setText(
        SelectOpenFile(QStringLiteral("Importer la liste des élèves"), QString(), QStringLiteral("Excel (*.xls *.xlsx);;Excel 2003 (*.xls);;Excel 2007 (*.xlsx)")));
}

void TImportEleveFromExcel::BitBtn1Click()
{
    // Typed or chosen with "Parcourir", the path must name a file that can be read.
    const QString fichier = EditNomDuFichierAImporter->text().trimmed();
    // An empty refusal means that the file can be read. The path was trimmed first, so blanks
    // pasted around it do not count.
    if (const QString refus = RefusFichierALire(fichier); !refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString code = classe->GetCode();
    const TDispositionListe disposition =
        ComboBoxMatriculePresent->currentIndex() == 1 ? TDispositionListe::SansMatricule : TDispositionListe::AvecMatricule;
    // The question on screen is whether to ignore duplicates, so "Non" (index 1) is what turns the
    // search on. With "Oui" every checked row goes on to the write and ignorees stays empty.
    const bool chercherDoublons = ComboBoxIgnoreBouble->currentIndex() == 1;
    try {
        // The check pass reads the workbook alone: a refusal leaves the database untouched.
        QList<TLigneListeEleves> lignes = LireClasseurEleves(fichier, disposition);
        // Fills Naissance in the rows themselves, so it has to come before they are filtered and
        // written. The age limits are read once here for the whole list.
        VerifierListeEleves(lignes, disposition, code, TLimitesAge::Lire());
        QList<TLigneListeEleves> ignorees;
        // The duplicates are asked about before the write starts, so that no transaction waits
        // for the user. Adding a namesake doubles a student when the list was given already:
        // "Non" is the default answer, and one answer may stand for all the namesakes left.
        if (chercherDoublons)
            lignes = ChoisirLignes(
                lignes,
                [](const QString& nom) {
                    // Called by ChoisirLignes for a namesake not yet decided. With three
                    // namesakes, "Yes" then "No to all" asks twice: the first is kept, the second
                    // and third are left out.
                    switch (MessageDlgDefaut(QStringLiteral("L'élève ayant pour nom et prénom ") + nom
                                                 + QStringLiteral(" existe déjà, voulez-vous quand-même ajouter?"),
                                             TMsgDlgType::mtConfirmation, mbYes | mbNo | mbYesToAll | mbNoToAll, mbNo)) {
                    case mrYes: return TReponseHomonyme::Ajouter;
                    case mrYesToAll: return TReponseHomonyme::AjouterTous;
                    case mrNoToAll: return TReponseHomonyme::IgnorerTous;
                    // Covers "No" and any other result of the box: this namesake alone is left
                    // out, and the next one is asked about again.
                    default: return TReponseHomonyme::Ignorer;
                    }
                },
                ignorees);
        // The matricules returned give the number of imported students shown below, so the box
        // counts what was written rather than what was read.
        const QStringList ecrits = ImporterEleves(lignes, disposition, code, Session().Annee, Session().Login);
        PlaySuccessSound();
        MessageDlg(MessageImportListe(code, int(ecrits.size()), ignorees, disposition), TMsgDlgType::mtInformation, mbOK);
    } catch (const ERefusListe& e) {
        // This handler stands ahead of the general one so that a refusal keeps its own text, and
        // Erreur picks between the error and the warning box.
        MessageDlg(e.Message, e.Erreur ? TMsgDlgType::mtError : TMsgDlgType::mtWarning, mbOK);
    } catch (const std::exception& e) {
        MontrerEchecEcriture(e);
    }
    // Reached after a success, a refusal or a failure alike. The early returns above skip it, and
    // the destructor closes the datasets in their case.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}
