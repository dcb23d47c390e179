/*
 * Records the total and justified absence hours of one student for one sequence. OuvrirPourEleve
 * takes the student from the menu context, passes him to Preparer and runs the dialog modally. The
 * save button hands the values to EnregistrerAbsenceEleve and turns its result into a message.
 * Only a recorded absence closes the dialog from there; after a refusal or an error it stays open
 * with the hours as typed.
 */
#include "absenceelvpart.h"

#include "Dialogs.h"
#include "DonneesAbsences.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TAbscElvPart::TAbscElvPart(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AbscElvPart"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    FillComboboxSequences(ComboBox1);
    auto heures = [this](const char* nom) {
        auto* s = new TChampEntier(this);
        s->setObjectName(QLatin1String(nom));
        s->setRange(0, 9999);
        return s;
    };
    JvValidateEdit1 = heures("JvValidateEdit1");
    JvValidateEdit2 = heures("JvValidateEdit2");
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Enregistrer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Séquence :"), ComboBox1);
    f->addRow(QStringLiteral("Nombre d'heures :"), JvValidateEdit1);
    f->addRow(QStringLiteral("NBH. Justifiées :"), JvValidateEdit2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    // Built after the two hour fields because it receives their pointers. The sequence is not
    // among the watched fields.
    Garde = new TGardeSaisie(this, {JvValidateEdit1, JvValidateEdit2});
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TAbscElvPart::~TAbscElvPart()
{
    // The data module is a global pointer that may be null by the time the dialog is destroyed.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Goes back to the first sequence but leaves the hour fields untouched. An empty name is accepted:
// the messages then show the matricule alone.
void TAbscElvPart::Preparer(const QString& matricule, const QString& nom)
{
    Matricule = matricule;
    NomEleve = nom;
    ComboBox1->setCurrentIndex(0);
    MenuOuverture::Legende(this, QStringLiteral(" -- Enregistrer des heures d'absence"));
}

void TAbscElvPart::OuvrirPourEleve(const TMenuContext& context)
{
    TAbscElvPart form(context.Owner);
    const QVariantMap& p = context.Params;
    // Trimming removes the joining space when the name or the first name is missing; with both
    // missing the result is empty, which BitBtn1Click relies on to fall back to the matricule.
    form.Preparer(p.value(QStringLiteral("Matricule")).toString(),
                  (p.value(QStringLiteral("Nom")).toString() + QLatin1Char(' ') + p.value(QStringLiteral("Prenom")).toString()).trimmed());
    ShowModal(&form);
}

void TAbscElvPart::BitBtn1Click()
{
    // Opened without a student (through its key rather than the student picker): nothing to save.
    if (Matricule.trimmed().isEmpty()) {
        Refuser(MessageAucunEleveChoisi);
        return;
    }
    const QString sequence = ComboBox1->currentText();
    const int heures = JvValidateEdit1->value(), justifiees = JvValidateEdit2->value();
    // Gives "M12 -- NOM Prénom" for a student M12 with a name, and "M12" without one.
    const QString eleve = NomEleve.isEmpty() ? Matricule : Matricule + QStringLiteral(" -- ") + NomEleve;
    TResultatAbsence r;
    try {
        r = EnregistrerAbsenceEleve(Matricule, sequence, heures, justifiees);
    } catch (const std::exception& e) {
        // The data sets are closed before the message box, which would otherwise hold them open
        // until the user answers. The return leaves the dialog ready for another try.
        TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e, MessageOperationAnnulee, TMsgDlgType::mtWarning);
        return;
    }
    // The checks on the hours are made by EnregistrerAbsenceEleve, not here. For instance, 2 hours
    // in total with 5 justified breaks the rule that the total must be at least the justified
    // hours.
    switch (r) {
    case TResultatAbsence::JustifieesExcessives:
        Refuser(QStringLiteral("Le nombre d'heures d'absence total doit être >= au nombre d'heures d'absence justifiées."));
        return;
    case TResultatAbsence::DejaEnregistree: Refuser(QStringLiteral("Absence déjà enregistrée.")); return;
    case TResultatAbsence::Aucune:
        MessageDlg(QStringLiteral("Rien n'a été enregistré pour l'élève %1 : le nombre d'heures d'absence est 0.").arg(eleve),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    // The one case that goes on to the success message; each of the others returns.
    case TResultatAbsence::Enregistree: break;
    }
    PlaySuccessSound();
    MessageDlg(QStringLiteral("Absence enregistrée pour l'élève %1, séquence %2 : %3 heure(s) dont %4 justifiée(s).")
                   .arg(eleve, sequence, QString::number(heures), QString::number(justifiees)),
               TMsgDlgType::mtInformation, mbOK);
    JvValidateEdit1->setValue(0);
    JvValidateEdit2->setValue(0);
    accept();
}
