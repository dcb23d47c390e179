/*
 * Runs the grid in which a class's hours of absence, total and justified, are typed for one
 * sequence and saved together. An opener calls either PreparerNouvellesAbsences, after which the
 * level, class, sequence and check box reload the grid through ChargerGrille, or
 * PreparerCorrections, which receives the rows and locks those choices. Save separates the two
 * modes and App tells the write which kind of entry it is. BitBtn1Click checks the rows, hands
 * them to EnregistrerAbsencesClasse and then marks both Grille and Garde as saved. The remaining
 * code decides when the keyboard moves to the grid.
 */
#include "enregabselU.h"

#include "CheminsMenu.h"
#include "Dialogs.h"
#include "DonneesAbsences.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GrilleHeures.h"
#include "GridList.h"
#include "ListeVide.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TAbscEleve::TAbscEleve(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AbscEleve"));
    auto liste = [this](const char* nom) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    ComboBoxNiveau = liste("ComboBoxNiveau");
    ComboBoxClasse = liste("ComboBoxClasse");
    ComboBoxSequence = liste("ComboBoxSequence");
    CheckBoxEleveEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxEleveEnRegle->setObjectName(QStringLiteral("CheckBoxEleveEnRegle"));
    CheckBoxEleveEnRegle->setChecked(true);
    SG1 = new QTableWidget(this);
    SG1->setObjectName(QStringLiteral("SG1"));
    Grille = new TGrilleHeures(SG1,
                               {QStringLiteral("Matricule"), QStringLiteral("Noms et Prénoms"), QStringLiteral("NB.Heure"),
                                QStringLiteral("NBH.Just")},
                               {80, 300, 100, 100}, QColor(0xD7, 0xEB, 0xFF));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Enregistrer"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(new QLabel(QStringLiteral("Niveau : "), this));
    haut->addWidget(ComboBoxNiveau, 1);
    haut->addWidget(new QLabel(QStringLiteral("Classe :"), this));
    haut->addWidget(ComboBoxClasse, 1);
    haut->addWidget(new QLabel(QStringLiteral("Séquence : "), this));
    haut->addWidget(ComboBoxSequence);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(CheckBoxEleveEnRegle);
    v->addWidget(SG1, 1);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtnFermer));
    resize(640, 560);
    setStyleSheet(QStringLiteral("TAbscEleve { background: #D7EBFF; }"));
    // Watches the grid alone: changing a list or the check box does not count as unsaved typing.
    Garde = new TGardeSaisie(this, {SG1});

    // pret_ is tested when the signal arrives, so the handlers stay quiet while the lists are
    // being filled.
    auto garde = [this](auto f) {
        return [this, f] {
            if (pret_) SansErreur(f);
        };
    };
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde([this] { ComboBoxNiveauChange(); }));
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde([this] { ChargerGrille(); }));
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, garde([this] { ChargerGrille(); }));
    connect(CheckBoxEleveEnRegle, &QCheckBox::toggled, this, garde([this] { ChargerGrille(); }));
    // A class or a sequence chosen in its drop-down list, or the check box clicked, refills the grid:
    // the keyboard goes to it. A list browsed with the keys or the wheel keeps it.
    for (QComboBox* c : {ComboBoxNiveau, ComboBoxClasse, ComboBoxSequence}) {
        // Both objects are watched because they receive different events: the view is shown when
        // the drop-down opens, while the closed list itself gets the keys and the wheel.
        c->installEventFilter(this);
        c->view()->installEventFilter(this);
        connect(c, &QComboBox::activated, this, [this, c] {
            // activated is also emitted for a choice made with the keys or the wheel. Only a
            // choice from the drop-down opened last moves the focus, and the mark is cleared so
            // that it serves once. Qt emits currentIndexChanged before activated, so the grid is
            // already refilled here.
            if (listeOuverte_ != c) return;
            listeOuverte_ = nullptr;
            ClavierALaGrille();
        });
    }
    // clicked follows toggled, so the new rows are in place when ClavierALaGrille counts them.
    connect(CheckBoxEleveEnRegle, &QCheckBox::clicked, this, [this] { ClavierALaGrille(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
}

TAbscEleve::~TAbscEleve()
{
    // Lowered before the objects behind the two lists are freed, so that a selection change
    // meanwhile does not start a reload that would read them.
    pret_ = false;
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    FreeItemObjects(ComboBoxClasse);
    FreeItemObjects(ComboBoxNiveau);
}

void TAbscEleve::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done here because ClavierALaGrille requires a visible window: the grid is filled before the
    // dialog is shown, when the focus could not yet be given.
    ClavierALaGrille();
}

// Records how a list is being used, and passes the event on to the base class. Opening the class
// list and clicking an item leaves listeOuverte_ on ComboBoxClasse, so the focus moves to the
// grid; turning the wheel over the closed list resets it to null, so the focus stays and browsing
// can go on.
bool TAbscEleve::eventFilter(QObject* watched, QEvent* event)
{
    for (QComboBox* c : {ComboBoxNiveau, ComboBoxClasse, ComboBoxSequence}) {
        if (watched == c->view() && event->type() == QEvent::Show) listeOuverte_ = c;
        else if (watched == c && (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)) listeOuverte_ = nullptr;
    }
    return QDialog::eventFilter(watched, event);
}

void TAbscEleve::ClavierALaGrille()
{
    // An empty grid does not take the focus, so the user stays on the lists to make another
    // choice.
    if (isVisible() && Grille->NombreLignes() > 0) SG1->setFocus(Qt::OtherFocusReason);
}

void TAbscEleve::PreparerNouvellesAbsences(int app)
{
    pret_ = false;
    // Set before ChargerGrille is called below, which does nothing when Save is false.
    Save = true;
    App = app;
    // The classes are those of the chosen level, the grid the students of the chosen class not
    // yet absent in the sequence.
    ListeVide::Signaler(ComboBoxClasse, ListeVide::Classes());
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    ListeVide::Attendre(SG1, ComboBoxClasse);
    ListeVide::Signaler(SG1, ListeVide::Contenu(QStringLiteral("Aucun élève à saisir : les absences déjà enregistrées se modifient dans ") +
                                                    CheminMenuConsultationAbsences + QStringLiteral(" ; les élèves s'inscrivent"),
                                                CheminMenuNouvelEleve, QStringLiteral("un élève")));
    MenuOuverture::Niveaux(ComboBoxNiveau);
    // The classes depend on the selected level, so the levels are filled first; without a level
    // the class list is emptied.
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        MenuOuverture::ClassesDuNiveau(ComboBoxClasse, n->GetCode());
    else
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    FillComboboxSequences(ComboBoxSequence);
    // Loads the grid explicitly, once: pret_ is still false, so filling the three lists has
    // triggered no reload.
    ChargerGrille();
    MenuOuverture::Legende(this, QStringLiteral(" - Enregistrer de nouvelles absences des élèves"));
    pret_ = true;
}

void TAbscEleve::PreparerCorrections(const QString& NomNiveau, const QString& LibelleClasse, const QString& Sequence,
                                     const QVector<TLigneHeures>& Lignes)
{
    pret_ = false;
    Save = false;
    App = 2;
    // Opened with no selection, then set by name. findText gives -1 for a name that is not in the
    // list, which leaves the level unselected.
    MenuOuverture::Niveaux(ComboBoxNiveau, false, -1);
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->findText(NomNiveau));
    // The level must be selected before this point, since its code determines the classes among
    // which LibelleClasse is looked up.
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        MenuOuverture::ClassesDuNiveau(ComboBoxClasse, n->GetCode(), -1);
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->findText(LibelleClasse));
    FillComboboxSequences(ComboBoxSequence);
    ComboBoxSequence->setCurrentIndex(ComboBoxSequence->findText(Sequence));
    // BitBtn1Click reads the class and the sequence from these lists again when saving. Locking
    // them keeps the rows received here tied to the class and sequence they were read for.
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxNiveau), static_cast<QWidget*>(ComboBoxClasse),
                       static_cast<QWidget*>(ComboBoxSequence), static_cast<QWidget*>(CheckBoxEleveEnRegle)})
        w->setEnabled(false);
    Grille->Remplir(Lignes);
    // Filling the grid is not typing: this sets the starting point from which Garde looks for
    // unsaved data.
    Garde->Enregistre();
    MenuOuverture::Legende(this, QStringLiteral(" - Modification des absences des élèves"));
    pret_ = true;
}

void TAbscEleve::Ouvrir(QWidget* owner)
{
    TAbscEleve form(owner);
    form.PreparerNouvellesAbsences(1);
    ShowModal(&form);
}

QString TAbscEleve::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

QString TAbscEleve::Sequence() const
{
    return ComboBoxSequence->currentText();
}

void TAbscEleve::ComboBoxNiveauChange()
{
    // Refilling the class list changes its selection and would call ChargerGrille each time,
    // perhaps with a class of the former level. pret_ is lowered meanwhile, then put back to its
    // earlier value, and the grid is loaded once at the end.
    const bool pret = pret_;
    pret_ = false;
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        MenuOuverture::ClassesDuNiveau(ComboBoxClasse, n->GetCode());
    else
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    pret_ = pret;
    ChargerGrille();
}

void TAbscEleve::ChargerGrille()
{
    // In corrections the rows came from the opener; reading the students without absences here
    // would replace them.
    if (!Save) return;
    // Emptied first, so that a missing class or sequence leaves no students of the previous choice
    // on screen.
    Grille->Vider();
    const QString classe = CodeClasse();
    if (!classe.isEmpty() && !Sequence().isEmpty())
        Grille->Remplir(ElevesSansAbsence(classe, Sequence(), CheckBoxEleveEnRegle->isChecked()));
    Garde->Enregistre();
}

void TAbscEleve::BitBtn1Click()
{
    if (Grille->NombreLignes() == 0) {
        MessageDlg(QStringLiteral("Aucun élève dans la grille : il n'y a rien à enregistrer."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // One copy serves both the check and the write, so what is saved is exactly what was checked.
    const QVector<TLigneHeures> lignes = Grille->Lignes();
    int ligne = -1;
    try {
        // Gives the first row index to correct, or a negative value when the rows are accepted; it
        // can also throw, and that message is shown as it is. With 4 hours of absence, 4 justified
        // hours pass and 5 are refused.
        ligne = LigneJustifieesExcessives(lignes);
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (ligne >= 0) {
        // Columns count from 0, so 3 is "NBH.Just", the cell to correct.
        Grille->SelectionnerCellule(ligne, 3);
        MessageDlg(QStringLiteral("Le nombre d'heures d'absence justifiées doit être <= au nombre d'heures d'absence total."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    TBilanGrilleHeures bilan;
    try {
        // The last argument is true for App 1 (opened from the menu) and false for App 2 (from the
        // consultation).
        bilan = EnregistrerAbsencesClasse(CodeClasse(), Sequence(), lignes, App == 1);
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        // Rows changed on another workstation: the grid shows them as they are now.
        if (auto* c = dynamic_cast<const EGrilleHeuresChangee*>(&e)) Grille->Reprendre(c->Lignes);
        MontrerEchecEcriture(e, MessageOperationAnnulee, TMsgDlgType::mtWarning);
        return;
    }
    // The rows stay on screen after the save, even for new absences: ChargerGrille is not called,
    // so the user can still see and adjust what was just recorded.
    Grille->Enregistree();
    Garde->Enregistre();
    PlaySuccessSound();
    MessageDlg(MessageGrilleEnregistree(QStringLiteral("Absences"), QStringLiteral("enregistrées"), ComboBoxClasse->currentText(),
                                        Sequence(), bilan),
               TMsgDlgType::mtInformation, mbOK);
}
