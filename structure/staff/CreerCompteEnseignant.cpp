/*
 * Lets the user pick, among the staff members without an account, those who are to get one, and
 * creates the accounts together. RefreshCheckListBoxEnseignant puts one line per person in the
 * list, each with its own TCUtilisateur. The check marks of the lines hold the selection; the box
 * above them and the selection counter are derived from it. BitBtnCreerCompteClick gathers the
 * objects of the checked lines, hands them to CreerComptesEnseignants, builds the message and only
 * then reloads the list, since reloading frees those objects.
 */
#include "CreerCompteEnseignant.h"

#include "AnneeModifiable.h"
#include "CheminsMenu.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCUtilisateur.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormCreerCompteEnseignant::TFormCreerCompteEnseignant(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormCreerCompteEnseignant"));
    Label1 = new QLabel(QStringLiteral("Sélectionner les enseignants pour lesquels vous voulez créer des comptes"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CheckBoxEnseignantSelectionner = new QCheckBox(QStringLiteral("Cocher toutes les lignes"), this);
    CheckBoxEnseignantSelectionner->setObjectName(QStringLiteral("CheckBoxEnseignantSelectionner"));
    CheckBoxEnseignantSelectionner->setTristate(true);
    CheckListBoxEnseignants = new QListWidget(this);
    CheckListBoxEnseignants->setObjectName(QStringLiteral("CheckListBoxEnseignants"));
    LabelTotal = new QLabel(this);
    LabelTotal->setObjectName(QStringLiteral("LabelTotal"));
    LabelSelection = new QLabel(QStringLiteral("Sélection : 0"), this);
    LabelSelection->setObjectName(QStringLiteral("LabelSelection"));
    BitBtnCreerCompte = new QPushButton(QStringLiteral("Créer"), this);
    BitBtnCreerCompte->setObjectName(QStringLiteral("BitBtnCreerCompte"));
    BitBtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));
    LabelAnneeNonModifiable = CreerLabelAnneeNonModifiable(this);
    auto* compteurs = new QHBoxLayout;
    compteurs->addWidget(LabelTotal);
    compteurs->addStretch(1);
    compteurs->addWidget(LabelSelection);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BitBtnCreerCompte);
    boutons->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(LabelAnneeNonModifiable);
    v->addWidget(CheckBoxEnseignantSelectionner);
    v->addWidget(CheckListBoxEnseignants, 1);
    v->addLayout(compteurs);
    v->addLayout(boutons);
    resize(480, 460);

    // clicked is sent for a user's click but not for setCheckState, so the code can update the box
    // without starting CocherTout. itemChanged does come from changes made by code, which is why
    // bulk changes block the list's signals.
    connect(CheckBoxEnseignantSelectionner, &QCheckBox::clicked, this, &TFormCreerCompteEnseignant::CheckBoxEnseignantSelectionnerClick);
    connect(CheckListBoxEnseignants, &QListWidget::itemChanged, this, [this] { CheckListBoxEnseignantsClick(); });
    connect(BitBtnCreerCompte, &QPushButton::clicked, this, &TFormCreerCompteEnseignant::BitBtnCreerCompteClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormCreerCompteEnseignant::BitBtnFermerClick);
}

// The TCUtilisateur objects are attached to the lines but not owned by them, so they are freed
// here, while the list, a child of the dialog, still exists.
TFormCreerCompteEnseignant::~TFormCreerCompteEnseignant()
{
    FreeCheckListBoxObjects(CheckListBoxEnseignants);
}

void TFormCreerCompteEnseignant::Ouvrir(QWidget* owner)
{
    TFormCreerCompteEnseignant form(owner);
    form.CheckBoxEnseignantSelectionner->setCheckState(Qt::Unchecked);
    form.RefreshCheckListBoxEnseignant();
    MenuOuverture::Legende(&form, QStringLiteral(" -- Créer des enseignants comme utilisateurs"));
    CenterForm(&form);
    ShowModal(&form);
}

void TFormCreerCompteEnseignant::RefreshCheckListBoxEnseignant()
{
    // Without the blocker, filling the list could emit itemChanged and recount the marks line by
    // line. As the handler stays silent, the box and the selection counter are reset by hand
    // further down.
    const QSignalBlocker bloque(CheckListBoxEnseignants);
    ListeVide::Signaler(CheckListBoxEnseignants,
                        ListeVide::Contenu(QStringLiteral("Aucun membre du personnel sans compte : enregistrez-en"),
                                           CheminMenuNouveauPersonnel, QStringLiteral("un enseignant")));
    FreeCheckListBoxObjects(CheckListBoxEnseignants);
    for (const TEnseignantSansCompte& e : LireEnseignantsSansCompte()) {
        const QString nom = e.Nom + QLatin1Char(' ') + e.Prenom;
        AddItemObject(CheckListBoxEnseignants, e.Civilite + QLatin1Char(' ') + nom,
                      new TCUtilisateur(e.Matricule, e.Matricule, QStringLiteral("1"), nom, QStringLiteral("1")), true);
    }
    CheckBoxEnseignantSelectionner->setCheckState(Qt::Unchecked);
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
    LabelTotal->setText(QStringLiteral("Total : ") + QString::number(CheckListBoxEnseignants->count()));
    // An account is of the school year: in a year the login may not write, the staff without one
    // are only listed, and the form says why.
    const QString refus = SignalerAnneeNonModifiable(LabelAnneeNonModifiable);
    BitBtnCreerCompte->setEnabled(refus.isEmpty());
    BitBtnCreerCompte->setToolTip(refus);
}

void TFormCreerCompteEnseignant::CocherTout(bool coche)
{
    {
        // Without this, checking 200 lines would run CheckListBoxEnseignantsClick up to 200 times,
        // each run going through the 200 lines again. The counter is updated once, after the loop.
        const QSignalBlocker bloque(CheckListBoxEnseignants);
        for (int i = 0; i < CheckListBoxEnseignants->count(); ++i)
            CheckListBoxEnseignants->item(i)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(NombreCoches()));
}

void TFormCreerCompteEnseignant::CheckBoxEnseignantSelectionnerClick()
{
    // A click on the box checks every line unless all were checked: the grayed state only shows a
    // partial selection.
    const bool coche = CheckBoxEnseignantSelectionner->checkState() != Qt::Unchecked;
    // Qt's three-state box goes from unchecked to partial, then checked, then unchecked. A click
    // on an empty box thus arrives here as partial and is turned into checked; a click on a full
    // one arrives as unchecked and clears the lines.
    CheckBoxEnseignantSelectionner->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    CocherTout(coche);
}

int TFormCreerCompteEnseignant::NombreCoches() const
{
    int n = 0;
    for (int i = 0; i < CheckListBoxEnseignants->count(); ++i)
        if (CheckListBoxEnseignants->item(i)->checkState() == Qt::Checked) ++n;
    return n;
}

void TFormCreerCompteEnseignant::CocherLigne(int row, bool coche)
{
    // item() returns null for a row outside the list, which is then ignored. The signals are left
    // on, so a real change goes through CheckListBoxEnseignantsClick.
    if (QListWidgetItem* it = CheckListBoxEnseignants->item(row)) it->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
}

void TFormCreerCompteEnseignant::CheckListBoxEnseignantsClick()
{
    const int n = NombreCoches();
    const int total = CheckListBoxEnseignants->count();
    // Zero is tested first, so an empty list (0 of 0) shows an unchecked box rather than a checked
    // one. With 5 lines, 2 marks give the partial state and 5 give checked.
    CheckBoxEnseignantSelectionner->setCheckState(n == 0 ? Qt::Unchecked : n == total ? Qt::Checked : Qt::PartiallyChecked);
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(n));
}

void TFormCreerCompteEnseignant::BitBtnCreerCompteClick()
{
    // The year is tested again at the click, since the state of the button dates from the last
    // load of the list.
    if (const QString refus = RefusAnneeNonModifiable(); !refus.isEmpty()) {
        PlayFailureSound();
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (NombreCoches() == 0) {
        MessageDlg(QStringLiteral("Vous devez sélectionner au moins un enseignant."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const int n = NombreCoches();
    if (MessageDlg(n == 1 ? QStringLiteral("Confirmez-vous la création du compte de cet enseignant ?")
                          : QStringLiteral("Confirmez-vous la création des comptes de ces %1 enseignants ?").arg(n),
                   TMsgDlgType::mtConfirmation, mbYesNo)
        != mrYes)
        return;
    // These pointers are borrowed from the lines of the list. Both lists grow in the same branch,
    // so the label at an index belongs to the account at that index, as MessageComptesCrees needs.
    QList<const TCUtilisateur*> comptes;
    QStringList libelles;
    for (int i = 0; i < CheckListBoxEnseignants->count(); ++i)
        if (CheckListBoxEnseignants->item(i)->checkState() == Qt::Checked)
            if (auto* u = ItemObjectAs<TCUtilisateur>(CheckListBoxEnseignants, i)) {
                comptes << u;
                libelles << CheckListBoxEnseignants->item(i)->text();
            }
    // On failure the list keeps its lines and check marks, and the message about created accounts
    // is not shown.
    if (!CreerComptesEnseignants(comptes)) return;
    // What to hand to each teacher, read before the list (and its accounts) is reloaded.
    const QString message = MessageComptesCrees(comptes, libelles);
    RefreshCheckListBoxEnseignant();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

// Gives a heading, one line per account and a closing sentence: 2 accounts make 4 lines. The
// pointers must not be null; a missing name is shown as empty, since value() accepts an index past
// the end.
QString MessageComptesCrees(const QList<const TCUtilisateur*>& Comptes, const QStringList& Noms)
{
    QStringList lignes{Comptes.size() == 1 ? QStringLiteral("Compte créé, à remettre à l'enseignant :")
                                           : QStringLiteral("%1 comptes créés, à remettre à chaque enseignant :").arg(Comptes.size())};
    // The three values go into a single arg() call, so a % sign followed by a digit inside a name
    // is not taken for a placeholder.
    for (int i = 0; i < Comptes.size(); ++i)
        lignes << QStringLiteral("- %1 : identifiant %2, premier mot de passe %3")
                      .arg(Noms.value(i).trimmed(), Comptes[i]->GetLogin(), Comptes[i]->GetMotDePasse());
    lignes << QStringLiteral("À sa première connexion, l'enseignant choisit son propre mot de passe.");
    return lignes.join(QStringLiteral("\r\n"));
}

void RegisterCreerCompteEnseignant()
{
    MenuRegistry::Register(QStringLiteral("AdministrationUtilisateurCompteEnseignant"),
                           [](const TMenuContext& context) { TFormCreerCompteEnseignant::Ouvrir(context.Owner); });
}
