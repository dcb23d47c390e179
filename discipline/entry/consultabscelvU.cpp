/*
 * Lists the absences of a class for a sequence and opens the entry grid to add or correct them.
 * Preparer must run before the dialog is shown, since the constructor leaves the level, class and
 * sequence lists empty. After that, each change of a choice leads to RafraichirListe, which
 * rebuilds the whole filter from the controls and the sort fields, reloads ClientDataSet1 and
 * redraws the table. The flag pret_ mutes the signals of the lists and the search box while they
 * are being filled or freed.
 */
#include "consultabscelvU.h"

#include "Database.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "enregabselU.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// One field per table column, in the order of the titles and widths set in the constructor. The
// same list serves to show the rows and to turn a clicked title into a sort field, so a column
// added or moved must be changed in all three places.
const QStringList TConsultAbsElv::GridFields{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"),
                                             QStringLiteral("heures"), QStringLiteral("justifie")};

TConsultAbsElv::TConsultAbsElv(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConsultAbsElv"));
    auto liste = [this](const char* nom) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    ComboBoxNiveau = liste("ComboBoxNiveau");
    ComboBoxClasse = liste("ComboBoxClasse");
    ComboBoxSequence = liste("ComboBoxSequence");
    ComboBoxEleveEnRegle = liste("ComboBoxEleveEnRegle");
    ComboBoxEleveEnRegle->addItems({QStringLiteral("Elèves en règle uniquement"), QStringLiteral("Elèves insolvables uniquement"),
                                    QStringLiteral("Tous les élèves")});
    // The position in this list is the button's id: RafraichirListe takes 1 as a search by
    // matricule and anything else as a search by name.
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, EditRecherche, "EditRecherche");
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)"),
                                QStringLiteral("NB.Heure"), QStringLiteral("Justifiées")});
    const int largeurs[] = {75, 300, 200, 80, 80};
    for (int c = 0; c < 5; ++c) DBGrid1->setColumnWidth(c, largeurs[c]);
    BitBtnNouvelleAbscence = CreerBouton(this, "BitBtnNouvelleAbscence", QStringLiteral("&Nouvelle absence"));
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Fermer"));
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* choix = new QHBoxLayout;
    choix->addWidget(new QLabel(QStringLiteral("Niveau : "), this));
    choix->addWidget(ComboBoxNiveau, 1);
    choix->addWidget(new QLabel(QStringLiteral("Classe :"), this));
    choix->addWidget(ComboBoxClasse, 1);
    choix->addWidget(new QLabel(QStringLiteral("Séquence :"), this));
    choix->addWidget(ComboBoxSequence);
    auto* filtres = new QHBoxLayout;
    filtres->addWidget(RadioGroup1);
    filtres->addWidget(recherche, 1);
    filtres->addWidget(ComboBoxEleveEnRegle);
    auto* v = new QVBoxLayout(this);
    v->addLayout(choix);
    v->addLayout(filtres);
    v->addWidget(DBGrid1, 1);
    v->addLayout(RangeeBoutons({BitBtnNouvelleAbscence, BitBtnModifier}, BitBtn4));
    resize(800, 560);

    Majuscules(EditRecherche, true);
    // Wraps a handler so that pret_ is tested when the signal arrives, not when it is connected.
    // The same connections thus stay silent during Preparer and work afterwards.
    auto garde = [this](auto f) {
        return [this, f] {
            if (pret_) SansErreur(f);
        };
    };
    // The level has its own handler because the class list must be reloaded before the absences
    // are read.
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde([this] { ComboBoxNiveauChange(); }));
    for (QComboBox* c : {ComboBoxClasse, ComboBoxSequence, ComboBoxEleveEnRegle})
        connect(c, &QComboBox::currentIndexChanged, this, garde([this] { RafraichirListe(); }));
    connect(EditRecherche, &QLineEdit::textChanged, this, garde([this] { RafraichirListe(); }));
    // Clearing the box emits textChanged, which refreshes the list under the new criterion. A box
    // already empty emits nothing, so no reading takes place.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { EditRecherche->clear(); });
    // A column outside GridFields gives an empty name, which DBGrid1TitleClick ignores.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { SansErreur([this, column] { DBGrid1TitleClick(GridFields.value(column)); }); });
    connect(BitBtnNouvelleAbscence, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtnNouvelleAbscenceClick(); }); });
    connect(BitBtnModifier, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtnModifierClick(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
}

TConsultAbsElv::~TConsultAbsElv()
{
    // Lowered first, because freeing the entries of the lists may change their current index, and
    // a refresh must not run while the dialog is being destroyed.
    pret_ = false;
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    FreeItemObjects(ComboBoxClasse);
    FreeItemObjects(ComboBoxNiveau);
}

void TConsultAbsElv::Preparer()
{
    pret_ = false;
    // The first order is by "dat", which is not in GridFields: once a title has been clicked, only
    // a new Preparer brings this order back.
    Trich = QStringLiteral("dat");
    Trisens = QStringLiteral("ASC");
    ListeVide::Signaler(ComboBoxClasse, ListeVide::Classes());
    ListeVide::Attendre(ComboBoxClasse, ComboBoxNiveau);
    ListeVide::Attendre(DBGrid1, ComboBoxClasse);
    ListeVide::Signaler(DBGrid1, ListeVide::Absences());
    MenuOuverture::Niveaux(ComboBoxNiveau);
    FillComboboxSequences(ComboBoxSequence);
    CocherCritere(RadioGroup1Items, 0);
    // With pret_ down the level's handler does not run, so the classes of the level chosen at
    // opening are loaded here.
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        MenuOuverture::ClassesDuNiveau(ComboBoxClasse, n->GetCode());
    EditRecherche->clear();
    ComboBoxEleveEnRegle->setCurrentIndex(0);
    // The two buttons follow separate rights, and their handlers test isEnabled again, so a direct
    // call obeys the same rights.
    BitBtnNouvelleAbscence->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("DISC_SAISIE_ELEVE")));
    BitBtnModifier->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("DISC_MODIFICATION_ELEVE")));
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des absences des élèves"));
    // Preparer does not read the absences itself; from here on, a change of a choice does.
    pret_ = true;
}

void TConsultAbsElv::Ouvrir(QWidget* owner)
{
    TConsultAbsElv form(owner);
    form.Preparer();
    ShowModal(&form);
}

// Empty when no class is selected, which RafraichirListe takes as a reason not to read anything.
QString TConsultAbsElv::CodeClasse() const
{
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

TFiltreEnRegle TConsultAbsElv::FiltreEnRegle() const
{
    switch (ComboBoxEleveEnRegle->currentIndex()) {
    case 0: return TFiltreEnRegle::EnRegle;
    case 1: return TFiltreEnRegle::Insolvables;
    // Covers the third entry as well as an index of -1, when nothing is selected.
    default: return TFiltreEnRegle::Tous;
    }
}

void TConsultAbsElv::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    // idClicked answers a click, not a button checked by code, so the search text is cleared here
    // as a click would do.
    EditRecherche->clear();
}

void TConsultAbsElv::ComboBoxNiveauChange()
{
    // Refilling the class list can change its index several times. Muting the signals avoids a
    // reading for each step, and the single call at the end reads once for the final class. The
    // former value is put back rather than true, so that a call made during preparation leaves the
    // signals muted.
    const bool pret = pret_;
    pret_ = false;
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex()))
        MenuOuverture::ClassesDuNiveau(ComboBoxClasse, n->GetCode());
    else
        TCClasse::FreeComboboxClasse(ComboBoxClasse);
    pret_ = pret;
    RafraichirListe();
}

void TConsultAbsElv::RafraichirListe()
{
    // Set before the early return, so the text shown for an empty list follows the search even
    // when nothing is read.
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Absences(), EditRecherche->text()));
    if (ComboBoxNiveau->currentIndex() < 0 || CodeClasse().isEmpty() || ComboBoxSequence->currentIndex() < 0) return;
    TFiltreAbsences f;
    f.CodeClasse = CodeClasse();
    f.Sequence = ComboBoxSequence->currentText();
    f.EnRegle = FiltreEnRegle();
    f.ParMatricule = RadioGroup1Items->checkedId() == 1;
    f.Recherche = EditRecherche->text();
    // The sort comes from the two members rather than from a control, so it survives a change of
    // class, sequence or search.
    f.Trich = Trich;
    f.Trisens = Trisens;
    OuvrirAbsences(ClientDataSet1, f);
    AfficherLignes(DBGrid1, ClientDataSet1, GridFields);
}

void TConsultAbsElv::DBGrid1TitleClick(const QString& FieldName)
{
    if (!GridFields.contains(FieldName)) return;
    // The new order is applied by reading the list again, not by moving the rows of the table.
    BasculerTri(Trich, Trisens, FieldName);
    RafraichirListe();
}

void TConsultAbsElv::BitBtnNouvelleAbscenceClick()
{
    if (!BitBtnNouvelleAbscence->isEnabled()) return;
    {
        TAbscEleve grille(this);
        grille.PreparerNouvellesAbsences(2);
        ShowModal(&grille);
    }
    RafraichirListe();
}

void TConsultAbsElv::BitBtnModifierClick()
{
    if (!BitBtnModifier->isEnabled()) return;
    // The test is on the whole list, not on a selected row: one absence shown is enough to go on.
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    {
        TAbscEleve grille(this);
        // The grid receives the class's absences for the sequence under the chosen payment filter.
        // The search text is not passed, so a list narrowed to one student still opens the
        // corrections for the others.
        grille.PreparerCorrections(ComboBoxNiveau->currentText(), ComboBoxClasse->currentText(), ComboBoxSequence->currentText(),
                                   AbsencesClasse(CodeClasse(), ComboBoxSequence->currentText(), FiltreEnRegle()));
        // Closed only after the lines have been handed to the grid, and before the modal dialog
        // starts its own work.
        TQDataModule->CloseAllDataSet();
        ShowModal(&grille);
    }
    RafraichirListe();
}
