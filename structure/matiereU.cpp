/*
 * Lists the school's subjects with a search and a sort, and adds, changes or deletes them.
 * Preparer sets the starting state before the form is shown; after that, each change of search,
 * criterion or sort goes through Rafraichirtab, which reads the rows into ClientDataSet1 and fills
 * the grid from it. ModeEdition switches between the list and the entry panel, one being disabled
 * or hidden while the other is in use. Bouton, Code and name remember what the panel was opened
 * for, and BitBtn1Click relies on them to choose between adding and changing.
 */
#include "matiereU.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "DonneesMatieres.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListeVide.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Its height showing its list alone, and with its entry panel.
constexpr int kHauteurListe = 410, kHauteurEdition = 550;
// Field names in the order of the grid columns: a click on header 1 gives "lib". Adding a column
// means extending both this list and the headers.
const QStringList kChamps{QStringLiteral("code"), QStringLiteral("lib")};
} // namespace

TMatiere::TMatiere(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Matiere"));
    // Names a widget and returns it with its own type, so that creation, naming and assignment fit
    // in one line.
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Intitulé"), QStringLiteral("Code")});
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    Majuscules(Edit1);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Intitulé")});
    DBGrid1->setColumnWidth(0, 90);
    DBGrid1->setColumnWidth(1, 320);
    BitBtn3 = make(new QPushButton(QStringLiteral("&Nouvelle"), this), "BitBtn3");
    BitBtn4 = make(new QPushButton(QStringLiteral("&Modifier"), this), "BitBtn4");
    BitBtn5 = make(new QPushButton(QStringLiteral("&Supprimer"), this), "BitBtn5");
    BitBtn6 = make(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn6");

    Panel1 = make(new QWidget(this), "Panel1");
    Edit2 = make(new QLineEdit(Panel1), "Edit2");
    Majuscules(Edit2);
    Edit3 = make(new QLineEdit(Panel1), "Edit3");
    LimiterAuxColonnes({{Edit2, "matiere.code"}, {Edit3, "matiere.lib"}});
    CreerBoutonsPanneau(Panel1, BitBtn1, BitBtn2, BitBtn7, "BitBtn1", "BitBtn2", "BitBtn7");
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Code :"), Edit2);
    champs->addRow(QStringLiteral("Intitulé :"), Edit3);
    DisposerPanneau(Panel1, champs, {BitBtn1, BitBtn2, BitBtn7});
    // Hidden before the form takes its list height, which leaves no room for the panel.
    Panel1->hide();

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* v = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtn3, BitBtn4, BitBtn5}, BitBtn6);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    resize(472, kHauteurListe);
    // Its entry panel shown, it is taller: it opens where it stays whole then too.
    PrevoirTaille(this, QSize(472, kHauteurEdition));
    Garde = new TGardeSaisie(this, {Edit2, Edit3});

    SuivreGrille(DBGrid1, ClientDataSet1);
    // Each keystroke reads the list again. Emptying the field by code does so too, but only if it
    // held some text.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    // idClicked answers the user's clicks and not setChecked(), so Preparer can check the first
    // criterion without starting a read.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, &TMatiere::RadioGroup1Click);
    // An index outside kChamps gives an empty name, which DBGrid1TitleClick ignores.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { DBGrid1TitleClick(kChamps.value(c)); });
    connect(BitBtn3, &QPushButton::clicked, this, &TMatiere::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TMatiere::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TMatiere::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TMatiere::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TMatiere::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMatiere::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TMatiere::BitBtn7Click);
}

TMatiere::~TMatiere()
{
    // Tested because the shared data module may no longer exist when the form is destroyed.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TMatiere::Preparer()
{
    // Sort and criterion come before the search text, since emptying that text can already start a
    // read that uses them.
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("lib");
    RadioGroup1Items->button(0)->setChecked(true);
    Edit2->clear();
    Edit3->clear();
    const bool ecrire = Session().CanWrite(QStringLiteral("GESTION_MATIERES_LECONS"));
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(ecrire);
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des matières"));
    Edit1->clear();
    // Still needed after the clear above: a field that was already empty sends no signal, and the
    // list would never be filled.
    Rafraichirtab();
}

int TMatiere::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TMatiere::Rafraichirtab()
{
    const QString texte = Edit1->text();
    // Criterion 1 is "Code"; anything else searches by label.
    const bool parCode = ItemIndex() == 1;
    // Empty, the list says which button makes a subject, or that nothing answers the search.
    ListeVide::Signaler(DBGrid1,
                        ListeVide::Recherche(ListeVide::ParBouton(QStringLiteral("Aucune matière : créez-en"), BitBtn3), texte));
    OuvrirListe(ClientDataSet1, [&] { return LireMatieres(texte, parCode, Trich, Trisens); });
    AfficherLignes(DBGrid1, ClientDataSet1, kChamps);
}

void TMatiere::RadioGroup1Click(int index)
{
    RadioGroup1Items->button(index)->setChecked(true);
    Edit1->clear();
    // Reads the list even when the search was already empty, a case in which clear() triggers
    // nothing.
    Rafraichirtab();
}

void TMatiere::DBGrid1TitleClick(const QString& FieldName)
{
    // Only the names in kChamps may become the sort column, as Trich is handed on to the query.
    if (!kChamps.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

void TMatiere::ModeEdition(bool edition)
{
    // With the list, the search and the criteria disabled, the current row cannot be moved by the
    // user while a subject is being entered.
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn3, BitBtn4, BitBtn5, BitBtn6, Edit1, DBGrid1, RadioGroup1})
        w->setEnabled(!edition);
    if (!edition) {
        // The loop above has just enabled all the buttons, so the three that write are set again
        // by the user's right; otherwise closing the panel would grant them to everyone.
        const bool ecrire = Session().CanWrite(QStringLiteral("GESTION_MATIERES_LECONS"));
        for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(ecrire);
    }
    Panel1->setVisible(edition);
    // Only the height changes, 550 with the panel and 410 without; a width chosen by the user is
    // kept.
    resize(width(), edition ? kHauteurEdition : kHauteurListe);
    CenterForm(this);
}

void TMatiere::BitBtn3Click()
{
    // The search is emptied because it stays disabled during the entry: a filter left there could
    // hide the subjects being added.
    Edit1->clear();
    Edit2->clear();
    Edit2->setReadOnly(false);
    Edit3->clear();
    ModeEdition(true);
    // Comes after ModeEdition, which shows the panel and disables widgets that may hold the focus.
    Edit2->setFocus();
    Bouton = 0;
    // Left empty when adding, so that "Annuler" restores two blank fields.
    Code.clear();
    name.clear();
    // Called once the fields hold their starting text, so that this text is not taken for unsaved
    // typing; the other calls follow the same order.
    Garde->Enregistre();
}

void TMatiere::BitBtn4Click()
{
    if (ClientDataSet1->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    name = ClientDataSet1->FieldByName(QStringLiteral("lib")).AsString();
    Code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    Edit3->setText(name);
    Edit2->setText(Code);
    // The code is the key by which ModifierMatiere finds the subject, so only the label can be
    // changed.
    Edit2->setReadOnly(true);
    ModeEdition(true);
    Edit3->setFocus();
    Bouton = 1;
    Garde->Enregistre();
}

void TMatiere::BitBtn1Click()
{
    // Holds its own copy of the typed text, which the messages below still use after the fields
    // are emptied.
    const TSaisieMatiere s{Edit2->text(), Edit3->text()};
    const bool ajout = Bouton == 0;
    // Checked before any write; a refusal leaves the panel open with the text as typed.
    if (!ControleAccepte([&] { return RefusMatiere(s, ajout, Code); }, TMsgDlgType::mtError)) return;
    if (ajout) {
        if (!AjouterMatiere(s)) return;
        // After an addition the panel stays open and empty for the next subject, whereas a change
        // closes it. Bouton remains 0, so the next validation adds again.
        Rafraichirtab();
        Edit2->clear();
        Edit2->setFocus();
        Edit3->clear();
        Garde->Enregistre();
        MessageDlg(QStringLiteral("La matière « %1 » (%2) a été enregistrée.").arg(s.Code, s.Libelle), TMsgDlgType::mtInformation, mbOK);
    } else {
        if (!ModifierMatiere(Code, s.Libelle)) return;
        Edit2->clear();
        Edit3->clear();
        ModeEdition(false);
        Rafraichirtab();
        Garde->Enregistre();
        MessageDlg(QStringLiteral("La matière « %1 » a été modifiée : intitulé « %2 ».").arg(Code, s.Libelle), TMsgDlgType::mtInformation,
                   mbOK);
    }
}

void TMatiere::BitBtn2Click()
{
    // Puts back the values the entry began with and leaves the panel open; BitBtn7Click is the one
    // that closes it. Nothing is written.
    Edit2->setText(Code);
    Edit3->setText(name);
}

void TMatiere::BitBtn7Click()
{
    Edit2->clear();
    Edit3->clear();
    // Leaves the entry without saving: the fields are emptied, the list is enabled again and its
    // rows are read anew.
    ModeEdition(false);
    Rafraichirtab();
    Garde->Enregistre();
}

void TMatiere::BitBtn5Click()
{
    // The box names the subject as the list showed it.
    const auto fait = [this] {
        return QStringLiteral("La matière « %1 » (%2) a été supprimée.")
            .arg(ClientDataSet1->FieldByName(QStringLiteral("code")).AsString(), ClientDataSet1->FieldByName(QStringLiteral("lib")).AsString());
    };
    // The row is identified by its text code, hence the QString key. The check that may refuse the
    // deletion and the deletion itself are handed over as functions, along with the message and
    // the refresh.
    SupprimerLigne<QString>(ClientDataSet1,
                            {.Champ = QStringLiteral("code"),
                             .Aucune = QStringLiteral("Impossible d'effectuer cette opération\r\nsur un ensemble de données vide."),
                             .TypeRefus = TMsgDlgType::mtWarning,
                             .Fait = fait,
                             .Relire = [this] { Rafraichirtab(); }},
                            RefusSuppressionMatiere, SupprimerMatiere);
}

void RegisterMatiere()
{
    // A new form is built at each opening and destroyed once closed, so no search, sort or entry
    // carries over to the next one.
    MenuRegistry::Register(QStringLiteral("FichierMatiereMenuItem"), [](const TMenuContext& context) {
        TMatiere form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
