/*
 * Shows the marks of one assignment and starts the entry of new marks, their modification and the
 * dispensation of students. Each choice feeds the next: the class gives the sequences and
 * subjects, these give the assignments, the assignment gives the grid, and the current row gives
 * the explanation in the memo. While a list is being filled chargement_ is raised, so that the
 * signals of the filling start no load, and the code then calls the next step itself. lignes_
 * holds the rows in grid order; the explanation, the selection and the names all rely on it.
 */
#include "consultnotesU.h"

#include "AjustementProportions.h"
#include "CheminsMenu.h"
#include "CorrigeProportionU.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MoyenneImprimee.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "SaisieNotes.h"
#include "SelectSCM.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString NOTE_SAISIE = QStringLiteral("NOTE_SAISIE");
const QString NOTE_MODIFICATION = QStringLiteral("NOTE_MODIFICATION");
const QString NOTE_DISPENSE = QStringLiteral("NOTE_DISPENSE");
const QString MODIFIER_LES_ARCHIVES = QStringLiteral("MODIFIER_LES_ARCHIVES");
// Indexed by grid column. The entry for "Notes" is empty, so a click on that header hands
// BasculerTri an empty field name.
const QStringList Champs{QStringLiteral("mat"), QStringLiteral("noms"), QString()};

// The text of the "Notes" column.
QString TexteNote(const TLigneConsultation& l)
{
    // Tested before the sign, because a dispensed mark can be a negative one: -1 reads "Disp" for
    // a dispensed student and " -- " for any other.
    if (l.Dispense) return QStringLiteral("Disp");
    if (l.Note < 0) return QStringLiteral(" -- ");
    return FormatNote(l.Note);
}

// "(classe …, subject, séquence …, devoir « … »)", as a box names the assignment.
QString DevoirChoisi(const TDevoirConsulte& c)
{
    // Without a chosen assignment the title is passed empty instead of reading a null pointer.
    return QLatin1Char('(') + NomDevoir(c.Classe, c.LibelleMatiere, c.Sequence, c.Devoir ? c.Devoir->GetIntitule() : QString()) +
           QLatin1Char(')');
}
} // namespace

TConsultNotes::TConsultNotes(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConsultNotes"));
    const auto liste = [this](const char* nom) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    ComboBoxClasse = liste("ComboBoxClasse");
    ComboBoxSequence = liste("ComboBoxSequence");
    ComboBoxMatiere = liste("ComboBoxMatiere");
    ComboBoxDevoir = liste("ComboBoxDevoir");
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    Majuscules(Edit1);
    RadioGroup2Items = CreerCriteres(this, RadioGroup2, QStringLiteral("Dispensé"),
                                     {QStringLiteral("Tous"), QStringLiteral("Oui"), QStringLiteral("Non")}, 0, "RadioGroup2");
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Notes")});
    // Several rows can be selected, so that one click on "Dispenser" covers them all;
    // ElevesChoisis reads the selection.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setColumnWidth(0, 100);
    DBGrid1->setColumnWidth(1, 400);
    DBGrid1->setColumnWidth(2, 60);
    DBGrid1->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #000080; color: #FFFF00; }"));
    // With this policy Qt builds the right-click menu from the actions added to the grid, so no
    // menu is created by hand.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DispenserToutLeMonde = new QAction(QStringLiteral("Dispenser tout le monde"), DBGrid1);
    DispenserToutLeMonde->setObjectName(QStringLiteral("DispenserToutLeMonde"));
    DBGrid1->addAction(DispenserToutLeMonde);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(110);
    BitBtnDispenser = CreerBouton(this, "BitBtnDispenser", QStringLiteral("&Dispenser"));
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtnNouvellesNotes = CreerBouton(this, "BitBtnNouvellesNotes", QStringLiteral("&Nouvelles notes"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Classe :"), this), 0, 0);
    g->addWidget(ComboBoxClasse, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Séquence :"), this), 0, 2);
    g->addWidget(ComboBoxSequence, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Matière :"), this), 1, 0);
    g->addWidget(ComboBoxMatiere, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Devoir :"), this), 1, 2);
    g->addWidget(ComboBoxDevoir, 1, 3);
    auto* filtres = new QHBoxLayout;
    filtres->addWidget(RadioGroup1);
    filtres->addWidget(recherche, 1);
    filtres->addWidget(RadioGroup2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(filtres);
    v->addWidget(DBGrid1, 1);
    v->addWidget(Memo1);
    v->addLayout(RangeeBoutons({BitBtnDispenser, BitBtnModifier, BitBtnNouvellesNotes}, BitBtnFermer));
    resize(720, 640);

    // Turns a method into a slot that does nothing during a load and runs under SansErreur
    // otherwise. The inner lambda takes no argument, so Qt drops those of the signal, and the same
    // wrapper serves an index, a text or a button id.
    const auto garde = [this](auto f) {
        return [this, f] {
            if (chargement_) return;
            SansErreur([this, f] { (this->*f)(); });
        };
    };
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TConsultNotes::ComboBoxClasseChange));
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, garde(&TConsultNotes::LoadListeDevoir));
    connect(ComboBoxMatiere, &QComboBox::currentIndexChanged, this, garde(&TConsultNotes::LoadListeDevoir));
    connect(ComboBoxDevoir, &QComboBox::currentIndexChanged, this, garde(&TConsultNotes::Refraichgrid1));
    connect(Edit1, &QLineEdit::textChanged, this, garde(&TConsultNotes::Refraichgrid1));
    connect(RadioGroup2Items, &QButtonGroup::idClicked, this, garde(&TConsultNotes::Refraichgrid1));
    // The third argument is the previous row. A move between cells of one row is ignored, as the
    // memo and the buttons depend on the row alone.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int ancienne) {
        if (!chargement_ && row != ancienne) SansErreur([this] { LigneCourante(); });
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { SansErreur([this, c] { DBGrid1TitleClick(c); }); });
    connect(BitBtnNouvellesNotes, &QPushButton::clicked, this, &TConsultNotes::BitBtnNouvellesNotesClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TConsultNotes::BitBtnModifierClick);
    connect(BitBtnDispenser, &QPushButton::clicked, this, &TConsultNotes::BitBtnDispenserClick);
    connect(DispenserToutLeMonde, &QAction::triggered, this, &TConsultNotes::DispenserToutLeMondeClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TConsultNotes::~TConsultNotes()
{
    // Raised before the lists are emptied, so that a change of index cannot start a load on
    // objects being freed. The lists then go from the most dependent to the least: assignments,
    // subjects, classes.
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TConsultNotes::Preparer(bool BoutonNotes)
{
    const TLoginState& s = Session();
    chargement_ = true;
    Trich = QStringLiteral("nom");
    Trisens1 = QStringLiteral("asc");
    // The sequences and subjects are those of the chosen class, the assignments those of the chosen
    // subject, the marks those of the chosen assignment.
    ListeVide::Attendre(ComboBoxSequence, ComboBoxClasse);
    ListeVide::Signaler(ComboBoxSequence,
                        ListeVide::Contenu(QStringLiteral("Aucune séquence n'a d'évaluation pour cette classe : créez-en"),
                                           CheminMenuEvaluations, QStringLiteral("une séquence")));
    ListeVide::Signaler(ComboBoxMatiere, ListeVide::MatieresDeLaClasse());
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    ListeVide::Signaler(ComboBoxDevoir, ListeVide::Evaluations());
    ListeVide::Attendre(ComboBoxDevoir, ComboBoxMatiere);
    ListeVide::Attendre(DBGrid1, ComboBoxDevoir);
    ListeVide::Signaler(DBGrid1, ListeVide::Notes());
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
    // A teacher's list is loaded with his login, any other user's without one.
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(ComboBoxClasse, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), false);
    ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
    // The criteria and the search text are reset before the first load, because Refraichgrid1
    // reads them through Filtre.
    CocherCritere(RadioGroup1Items, 0);
    CocherCritere(RadioGroup2Items, 0);
    ViderSansRecherche(Edit1);
    chargement_ = false;
    // The index was set while chargement_ was up, so its signal was ignored and the cascade is
    // started by hand.
    if (ComboBoxClasse->currentIndex() >= 0) SansErreur([this] { ComboBoxClasseChange(); });

    // A teacher may enter marks without holding NOTE_SAISIE; modifying them, on the next line, is
    // closed to him whatever his rights.
    BitBtnNouvellesNotes->setEnabled(s.CanEditArchive && (s.IsEnseignant || s.HasRight(NOTE_SAISIE)));
    BitBtnModifier->setEnabled(s.CanWrite(NOTE_MODIFICATION) && !s.IsEnseignant);
    BitBtnDispenser->setEnabled(s.CanWrite(NOTE_DISPENSE) && !s.IsEnseignant);
    DispenserToutLeMonde->setEnabled(BoutonNotes);
    SansErreur([this] { Refraichgrid1(); });
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des notes"));
}

void TConsultNotes::Ouvrir(const TMenuContext& context)
{
    TConsultNotes form(context.Owner);
    form.Preparer(context.Visible(QStringLiteral("BitBtn2")));
    CenterForm(&form);
    ShowModal(&form);
}

QString TConsultNotes::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

QList<const TCDevoir*> TConsultNotes::Devoirs() const
{
    // The pointers are borrowed from the items of the list, in their order, and are good only
    // until LoadListeDevoir frees that list.
    QList<const TCDevoir*> l;
    for (int i = 0; i < ComboBoxDevoir->count(); ++i) l << ItemObjectAs<TCDevoir>(ComboBoxDevoir, i);
    return l;
}

TDevoirConsulte TConsultNotes::Choix() const
{
    // A snapshot of the four choices: the texts are copies, but Devoir and Devoirs point into the
    // assignment list. A caller may keep it across a modal form or a reload of the grid, not
    // across a reload of the assignments.
    TDevoirConsulte d;
    d.Classe = CodeClasse();
    if (auto* m = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex())) {
        d.Matiere = m->GetCode();
        d.LibelleMatiere = m->GetLibelle();
    }
    d.Sequence = ComboBoxSequence->currentIndex() >= 0 ? ComboBoxSequence->currentText() : QString();
    d.Devoir = ItemObjectAs<TCDevoir>(ComboBoxDevoir, ComboBoxDevoir->currentIndex());
    d.Devoirs = Devoirs();
    return d;
}

TFiltreConsultation TConsultNotes::Filtre() const
{
    TFiltreConsultation f;
    f.ParMatricule = RadioGroup1Items->checkedId() == 1;
    f.Recherche = Edit1->text();
    // checkedId is -1 when no button is checked; qMax brings it back to 0, "Tous". "Oui" is 1 and
    // "Non" is 2.
    f.Dispense = qMax(0, RadioGroup2Items->checkedId());
    f.Trich = Trich;
    f.Trisens = Trisens1;
    return f;
}

void TConsultNotes::ComboBoxClasseChange()
{
    const QString classe = CodeClasse();
    chargement_ = true;
    if (classe.isEmpty()) {
        TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
        chargement_ = false;
        return;
    }
    chargement_ = false;
    // Sequences and subjects are both in place before LoadListeDevoir runs at the end. Called any
    // sooner, it would look for assignments with the new class and a subject of the old one.
    LoadComboboxSequence();
    // A teacher sees the subjects he teaches in the class, unless he is its head teacher.
    const TLoginState& s = Session();
    // An empty login stands for no restriction. The head teacher question is asked for teachers
    // only, as the && stops before it for other users.
    const QString enseignant = s.IsEnseignant && !EstProfTitulaire(s.Login, classe, s.Annee) ? s.Login : QString();
    chargement_ = true;
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    TCMatiere::LoadComboboxMatiereByClasse(ComboBoxMatiere, s.Annee, classe, enseignant);
    ComboBoxMatiere->setCurrentIndex(ComboBoxMatiere->count() > 0 ? 0 : -1);
    chargement_ = false;
    LoadListeDevoir();
}

void TConsultNotes::LoadComboboxSequence()
{
    const QString classe = CodeClasse();
    if (classe.isEmpty()) return;
    chargement_ = true;
    ComboBoxSequence->clear();
    ComboBoxSequence->addItems(SequencesConfigurees(classe));
    // The first sequence is selected without a signal being acted on; the caller loads the
    // assignments afterwards.
    ComboBoxSequence->setCurrentIndex(ComboBoxSequence->count() > 0 ? 0 : -1);
    chargement_ = false;
}

void TConsultNotes::LoadListeDevoir()
{
    // Taken before the list is freed, to keep the texts of the choice. Its assignment pointers are
    // dead after FreeComboboxDevoir, so only Classe, Matiere and Sequence may be used below.
    const TDevoirConsulte c = Choix();
    chargement_ = true;
    TCDevoir::FreeComboboxDevoir(ComboBoxDevoir);
    chargement_ = false;
    if (c.Classe.isEmpty() || c.Sequence.isEmpty() || c.Matiere.isEmpty()) {
        // Nothing to show: a class without assignments shows an empty grid.
        lignes_.clear();
        // lignes_ is emptied first: removing the rows can move the current cell and call
        // LigneCourante, which then finds no row and stops.
        DBGrid1->setRowCount(0);
        Memo1->clear();
        return;
    }
    chargement_ = true;
    try {
        TCDevoir::LoadComboboxDevoir(ComboBoxDevoir, Session().Annee, c.Classe, c.Matiere, c.Sequence);
    } catch (...) {
        // Lowered on failure too; left up, it would make the slots built by garde ignore every
        // later change. The exception goes on to the caller.
        chargement_ = false;
        throw;
    }
    chargement_ = false;
    Refraichgrid1();
}

void TConsultNotes::Refraichgrid1()
{
    const TDevoirConsulte c = Choix();
    if (c.Classe.isEmpty() || c.Sequence.isEmpty() || c.Matiere.isEmpty() || !c.Devoir) return;
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Notes(), Edit1->text()));
    // Read before the grid is touched: if the read raises, the old rows and the old lignes_ still
    // match.
    lignes_ = LireNotesDevoir(c, Filtre());
    // Stays up through the filling and the choice of the first row, so the explanation is not read
    // for rows in passing.
    chargement_ = true;
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(lignes_.size()));
    for (int r = 0; r < lignes_.size(); ++r) {
        const TLigneConsultation& l = lignes_[r];
        // A dispensed student in red; the others in blue from 10 up, black below.
        const QColor couleur = l.Dispense ? QColor(Qt::red) : AtteintSeuil(l.Note, 10) ? QColor(Qt::blue) : QColor(Qt::black);
        const QStringList textes{l.Matricule, l.Noms, TexteNote(l)};
        for (int col = 0; col < 3; ++col) {
            auto* i = new QTableWidgetItem(textes[col]);
            i->setForeground(couleur);
            if (col == 2) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(r, col, i);
        }
    }
    if (!lignes_.isEmpty()) DBGrid1->setCurrentCell(0, 0);
    chargement_ = false;
    if (lignes_.isEmpty()) {
        Memo1->clear();
        return;
    }
    // Called by hand, because the change of current row above was ignored during the load.
    LigneCourante();
}

void TConsultNotes::DBGrid1TitleClick(int colonne)
{
    if (colonne < 0 || colonne >= Champs.size()) return;
    BasculerTri(Trich, Trisens1, Champs[colonne]);
    Refraichgrid1();
}

void TConsultNotes::LigneCourante()
{
    Memo1->clear();
    const int r = DBGrid1->currentRow();
    // The grid can be without a current row, or hold more rows than lignes_ for a moment; either
    // way there is no student to explain.
    if (r < 0 || r >= lignes_.size()) return;
    const TLoginState& s = Session();
    // The right to dispense counts in the active year, and in another year only together with
    // MODIFIER_LES_ARCHIVES.
    const bool w = (s.AnneeActive || s.HasRight(MODIFIER_LES_ARCHIVES)) && s.HasRight(NOTE_DISPENSE);
    BitBtnDispenser->setEnabled(lignes_[r].Dispense ? false : w);
    DispenserToutLeMonde->setEnabled(w);
    // The explanation is asked for again at each change of row, with the choices of that moment;
    // nothing of it is kept in lignes_.
    Memo1->setPlainText(TexteExplication(LireExplication(Choix(), lignes_[r].Matricule)).join(QLatin1Char('\n')));
}

QStringList TConsultNotes::ElevesChoisis() const
{
    QStringList eleves;
    // selectedRows gives one index per fully selected row, so a student appears once however many
    // columns the grid has.
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        if (i.row() < lignes_.size()) eleves << lignes_[i.row()].Matricule;
    // With nothing selected the current row is taken: after a Ctrl+click that deselects the only
    // row, that student is still the one meant. The list is empty only when there is no usable
    // current row either.
    if (eleves.isEmpty() && DBGrid1->currentRow() >= 0 && DBGrid1->currentRow() < lignes_.size())
        eleves << lignes_[DBGrid1->currentRow()].Matricule;
    return eleves;
}

QMap<QString, QString> TConsultNotes::NomsAffiches(const QStringList& Matricules) const
{
    QMap<QString, QString> noms;
    // Keyed by matricule, with the names as the grid shows them. A matricule that is not on
    // display gets no entry, so the map can be smaller than the list asked for.
    for (const TLigneConsultation& l : lignes_)
        if (Matricules.contains(l.Matricule)) noms.insert(l.Matricule, l.Noms);
    return noms;
}

void TConsultNotes::BitBtnNouvellesNotesClick()
{
    const TLoginState& s = Session();
    TFormSelectSCM picker(this);
    picker.Preparer();
    picker.Appel = 1;
    picker.SensTri = QStringLiteral("ASC");
    // No sequence chosen: the user picks it.
    picker.ComboBoxSequence->setCurrentIndex(-1);
    // Set after Preparer, like the sequence above, so that these starting values are the ones the
    // user sees.
    picker.CheckBoxEleveEnRegle->setChecked(s.SaisirUniquementLesNotesDesElevesEnRegle);
    CenterForm(&picker);
    ShowModal(&picker);
    // The marks just entered may belong to the assignment on display, so the grid is read again
    // however the picker was closed.
    SansErreur([this] { Refraichgrid1(); });
}

void TConsultNotes::BitBtnModifierClick()
{
    // Used until the end of the method. Its pointers stay good because the assignment list is not
    // reloaded here, only the grid.
    const TDevoirConsulte c = Choix();
    if (ComboBoxDevoir->count() == 0 || !c.Devoir) {
        MessageDlg(QStringLiteral("Aucun devoir sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    {
        // The form lives in this inner block, so it is destroyed before the averages are
        // recomputed.
        TFormSaisieNotes f(this);
        f.NombreDeDevoirs = ComboBoxDevoir->count();
        f.Appel = 2;
        f.Edit = true;
        f.D = c.Devoir;
        // Fills exactly three places, padding with null: two assignments give the first, the
        // second and a null, while NombreDeDevoirs says 2.
        for (int i = 0; i < 3; ++i) f.TousLesDevoirs << (i < c.Devoirs.size() ? c.Devoirs[i] : nullptr);
        f.Sequence = c.Sequence;
        f.Matiere = c.Matiere;
        f.Classe = c.Classe;
        f.LibelleMatiere = c.LibelleMatiere;
        f.Preparer();
        int lignes = 0;
        // Leaves the method altogether: the form was not shown, so there is no change to carry
        // into the averages or the grid. The same holds when there is no line to modify.
        if (!SansErreur([&] { lignes = f.InitStringGrid(); })) return;
        if (lignes == 0) {
            MessageDlg(QStringLiteral("Aucune note à modifier"), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        f.SG1->setCurrentCell(0, 2);
        MenuOuverture::Legende(&f, QStringLiteral(" - Modification des notes"));
        CenterForm(&f);
        ShowModal(&f);
    }
    // Runs however the form was closed, and for the whole class, since any row may have been
    // modified. A failure is shown but does not stop the reload of the grid below.
    if (!c.Sequence.trimmed().isEmpty()) {
        try {
            MettreAJourMoyennesClasse(c.Classe, c.Sequence);
        } catch (const std::exception& e) {
            PlayFailureSound();
            MontrerEchecEcriture(e, QStringLiteral("Impossible de mettre à jour la moyenne des élèves\r\nUne erreur est survenue : "));
        }
    }
    SansErreur([this] { Refraichgrid1(); });
}

void TConsultNotes::BitBtnDispenserClick()
{
    if (lignes_.isEmpty()) {
        Refuser(QStringLiteral("Aucun élève sélectionné."));
        return;
    }
    const TDevoirConsulte c = Choix();
    if (!c.Devoir) return;
    // Fixed before any question is put, so the students dispensed are those selected at the click.
    const QStringList eleves = ElevesChoisis();
    // Starts true so that a false result without any question asked is not announced as an
    // abandoned correction; only the callback below can lower it.
    CorrectionProportionEffectuee = true;
    TBilanDispense bilan;
    QString poids;  // the weights the user gave, when he was asked
    try {
        // The weights to share by hand are asked before the dispensation's transaction.
        const bool fait = DispenserEleves(
            c, eleves,
            [&](TPartageProportions& partage) {
                // Called back when weights must be shared by hand. Returning false gives the
                // dispensation up, and poids is filled only when the user did give the weights, to
                // be recalled in the final message.
                CorrectionProportionEffectuee = TCorrigeProportionForm::Demander(this, 1, partage);
                if (CorrectionProportionEffectuee) poids = PoidsDonnes(partage);
                return CorrectionProportionEffectuee;
            },
            &bilan, NomsAffiches(eleves));
        // False covers two cases: the user closed the correction, which is announced, or the
        // operation stopped without asking, which ends here in silence.
        if (!fait) {
            if (!CorrectionProportionEffectuee)
                MessageDlg(MessageCorrectionAbandonnee(QStringLiteral("aucune dispense n'a été enregistrée ") + DevoirChoisi(c)),
                           TMsgDlgType::mtWarning, mbOK);
            return;
        }
        PlaySuccessSound();
        // A run that completes may still have dispensed nobody; the summary then appears as a
        // warning instead of an information.
        MessageDlg(MessageDispense(c, bilan) + (poids.isEmpty() ? QString() : QStringLiteral("\r\n") + poids),
                   bilan.Dispenses.isEmpty() ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, mbOK);
    } catch (const TPartagePerime& e) {
        // What a question showed has changed in the meantime: the exception's own message is given
        // as a warning. This handler stands first so that the general one below cannot take the
        // exception before it.
        PlayFailureSound();
        MessageDlg(e.Message, TMsgDlgType::mtWarning, mbOK);
    } catch (const std::exception& e) {
        MontrerEchecEcriture(e);
    }
    // Also reached after a failure, so that the grid shows the marks as they are now stored.
    SansErreur([this] { Refraichgrid1(); });
}

void TConsultNotes::DispenserToutLeMondeClick()
{
    if (lignes_.isEmpty()) {
        PlayFailureSound();
        return;
    }
    // "No" is the default answer, so an Enter pressed by mistake dispenses nobody.
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous vraiment dispenser tous les élèves pour ce devoir ?"), TMsgDlgType::mtConfirmation,
                         mbYesNo, mbNo) != mrYes)
        return;
    const TDevoirConsulte c = Choix();
    if (!c.Devoir) return;
    try {
        TBilanDispense bilan;
        // The leading :: is needed: inside the class the bare name finds the menu action of the
        // same name. The search text and the "Dispensé" filter are not passed on, so they do not
        // narrow the operation to the rows on display; only the session's good-standing setting
        // goes with the choice.
        const bool fait = ::DispenserToutLeMonde(c, Session().SaisirUniquementLesNotesDesElevesEnRegle,
                                               [this](const TCDevoir* d1, const TCDevoir* d2, double& w1, double& w2) {
                                                   // The adjusted weights come back through w1 and w2,
                                                   // which are references. A false result ends the
                                                   // operation and leads to the abandonment message
                                                   // below.
                                                   return TFormAjustementProportions::Ajuster(this, d1, d2, 1, w1, w2);
                                               },
                                               &bilan);
        if (fait) {
            PlaySuccessSound();
            MessageDlg(MessageDispense(c, bilan), bilan.Dispenses.isEmpty() ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, mbOK);
        } else {
            // The only way it stops short: the adjustment closed without the weights.
            MessageDlg(MessageAjustementAbandonne(QStringLiteral("aucune dispense n'a été enregistrée ") + DevoirChoisi(c)),
                       TMsgDlgType::mtWarning, mbOK);
        }
    } catch (const TPartagePerime& e) {
        PlayFailureSound();
        MessageDlg(e.Message, TMsgDlgType::mtWarning, mbOK);
        return;
    } catch (const std::exception& e) {
        MontrerEchecEcriture(e);
        return;
    }
    SansErreur([this] { Refraichgrid1(); });
}
