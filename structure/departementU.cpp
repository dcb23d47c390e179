/*
 * Dialog that lists the teaching departments and adds, changes or deletes them. It has two states,
 * switched by ModeEdition: the list with its search and buttons, or the entry panel with the list
 * disabled. BitBtn3Click and BitBtn4Click open the panel and set Bouton, name and
 * MatriculeEnseignant, which BitBtn1Click later reads to check and store the entry. Rafraichirtab
 * rereads the list from the search text and the sort direction, so these must be set before it
 * runs. Preparer sets that starting state and is called before the dialog is shown.
 */
#include "departementU.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "enregdeptU.h"
#include "enregpersU.h"
#include "listpersU.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Its height showing its list alone, and with its entry panel.
constexpr int kHauteurListe = 431, kHauteurEdition = 565;
// The right that enables adding, changing and deleting; without it the list can still be searched
// and sorted.
const QString kDroit = QStringLiteral("GESTION_PERSONNEL");
}


TFormDepartement::TFormDepartement(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormDepartement"));
    // Names a widget and hands it back with its own type, so that creating and naming it fit in
    // one assignment.
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    Edit1->setMaxLength(40);
    Majuscules(Edit1);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Nom")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("&Nouveau"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Modifier"));
    BitBtn5 = CreerBouton(this, "BitBtn5", QStringLiteral("&Supprimer"));
    BitBtn6 = CreerBouton(this, "BitBtn6", QStringLiteral("&Fermer"));

    Panel1 = make(new QWidget(this), "Panel1");
    Edit2 = make(new QLineEdit(Panel1), "Edit2");
    LimiterAuxColonnes({{Edit2, "departement.nom"}});
    EditAnimateurPedagogique = make(new QLineEdit(Panel1), "EditAnimateurPedagogique");
    // Read-only because the text must match MatriculeEnseignant, the value that is stored. Typing
    // here would change the name shown without changing the teacher; the choice goes through
    // BitBtn9Click, which the event filter also calls on a click in the field.
    EditAnimateurPedagogique->setReadOnly(true);
    EditAnimateurPedagogique->installEventFilter(this);
    BitBtn9 = CreerBouton(Panel1, "BitBtn9", QStringLiteral("..."));
    BitBtn9->setFixedWidth(32);
    CreerBoutonsPanneau(Panel1, BitBtn1, BitBtn7, BitBtn2, "BitBtn1", "BitBtn7", "BitBtn2");
    auto* animateur = new QHBoxLayout;
    animateur->addWidget(EditAnimateurPedagogique, 1);
    animateur->addWidget(BitBtn9);
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Nom :"), Edit2);
    champs->addRow(QStringLiteral("Animateur pédagogique :"), animateur);
    DisposerPanneau(Panel1, champs, {BitBtn1, BitBtn7, BitBtn2});
    // Hidden until ModeEdition(true), in keeping with the list-only height set below.
    Panel1->hide();

    ClientDataSet1 = new TClientDataSet(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(recherche);
    v->addWidget(DBGrid1, 1);
    QHBoxLayout* boutons = RangeeBoutons({BitBtn3, BitBtn4, BitBtn5}, BitBtn6);
    v->addLayout(boutons);
    v->addWidget(Panel1);
    resize(450, kHauteurListe);
    // Its entry panel shown, it is taller: it opens where it stays whole then too.
    PrevoirTaille(this, QSize(450, kHauteurEdition));
    // The name and the leader chosen for it.
    Garde = new TGardeSaisie(this, {Edit2, EditAnimateurPedagogique});

    // Ties the grid to the dataset, from which BitBtn4Click and BitBtn5Click read the current row.
    SuivreGrille(DBGrid1, ClientDataSet1);
    // The list is read again at each change of the search text, including one made by code.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    // The grid has one column, so the index of the clicked header is ignored and the field is
    // given by name.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int) { DBGrid1TitleClick(QStringLiteral("nom")); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormDepartement::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormDepartement::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormDepartement::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormDepartement::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormDepartement::BitBtn1Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormDepartement::BitBtn7Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormDepartement::BitBtn2Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormDepartement::BitBtn9Click);
}

TFormDepartement::~TFormDepartement()
{
    // The data module may already be gone when the dialog is destroyed, hence the test.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

bool TFormDepartement::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the read-only field acts like the "..." button. The event is not consumed: it
    // still goes to the base class, whose answer is returned.
    if (watched == EditAnimateurPedagogique && event->type() == QEvent::MouseButtonRelease
        && EditAnimateurPedagogique->isEnabled())
        BitBtn9Click();
    return QDialog::eventFilter(watched, event);
}

void TFormDepartement::Preparer()
{
    // The sort is set before Edit1 is cleared, because clearing a non-empty search fires
    // textChanged and so a read of the list.
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    Edit2->clear();
    const bool ecrire = Session().CanWrite(kDroit);
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(ecrire);
    Edit1->clear();
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des départements d'enseignement"));
    // Called explicitly, since clearing a search that was already empty emits no signal and would
    // leave the list unread.
    Rafraichirtab();
}

void TFormDepartement::Rafraichirtab()
{
    const QString texte = Edit1->text();
    // Any value other than "desc" sorts upwards.
    const bool decroissant = Trisens == QLatin1String("desc");
    OuvrirListe(ClientDataSet1, [&] { return LireDepartements(texte, decroissant); });
    AfficherLignes(DBGrid1, ClientDataSet1, {QStringLiteral("nom")});
}

void TFormDepartement::DBGrid1TitleClick(const QString& FieldName)
{
    if (FieldName != QLatin1String("nom")) return;
    // Updates the sort fields that Rafraichirtab reads next, so the order of the two calls
    // matters.
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

// Moves between the list and the entry panel. The list is disabled during an entry, so the user
// cannot select another row while No and name still designate the one being changed.
void TFormDepartement::ModeEdition(bool edition)
{
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn3, BitBtn4, BitBtn5, BitBtn6, Edit1, DBGrid1})
        w->setEnabled(!edition);
    // The loop above has just enabled the three writing buttons for everyone; this sets them back
    // to what the user's right allows.
    if (!edition) {
        const bool ecrire = Session().CanWrite(kDroit);
        for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(ecrire);
    }
    Panel1->setVisible(edition);
    // The width the user gave is kept and the height alone changes, 565 with the panel and 431
    // without, then the window is centred again for its new size.
    resize(width(), edition ? kHauteurEdition : kHauteurListe);
    CenterForm(this);
}

// Edit2 is not cleared here: Preparer, a successful save and BitBtn2Click leave it empty. A new
// way out of the panel must do the same, or an addition would open with the previous name.
void TFormDepartement::BitBtn3Click()
{
    MatriculeEnseignant.clear();
    EditAnimateurPedagogique->clear();
    ModeEdition(true);
    Edit2->setFocus();
    // Read by BitBtn1Click: 0 adds, 1 changes the department No.
    Bouton = 0;
    name.clear();
    // Last, once both watched fields hold their starting values.
    Garde->Enregistre();
}

void TFormDepartement::BitBtn4Click()
{
    // With no row there is nothing to load, and the panel stays closed.
    if (ClientDataSet1->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    // name and No keep the department as the list showed it. The write finds it by No, while name
    // serves the messages and BitBtn7Click.
    name = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString();
    No = ClientDataSet1->FieldByName(QStringLiteral("num")).AsInteger();
    // A department may have no leader; the text and the matricule are then emptied together, so
    // that the leader of a row opened earlier is not stored on this one.
    if (ClientDataSet1->FieldByName(QStringLiteral("animateur_pedagogique")).IsNull()) {
        EditAnimateurPedagogique->clear();
        MatriculeEnseignant.clear();
    } else {
        EditAnimateurPedagogique->setText(ClientDataSet1->FieldByName(QStringLiteral("enseignant")).AsString());
        MatriculeEnseignant = ClientDataSet1->FieldByName(QStringLiteral("animateur_pedagogique")).AsString();
    }
    Edit2->setText(name);
    ModeEdition(true);
    Edit2->setFocus();
    Bouton = 1;
    Garde->Enregistre();
}

void TFormDepartement::BitBtn1Click()
{
    // Taken once, so the check, the message and the write all follow the same mode.
    const bool ajout = Bouton == 0;
    // An addition passes 0 as the id, a change passes No. The box is a warning for an addition or
    // an empty name, and an error for other refusals of a change.
    if (!ControleAccepte([&] { return RefusDepartement(Edit2->text(), ajout ? 0 : No); },
                         ajout || Edit2->text().isEmpty() ? TMsgDlgType::mtWarning : TMsgDlgType::mtError))
        return;
    // The box names the department as stored and its leader; a change names it by the name it had.
    const QString animateur = MatriculeEnseignant.isEmpty() ? QStringLiteral("aucun") : EditAnimateurPedagogique->text();
    // Built before the write because both branches clear Edit2 on success, and the text is shown
    // after that.
    const QString message =
        ajout ? QStringLiteral("Le département « %1 » a été enregistré (animateur pédagogique : %2).").arg(Edit2->text().trimmed(), animateur)
              : QStringLiteral("Le département « %1 » a été modifié : nom « %2 », animateur pédagogique : %3.").arg(name, Edit2->text(), animateur);
    if (ajout) {
        // 0 means that nothing was added: the panel stays as typed for another try. After a
        // success it stays open too, with the name emptied for the next department.
        if (AjouterDepartement(Edit2->text(), MatriculeEnseignant, MessageOperationAnnulee) == 0) return;
        Rafraichirtab();
        Edit2->clear();
        Edit2->setFocus();
    } else {
        // On failure the panel stays open with the entry intact; the list comes back only once the
        // change is stored.
        if (!ModifierDepartement(No, Edit2->text(), MatriculeEnseignant, name)) return;
        Edit2->clear();
        ModeEdition(false);
        Rafraichirtab();
    }
    // After both branches, when Edit2 is already empty, so that the fields as they now stand are
    // the ones recorded.
    Garde->Enregistre();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

void TFormDepartement::BitBtn7Click()
{
    // A change gets back the name it was opened with; an addition gets an empty field, as
    // BitBtn3Click cleared name.
    Edit2->setText(name);
}

void TFormDepartement::BitBtn2Click()
{
    // Leaves without writing. The field is emptied for the next addition, and the list is read
    // again, which shows what was stored meanwhile.
    Edit2->clear();
    ModeEdition(false);
    Rafraichirtab();
    Garde->Enregistre();
}

void TFormDepartement::BitBtn9Click()
{
    // The teacher list in its leader-picking mode.
    QString matricule, texte;
    // The choice arrives in local variables, so leaving the list without choosing keeps the
    // present leader.
    if (!TListeEnseignantsForm::Choisir(this, 6, matricule, texte)) return;
    // The matricule and the text are set together: the first is stored, the second is shown and
    // quoted in the message after a save.
    MatriculeEnseignant = matricule;
    EditAnimateurPedagogique->setText(texte);
}

void TFormDepartement::BitBtn5Click()
{
    // The box names the department as the list showed it.
    const auto fait = [this] {
        // Reads the current row when called, not when defined, so it names the right department
        // only while the dataset still stands on the deleted row.
        return QStringLiteral("Le département « %1 » a été supprimé.").arg(ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    };
    // The row is identified by num. RefusSuppressionDepartement gives the reason not to delete,
    // SupprimerDepartement does the deletion and is given the name shown, and Relire reloads the
    // list.
    SupprimerLigne<int>(ClientDataSet1,
                        {.Champ = QStringLiteral("num"), .Aucune = QStringLiteral("Aucune ligne sélectionnée."), .Fait = fait,
                         .Relire = [this] { Rafraichirtab(); }},
                        RefusSuppressionDepartement,
                        [this](int num) { return SupprimerDepartement(num, ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString()); });
}

void RegisterDepartement()
{
    // Each opening builds a new form on the stack, so no search, sort or entry survives from one
    // to the next, and its destructor closes the datasets once ShowModal returns.
    MenuRegistry::Register(QStringLiteral("FichierDepartementMenuItem"), [](const TMenuContext& context) {
        TFormDepartement form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
