/*
 * Runs the modal dialog that records, for one student, either a referral to the discipline council
 * or a definitive exclusion. OuvrirPourEleve builds it, has Preparer fill it from the picker's
 * parameters and set the mode, then shows it. Matricule and Exclusion carry that choice to
 * BitBtn1Click, which picks the save function from them. A failed or already recorded save leaves
 * the dialog open with its entries; a successful one closes it.
 */
#include "EnregCDU.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesSanctions.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TEnregCD::TEnregCD(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EnregCD"));
    // Read-only because BitBtn1Click reads Edit1 and Edit4 back as the student label and class of
    // the journal: what is shown is what is logged.
    auto champ = [this](const char* nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nom));
        e->setReadOnly(true);
        return e;
    };
    Edit1 = champ("Edit1");
    Edit2 = champ("Edit2");
    Edit3 = champ("Edit3");
    Edit4 = champ("Edit4");
    auto* eleve = new QGroupBox(QStringLiteral("Elève"), this);
    auto* fe = new QFormLayout(eleve);
    fe->addRow(QStringLiteral("Noms et Prénoms :"), Edit1);
    fe->addRow(QStringLiteral("Né(e) le :"), Edit2);
    fe->addRow(QStringLiteral("A :"), Edit3);
    fe->addRow(QStringLiteral("Classe :"), Edit4);

    auto* sanction = new QGroupBox(QStringLiteral("Sanction"), this);
    Label5 = new QLabel(QStringLiteral("Traduit au conseil de discipline"), sanction);
    Label5->setObjectName(QStringLiteral("Label5"));
    Memo1 = new QPlainTextEdit(sanction);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    LimiterAuxColonnes({{Memo1, "sanction.motif"}});
    Label7 = new QLabel(QStringLiteral("Nbre. jour(s) Excl :"), sanction);
    Label7->setObjectName(QStringLiteral("Label7"));
    JvValidateEdit1 = new TChampEntier(sanction);
    JvValidateEdit1->setObjectName(QStringLiteral("JvValidateEdit1"));
    // 0 is a real answer here: the council may decide no day of exclusion.
    JvValidateEdit1->setRange(0, 999);
    ComboBox1 = new QComboBox(sanction);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FillComboboxSequences(ComboBox1);
    auto* fs = new QFormLayout(sanction);
    fs->addRow(Label5);
    fs->addRow(QStringLiteral("Motif et Sanction :"), Memo1);
    fs->addRow(Label7, JvValidateEdit1);
    fs->addRow(QStringLiteral("Séquence :"), ComboBox1);

    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Enregistrer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(eleve);
    v->addWidget(sanction, 1);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(520, 480);
    Garde = new TGardeSaisie(this, {Memo1, JvValidateEdit1});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TEnregCD::~TEnregCD()
{
    // The test lets the dialog be destroyed when there is no data module.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// A parameter missing from the context reads as an empty string, so opening without a student
// leaves Matricule empty, which BitBtn1Click refuses. Label5 is changed only for an exclusion: the
// referral caption comes from the constructor, which holds because OuvrirPourEleve builds a new
// dialog at each opening.
void TEnregCD::Preparer(const TMenuContext& context, bool exclusion)
{
    const QVariantMap& p = context.Params;
    Matricule = p.value(QStringLiteral("Matricule")).toString();
    Exclusion = exclusion;
    Edit1->setText(Matricule + QStringLiteral(" -- ") + p.value(QStringLiteral("Nom")).toString() + QLatin1Char(' ') +
                   p.value(QStringLiteral("Prenom")).toString());
    const QDate naissance = p.value(QStringLiteral("DateNaissance")).toDate();
    // A missing or unreadable date gives an invalid QDate and shows as blank.
    Edit2->setText(naissance.isValid() ? naissance.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    Edit3->setText(p.value(QStringLiteral("LieuNaissance")).toString());
    Edit4->setText(p.value(QStringLiteral("CodeClasse")).toString());
    JvValidateEdit1->setValue(0);
    // Days belong to a referral only, so field and label are hidden together for an exclusion. The
    // sequence stays visible in both modes, since it is saved with either sanction.
    JvValidateEdit1->setVisible(!exclusion);
    Label7->setVisible(!exclusion);
    ComboBox1->setCurrentIndex(0);
    if (exclusion) Label5->setText(QStringLiteral("Exclusion définitive"));
    Memo1->clear();
    MenuOuverture::Legende(this, exclusion ? QStringLiteral(" - Enregistrement d'une sanction")
                                           : QStringLiteral(" -- Elève traduit au conseil de discipline"));
}

void TEnregCD::OuvrirPourEleve(const TMenuContext& context, bool exclusion)
{
    TEnregCD form(context.Owner);
    form.Preparer(context, exclusion);
    ShowModal(&form);
}

// Gathers the entry, saves it and reports the outcome. The save functions run their own
// transaction and raise after the rollback, so nothing is left to undo here.
void TEnregCD::BitBtn1Click()
{
    // Opened without a student (through its key rather than the student picker): nothing to save.
    if (Matricule.trimmed().isEmpty()) {
        MessageDlg(MessageAucunEleveChoisi, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TSaisieSanction s;
    s.Matricule = Matricule;
    s.Sequence = ComboBox1->currentText();
    // An exclusion carries no days, whatever the hidden field holds.
    s.Jours = Exclusion ? 0 : JvValidateEdit1->value();
    s.Motif = TexteMotif(Memo1->toPlainText());
    s.LibelleEleve = Edit1->text();
    s.CodeClasse = Edit4->text();
    TResultatSanction r;
    try {
        // Both exits of the catch path return, so r is set whenever the code below reads it.
        r = Exclusion ? EnregistrerExclusionDefinitive(s) : EnregistrerTraductionConseil(s);
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e, MessageOperationAnnulee, Exclusion ? TMsgDlgType::mtWarning : TMsgDlgType::mtError);
        return;
    }
    // Not an error: nothing was written. For a referral the user can pick another sequence and
    // save again; an exclusion is refused whatever the sequence, one per student being the rule.
    if (r == TResultatSanction::DejaEnregistree) {
        MessageDlg(Exclusion ? QStringLiteral("Elève déjà exclu.") : QStringLiteral("Sanction déjà enregistrée."), TMsgDlgType::mtWarning,
                   mbOK);
        return;
    }
    PlaySuccessSound();
    // The texts go to arg in one call, which replaces the markers in a single pass, so a "%2"
    // inside a name is not taken for a marker. With 0 days the referral message ends in "sans jour
    // d'exclusion", with 3 in "3 jour(s) d'exclusion".
    if (Exclusion)
        MessageDlg(QStringLiteral("Exclusion définitive enregistrée pour l'élève %1, classe %2 : l'élève n'apparaît plus dans les listes des "
                                  "élèves inscrits.")
                       .arg(s.LibelleEleve, s.CodeClasse),
                   TMsgDlgType::mtInformation, mbOK);
    else
        MessageDlg(QStringLiteral("Traduction au conseil de discipline enregistrée pour l'élève %1, classe %2, séquence %3 : %4.")
                       .arg(s.LibelleEleve, s.CodeClasse, s.Sequence,
                            s.Jours == 0 ? QStringLiteral("sans jour d'exclusion") : QStringLiteral("%1 jour(s) d'exclusion").arg(s.Jours)),
                   TMsgDlgType::mtInformation, mbOK);
    accept();
}
