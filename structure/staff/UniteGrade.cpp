/*
 * Runs the grade list and its entry panel as one modal dialog with two states. Preparer starts in
 * list state and loads the rows; the Nouveau and Modifier handlers go to edit state through
 * ModeEdition, and closing the panel or saving a change returns to the list. Bouton, set on
 * entering edit state, tells BitBtn1Click whether to add or to modify, and a modification finds
 * its row again through the grid, which is disabled meanwhile so that the user cannot pick
 * another. A successful save reads the list again through Rafraichirtab.
 */
#include "UniteGrade.h"

#include "ControleSaisie.h"
#include "DonneesGrades.h"
#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "LoginState.h"
#include "ListesReference.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"
#include "StaffListes.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"

#include <QApplication>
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
constexpr int kHauteurListe = 362, kHauteurEdition = 532;
// Both the upper bound of the volume field and the value proposed for a new grade.
constexpr int kVolumeMaximal = 40;
// The right tested by Preparer: it governs the buttons that add, modify and delete, not the search
// or the closing.
const QString kDroit = QStringLiteral("GESTION_PERSONNEL");
} // namespace

// In the order of the column titles given to CreerGrilleListe in the constructor: a field moved
// here alone would show under the wrong title.
const QStringList TFormGrade::GridFields{QStringLiteral("code"), QStringLiteral("intitule"),
                                         QStringLiteral("volume_horaire_hebdomadaire")};

// Builds the widgets and connections but reads no grades: Preparer must run before the form is
// shown.
TFormGrade::TFormGrade(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormGrade"));
    auto* recherche = CreerBoiteRecherche(this, EditRecherche, "EditRecherche", QStringLiteral("Intitulé du Grade"));
    EditRecherche->setMaxLength(40);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Code"), QStringLiteral("Intitulé"), QStringLiteral("Vol. Hor. Heb.")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("&Nouveau"));
    BitBtn3->setDefault(true);
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Modifier"));
    BitBtn5 = CreerBouton(this, "BitBtn5", QStringLiteral("&Supprimer"));
    BitBtn6 = CreerBouton(this, "BitBtn6", QStringLiteral("&Fermer"));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    EditCode = new QLineEdit(Panel1);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    EditIntitule = new QLineEdit(Panel1);
    EditIntitule->setObjectName(QStringLiteral("EditIntitule"));
    LimiterAuxColonnes({{EditCode, "grade.code"}, {EditIntitule, "grade.intitule"}});
    // Whole hours from 0 to 40: a number above is refused, never read as 40.
    JvValidateEditVolumeHoraireHeb = new TChampNombre(Panel1, 0, kVolumeMaximal, 0, QStringLiteral("Vol. Horaire Hebdomadaire"));
    JvValidateEditVolumeHoraireHeb->setObjectName(QStringLiteral("JvValidateEditVolumeHoraireHeb"));
    // Creates the three buttons through the pointers passed, so it must come before their layout
    // and their connections.
    CreerBoutonsPanneau(Panel1, BitBtn1, BitBtn7, BitBtn2, "BitBtn1", "BitBtn7", "BitBtn2");
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Intitulé :"), EditIntitule);
    f->addRow(QStringLiteral("Vol. Horaire Hebdomadaire :"), JvValidateEditVolumeHoraireHeb);
    DisposerPanneau(Panel1, f, {BitBtn1, BitBtn7, BitBtn2});

    ClientDataSet1 = new TClientDataSet(this);

    auto* lb = new QVBoxLayout;
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5, BitBtn6}) lb->addWidget(b);
    lb->addStretch(1);
    auto* haut = new QHBoxLayout;
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(recherche);
    gauche->addWidget(DBGrid1, 1);
    haut->addLayout(gauche, 1);
    haut->addLayout(lb);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut, 1);
    v->addWidget(Panel1);
    // The form starts in list state, with the height for the list alone; afterwards ModeEdition
    // changes the panel and the height together.
    Panel1->hide();
    resize(620, kHauteurListe);
    // Its entry panel shown, it is taller: it opens where it stays whole then too.
    PrevoirTaille(this, QSize(620, kHauteurEdition));
    // The guard is given the three panel fields and not EditRecherche, so a search text is not
    // among the data it watches.
    Garde = new TGardeSaisie(this, {EditCode, EditIntitule, JvValidateEditVolumeHoraireHeb});

    // Capitals are put in as the user types. setText does not emit textEdited, so the handler does
    // not call itself, but it moves the cursor to the end, hence the saved position: typing c
    // after the P of "PLG" gives "PcLG", rewritten as "PCLG" with the cursor still at 2.
    connect(EditRecherche, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EditRecherche->cursorPosition();
            EditRecherche->setText(t.toUpper());
            EditRecherche->setCursorPosition(pos);
        }
    });
    // textChanged also follows a setText, so the list is read for the text rewritten in capitals
    // too.
    connect(EditRecherche, &QLineEdit::textChanged, this, &TFormGrade::EditRechercheChange);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormGrade::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormGrade::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormGrade::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormGrade::BitBtn6Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormGrade::BitBtn1Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormGrade::BitBtn7Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormGrade::BitBtn2Click);
}

// The form lives on the stack for one modal run, so no search or selection is kept for the next
// opening.
void TFormGrade::Ouvrir(QWidget* owner)
{
    TFormGrade form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Gestion des grades des enseignants"));
    CenterForm(&form);
    ShowModal(&form);
}

void TFormGrade::Preparer()
{
    // Needed before the list is read below: Rafraichirtab passes Trisens to LireGrades.
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("intitule");
    EditCode->clear();
    EditIntitule->clear();
    // Must precede ModeEdition, which combines this flag with the state; with its initial false
    // the three writing buttons would stay disabled.
    boutonsPermis_ = MenuOuverture::ActionPermise(kDroit);
    ModeEdition(false);
    ViderSansRecherche(EditRecherche);
    Rafraichirtab();
}

// Judges the text without taking a refused value: 32 gives 32 and 0 gives 0, while a refusal gives
// -1, which no accepted volume can equal since the range starts at 0.
int TFormGrade::VolumeHoraire() const
{
    double v = 0;
    return JvValidateEditVolumeHoraireHeb->Juger(v) == TRefusNombre::Aucun ? qRound(v) : -1;
}

// Reads the grades matching the search text into a temporary dataset, then copies names and rows
// into ClientDataSet1, which stays the same object for the other methods. Refilling the grid
// selects its first row, so the earlier selection is lost.
void TFormGrade::Rafraichirtab()
{
    const std::unique_ptr<TClientDataSet> lignes = LireGrades(EditRecherche->text(), Trisens);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    RemplirGrille(DBGrid1, ClientDataSet1, GridFields);
}

// Switches between the two states. In edit state the grid and the search are disabled: either
// could change the current row, and IdCourant would then give the save another grade than the one
// copied into the panel. The form is centred again because its height changes by 170.
void TFormGrade::ModeEdition(bool edition)
{
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) b->setEnabled(!edition && boutonsPermis_);
    BitBtn6->setEnabled(!edition);
    EditRecherche->setEnabled(!edition);
    DBGrid1->setEnabled(!edition);
    Panel1->setVisible(edition);
    resize(width(), edition ? kHauteurEdition : kHauteurListe);
    CenterForm(this);
}

// Also moves ClientDataSet1 to the grid's current row, which callers rely on to read its other
// fields. Gives -1 when the list is empty.
int TFormGrade::IdCourant() const
{
    return LigneCourante(DBGrid1, ClientDataSet1) ? ClientDataSet1->FieldByName(QStringLiteral("id")).AsInteger() : -1;
}

// Takes the values from the dataset rather than from the grid's cells; with no row, the fields
// keep what they hold.
void TFormGrade::CopierLigne()
{
    if (!LigneCourante(DBGrid1, ClientDataSet1)) return;
    EditCode->setText(ClientDataSet1->FieldByName(QStringLiteral("code")).AsString());
    EditIntitule->setText(ClientDataSet1->FieldByName(QStringLiteral("intitule")).AsString());
    JvValidateEditVolumeHoraireHeb->setText(ClientDataSet1->FieldByName(QStringLiteral("volume_horaire_hebdomadaire")).AsString());
}

void TFormGrade::BitBtn3Click()
{
    ModeEdition(true);
    EditCode->clear();
    EditIntitule->clear();
    JvValidateEditVolumeHoraireHeb->setText(QString::number(kVolumeMaximal));
    Bouton = 0;
    EditCode->setFocus();
    // Comes after the fields are filled, so that the proposed volume of 40 does not count as
    // something typed.
    Garde->Enregistre();
}

// The row is copied before the grid is disabled, and Bouton = 1 makes the save write to that same
// row.
void TFormGrade::BitBtn4Click()
{
    if (!LigneChoisie(DBGrid1, ClientDataSet1)) return;
    CopierLigne();
    ModeEdition(true);
    Bouton = 1;
    EditCode->setFocus();
    Garde->Enregistre();
}

// During a modification, puts the stored values back and leaves the panel open; BitBtn2Click is
// what closes it.
void TFormGrade::BitBtn7Click()
{
    CopierLigne();
}

// Leaves edit state without writing. The volume is not reset because both ways into the panel set
// it again.
void TFormGrade::BitBtn2Click()
{
    EditCode->clear();
    EditIntitule->clear();
    ModeEdition(false);
    Rafraichirtab();
    Garde->Enregistre();
}

// Checks in order empty texts, their content, duplicates and the volume; the first refusal returns
// with the panel as typed, and nothing is written before all have passed.
void TFormGrade::BitBtn1Click()
{
    const QString code = EditCode->text();
    const QString intitule = EditIntitule->text();
    if (code.trimmed().isEmpty()) {
        Refuser(QStringLiteral("Veuillez saisir le code du grade."));
        return;
    }
    if (intitule.trimmed().isEmpty()) {
        Refuser(QStringLiteral("Veuillez saisir l'intitulé du grade."));
        return;
    }
    const bool ajout = Bouton == 0;
    // An addition is judged on the trimmed texts, as its message shows them; a modification on the
    // texts as typed, which its message shows too.
    if (const QString r = RefusSaisie({{QStringLiteral("Le code du grade"), ajout ? code.trimmed() : code, QStringLiteral("grade"),
                                        QStringLiteral("code"), true},
                                       {QStringLiteral("L'intitulé du grade"), ajout ? intitule.trimmed() : intitule,
                                        QStringLiteral("grade"), QStringLiteral("intitule")}});
        !r.isEmpty()) {
        Refuser(r);
        return;
    }
    // For a modification this call also puts the dataset on the grade's row, which the reading of
    // its old code below depends on.
    const int id = ajout ? -1 : IdCourant();
    const TDoublon doublon = DoublonGrade(intitule, code, id);
    if (doublon != TDoublon::Aucun) {
        PlayFailureSound();
        MessageDlg(doublon == TDoublon::Code ? QStringLiteral("Il existe un grade ayant ce code.") : QStringLiteral("Il existe un grade ayant cet intitulé."),
                   ajout ? TMsgDlgType::mtWarning : TMsgDlgType::mtError, mbOK);
        return;
    }
    const int volume = VolumeHoraire();
    if (volume < 0) {
        // Nothing typed, or a lone sign: told, and the field shows again what it held.
        double v = 0;
        JvValidateEditVolumeHoraireHeb->Valider(v);
        return;
    }
    // The box names the grade as stored; a change names it by the code it had.
    const QString ancien = ajout ? QString() : ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    // Built before the write because the fields are emptied and the list read again before it is
    // shown. The texts go in through a single arg call, so a "%1" typed in a code is not taken for
    // a place marker.
    const QString message =
        ajout ? QStringLiteral("Le grade « %1 » (%2) a été enregistré : volume horaire hebdomadaire de %3 heure(s).")
                    .arg(code.trimmed(), intitule.trimmed(), QString::number(volume))
              : QStringLiteral("Le grade « %1 » a été modifié : code « %2 », intitulé « %3 », volume horaire hebdomadaire de %4 heure(s).")
                    .arg(ancien, code, intitule, QString::number(volume));
    // On failure the panel, its texts and Bouton stay as they are, so the user can try again.
    if (!(ajout ? AjouterGrade(code, intitule, volume) : ModifierGrade(id, code, intitule, volume, ancien))) return;
    // After an addition the panel stays open for another grade, with the volume kept; after a
    // modification it closes.
    if (ajout) {
        Rafraichirtab();
        EditCode->clear();
        EditIntitule->clear();
        EditCode->setFocus();
    } else {
        EditCode->clear();
        EditIntitule->clear();
        JvValidateEditVolumeHoraireHeb->setText(QStringLiteral("0"));
        ModeEdition(false);
        Rafraichirtab();
    }
    // The emptied fields become the new reference before the message opens, so the saved texts no
    // longer count as pending.
    Garde->Enregistre();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

// Supplies only what is particular to grades; the shared helper does the checking, the question
// and the order of the calls.
void TFormGrade::BitBtn5Click()
{
    // The box names the grade as the list showed it.
    const auto fait = [this] {
        return QStringLiteral("Le grade « %1 » (%2) a été supprimé.")
            .arg(ClientDataSet1->FieldByName(QStringLiteral("code")).AsString(),
                 ClientDataSet1->FieldByName(QStringLiteral("intitule")).AsString());
    };
    // The code is read when the deletion runs, while the dataset is still on the chosen row and
    // before the list is read again.
    const auto supprimer = [this](int id) { return SupprimerGrade(id, ClientDataSet1->FieldByName(QStringLiteral("code")).AsString()); };
    SupprimerReferencePersonnel(DBGrid1, ClientDataSet1, RefusSuppressionGrade, supprimer, fait, [this] { Rafraichirtab(); });
}

// A new form is built at each opening of the menu item, with the context's owner as parent.
void RegisterUniteGrade()
{
    MenuRegistry::Register(QStringLiteral("FichierEnseignantGradeMenuItem"),
                           [](const TMenuContext& context) { TFormGrade::Ouvrir(context.Owner); });
}
