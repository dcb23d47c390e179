/*
 * Lets the user pick a class, a sequence, an evaluation title and a student, opens that student's
 * marks for the title, then has his averages recomputed. Preparer must run before the dialog is
 * shown: it fills the lists while pret_ is false, so their handlers stay quiet, then makes the
 * first load itself. After that, a change of class or of search text reloads both the students and
 * the titles. Rafraichirtab keeps the students in eleves_ in the order of the grid's rows, and
 * CreerSaisie turns a row back into a student through that order.
 */
#include "EleveSequenceU.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "saisienotepartU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

// Indexed by grid column, so the order must stay that of the headers given to CreerGrilleListe in
// the constructor.
const QStringList TEleveSequence::GridFields{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom")};

TEleveSequence::TEleveSequence(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("EleveSequence"));
    const auto liste = [this](const char* nom) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    ComboBoxClasse = liste("ComboBoxClasse");
    ComboBoxSequence = liste("ComboBoxSequence");
    ComboBoxEvaluation = liste("ComboBoxEvaluation");
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    Majuscules(Edit1);
    Edit1->setMaxLength(40);
    CheckBoxEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxEnRegle->setObjectName(QStringLiteral("CheckBoxEnRegle"));
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)")});
    DBGrid1->setColumnWidth(0, 80);
    DBGrid1->setColumnWidth(1, 300);
    DBGrid1->setColumnWidth(2, 210);
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background: #A6CAF0; }"));
    DBGrid1->installEventFilter(this);
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Classe : "), this), 0, 0);
    g->addWidget(ComboBoxClasse, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Séquence : "), this), 0, 2);
    g->addWidget(ComboBoxSequence, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Evaluation :"), this), 1, 0);
    g->addWidget(ComboBoxEvaluation, 1, 1, 1, 3);
    auto* filtres = new QHBoxLayout;
    filtres->addWidget(RadioGroup1);
    filtres->addWidget(recherche, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(filtres);
    v->addWidget(DBGrid1, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(CheckBoxEnRegle);
    bas->addStretch();
    bas->addWidget(BitBtnFermer);
    v->addLayout(bas);
    resize(640, 560);

    const auto recharger = [this] {
        if (!pret_) return;
        SansErreur([this] {
            Rafraichirtab();
            LoadCOmboboxEvaluation();
        });
    };
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, recharger);
    connect(Edit1, &QLineEdit::textChanged, this, recharger);
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) SansErreur([this] { LoadCOmboboxEvaluation(); });
    });
    // Qt emits clicked for a user's action and not for setChecked, so the box set by Preparer
    // starts no load.
    connect(CheckBoxEnRegle, &QCheckBox::clicked, this, [this] {
        if (pret_) SansErreur([this] { Rafraichirtab(); });
    });
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { SansErreur([this, c] { DBGrid1TitleClick(c); }); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { DBGrid1DblClick(row); });
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TEleveSequence::~TEleveSequence()
{
    // Lowered before the class list is freed: a change of its current index would otherwise run
    // the reload during destruction. The child widgets still exist here, as Qt deletes them in the
    // base destructor.
    pret_ = false;
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

bool TEleveSequence::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one of the numeric pad. Returning true consumes the
        // key, which would otherwise reach the dialog, where Enter clicks the default button if
        // there is one.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGrid1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEleveSequence::Preparer()
{
    const TLoginState& s = Session();
    pret_ = false;
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    // The students and the assignments are those of the chosen class.
    ListeVide::Attendre(DBGrid1, ComboBoxClasse);
    ListeVide::Attendre(ComboBoxEvaluation, ComboBoxClasse);
    ListeVide::Signaler(ComboBoxEvaluation, ListeVide::Evaluations());
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), false);
    // With no class the index is -1, CodeClasse gives an empty string, and both loaders stop
    // before any read.
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    FillComboboxSessions(ComboBoxSequence, 1);
    CocherCritere(RadioGroup1Items, 0);
    Edit1->setMaxLength(40);
    Edit1->setVisible(true);
    ViderSansRecherche(Edit1);
    CheckBoxEnRegle->setChecked(s.SaisirUniquementLesNotesDesElevesEnRegle);
    MenuOuverture::Legende(this, QStringLiteral(" - Liste des élèves inscrits"));
    // Raised only once every list and criterion is set; raised earlier, each of the settings above
    // could start a load with half of the choices made.
    pret_ = true;
    // As a change of the search text.
    SansErreur([this] {
        Rafraichirtab();
        LoadCOmboboxEvaluation();
    });
}

void TEleveSequence::Ouvrir(QWidget* owner)
{
    TEleveSequence form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

QString TEleveSequence::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TEleveSequence::Rafraichirtab()
{
    const QString classe = CodeClasse();
    // An empty code means that no class is selected.
    if (classe.isEmpty()) return;
    TFiltreEleves f;
    f.Classe = classe;
    f.EnRegleUniquement = CheckBoxEnRegle->isChecked();
    f.ParMatricule = RadioGroup1Items->checkedId() == 1;
    f.Recherche = Edit1->text();
    f.Trich = Trich;
    f.Trisens = Trisens;
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Eleves(), f.Recherche));
    eleves_ = LireElevesClasse(f);
    // Holds the grid's own signals until the method returns, selection of the first row included.
    // The display still follows, because the view listens to its model, which is not blocked.
    const QSignalBlocker bloque(DBGrid1);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(eleves_.size()));
    // Row r must show eleves_[r]: CreerSaisie uses the row number as an index. Sorting is
    // therefore done by the read, through Trich and Trisens, and not by the table itself.
    for (int r = 0; r < eleves_.size(); ++r) {
        const QStringList textes{eleves_[r].Matricule, eleves_[r].Nom, eleves_[r].Prenom};
        for (int c = 0; c < textes.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(textes[c]));
    }
    // A current row lets Enter open the first student without a click.
    if (!eleves_.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

void TEleveSequence::LoadCOmboboxEvaluation()
{
    // Cleared before the class is tested, so that without a class no title of another one stays on
    // offer.
    ComboBoxEvaluation->clear();
    const QString classe = CodeClasse();
    if (classe.isEmpty()) return;
    ComboBoxEvaluation->addItems(TitresEvaluation(classe, ComboBoxSequence->currentText()));
    ComboBoxEvaluation->setCurrentIndex(ComboBoxEvaluation->count() > 0 ? 0 : -1);
}

void TEleveSequence::RadioGroup1Click()
{
    // The limits match the search rule described for LireElevesClasse: 1 to 5 characters of a
    // matricule are a prefix and the 6th makes it whole; a name becomes whole at 40.
    Edit1->setMaxLength(RadioGroup1Items->checkedId() == 1 ? 6 : 40);
    // Clearing a box that holds text emits textChanged, and that signal reloads the list under the
    // new criterion, hence no direct call here.
    Edit1->clear();
}

void TEleveSequence::DBGrid1TitleClick(int colonne)
{
    if (colonne < 0 || colonne >= GridFields.size()) return;
    // A click on "Prénom(s)", column 2, passes pnom. The directions are given in the lower case
    // that TFiltreEleves expects.
    BasculerTri(Trich, Trisens, GridFields[colonne], QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

TSaisieNotePart* TEleveSequence::CreerSaisie(int row)
{
    if (row < 0) row = DBGrid1->currentRow();
    if (row < 0 || row >= eleves_.size()) {
        MessageDlg(QStringLiteral("Aucun élève sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return nullptr;
    }
    // A reference into eleves_: the list must not be reloaded before the last use of e below.
    const TEleveNotes& e = eleves_[row];
    const QString classe = CodeClasse();
    const QString sequence = ComboBoxSequence->currentText();
    const QString titre = ComboBoxEvaluation->currentText();
    QList<TLigneNoteEleve> lignes;
    bool existe = false;
    // Both reads share one SansErreur. A failure gives null without the warning below; a title
    // that no subject has leaves lignes unread and does get that warning.
    if (!SansErreur([&] {
            existe = EvaluationExiste(classe, sequence, titre);
            if (existe) lignes = LireNotesEleve(classe, sequence, titre, e.Matricule);
        }))
        return nullptr;
    if (!existe) {
        MessageDlg(QStringLiteral("Aucune note saisie en ") + classe + QStringLiteral(" pour la séquence ") + sequence,
                   TMsgDlgType::mtWarning, mbOK);
        return nullptr;
    }
    // Owned by this dialog as its Qt parent until the caller takes it. DBGrid1DblClick holds it in
    // a unique_ptr, and deleting it there also removes it from the parent.
    auto* f = new TSaisieNotePart(this);
    f->Mat = e.Matricule;
    f->Seq = sequence;
    f->Classe = classe;
    f->Eleve = e.Matricule + QStringLiteral(" -- ") + e.Nom + QLatin1Char(' ') + e.Prenom;
    f->Titre = titre;
    // Charger receives the lines alone, so the student, the class, the sequence and the title are
    // set first.
    f->Charger(lignes);
    return f;
}

void TEleveSequence::DBGrid1DblClick(int row)
{
    if (row < 0) row = DBGrid1->currentRow();
    std::unique_ptr<TSaisieNotePart> f(CreerSaisie(row));
    if (!f) return;
    CenterForm(f.get());
    ShowModal(f.get());
    // Copied out because the form is destroyed before the averages are recomputed, and both the
    // call and its refusal message need these values.
    const QString matricule = f->Mat, sequence = f->Seq, classe = f->Classe, eleve = f->Eleve;
    const bool horsClasse = f->HorsClasse;
    f.reset();
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    // Leaves before the averages: they would be recomputed for a class that is no longer his.
    if (horsClasse) {
        // He left the class: the list no longer offers him.
        SansErreur([this] { Rafraichirtab(); });
        return;
    }
    if (sequence.trimmed().isEmpty()) return;
    // Reached however the form was closed, since the result of ShowModal is not read. A failure
    // here concerns the averages alone and has its own message.
    try {
        MettreAJourMoyennesEleve(classe, matricule, sequence, CheckBoxEnRegle->isChecked(), eleve);
    } catch (const std::exception& ex) {
        PlayFailureSound();
        MontrerEchecEcriture(ex, QStringLiteral("Impossible de mettre à jour la moyenne des élèves\r\nUne erreur est survenue : "));
    }
}
