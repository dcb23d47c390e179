/*
 * Runs a three-page wizard that edits the end-of-year rules of a level, starting from its own
 * stored values or from those of another level. Ouvrir builds the form, Preparer fills the lists
 * and shows page 0, and one button then moves forward or saves depending on Etape. Leaving page 1
 * loads the source level into the fields through AfficherValeurs; saving on page 2 collects them
 * through Valeurs and hands them to the level data functions. The level written is the one held in
 * NiveauEdit, while source_ only remembers where the values came from.
 */
#include "ParametresNiveauU.h"

#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"
#include "StructureCommun.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// First entry of the exam list, at index 0; the code tests the index, not this text, to tell that
// no exam is chosen.
const QString kAucun = QStringLiteral("Aucun");

// Makes a whole-number field held between 0 and 99999. A stored value outside that range is
// brought to the nearest bound when it is shown, so 120000 appears as 99999.
QSpinBox* Entier(QWidget* parent, const char* name)
{
    auto* s = new TChampEntier(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 99999);
    return s;
}

// Same for a decimal field, with two decimals and the caller's upper bound: a stored 9.456 is
// shown, and then read back, as 9.46.
QDoubleSpinBox* Reel(QWidget* parent, const char* name, double max)
{
    auto* s = new TChampReel(parent);
    s->setObjectName(QLatin1String(name));
    s->setDecimals(2);
    s->setRange(0, max);
    return s;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Wizard

TParametresNiveau::TParametresNiveau(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParametresNiveau"));
    auto* pages = new QStackedWidget(this);

    // Each panel is created as a child of the stacked widget, and Montrer relies on it to find the
    // stack again from PanelAccueil.
    PanelAccueil = new QWidget(pages);
    CheckBox1 = new QCheckBox(QStringLiteral("Paramétrage Initial"), PanelAccueil);
    CheckBox2 = new QCheckBox(QStringLiteral("Paramétrage à partir de celui d'un autre niveau"), PanelAccueil);
    auto* a = new QVBoxLayout(PanelAccueil);
    a->addStretch(1);
    a->addWidget(CheckBox1);
    a->addWidget(CheckBox2);
    a->addStretch(1);

    PanelNiveau = new QWidget(pages);
    ComboBox2 = new QComboBox(PanelNiveau);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Both level lists accept typed text, so the name that leaves this page may match no level;
    // RefusParametresNiveau tells the user so before anything is saved.
    ComboBox2->setEditable(true);
    ComboBox3 = new QComboBox(PanelNiveau);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    auto* n = new QFormLayout(PanelNiveau);
    n->addRow(QStringLiteral("Niveau de base :"), ComboBox2);
    n->addRow(QStringLiteral("Sélectionner un niveau :"), ComboBox3);

    PanelDonne = new QWidget(pages);
    auto* g1 = new QGroupBox(PanelDonne);
    NiveauEdit = new QLineEdit(g1);
    NiveauEdit->setObjectName(QStringLiteral("NiveauEdit"));
    NiveauEdit->setReadOnly(true);
    ComboBox1 = new QComboBox(g1);
    ComboBoxExamenReqPassage = new QComboBox(g1);
    // The order matters: index 0 means required and index 1 not required, in ComboBox1Change,
    // Valeurs and AfficherValeurs alike.
    ComboBoxExamenReqPassage->addItems({QStringLiteral("Oui"), QStringLiteral("Non")});
    auto* f1 = new QFormLayout(g1);
    f1->addRow(QStringLiteral("Niveau d'étude "), NiveauEdit);
    f1->addRow(QStringLiteral("Examen :"), ComboBox1);
    f1->addRow(QStringLiteral("Succès à l'examen requis pour être promu en classe supérieure ?"), ComboBoxExamenReqPassage);
    auto* g2 = new QGroupBox(PanelDonne);
    AvertissementMaxJvValidateEdit = Entier(g2, "AvertissementMaxJvValidateEdit");
    RetardMaxJvValidateEdit = Entier(g2, "RetardMaxJvValidateEdit");
    AbsenceMaxJvValidateEdit = Entier(g2, "AbsenceMaxJvValidateEdit");
    BlameMaxJvValidateEdit = Entier(g2, "BlameMaxJvValidateEdit");
    ConsigneMaxJvValidateEdit = Entier(g2, "ConsigneMaxJvValidateEdit");
    JourExclusionMaxJvValidateEdit = Entier(g2, "JourExclusionMaxJvValidateEdit");
    RetenueMaxJvValidateEdit = Entier(g2, "RetenueMaxJvValidateEdit");
    // Averages are held to a scale of 20, while the payment field below goes up to 1e9.
    MoyenneMinExcluJvValidateEdit = Reel(g2, "MoyenneMinExcluJvValidateEdit", 20);
    AgeMaxJvValidateEdit = Entier(g2, "AgeMaxJvValidateEdit");
    MoyenneMinAdmiJvValidateEdit = Reel(g2, "MoyenneMinAdmiJvValidateEdit", 20);
    MinVersementJvValidateEdit = Reel(g2, "MinVersementJvValidateEdit", 1e9);
    auto* f2 = new QFormLayout(g2);
    f2->addRow(QStringLiteral("Nbr d'avertissements maximal :"), AvertissementMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Nbr d'heures de retard maximal :"), RetardMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Nbr d'heures d'absence maximal :"), AbsenceMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Nbr de blâmes maximal :"), BlameMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Nbr d'heures de consigne maximal :"), ConsigneMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Nbr de jours d'exclusion maximal :"), JourExclusionMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Nbr de retenues maximal :"), RetenueMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Moyenne minimale :"), MoyenneMinExcluJvValidateEdit);
    f2->addRow(QStringLiteral("Âge maximal :"), AgeMaxJvValidateEdit);
    f2->addRow(QStringLiteral("Moy. min. pour être admis :"), MoyenneMinAdmiJvValidateEdit);
    f2->addRow(QStringLiteral("Versement minimal pour avoir le bulletin :"), MinVersementJvValidateEdit);
    auto* d = new QVBoxLayout(PanelDonne);
    d->addWidget(g1);
    d->addWidget(g2);

    // The order of these three calls gives the pages the indexes 0, 1 and 2, which are also the
    // values of Etape. Inserting a page shifts them and means revising SuivantBitBtnClick and
    // PrecedentBitBtnClick.
    pages->addWidget(PanelAccueil);
    pages->addWidget(PanelNiveau);
    pages->addWidget(PanelDonne);

    PrecedentBitBtn = new QPushButton(QStringLiteral("&Précédent"), this);
    SuivantBitBtn = new QPushButton(QStringLiteral("&Suivant"), this);
    FermerBitBtn = new QPushButton(QStringLiteral("&Fermer"), this);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(PrecedentBitBtn);
    b->addWidget(SuivantBitBtn);
    b->addWidget(FermerBitBtn);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pages, 1);
    v->addLayout(b);
    resize(645, 417);
    // The parameters of the level, on the last page.
    Garde = new TGardeSaisie(this, {AvertissementMaxJvValidateEdit, RetardMaxJvValidateEdit, AbsenceMaxJvValidateEdit,
                                    BlameMaxJvValidateEdit, ConsigneMaxJvValidateEdit, JourExclusionMaxJvValidateEdit,
                                    RetenueMaxJvValidateEdit, MoyenneMinExcluJvValidateEdit, AgeMaxJvValidateEdit,
                                    MoyenneMinAdmiJvValidateEdit, MinVersementJvValidateEdit});

    // clicked and activated fire on the user's action, not on setChecked or setCurrentIndex. The
    // two check boxes can therefore set each other without looping, and AfficherValeurs has to set
    // the state of the exam fields itself.
    connect(CheckBox1, &QCheckBox::clicked, this, &TParametresNiveau::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TParametresNiveau::CheckBox2Click);
    connect(ComboBox1, &QComboBox::activated, this, &TParametresNiveau::ComboBox1Change);
    connect(SuivantBitBtn, &QPushButton::clicked, this, &TParametresNiveau::SuivantBitBtnClick);
    connect(PrecedentBitBtn, &QPushButton::clicked, this, &TParametresNiveau::PrecedentBitBtnClick);
    connect(FermerBitBtn, &QPushButton::clicked, this, &TParametresNiveau::FermerBitBtnClick);
}

TParametresNiveau::~TParametresNiveau()
{
    // The data module may already be gone when the form is destroyed at shutdown, hence the test.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Moves Etape and the visible page together; changing one without the other would make the forward
// button act for a page the user does not see.
void TParametresNiveau::Montrer(int etape)
{
    Etape = etape;
    auto* pages = static_cast<QStackedWidget*>(PanelAccueil->parentWidget());
    pages->setCurrentIndex(etape);
}

// Puts the wizard back to its starting state: page 0, neither box checked, lists read again from
// the database. The forward button stays disabled until a box is clicked, so page 1 is reached
// only once a choice is made.
void TParametresNiveau::Preparer()
{
    Montrer(0);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    for (QComboBox* c : {ComboBox2, ComboBox3}) {
        ListeVide::Signaler(c, ListeVide::Niveaux());
        c->clear();
    }
    for (const QString& nom : LireNomsNiveaux()) {
        ComboBox2->addItem(nom);
        ComboBox3->addItem(nom);
    }
    // With no level recorded the index is -1 and the text empty, which SuivantBitBtnClick answers
    // with a request to select a level.
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    ComboBox1->clear();
    // Added before the exams so that it keeps index 0 and every real exam has an index above 0.
    ComboBox1->addItem(kAucun);
    ComboBox1->addItems(LireNomsExamens());
    ComboBox1->setCurrentIndex(0);
    PrecedentBitBtn->setEnabled(false);
    SuivantBitBtn->setEnabled(false);
    FermerBitBtn->setEnabled(true);
}

void TParametresNiveau::Ouvrir(QWidget* owner)
{
    // The form lives on the stack: it is destroyed, and its destructor closes the data sets, as
    // soon as ShowModal returns.
    TParametresNiveau form(owner);
    form.Preparer();
    CenterForm(&form);
    MenuOuverture::Legende(&form, QStringLiteral(" - Paramètres des niveaux scolaires."));
    ShowModal(&form);
}

void TParametresNiveau::CheckBox1Click()
{
    // The two boxes work as a pair of radio buttons: unchecking one checks the other, so after the
    // first click exactly one is checked.
    CheckBox2->setChecked(!CheckBox1->isChecked());
    SuivantBitBtn->setEnabled(true);
}

void TParametresNiveau::CheckBox2Click()
{
    CheckBox1->setChecked(!CheckBox2->isChecked());
    SuivantBitBtn->setEnabled(true);
}

void TParametresNiveau::ComboBox1Change()
{
    const bool examen = ComboBox1->currentIndex() > 0;
    // Without an exam there is nothing to pass, so the answer is forced to "Non" and locked.
    // Choosing an exam unlocks it but keeps the answer already there.
    if (!examen) ComboBoxExamenReqPassage->setCurrentIndex(1);
    ComboBoxExamenReqPassage->setEnabled(examen);
}

// Counterpart of AfficherValeurs: a rule added to TParametresDuNiveau needs a line in both, or it
// would be saved with its default instead of the stored value.
TParametresDuNiveau TParametresNiveau::Valeurs() const
{
    TParametresDuNiveau p;
    p.NomExamen = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    // The requirement counts only with an exam, the same rule that LireParametresNiveau and
    // EnregistrerParametresNiveau apply.
    p.ExamenRequis = !p.NomExamen.isEmpty() && ComboBoxExamenReqPassage->currentIndex() == 0;
    p.AvertissementMax = AvertissementMaxJvValidateEdit->value();
    p.RetardMax = RetardMaxJvValidateEdit->value();
    p.AbsenceMax = AbsenceMaxJvValidateEdit->value();
    p.BlameMax = BlameMaxJvValidateEdit->value();
    p.ConsigneMax = ConsigneMaxJvValidateEdit->value();
    p.ExclusionTempMax = JourExclusionMaxJvValidateEdit->value();
    p.RetenueMax = RetenueMaxJvValidateEdit->value();
    p.AgeMax = AgeMaxJvValidateEdit->value();
    p.MoyenneMin = MoyenneMinExcluJvValidateEdit->value();
    p.MoyenneMinAdmi = MoyenneMinAdmiJvValidateEdit->value();
    p.VersementMin = MinVersementJvValidateEdit->value();
    return p;
}

void TParametresNiveau::AfficherValeurs(const TParametresDuNiveau& p)
{
    // Gives -1 for no exam and also for a name missing from the list; both fall in the first
    // branch, which shows "Aucun" with "Non" locked.
    const int examen = p.NomExamen.isEmpty() ? -1 : ComboBox1->findText(p.NomExamen, Qt::MatchExactly);
    if (examen <= 0) {
        ComboBox1->setCurrentIndex(0);
        ComboBoxExamenReqPassage->setCurrentIndex(1);
        ComboBoxExamenReqPassage->setEnabled(false);
    } else {
        ComboBox1->setCurrentIndex(examen);
        ComboBoxExamenReqPassage->setEnabled(true);
        ComboBoxExamenReqPassage->setCurrentIndex(p.ExamenRequis ? 0 : 1);
    }
    AvertissementMaxJvValidateEdit->setValue(p.AvertissementMax);
    RetardMaxJvValidateEdit->setValue(p.RetardMax);
    AbsenceMaxJvValidateEdit->setValue(p.AbsenceMax);
    BlameMaxJvValidateEdit->setValue(p.BlameMax);
    ConsigneMaxJvValidateEdit->setValue(p.ConsigneMax);
    JourExclusionMaxJvValidateEdit->setValue(p.ExclusionTempMax);
    RetenueMaxJvValidateEdit->setValue(p.RetenueMax);
    AgeMaxJvValidateEdit->setValue(p.AgeMax);
    MoyenneMinExcluJvValidateEdit->setValue(p.MoyenneMin);
    MoyenneMinAdmiJvValidateEdit->setValue(p.MoyenneMinAdmi);
    MinVersementJvValidateEdit->setValue(p.VersementMin);
}

// One button for three actions, chosen by Etape: go to the level page, load the values, or save
// them. The first two end with a return, so the code after them runs only on the last page.
void TParametresNiveau::SuivantBitBtnClick()
{
    if (Etape == 0) {
        // True when the values are to be copied from another level; only then is the base level
        // asked for.
        const bool autre = !CheckBox1->isChecked();
        ComboBox2->setVisible(autre);
        // The label belongs to the form layout, not to the list, and would stay on screen alone if
        // it were not hidden as well.
        if (QWidget* l = static_cast<QFormLayout*>(PanelNiveau->layout())->labelForField(ComboBox2)) l->setVisible(autre);
        PrecedentBitBtn->setEnabled(true);
        Montrer(1);
        return;
    }
    if (Etape == 1) {
        QString source;
        // Copying needs two names, the base level and the level to set. For an initial setting the
        // one level chosen plays both parts: with "5e" in ComboBox3, the source is "5e" as well.
        if (!CheckBox1->isChecked()) {
            if (ComboBox2->currentText().isEmpty())
                return void(MessageDlg(QStringLiteral("Veuillez sélectionner un niveau de base"), TMsgDlgType::mtWarning, mbOK));
            if (ComboBox3->currentText().isEmpty())
                return void(MessageDlg(QStringLiteral("Veuillez sélectionner un niveau à paramétrer"), TMsgDlgType::mtWarning, mbOK));
            source = ComboBox2->currentText();
        } else {
            if (ComboBox3->currentText().isEmpty())
                return void(MessageDlg(QStringLiteral("Veuillez sélectionner un niveau à paramétrer"), TMsgDlgType::mtWarning, mbOK));
            source = ComboBox3->currentText();
        }
        // From here on the target is this read-only text; the save reads it instead of ComboBox3.
        // Copying from "6e" to "5e" loads the values of "6e" under the title "5e".
        NiveauEdit->setText(ComboBox3->currentText());
        source_ = source;
        TParametresDuNiveau p;
        LireParametresNiveau(source, p);
        AfficherValeurs(p);
        // Called once the fields are filled, so that the loaded values, not those present before,
        // are what the guard takes as recorded.
        Garde->Enregistre();
        TQDataModule->CloseAllDataSet();
        SuivantBitBtn->setText(QStringLiteral("&Enregistrer"));
        // The values of a year that is not active can still be looked at, but saving them takes
        // the right to modify archives.
        SuivantBitBtn->setEnabled(Session().AnneeActive || Session().HasRight(QStringLiteral("MODIFIER_LES_ARCHIVES")));
        PrecedentBitBtn->setEnabled(true);
        Montrer(2);
        return;
    }
    if (MessageDlg(QStringLiteral("Confirmez-vous cette opération ?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    const TParametresDuNiveau p = Valeurs();
    // A first check outside the transaction, to answer with a plain warning.
    // EnregistrerParametresNiveau repeats it under lock, because the level or the exam may change
    // between the two.
    if (const QString r = RefusParametresNiveau(NiveauEdit->text(), p); !r.isEmpty()) {
        PlayFailureSound();
        MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString niveau = NiveauEdit->text();
    const bool enregistre = EnregistrerParametresNiveau(niveau, p);
    TQDataModule->CloseAllDataSet();
    // On failure the page keeps what was typed and the guard is not told of a save, so the user
    // can correct and try again.
    if (!enregistre) return;
    Garde->Enregistre();
    QString message = QStringLiteral("Les paramètres du niveau « %1 » ont été enregistrés").arg(niveau);
    // Mentioned only for a copy: setting "5e" from "6e" adds that the values come from "6e". Each
    // piece is formatted before being appended, so a percent sign in a level name is not taken for
    // a placeholder of a later piece.
    if (source_ != niveau) message += QStringLiteral(", repris du niveau « %1 »").arg(source_);
    message += QStringLiteral(" (examen : %1%2).")
                   .arg(p.NomExamen.isEmpty() ? QStringLiteral("aucun") : p.NomExamen,
                        p.ExamenRequis ? QStringLiteral(", réussite exigée pour le passage") : QString());
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

// Goes back one page without saving or clearing the lists, so the choices made there are still
// shown. The values on page 2 are read again from the source when the user moves forward.
void TParametresNiveau::PrecedentBitBtnClick()
{
    if (Etape == 1) {
        PrecedentBitBtn->setEnabled(false);
        Montrer(0);
    } else if (Etape == 2) {
        // The button returns to its moving role, since saving belongs to page 2 alone.
        SuivantBitBtn->setText(QStringLiteral("&Suivant"));
        PrecedentBitBtn->setEnabled(true);
        Montrer(1);
    }
}
