/*
 * Re-enrols students found in an earlier school year's database into a class of the session's
 * current year, through a modal dialog. The former year opens a second connection, then section,
 * level and class lists are refilled from the top down, and the cascade ends in one read of the
 * matching students into Lignes and the grid. A parallel cascade of section, level and class picks
 * the destination. Saving uses grid row numbers as indexes into Lignes, so the two must stay in
 * the same order. While lists are being refilled, chargement_ is raised so that their signals do
 * not start the handlers, which are then called directly.
 */
#include "UAjouterAncienEleve.h"

#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "ReportTypes.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <set>

// Builds the widgets, lays them out and connects them, but loads no data. Preparer must run
// afterwards to fill the lists.
TFormAjouterAncienEleve::TFormAjouterAncienEleve(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAjouterAncienEleve"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxAncienneAnneeScoalire = named(new QComboBox(this), "ComboBoxAncienneAnneeScoalire");
    ComboBoxAncienneSection = named(new QComboBox(this), "ComboBoxAncienneSection");
    ComboBoxAncienNiveau = named(new QComboBox(this), "ComboBoxAncienNiveau");
    ComboBoxAncienneClasse = named(new QComboBox(this), "ComboBoxAncienneClasse");
    ComboBoxDecision = named(new QComboBox(this), "ComboBoxDecision");
    // The order of these entries matters: RefreshGrid casts the selected index straight to
    // TFiltreDecision, so an entry moved or inserted here must be matched in that enumeration.
    ComboBoxDecision->addItems({QStringLiteral("Promu(e)"), QStringLiteral("Redouble"), QStringLiteral("Redouble si échec"),
                                QStringLiteral("Exclu(e)"), QStringLiteral("Exclu(e) si échec"), QStringLiteral("Aucune décision")});
    ComboBoxDecision->setCurrentIndex(5);
    ComboBoxOperateurMoyenne = named(new QComboBox(this), "ComboBoxOperateurMoyenne");
    // The selected text itself, not its index, goes into the filter as the comparison operator.
    // Preparer does rely on the position, though, when it selects index 4, ">=".
    ComboBoxOperateurMoyenne->addItems({QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                        QStringLiteral(">=")});
    JvValidateEditMoyenne = named(new TChampReel(this, QStringLiteral("Moyenne")), "JvValidateEditMoyenne");
    JvValidateEditMoyenne->setRange(0, 20);
    JvValidateEditMoyenne->setDecimals(2);
    JvValidateEditMoyenne->setValue(9);
    ComboBoxCritereDeRecherche = named(new QComboBox(this), "ComboBoxCritereDeRecherche");
    ComboBoxCritereDeRecherche->addItems({QStringLiteral("Noms"), QStringLiteral("Matricule")});
    EditNomOuMatricule = named(new QLineEdit(this), "EditNomOuMatricule");
    EditNomOuMatricule->setPlaceholderText(QStringLiteral("Saisissez le nom ou le matricule de l'élève"));
    DBGrid1 = named(new QTableWidget(this), "DBGrid1");
    DBGrid1->setColumnCount(5);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)"), QStringLiteral("Classe"),
                                        QStringLiteral("Moyenne"), QStringLiteral("Décision")});
    for (int c = 0; const int w : {100, 400, 100, 100, 350}) DBGrid1->setColumnWidth(c++, w);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected at once, and BitBtn1Click then enrols them all in the same new
    // class.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    ComboBoxNouvelleSection = named(new QComboBox(this), "ComboBoxNouvelleSection");
    ComboBoxNouveauNiveau = named(new QComboBox(this), "ComboBoxNouveauNiveau");
    ComboBoxNouvelleClasse = named(new QComboBox(this), "ComboBoxNouvelleClasse");
    CheckBoxEnregle = named(new QCheckBox(QStringLiteral("En règle ?"), this), "CheckBoxEnregle");
    BitBtn1 = named(new QPushButton(QStringLiteral("&Enregistrer"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn2");

    auto* filtres = new QFormLayout;
    filtres->addRow(QStringLiteral("Année scolaire :"), ComboBoxAncienneAnneeScoalire);
    filtres->addRow(QStringLiteral("Section :"), ComboBoxAncienneSection);
    filtres->addRow(QStringLiteral("Niveau :"), ComboBoxAncienNiveau);
    filtres->addRow(QStringLiteral("Classe :"), ComboBoxAncienneClasse);
    filtres->addRow(QStringLiteral("Décision :"), ComboBoxDecision);
    auto* moyenne = new QHBoxLayout;
    moyenne->addWidget(ComboBoxOperateurMoyenne);
    moyenne->addWidget(JvValidateEditMoyenne);
    filtres->addRow(QStringLiteral("Moyenne :"), moyenne);
    auto* recherche = new QHBoxLayout;
    recherche->addWidget(ComboBoxCritereDeRecherche);
    recherche->addWidget(EditNomOuMatricule, 1);
    filtres->addRow(QStringLiteral("Rechercher :"), recherche);
    auto* cible = new QGroupBox(QStringLiteral("Pour la nouvelle année, enregistrer cet élève en classe de :"), this);
    auto* fc = new QFormLayout(cible);
    fc->addRow(QStringLiteral("Section :"), ComboBoxNouvelleSection);
    fc->addRow(QStringLiteral("Niveau :"), ComboBoxNouveauNiveau);
    fc->addRow(QStringLiteral("Classe :"), ComboBoxNouvelleClasse);
    fc->addRow(QString(), CheckBoxEnregle);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtres);
    v->addWidget(DBGrid1, 1);
    v->addWidget(cible);
    v->addLayout(b);
    resize(1100, 750);

    // Wraps a handler together with the address of chargement_, not its value, so the flag is read
    // when the signal arrives and not when the connection is made.
    auto garde = [this](void (TFormAjouterAncienEleve::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(ComboBoxAncienneAnneeScoalire, &QComboBox::currentIndexChanged, this,
            garde(&TFormAjouterAncienEleve::ComboBoxAncienneAnneeScoalireChange));
    connect(ComboBoxAncienneSection, &QComboBox::currentIndexChanged, this, garde(&TFormAjouterAncienEleve::ComboBoxAncienneSectionChange));
    connect(ComboBoxAncienNiveau, &QComboBox::currentIndexChanged, this, garde(&TFormAjouterAncienEleve::ComboBoxAncienNiveauChange));
    // These three lists have nothing below them to refill, so a change only needs the students
    // read again.
    for (QComboBox* c : {ComboBoxAncienneClasse, ComboBoxDecision, ComboBoxOperateurMoyenne})
        connect(c, &QComboBox::currentIndexChanged, this, garde(&TFormAjouterAncienEleve::RefreshGrid));
    connect(JvValidateEditMoyenne, &QDoubleSpinBox::valueChanged, this, garde(&TFormAjouterAncienEleve::RefreshGrid));
    connect(EditNomOuMatricule, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The search is typed in capitals.
        if (t != t.toUpper()) {
            const int pos = EditNomOuMatricule->cursorPosition();
            // setText emits textChanged again with the capitals, and that nested call does the
            // refresh. The return below therefore avoids a second read for the same keystroke:
            // typing "d" reads the list once, for "D".
            EditNomOuMatricule->setText(t.toUpper());
            // setText leaves the cursor at the end, so without this a letter typed in the middle
            // of a name would send the next one to the end.
            EditNomOuMatricule->setCursorPosition(pos);
            return;
        }
        GardeEleve(this, &TFormAjouterAncienEleve::RefreshGrid, &chargement_)();
    });
    connect(ComboBoxCritereDeRecherche, &QComboBox::currentIndexChanged, this,
            garde(&TFormAjouterAncienEleve::ComboBoxCritereDeRechercheChange));
    connect(ComboBoxNouvelleSection, &QComboBox::currentIndexChanged, this, garde(&TFormAjouterAncienEleve::ComboBoxNouvelleSectionChange));
    connect(ComboBoxNouveauNiveau, &QComboBox::currentIndexChanged, this, garde(&TFormAjouterAncienEleve::ComboBoxNouveauNiveauChange));
    // The new-class lists refresh nothing in the grid. They are only read when this button is
    // clicked.
    connect(BitBtn1, &QPushButton::clicked, this, garde(&TFormAjouterAncienEleve::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormAjouterAncienEleve::~TFormAjouterAncienEleve()
{
    // Emptying a list can change its current index and emit a signal. The flag stays raised for
    // good here, so that no handler starts reading data while the form is being taken down.
    chargement_ = true;
    // The objects attached to the entries are released here, in the destructor body, because the
    // combo boxes are child widgets and still exist until the base class destructor runs.
    FreeAnciennesListes();
    FreeComboboxObjects(ComboBoxAncienneSection);
    FreeComboboxObjects(ComboBoxNouvelleClasse);
    FreeComboboxObjects(ComboBoxNouveauNiveau);
    FreeComboboxObjects(ComboBoxNouvelleSection);
    if (SQLConnectionAnneeScolaire) SQLConnectionAnneeScolaire->Close();
}

// Releases the former class and level lists only. The former section list is left out, so both
// callers free it themselves right after.
void TFormAjouterAncienEleve::FreeAnciennesListes()
{
    FreeComboboxObjects(ComboBoxAncienneClasse);
    FreeComboboxObjects(ComboBoxAncienNiveau);
}

// Fills the form for the given years, with the first one selected. The two cascades are started by
// hand at the end because the signals raised while filling are held back by chargement_.
void TFormAjouterAncienEleve::Preparer(const QStringList& Annees)
{
    chargement_ = true;
    ComboBoxAncienneAnneeScoalire->clear();
    ComboBoxAncienneAnneeScoalire->addItems(Annees);
    // With no year at all the index is -1, the current text is empty, and the year handler stops
    // with an empty grid.
    ComboBoxAncienneAnneeScoalire->setCurrentIndex(Annees.isEmpty() ? -1 : 0);
    ComboBoxCritereDeRecherche->setCurrentIndex(0);
    EditNomOuMatricule->clear();
    // Index 4 is ">=". With the 9 set in the constructor, the first read asks for averages of 9 or
    // more.
    ComboBoxOperateurMoyenne->setCurrentIndex(4);
    // Unlike the former lists, the new ones are loaded with false as last argument, and their
    // index 0 is used as a real choice, not as "no restriction".
    TCSection::LoadCombobox(ComboBoxNouvelleSection, Session().Annee, false);
    ComboBoxNouvelleSection->setCurrentIndex(ComboBoxNouvelleSection->count() > 0 ? 0 : -1);
    // The new class is chosen from its section down. A year without section says, in the level and
    // class lists, that a section is made first and where; otherwise each list waits for a choice
    // in the list above it.
    const bool sansSection = ComboBoxNouvelleSection->count() == 0;
    ListeVide::Signaler(ComboBoxNouveauNiveau, sansSection ? ListeVide::SansSection() : ListeVide::Niveaux());
    ListeVide::Signaler(ComboBoxNouvelleClasse, sansSection ? ListeVide::SansSection() : ListeVide::Classes());
    ListeVide::Attendre(ComboBoxNouveauNiveau, sansSection ? nullptr : ComboBoxNouvelleSection);
    ListeVide::Attendre(ComboBoxNouvelleClasse, sansSection ? nullptr : ComboBoxNouveauNiveau);
    chargement_ = false;
    ComboBoxAncienneAnneeScoalireChange();
    ComboBoxNouvelleSectionChange();
}

// The form lives on the stack for as long as the modal dialog is open. Its destructor then frees
// the list objects and closes the former year's connection. If the ANNEES parameter is absent, the
// list of years is simply empty.
void TFormAjouterAncienEleve::Ouvrir(const TMenuContext& context)
{
    TFormAjouterAncienEleve form(context.Owner);
    form.Preparer(context.Params.value(QStringLiteral("ANNEES")).toStringList());
    MenuOuverture::Legende(&form, QStringLiteral(" - Ajouter un ancien élève"));
    ShowModal(&form);
}

// Switches the form to another former year. Everything tied to the previous year is cleared first,
// so each early return leaves empty lists and an empty grid.
void TFormAjouterAncienEleve::ComboBoxAncienneAnneeScoalireChange()
{
    chargement_ = true;
    FreeAnciennesListes();
    FreeComboboxObjects(ComboBoxAncienneSection);
    chargement_ = false;
    Lignes.clear();
    DBGrid1->setRowCount(0);
    Anciene_BD.clear();
    // An empty AncienneAnnee means that no former year is usable. The section, level and grid
    // handlers test it, which matters because on an early return the previous year's connection
    // object may still exist.
    AncienneAnnee.clear();
    const QString annee = ComboBoxAncienneAnneeScoalire->currentText();
    if (annee.isEmpty()) return;
    // The year must still be one of the central database.
    if (!AnneeScolaireEnregistree(annee)) return;
    const QString base = YearDatabaseName(annee);
    const TLoginState& s = Session();
    // The former year's database is reached with the server, port and user of the current session.
    // Only the database name differs.
    if (!TestConnection(base, s.Utilisateur, s.MotDePasse, s.Serveur, s.Port)) {
        MessageDlg(QStringLiteral("Impossible de se connecter au serveur de base de données.\r\nVeuillez vérifier les paramètres de connexion."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    try {
        if (SQLConnectionAnneeScolaire) SQLConnectionAnneeScolaire->Close();
        SQLConnectionAnneeScolaire = std::make_unique<TSQLConnection>(nullptr, QStringLiteral("SQLConnectionAnneeScolaire"));
        SQLConnectionAnneeScolaire->SetParams(s.Serveur, base, s.Utilisateur, s.Port, s.MotDePasse);
        SQLConnectionAnneeScolaire->Open();
    } catch (const std::exception&) {
        // Drops the connection that failed to open, so that RefreshGrid finds a null pointer and
        // not a half-prepared connection.
        SQLConnectionAnneeScolaire.reset();
        MessageDlg(QStringLiteral("Impossible de se connecter au serveur de base de données pour l'année scolaire ") + annee
                       + QStringLiteral(".\r\nVeuillez vérifier les paramètres de connexion."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // Set only once the connection is open, so a filled AncienneAnnee goes with a connection
    // opened on that same year. Anciene_BD is kept for BitBtn1Click, which passes it on as the
    // source database.
    Anciene_BD = base;
    AncienneAnnee = annee;
    chargement_ = true;
    TCSection::LoadCombobox(ComboBoxAncienneSection, annee, true);
    ComboBoxAncienneSection->setCurrentIndex(ComboBoxAncienneSection->count() > 0 ? 0 : -1);
    chargement_ = false;
    // Continues the cascade: section, then level, then class, then one call of RefreshGrid,
    // however many lists were refilled on the way.
    ComboBoxAncienneSectionChange();
}

void TFormAjouterAncienEleve::ComboBoxAncienneSectionChange()
{
    if (AncienneAnnee.isEmpty()) return;
    chargement_ = true;
    const int i = ComboBoxAncienneSection->currentIndex();
    const auto* section = ItemObjectAs<TCSection>(ComboBoxAncienneSection, i);
    // Index 0 of the former section list stands for no restriction, so it passes -1 as the section
    // id. From index 1 on, the id of the attached object is used.
    TCNiveau::LoadComboboxNiveau(ComboBoxAncienNiveau, AncienneAnnee, i > 0 && section ? section->GetId() : -1, true);
    ComboBoxAncienNiveau->setCurrentIndex(0);
    chargement_ = false;
    ComboBoxAncienNiveauChange();
}

// Refills the former classes from the narrowest choice made. With level index 2 the level's code
// decides, whatever the section index; with level 0 and section 1, the section's id does; with
// both at 0, the classes are loaded for the year alone.
void TFormAjouterAncienEleve::ComboBoxAncienNiveauChange()
{
    if (AncienneAnnee.isEmpty()) return;
    chargement_ = true;
    const int n = ComboBoxAncienNiveau->currentIndex();
    const int s = ComboBoxAncienneSection->currentIndex();
    if (n > 0) {
        const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxAncienNiveau, n);
        TCClasse::LoadComboboxClasse(ComboBoxAncienneClasse, AncienneAnnee, niveau->GetCode(), true);
    } else if (s > 0) {
        const auto* section = ItemObjectAs<TCSection>(ComboBoxAncienneSection, s);
        TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(ComboBoxAncienneClasse, AncienneAnnee, QString(), section->GetId(), true);
    } else {
        TCClasse::LoadComboboxClasse(ComboBoxAncienneClasse, AncienneAnnee, QString(), true);
    }
    ComboBoxAncienneClasse->setCurrentIndex(0);
    chargement_ = false;
    // Called directly because selecting the first class above was done with the flag raised, so
    // its signal did not refresh the grid.
    RefreshGrid();
}

void TFormAjouterAncienEleve::ComboBoxCritereDeRechercheChange()
{
    // Clearing the search text emits textChanged. Holding it back leaves the single refresh below,
    // which is needed even when the text was already empty, since the search column has changed.
    chargement_ = true;
    EditNomOuMatricule->clear();
    chargement_ = false;
    RefreshGrid();
}

// Loads the levels of the chosen section for the session's year. Without a section the level list
// is emptied, and the call at the end then empties the class list too, so no class of a former
// choice stays selectable.
void TFormAjouterAncienEleve::ComboBoxNouvelleSectionChange()
{
    chargement_ = true;
    const auto* section = ItemObjectAs<TCSection>(ComboBoxNouvelleSection, ComboBoxNouvelleSection->currentIndex());
    if (section) {
        TCNiveau::LoadComboboxNiveau(ComboBoxNouveauNiveau, Session().Annee, section->GetId(), false);
        ComboBoxNouveauNiveau->setCurrentIndex(ComboBoxNouveauNiveau->count() > 0 ? 0 : -1);
    } else {
        FreeComboboxObjects(ComboBoxNouveauNiveau);
    }
    chargement_ = false;
    ComboBoxNouveauNiveauChange();
}

// Last step of the destination cascade. It does not refresh the grid, because the new class plays
// no part in the student filter.
void TFormAjouterAncienEleve::ComboBoxNouveauNiveauChange()
{
    chargement_ = true;
    const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNouveauNiveau, ComboBoxNouveauNiveau->currentIndex());
    if (niveau) {
        TCClasse::LoadComboboxClasse(ComboBoxNouvelleClasse, Session().Annee, niveau->GetCode(), false);
        ComboBoxNouvelleClasse->setCurrentIndex(ComboBoxNouvelleClasse->count() > 0 ? 0 : -1);
    } else {
        FreeComboboxObjects(ComboBoxNouvelleClasse);
    }
    chargement_ = false;
}

// Reads the students again with every current filter and rebuilds the grid. Row r of the grid is
// Lignes.at(r), and BitBtn1Click depends on it: sorting the table widget by itself would enrol the
// wrong students.
void TFormAjouterAncienEleve::RefreshGrid()
{
    Lignes.clear();
    DBGrid1->setRowCount(0);
    // Both tests are needed: the connection can be missing after a failed opening, and the year
    // can be empty while an earlier connection is still there.
    if (!SQLConnectionAnneeScolaire || AncienneAnnee.isEmpty()) return;
    TFiltreAnciensEleves f;
    f.BaseActuelle = Session().BaseDeDonnees;
    const int s = ComboBoxAncienneSection->currentIndex();
    // Section, level and class are added independently, each only when its index is above 0, so a
    // filter left on the first entry keeps its default value.
    if (s > 0) f.IdSection = ItemObjectAs<TCSection>(ComboBoxAncienneSection, s)->GetId();
    const int n = ComboBoxAncienNiveau->currentIndex();
    if (n > 0) f.CodeNiveau = ItemObjectAs<TCNiveau>(ComboBoxAncienNiveau, n)->GetCode();
    const int c = ComboBoxAncienneClasse->currentIndex();
    if (c > 0) f.CodeClasse = ItemObjectAs<TCClasse>(ComboBoxAncienneClasse, c)->GetCode();
    f.RechercheMatricule = ComboBoxCritereDeRecherche->currentIndex() == 1;
    f.Recherche = EditNomOuMatricule->text();
    // A list without selection gives -1, which is raised to 0 so that the cast does not start from
    // a negative value. The form opens on index 5, "Aucune décision".
    f.Decision = static_cast<TFiltreDecision>(std::max(0, ComboBoxDecision->currentIndex()));
    f.Operateur = ComboBoxOperateurMoyenne->currentText();
    f.Moyenne = JvValidateEditMoyenne->value();
    f.Trich = Trich;
    f.Trisens = Trisens;
    // Only a raw pointer is lent for the read. The form's smart pointer keeps ownership of the
    // connection.
    Lignes = LireAnciensEleves(SQLConnectionAnneeScolaire.get(), f);
    DBGrid1->setRowCount(int(Lignes.size()));
    for (int r = 0; r < Lignes.size(); ++r) {
        const TAncienEleve& e = Lignes.at(r);
        // A null average gives an empty cell, so a student without an average is not shown as
        // having zero.
        const QStringList cells = {e.Matricule, e.NomComplet, e.Classe,
                                   e.Moyenne.isNull() ? QString() : FormatMask(QStringLiteral("00.00"), e.Moyenne.toDouble()), e.Decision};
        for (int col = 0; col < cells.size(); ++col) DBGrid1->setItem(r, col, new QTableWidgetItem(cells.at(col)));
    }
}

// Enrols the selected students in the chosen class. The checks run from those that refuse the
// whole request to those that ask, and nothing is written until every question has been answered.
void TFormAjouterAncienEleve::BitBtn1Click()
{
    // The set puts the rows in ascending order, so students selected as rows 4 then 1 are handled
    // as 1 then 4, in the order of the grid.
    std::set<int> lignes;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) lignes.insert(i.row());
    if (lignes.empty()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner au moins un élève."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const auto* classe = ItemObjectAs<TCClasse>(ComboBoxNouvelleClasse, ComboBoxNouvelleClasse->currentIndex());
    const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNouveauNiveau, ComboBoxNouveauNiveau->currentIndex());
    // Both objects are needed: the class gives the code to enrol in, the level gives the order
    // compared with the former one.
    if (!classe || !niveau) {
        MessageDlg(lignes.size() == 1 ? QStringLiteral("Vous devez sélectionner la nouvelle classe pour l'élève sélectionné.")
                                      : QStringLiteral("Vous devez sélectionner la nouvelle classe pour les élèves sélectionnés."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // A student another workstation re-enrolled since the list was read is refused at once, before
    // any question (his own name would be asked about as a namesake's).
    {
        QList<TAncienEleve> choisis;
        for (int r : lignes) choisis << Lignes.at(r);
        QString refus;
        try {
            // An empty text means that nobody is refused. Otherwise the whole selection is turned
            // down, not just the students concerned.
            refus = RefusDejaInscrits(choisis);
        } catch (const std::exception& e) {
            if (TQDataModule) TQDataModule->CloseAllDataSet();
            MontrerEchecEcriture(e);
            return;
        }
        if (!refus.isEmpty()) {
            // The refusal is wrapped in an exception object without being thrown, so that it is
            // shown the same way as a write failure.
            MontrerEchecEcriture(ERefus(refus));
            return;
        }
    }
    // The level checks compare the new level with each student's own former level.
    const int ordre = niveau->GetOrdre();
    // One flag for each question, gathered over the whole selection so that each is asked at most
    // once. With a new level of order 5, a former 6 sets inferieur, a former 3 sets eloigne since
    // the gap is 2, and a former 7 sets both, so two questions follow.
    bool inferieur = false, eloigne = false;
    for (int r : lignes) {
        const int ancien = Lignes.at(r).Ordre;
        inferieur = inferieur || ancien > ordre;
        eloigne = eloigne || std::abs(ancien - ordre) >= 2;
    }
    // Any answer other than yes abandons the whole selection, including students whose own level
    // raised no question.
    if (inferieur
        && MessageDlg(QStringLiteral("Vous avez sélectionné une classe qui est d'un niveau inférieur à celui de l'ancienne classe.\r\n"
                                     "Voulez-vous continuer?"),
                      TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    if (eloigne
        && MessageDlg(QStringLiteral("L'ancienne classe et la nouvelle classe se trouvent à des niveaux d'études qui ne se suivent pas.\r\n"
                                     "Voulez-vous continuer?"),
                      TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    TReinscription r;
    r.BaseAncienne = Anciene_BD;
    r.Classe = classe->GetCode();
    r.OrdreNiveau = ordre;
    r.EnRegle = CheckBoxEnregle->isChecked();
    r.Login = Session().Login;
    // Students set aside at the namesake question. They are not enrolled but are passed on to the
    // final message.
    QList<TAncienEleve> ecartes;
    for (int l : lignes) {
        const TAncienEleve& e = Lignes.at(l);
        const QStringList homonymes = HomonymesInscrits(e.Nom, e.Prenom);
        if (!homonymes.isEmpty()) {
            QString texte = QStringLiteral("Il existe un ou plusieurs élèves ayant le même nom :\r\n");
            for (const QString& h : homonymes) texte += h + QStringLiteral("\r\n");
            texte += QStringLiteral("\r\nVoulez-vous quand même enregistrer cet élève?");
            // No is the default button, so confirming too quickly does not enrol a possible
            // duplicate. Unlike the level questions, a refusal here drops only this student and
            // the loop goes on.
            if (MessageDlgDefaut(texte, TMsgDlgType::mtConfirmation, mbYes | mbNo, mbNo) != mrYes) {
                ecartes << e;
                continue;
            }
        }
        r.Eleves << e;
    }
    try {
        // The list can be empty here, when every student was set aside. The call is still made,
        // and the final message then appears as a warning.
        EnregistrerAnciensEleves(r);
    } catch (const std::exception& e) {
        if (TQDataModule) TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e);
        // After a failure the grid and its selection are left as they were, so the same request
        // can be tried again.
        return;
    }
    PlaySuccessSound();
    MessageDlg(MessageReinscription(r, ecartes), r.Eleves.isEmpty() ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation, mbOK);
    // Rebuilds Lignes and the grid together after the write, which also clears the selection, so a
    // second click does not send the same rows again.
    RefreshGrid();
}
