/*
 * Manages the classrooms in one window that switches between a searchable list and an entry panel.
 * ModeEdition makes the switch: while the panel is open the list and its buttons are disabled, so
 * the dataset's current record stays the room being changed until it is saved. Bouton remembers
 * whether the panel adds or modifies, and BitBtnValiderClick chooses its path by it. Garde is told
 * of a new starting point whenever code, rather than the user, has set the fields. Preparer must
 * run before the form is shown.
 */
#include "UniteSalle.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Its height showing its list alone, and with its entry panel.
constexpr int kHauteurListe = 360, kHauteurEdition = 511;
// Used by both Preparer and ModeEdition, so that the write buttons follow the same right on
// opening and after an edit.
const QString kDroit = QStringLiteral("GESTION_SALLE_DE_CLASSE");
}

TFormSalle::TFormSalle(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSalle"));
    // Names a widget and returns it with its own type, so creation, naming and assignment fit on
    // one line.
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    auto* recherche = CreerBoiteRecherche(this, EditRecherche, "EditRecherche");
    EditRecherche->setMaxLength(40);
    Majuscules(EditRecherche);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Nom"), QStringLiteral("Capacité")});
    DBGrid1->setColumnWidth(0, 200);
    DBGrid1->setColumnWidth(1, 70);
    BitBtnNouveau = CreerBouton(this, "BitBtnNouveau", QStringLiteral("&Nouveau"));
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtnSUpprimer = CreerBouton(this, "BitBtnSUpprimer", QStringLiteral("&Supprimer"));
    BitBtnFermerHaut = CreerBouton(this, "BitBtnFermerHaut", QStringLiteral("&Fermer"));

    Panel1 = make(new QWidget(this), "Panel1");
    EditNom = make(new QLineEdit(Panel1), "EditNom");
    LimiterAuxColonnes({{EditNom, "salle.nom"}});
    JvValidateEditCapacite = make(new TChampEntier(Panel1), "JvValidateEditCapacite");
    // A QSpinBox stops at 99 by default and clamps larger values: without this range a room of 120
    // places would be loaded as 99.
    JvValidateEditCapacite->setRange(0, 99999);
    JvValidateEditCapacite->setValue(CapaciteParDefaut);
    CreerBoutonsPanneau(Panel1, BitBtnValider, BitBtnAnnuler, BitBtnFermerBas, "BitBtnValider", "BitBtnAnnuler", "BitBtnFermerBas");
    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Nom :"), EditNom);
    champs->addRow(QStringLiteral("Capacité :"), JvValidateEditCapacite);
    DisposerPanneau(Panel1, champs, {BitBtnValider, BitBtnAnnuler, BitBtnFermerBas});
    Panel1->hide();

    ClientDataSet1 = new TClientDataSet(this);

    auto* v = new QVBoxLayout(this);
    v->addWidget(recherche);
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(DBGrid1, 1);
    auto* boutons = new QVBoxLayout;
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer, BitBtnFermerHaut}) boutons->addWidget(b);
    boutons->addStretch();
    milieu->addLayout(boutons);
    v->addLayout(milieu, 1);
    v->addWidget(Panel1);
    resize(444, kHauteurListe);
    // Its entry panel shown, it is taller: it opens where it stays whole then too.
    PrevoirTaille(this, QSize(444, kHauteurEdition));
    Garde = new TGardeSaisie(this, {EditNom, JvValidateEditCapacite});

    SuivreGrille(DBGrid1, ClientDataSet1);
    // Each change of the search text reads the list again, whether typed or set by code.
    connect(EditRecherche, &QLineEdit::textChanged, this, [this] { Rafraichirtab(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormSalle::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormSalle::BitBtnModifierClick);
    connect(BitBtnSUpprimer, &QPushButton::clicked, this, &TFormSalle::BitBtnSUpprimerClick);
    connect(BitBtnFermerHaut, &QPushButton::clicked, this, &TFormSalle::BitBtnFermerHautClick);
    connect(BitBtnValider, &QPushButton::clicked, this, &TFormSalle::BitBtnValiderClick);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, &TFormSalle::BitBtnAnnulerClick);
    connect(BitBtnFermerBas, &QPushButton::clicked, this, &TFormSalle::BitBtnFermerBasClick);
}

TFormSalle::~TFormSalle()
{
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TFormSalle::Preparer()
{
    // The sort order is set before the search box is cleared, because clearing a box that holds
    // text already triggers Rafraichirtab, which reads Trisens.
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("nom");
    const bool ecrire = Session().CanWrite(kDroit);
    for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer}) b->setEnabled(ecrire);
    EditRecherche->clear();
    MenuOuverture::Legende(this, QStringLiteral(" - Gestion des Salles de classe"));
    // Still needed after the clear above: on a new form the box is already empty, so textChanged
    // is not emitted and nothing would load the list.
    Rafraichirtab();
}

void TFormSalle::Rafraichirtab()
{
    const QString texte = EditRecherche->text();
    // Only "desc", in upper or lower case, sorts downwards; any other value, such as the "ASC" set
    // by Preparer, sorts upwards.
    const bool decroissant = Trisens.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    OuvrirListe(ClientDataSet1, [&] { return LireSalles(texte, decroissant); });
    AfficherLignes(DBGrid1, ClientDataSet1, {QStringLiteral("nom"), QStringLiteral("capacite")});
}

void TFormSalle::ModeEdition(bool edition)
{
    // The list type is written out because the pointers have different classes, from which the
    // compiler cannot deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer, BitBtnFermerHaut,
                                                      EditRecherche, DBGrid1})
        w->setEnabled(!edition);
    // The loop above has just enabled everything, so the write right must be applied again after
    // it; otherwise leaving the panel would enable buttons the user has no right to.
    if (!edition) {
        const bool ecrire = Session().CanWrite(kDroit);
        for (QPushButton* b : {BitBtnNouveau, BitBtnModifier, BitBtnSUpprimer}) b->setEnabled(ecrire);
    }
    Panel1->setVisible(edition);
    resize(width(), edition ? kHauteurEdition : kHauteurListe);
    CenterForm(this);
}

void TFormSalle::BitBtnNouveauClick()
{
    // The name is not emptied here: the paths that close the panel, a saved change and
    // BitBtnFermerBasClick, clear it as they leave.
    ModeEdition(true);
    EditNom->setFocus();
    JvValidateEditCapacite->setValue(CapaciteParDefaut);
    Bouton = 0;
    Garde->Enregistre();
}

void TFormSalle::BitBtnModifierClick()
{
    if (ClientDataSet1->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    EditNom->setText(ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    JvValidateEditCapacite->setValue(ClientDataSet1->FieldByName(QStringLiteral("capacite")).AsInteger());
    ModeEdition(true);
    EditNom->setFocus();
    Bouton = 1;
    // Comes after the fields are filled, so that the stored values just loaded do not count as
    // unsaved typing.
    Garde->Enregistre();
}

void TFormSalle::BitBtnValiderClick()
{
    const bool ajout = Bouton == 0;
    // A new room has no id yet and is checked with 0; a change passes the id of the current
    // record, so RefusSalle can tell the two cases apart.
    const int id = ajout || ClientDataSet1->IsEmpty() ? 0 : ClientDataSet1->FieldByName(QStringLiteral("id")).AsInteger();
    // The check stops the save before anything is written. A refusal shows as a warning when
    // adding or when the name is empty, and as an error when a change has a name.
    if (!ControleAccepte([&] { return RefusSalle(EditNom->text(), id); },
                         ajout || EditNom->text().isEmpty() ? TMsgDlgType::mtWarning : TMsgDlgType::mtError))
        return;
    // The box names the room as stored; a change names it by the name it had.
    const int capacite = JvValidateEditCapacite->value();
    // Built before the save, because afterwards the name field is cleared and the list is read
    // again. Renaming A1 to A2 with 45 places gives « A1 », then « A2 » and 45, since the record
    // still holds the old name.
    const QString message =
        ajout ? QStringLiteral("La salle « %1 » (capacité : %2 place(s)) a été enregistrée.").arg(EditNom->text().trimmed(), QString::number(capacite))
              : QStringLiteral("La salle « %1 » a été modifiée : nom « %2 », capacité : %3 place(s).")
                    .arg(ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString(), EditNom->text(), QString::number(capacite));
    if (ajout) {
        // A failed save returns with the panel open and the typed values untouched. After a
        // success the panel stays open with the same capacity, ready for the next room.
        if (!AjouterSalle(EditNom->text(), capacite)) return;
        Rafraichirtab();
        EditNom->clear();
        EditNom->setFocus();
    } else {
        // The old name, still in the record, is passed along with the new one. Unlike an addition,
        // a successful change closes the panel.
        if (!ModifierSalle(id, EditNom->text(), capacite, ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString())) return;
        EditNom->clear();
        JvValidateEditCapacite->setValue(CapaciteParDefaut);
        ModeEdition(false);
        Rafraichirtab();
    }
    Garde->Enregistre();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

void TFormSalle::BitBtnAnnulerClick()
{
    if (ClientDataSet1->IsEmpty()) return;
    EditNom->setText(ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    JvValidateEditCapacite->setValue(ClientDataSet1->FieldByName(QStringLiteral("capacite")).AsInteger());
}

void TFormSalle::BitBtnFermerBasClick()
{
    // Closes just the entry panel and returns to the list without saving; the window itself is
    // closed by BitBtnFermerHaut.
    EditNom->clear();
    ModeEdition(false);
    Rafraichirtab();
    Garde->Enregistre();
}

void TFormSalle::BitBtnSUpprimerClick()
{
    // The box names the room as the list showed it.
    const auto fait = [this] {
        return QStringLiteral("La salle « %1 » a été supprimée.").arg(ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString());
    };
    // No Question is given here, unlike in the language and section lists, so that option keeps
    // its default.
    SupprimerLigne<int>(ClientDataSet1,
                        {.Aucune = QStringLiteral("Aucune ligne sélectionnée."), .Fait = fait, .Relire = [this] { Rafraichirtab(); }},
                        RefusSuppressionSalle,
                        [this](int id) { return SupprimerSalle(id, ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString()); });
}

void RegisterSalle()
{
    MenuRegistry::Register(QStringLiteral("Salle1"), [](const TMenuContext& context) {
        TFormSalle form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
