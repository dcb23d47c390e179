/*
 * Produces the transcripts of one evaluation for each student of a class and sends them to a
 * preview, a printer or one merged PDF. The class and sequence lists drive the evaluation list
 * through LoadListeDevoir, and chargement_ silences that link while lists are filled or freed.
 * PrintClassReport settles all choices first (class, evaluation, students, minimum mark, folder or
 * printer), computes the class statistics once, then loops over the students. FichierResultat
 * holds a path only after a PDF run whose merge succeeded.
 */
#include "SelectClasseBulletinEvaluation.h"

#include "BulletinEvaluationGolden.h"
#include "CartesBulletin.h"
#include "ChoixBulletin.h"
#include "Dialogs.h"
#include "DonneesReleveEvaluation.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "PdfUtils.h"
#include "ReportRender.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFunctionsBulletin.h"
#include "selectelv_bul_evaluationU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

// Trims the ends, then replaces each forbidden or control character one for one, so the length
// stays that of the trimmed text: " Test 1/2 " becomes "Test 1_2". Different titles can give the
// same name, as "1/2" and "1:2" both become "1_2". An empty text stays empty.
QString NomFichierSur(const QString& Texte)
{
    QString r = Texte.trimmed();
    for (QChar& c : r)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return r;
}

TSelectClasseBulletinEvaluationForm::TSelectClasseBulletinEvaluationForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectClasseBulletinEvaluationForm"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxSequence = new QComboBox(this);
    ComboBoxDevoir = new QComboBox(this);
    auto* boite = new QGroupBox(QStringLiteral("Destination"), this);
    auto* bl = new QHBoxLayout(boite);
    RadioGroupDestination = new QButtonGroup(this);
    auto* imprimante = new QRadioButton(QStringLiteral("Imprimante"), boite);
    auto* pdf = new QRadioButton(QStringLiteral("PDF"), boite);
    // PrintClassReport tests these ids: 1 means PDF, anything else goes to the preview or the
    // printer.
    RadioGroupDestination->addButton(imprimante, 0);
    RadioGroupDestination->addButton(pdf, 1);
    imprimante->setChecked(true);
    bl->addWidget(imprimante);
    bl->addWidget(pdf);
    CheckBoxAppercu = new QCheckBox(QStringLiteral("Aperçu"), this);
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement = new QCheckBox(QStringLiteral("Eff=Elv en rgl"), this);
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckSectionAnglophone = CaseMatieresReussies(this);
    JvValidateEditMinAvrgMark = ChampNoteMinimale(this);
    auto* imprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    form->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    form->addRow(QStringLiteral("Evaluation :"), ComboBoxDevoir);
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBoxAppercu);
    options->addWidget(CheckBoxElevesEnRegleUniquement);
    options->addWidget(CheckSectionAnglophone);
    options->addWidget(JvValidateEditMinAvrgMark);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(imprimer);
    boutons->addWidget(fermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(boite);
    v->addLayout(options);
    v->addLayout(boutons);
    // A change of class reloads the evaluations too, so that the list never offers another class's.
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) LoadListeDevoir(); });
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) LoadListeDevoir(); });
    connect(CheckSectionAnglophone, &QCheckBox::clicked, this, [this] { CheckSectionAnglophoneClick(); });
    connect(imprimer, &QPushButton::clicked, this, &TSelectClasseBulletinEvaluationForm::PrintClassReport);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectClasseBulletinEvaluationForm::~TSelectClasseBulletinEvaluationForm()
{
    // Emptying the lists can change their current index and so fire the handlers connected in the
    // constructor. The flag keeps them from reloading evaluations in a dialog that is being
    // destroyed.
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

void TSelectClasseBulletinEvaluationForm::Preparer()
{
    // A combo box that receives its first item moves from index -1 to 0 and signals it. Without
    // the flag, filling the classes could load evaluations before the sequences are there; instead
    // one load follows when both lists are ready.
    chargement_ = true;
    MenuOuverture::Legende(this, QStringLiteral(" - Relevés de notes d'une évaluation par classe"));
    MenuOuverture::Classes(ComboBoxClasse);
    FillComboboxSessions(ComboBoxSequence, 0);
    chargement_ = false;
    LoadListeDevoir();
}

void TSelectClasseBulletinEvaluationForm::Ouvrir(QWidget* owner)
{
    TSelectClasseBulletinEvaluationForm f(owner);
    f.Preparer();
    ShowModal(&f);
}

void TSelectClasseBulletinEvaluationForm::LoadListeDevoir()
{
    ChargerDevoirsClasseSequence(ComboBoxDevoir, ComboBoxClasse, ComboBoxSequence);
}

void TSelectClasseBulletinEvaluationForm::CheckSectionAnglophoneClick()
{
    BasculerNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark);
}

// Runs in the user's thread of control from checks to final message. Each failed check returns
// before the first transcript is made, so a bad choice never leaves half a class printed.
void TSelectClasseBulletinEvaluationForm::PrintClassReport()
{
    // Cleared first, so that a run that stops early does not leave the path of the former one.
    FichierResultat.clear();
    auto* selection = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!selection) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    auto* devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    if (!devoir) {
        MessageDlg(QStringLiteral("Aucune évaluation n'est paramétrée pour cette classe et cette séquence."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString code = selection->GetCode();
    const bool enRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    const QStringList matricules = LireMatriculesReleveEvaluation(code, enRegle);
    if (matricules.isEmpty()) {
        MessageDlg(QStringLiteral("Aucun élève en règle dans cette classe."), TMsgDlgType::mtError, mbOK);
        TQDataModule->CloseAllDataSet();
        return;
    }
    // The mark starts at -1 and goes into r.NoteMinimale as LireNoteMinimaleBulletin leaves it.
    // The error text is handed to that function, so a false result simply ends the run here.
    double noteMin = -1;
    if (!LireNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark, QStringLiteral("La note minimale est incorrecte."),
                                  noteMin))
        return;
    TReleveEvaluation r;
    r.Annee = Session().Annee;
    r.Sequence = ComboBoxSequence->currentText();
    // The sequence number counts from one: the first entry, index 0, gives 1.
    r.NumeroSequence = ComboBoxSequence->currentIndex() + 1;
    r.Evaluation = devoir->GetIntitule();
    r.MoyenneAdmission = MoyenneAdmissionClasse(code);
    r.NoteMinimale = noteMin;
    r.MatieresReussies = CheckSectionAnglophone->isChecked();
    r.EnRegle = enRegle;
    // r.Classe is a bare pointer to this object, so the object has to live until the last
    // transcript is done. It is separate from the one the combo box holds.
    std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(code));
    r.Classe = classe.get();

    const bool pdf = RadioGroupDestination->checkedId() == 1;
    std::unique_ptr<TPdfBatch> lot;
    QString resultat;
    if (pdf) {
        // The folder is asked for before any transcript is made; an empty answer ends the run.
        const QString dossier = SelectDirectory(QStringLiteral("Enregistrer le fichier dans le repertoire : "), QString());
        if (dossier.isEmpty()) {
            MessageDlg(QStringLiteral("Impossible d'ouvrir le répertoire sélectionné."), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        try {
            // lot exists only for a PDF run; a failure to create it surfaces as an exception and
            // ends the run with a message.
            lot = std::make_unique<TPdfBatch>(QStringLiteral("BULLETINS_EVALUATON_") + code);
        } catch (const std::exception&) {
            MessageDlg(QStringLiteral("Impossible de créer le répertoire temporaire."), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        // Both parts are cleaned because a slash in a title would otherwise be read as a folder.
        // Evaluation "Devoir 1/2" and class "6A" give "Bulletins_Evaluation_Devoir 1_2_6A.pdf".
        resultat = QDir(dossier).filePath(QStringLiteral("Bulletins_Evaluation_") + NomFichierSur(r.Evaluation) + QLatin1Char('_') +
                                          NomFichierSur(code) + QStringLiteral(".pdf"));
    }
    // Computed once before the loop and passed to each transcript, since these figures belong to
    // the class and not to one student.
    const TStatBulletin stat = CalcStatBulletinEvaluation(code, r.Evaluation, r.Sequence, enRegle, r.MoyenneAdmission);
    const bool apercu = CheckBoxAppercu->isChecked();
    // Printing without preview: the printer is chosen once for the whole class.
    std::unique_ptr<QPrinter> imprimante;
    if (!pdf && !apercu) {
        imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A false result ends the run before anything is printed.
        if (!QRChoosePrinter(*imprimante, QSizeF(210, 297))) return;
    }
    {
        // The enclosing block ends the life of the progress display before the merge and the
        // closing message.
        TProgression progression(QStringLiteral("Relevés de notes de la classe ") + code, int(matricules.size()));
        for (int i = 0; i < matricules.size(); ++i) {
            // Files named by running number first: the folder sorts in the order of the list too.
            const QString nom = QString::asprintf("%06d_", i + 1) + matricules[i];
            // The lambda receives the form of one student and decides where it goes. The PDF
            // choice is tested first, so the preview box has no effect on it. The last branch may
            // use imprimante because it was created under exactly the same condition: neither PDF
            // nor preview.
            ImprimerReleveEvaluation(r, stat, matricules[i], [&](TBulletinEvaluationGoldenForm& f) {
                if (pdf) lot->Export(nom, f.QuickRepGolden);
                else if (apercu) f.QuickRepGolden->PreviewModal();
                else f.QuickRepGolden->Print(*imprimante);
            });
            progression.Etape(i + 1, int(matricules.size()), matricules[i]);
        }
    }
    if (pdf) {
        try {
            lot->Merge(resultat);
        } catch (const std::exception& e) {
            MessageDlg(QStringLiteral("Les relevés n'ont pas pu être réunis en un seul fichier.\r\n") + ExceptionMessage(e),
                       TMsgDlgType::mtError, mbOK);
            return;
        }
        // Reached only when Merge did not throw; after a failed merge the path stays empty.
        FichierResultat = resultat;
        const QFileInfo fichier(resultat);
        // All seven values go through a single arg call, which replaces the markers in one pass.
        // With chained calls, a title containing "%3" would be taken for a marker.
        MessageDlg(QStringLiteral("%1 relevé(s) de notes de l'évaluation « %2 » (séquence %3) de la classe %4%5 enregistré(s) dans le "
                                  "fichier « %6 » du dossier « %7 ».")
                       .arg(QString::number(matricules.size()), r.Evaluation, r.Sequence, code,
                            enRegle ? QStringLiteral(" (élèves en règle)") : QString(), fichier.fileName(),
                            QDir::toNativeSeparators(fichier.absolutePath())),
                   TMsgDlgType::mtInformation, mbOK);
    }
}

void RegisterSelectClasseBulletinEvaluation()
{
    MenuRegistry::Register(QStringLiteral("EtatEtImpressionBulletinsvaluationsParclasse"),
                           [](const TMenuContext& context) { TSelectClasseBulletinEvaluationForm::Ouvrir(context.Owner); });
}
