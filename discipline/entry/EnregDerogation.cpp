/*
 * Records a derogation for one student through a modal dialog, and answers whether a student has
 * averages for a sequence or for a whole term. OuvrirPourEleve builds the dialog, Preparer fills
 * it from the picker's parameters, and the chosen type decides whether a sequence or a minimum
 * average is asked for. BitBtn1Click checks the entry, looks for an identical derogation, asks for
 * two confirmations and only then writes. Every refusal, failure or "no" returns to the open
 * dialog with nothing reported as saved.
 */
#include "EnregDerogation.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesDerogations.h"
#include "DonneesDiscipline.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "QuestionFermeture.h"
#include "PlaceGardee.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"
#include "UniteFonctionReport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Exactly one average counts: 0 or 2 found both answer false.
bool HasMoyenneSequence(const QString& Matricule, const QString& Sequence)
{
    return NombreMoyennesSequence(Matricule, Sequence) == 1;
}

// Term t covers sequences 2t - 1 and 2t: term 1 gives 1 and 2, term 3 gives 5 and 6. Both must
// have their average; the second is not looked up when the first is missing. Text that is not a
// number converts to 0.
bool HasMoyennesTrimestre(const QString& CodeClasse, const QString& Matricule, const QString& Trimestre)
{
    const int t = Trimestre.trimmed().toInt();
    return HasMoyenneSequence(Matricule, QString::number(2 * t - 1)) && HasMoyenneSequence(Matricule, QString::number(2 * t));
}

TFormEnregDerogation::TFormEnregDerogation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormEnregDerogation"));
    auto champ = [this](const char* nom) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nom));
        e->setReadOnly(true);
        return e;
    };
    EditMatricule = champ("EditMatricule");
    Edit2 = champ("Edit2");
    Edit3 = champ("Edit3");
    auto* eleve = new QGroupBox(QStringLiteral("Elève"), this);
    auto* fe = new QFormLayout(eleve);
    fe->addRow(QStringLiteral("Matricule :"), EditMatricule);
    fe->addRow(QStringLiteral("Noms et Prénoms :"), Edit2);
    fe->addRow(QStringLiteral("Classe :"), Edit3);

    ComboBoxTypeDerogation = new QComboBox(this);
    ComboBoxTypeDerogation->setObjectName(QStringLiteral("ComboBoxTypeDerogation"));
    ComboBoxTypeDerogation->addItems(TypesDerogationSaisie);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    LimiterAuxColonnes({{Memo1, "derogation.motif"}});
    Label7 = new QLabel(QStringLiteral("Séquence :"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FillComboboxSequences(ComboBox1);
    // An average from 0 to 20, two decimals: a value refused is told and the field shows again
    // what it showed.
    MoyenneMinAdmiJvValidateEdit = new TChampNombre(this, 0, 20, 2, QStringLiteral("Moyenne"));
    // Starting value of each new dialog; Preparer does not reset it.
    MoyenneMinAdmiJvValidateEdit->setText(QStringLiteral("10"));
    MoyenneMinAdmiJvValidateEdit->setObjectName(QStringLiteral("MoyenneMinAdmiJvValidateEdit"));
    MoyenneMinAdmiJvValidateEdit->setVisible(false);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Enregistrer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Type :"), ComboBoxTypeDerogation);
    f->addRow(QStringLiteral("Motif :"), Memo1);
    // Sequence list and average field share one row, as ComboBoxTypeDerogationChange shows just
    // one of them at a time.
    auto* periode = new QHBoxLayout;
    periode->addWidget(ComboBox1);
    periode->addWidget(MoyenneMinAdmiJvValidateEdit);
    f->addRow(Label7, periode);
    auto* v = new QVBoxLayout(this);
    v->addWidget(eleve);
    v->addLayout(f, 1);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(520, 460);
    Garde = new TGardeSaisie(this, {Memo1, MoyenneMinAdmiJvValidateEdit});
    // The label of the period or average keeps the width of its longer caption: the fields
    // beside the labels stay in place when the type changes.
    GarderLargeur(Label7, {QStringLiteral("Séquence :"), QStringLiteral("Moyenne :")});
    // Connected after the fields are built: filling the empty type list already moves its index to
    // 0, and the handler uses ComboBox1, Label7 and the average field, created later than that
    // list.
    connect(ComboBoxTypeDerogation, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeDerogationChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormEnregDerogation::~TFormEnregDerogation()
{
    // As the dialog goes, the datasets are closed, provided the data module still exists.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormEnregDerogation::Preparer(const TMenuContext& context)
{
    const QVariantMap& p = context.Params;
    EditMatricule->setText(p.value(QStringLiteral("Matricule")).toString());
    Edit2->setText(p.value(QStringLiteral("Nom")).toString() + QLatin1Char(' ') + p.value(QStringLiteral("Prenom")).toString());
    Classe = p.value(QStringLiteral("CodeClasse")).toString();
    Edit3->setText(Classe);
    ComboBoxTypeDerogation->setCurrentIndex(0);
    // Called by hand because setCurrentIndex sends no signal when the index is already 0, as it is
    // in a new dialog; the caption and visible field would otherwise not follow the first type.
    ComboBoxTypeDerogationChange();
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setEnabled(true);
    Memo1->clear();
    // MaximumMoyenne receives the minimum average of the class's level and serves here for the
    // tooltip alone; the limits applied to the entry stay 0 and 20, so a value under that minimum
    // is accepted.
    MaximumMoyenne = MoyenneMinNiveauClasse(Classe);
    MoyenneMinAdmiJvValidateEdit->setToolTip(QStringLiteral("Entre 0 et 20 (minimum du niveau : %1)").arg(QLocale().toString(MaximumMoyenne)));
    TQDataModule->CloseAllDataSet();
    MenuOuverture::Legende(this, QStringLiteral(" - Enregistrement d'une dérogation"));
}

void TFormEnregDerogation::OuvrirPourEleve(const TMenuContext& context)
{
    TFormEnregDerogation form(context.Owner);
    form.Preparer(context);
    ShowModal(&form);
}

// Three cases: a minimum average swaps the sequence list for the average field and changes the
// caption; a sequential ranking shows the list enabled; another type shows it greyed.
void TFormEnregDerogation::ComboBoxTypeDerogationChange()
{
    const QString type = ComboBoxTypeDerogation->currentText();
    const bool moyenne = type == DerogationMoyenneMinimale;
    ComboBox1->setVisible(!moyenne);
    ComboBox1->setEnabled(type == DEROGATION_CLASSEMENT_SEQUENTIEL);
    MoyenneMinAdmiJvValidateEdit->setVisible(moyenne);
    Label7->setText(moyenne ? QStringLiteral("Moyenne :") : QStringLiteral("Séquence :"));
}

// The checks go from cheapest to most costly: student, reason, average, then the database lookup,
// and last the questions to the user.
void TFormEnregDerogation::BitBtn1Click()
{
    TSaisieDerogation s;
    s.Matricule = EditMatricule->text();
    // Opened without a student (through its key rather than the student picker): nothing to save.
    if (s.Matricule.trimmed().isEmpty()) {
        Refuser(MessageAucunEleveChoisi);
        return;
    }
    s.CodeClasse = Classe;
    s.Type = ComboBoxTypeDerogation->currentText();
    // Read for every type, even with the list hidden or greyed; the lookup below passes it with
    // the type through SessionDerogation.
    s.Sequence = ComboBox1->currentText();
    // Trimmed first, so a reason made only of spaces or line breaks counts as empty.
    if (Memo1->toPlainText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Le motif est obligatoire pour la dérogation."));
        return;
    }
    s.Motif = TexteMotif(Memo1->toPlainText());
    // Judged for this type alone, as the field is hidden for the others. Juger also delivers the
    // number into s.MoyenneMinimale, which the save and the final message use.
    if (s.Type == DerogationMoyenneMinimale) {
        // Typed with "," or ".", whatever the workstation's separator.
        if (MoyenneMinAdmiJvValidateEdit->Juger(s.MoyenneMinimale) != TRefusNombre::Aucun) {
            ShowMessage(QStringLiteral("La moyenne minimale doit être un nombre compris entre 0 et 20."));
            MoyenneMinAdmiJvValidateEdit->Reprendre();
            return;
        }
    }
    try {
        // Looked up before the confirmations, so the user is not asked to confirm an entry that
        // would be refused. An error in the lookup also stops here, before any write.
        if (DerogationExiste(s.Matricule, s.Type, SessionDerogation(s.Type, s.Sequence))) {
            TQDataModule->CloseAllDataSet();
            ShowMessage(QStringLiteral("Cette dérogation est déjà enregistrée."));
            return;
        }
    } catch (const std::exception& e) {
        ShowMessage(ExceptionMessage(e));
        return;
    }
    if (MessageDlg(QStringLiteral("Voulez-vous vraiment enregistrer cette dérogation?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // The default button is No, so pressing Enter out of habit does not record something that
    // cannot be cancelled.
    if (MessageDlgDefaut(QStringLiteral("Cette opération est irréversible\r\nVous ne pourrez plus l'annuler"), TMsgDlgType::mtConfirmation,
                         mbYesNo, mbNo) != mrYes)
        return;
    try {
        // Failure is known here only by an exception; passing this line means the derogation is
        // saved.
        EnregistrerDerogation(s);
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e, MessageOperationAnnulee, TMsgDlgType::mtError, true);
        return;
    }
    PlaySuccessSound();
    // Over the form, before it closes: the student, the derogation and for which period or average.
    QString quoi = s.Type;
    // A minimum average of 9.5 adds " : 9,50" under a French locale, a sequential ranking for
    // sequence 3 adds ", séquence 3", and another type stands alone.
    if (s.Type == DerogationMoyenneMinimale)
        quoi += QStringLiteral(" : %1").arg(QLocale().toString(s.MoyenneMinimale, 'f', 2));
    else if (s.Type == DEROGATION_CLASSEMENT_SEQUENTIEL)
        quoi += QStringLiteral(", séquence %1").arg(s.Sequence);
    MessageDlg(QStringLiteral("Dérogation enregistrée pour l'élève %1 - %2 (classe %3) : %4.")
                   .arg(s.Matricule, Edit2->text().trimmed(), Edit3->text().trimmed(), quoi),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}
