/*
 * Shows the derogations in a grid, with the reason and the value of the current row beneath it.
 * Every control that narrows the list ends in Refraichgrid, which turns the state of the widgets
 * into a filter, reads the rows, keeps them in ClientDataSet1 and fills the grid from them.
 * ClientDataSet1AfterScroll then brings the memo and the value box in line with the current
 * record. Nothing is read while pret_ is false, so Preparer has to run before the form is shown;
 * Ouvrir does both in that order.
 */
#include "ListeDerogation.h"

#include "Database.h"
#include "DonneesListeDerogation.h"
#include "GridList.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "PlaceGardee.h"
#include "ReportTypes.h"
#include "UniteCClasse.h"
#include "UniteFonctionReport.h"
#include "listinscU.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Compared with the text of the type box to decide whether the minimum average is shown, so it
// must stay identical, accents included, to the entry that FillComboboxTypesDerogation puts there.
const QString TypeMoyenneMinimale = QStringLiteral("Moyenne minimale pour être admis");
}

// In the order of the column titles given to DBGrid1 in the constructor: a field added or moved
// here needs the same change in the titles and in the widths.
const QStringList TFormListeDerogation::GridFields{QStringLiteral("eleve"), QStringLiteral("noms"), QStringLiteral("classe"),
                                                   QStringLiteral("session"), QStringLiteral("date")};

TFormListeDerogation::TFormListeDerogation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormListeDerogation"));
    ComboBoxTypeDerogation = new QComboBox(this);
    ComboBoxTypeDerogation->setObjectName(QStringLiteral("ComboBoxTypeDerogation"));
    ComboBoxClasse = new QComboBox(this);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    RadioGroup2Items = CreerCriteres(this, RadioGroup2, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")}, 0, "RadioGroup2");
    auto* recherche = CreerBoiteRecherche(this, EditNomMatricule, "EditNomMatricule");
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Classe"), QStringLiteral("Session"),
                                QStringLiteral("Date")});
    const int largeurs[] = {80, 340, 90, 110, 150};
    for (int c = 0; c < 5; ++c) DBGrid1->setColumnWidth(c, largeurs[c]);
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    Label4 = new QLabel(QStringLiteral("Moyenne Minimale :"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Label4->setVisible(false);
    Edit1->setVisible(false);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Nouveau"));
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* choix = new QFormLayout;
    choix->addRow(QStringLiteral("Type :"), ComboBoxTypeDerogation);
    choix->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* haut = new QHBoxLayout;
    haut->addLayout(choix, 1);
    haut->addWidget(RadioGroup2);
    haut->addWidget(recherche, 1);
    auto* valeur = new QHBoxLayout;
    valeur->addWidget(Label4);
    valeur->addWidget(Edit1);
    valeur->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 2);
    v->addWidget(new QLabel(QStringLiteral("Motif :"), this));
    v->addWidget(DBMemo1, 1);
    v->addLayout(valeur);
    v->addLayout(RangeeBoutons({BitBtn1, BitBtn3}, BitBtn2));
    resize(820, 600);
    // The minimum average's row keeps its room while another type hides it: the list and the
    // reason above stay in place.
    GarderPlace({Label4, Edit1});

    // Shared by the class box and the search box: each change of the text, so each key typed,
    // reads the list again.
    auto rafraichir = [this] { SansErreur([this] { Refraichgrid(); }); };
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, rafraichir);
    connect(EditNomMatricule, &QLineEdit::textChanged, this, rafraichir);
    connect(ComboBoxTypeDerogation, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTypeDerogationChange(); });
    // idClicked comes only from a click of the user, not from a criterion checked by code;
    // SetItemIndex therefore empties the box itself. Emptying a box that held text fires
    // textChanged, which reads the list with the new criterion.
    connect(RadioGroup2Items, &QButtonGroup::idClicked, this, [this] { EditNomMatricule->clear(); });
    SuivreGrille(DBGrid1, ClientDataSet1);
    // Qt calls slots in the order of their connection, so whatever SuivreGrille connects to this
    // signal has run before the reason and value are taken from the dataset.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { ClientDataSet1AfterScroll(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtn1Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TFormListeDerogation::~TFormListeDerogation()
{
    // Refraichgrid reads the class objects held by ComboBoxClasse. Clearing the flag first makes
    // it return at once if a signal arrives while they are being freed.
    pret_ = false;
    FreeItemObjects(ComboBoxClasse);
}

bool TFormListeDerogation::event(QEvent* e)
{
    // The list is read again whenever the form becomes active.
    if (e->type() == QEvent::WindowActivate && pret_) SansErreur([this] { Refraichgrid(); });
    return QDialog::event(e);
}

// Filling the boxes can fire their change signals, each of which would read the list from a
// half-prepared form. The flag holds these reads back until the type, class, criterion and search
// text are all set, then the list is read once.
void TFormListeDerogation::Preparer()
{
    pret_ = false;
    Trich = QStringLiteral("noms");
    Trisens = QStringLiteral("ASC");
    FillComboboxTypesDerogation(ComboBoxTypeDerogation, 7, false);
    MenuOuverture::Classes(ComboBoxClasse, true);
    CocherCritere(RadioGroup2Items, 0);
    ViderSansRecherche(EditNomMatricule);
    // With pret_ still false this only shows or hides the minimum average for the type selected;
    // its call to Refraichgrid returns at once.
    ComboBoxTypeDerogationChange();
    MenuOuverture::Legende(this, QStringLiteral(" - Liste des dérogations"));
    pret_ = true;
    Refraichgrid();
}

void TFormListeDerogation::Ouvrir(QWidget* owner)
{
    // The form lives on the stack: it is destroyed, and its class objects freed, as soon as the
    // modal dialog returns.
    TFormListeDerogation form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TFormListeDerogation::SetItemIndex(int index)
{
    CocherCritere(RadioGroup2Items, index);
    EditNomMatricule->clear();
}

void TFormListeDerogation::Refraichgrid()
{
    // Without a selected type there is nothing to filter on, as can happen for a moment while the
    // type box is refilled; the grid then keeps its rows.
    if (!pret_ || ComboBoxTypeDerogation->count() == 0 || ComboBoxTypeDerogation->currentIndex() < 0) return;
    TFiltreListeDerogation f;
    f.Type = ComboBoxTypeDerogation->currentText();
    // The first entry is every class.
    if (ComboBoxClasse->currentIndex() > 0)
        if (auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) f.CodeClasse = c->GetCode();
    f.ParMatricule = RadioGroup2Items->checkedId() == 1;
    f.Recherche = EditNomMatricule->text();
    f.Trisens = Trisens;
    const std::unique_ptr<TClientDataSet> lignes = LireListeDerogation(f);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    // Only the date gets a format of its own, with day first and seconds: 5 March 2024 at 14:07:09
    // reads "05/03/2024 14:07:09".
    AfficherLignes(DBGrid1, ClientDataSet1, GridFields, [](const QString& champ, const QVariant& valeur) {
        if (champ == QLatin1String("date")) return valeur.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        return valeur.toString();
    });
    // Called directly because refilling the grid may leave the current cell where it was. No
    // currentCellChanged would then come, and the memo would keep the reason of a row from the
    // former list.
    ClientDataSet1AfterScroll();
}

void TFormListeDerogation::ComboBoxTypeDerogationChange()
{
    const bool moyenne = ComboBoxTypeDerogation->currentText() == TypeMoyenneMinimale;
    Label4->setVisible(moyenne);
    Edit1->setVisible(moyenne);
    // Emptying the box reads the list for the new type; a box empty already does not, so read it here.
    if (EditNomMatricule->text().isEmpty()) SansErreur([this] { Refraichgrid(); });
    else EditNomMatricule->clear();
}

void TFormListeDerogation::ClientDataSet1AfterScroll()
{
    // An empty list has no current record to read, so the reason and value of the last row shown
    // are removed.
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty()) {
        DBMemo1->clear();
        Edit1->clear();
        return;
    }
    DBMemo1->setPlainText(ClientDataSet1->FieldByName(QStringLiteral("motif")).AsString());
    bool ok = false;
    // The value is stored as text and read with the C locale, so "12.5" is twelve and a half
    // whatever the language of the system. A text that is empty or not a number leaves the box
    // blank instead of showing zero.
    const double v = QLocale::c().toDouble(ClientDataSet1->FieldByName(QStringLiteral("valeur")).AsString().trimmed(), &ok);
    Edit1->setText(ok ? FormatMask(QStringLiteral("00.00"), v) : QString());
}

void TFormListeDerogation::BitBtn1Click()
{
    TMenuContext context;
    context.Owner = this;
    context.Params.insert(QStringLiteral("Appel"), 3);
    // Refilled while pret_ is true, so a change of selection here can already read the list
    // through ComboBoxTypeDerogationChange.
    FillComboboxTypesDerogation(ComboBoxTypeDerogation, 7, false);
    if (!MenuRegistry::Open(TListInsc::Cle, context))
        MessageDlg(QStringLiteral("Cette fonctionnalité n'est pas encore disponible dans cette version."), TMsgDlgType::mtInformation, mbOK);
    // Done whether or not the student picker could be opened, so that a derogation just recorded
    // appears if it matches the current filter.
    Refraichgrid();
}

void TFormListeDerogation::BitBtn3Click()
{
    MessageDlg(QStringLiteral("Cette fonctionnalité sera disponible dans une prochaine version."), TMsgDlgType::mtWarning, mbOK);
}
