/*
 * Drives the dialog that lists one type of sanction for a class and a sequence, and that corrects,
 * adds or cancels entries from there. Preparer must run after construction: it fills the lists,
 * reads the user's rights and raises pret_, which the list and search handlers test before acting.
 * From then on a changed choice goes through Edit1Change to RafraichirListe, which builds a
 * TFiltreSanctions from the widgets, opens ClientDataSet1 on it and copies the rows into DBGrid1.
 * The handlers that change data call RafraichirListe again afterwards, so that the grid follows
 * the database.
 */
#include "consultsancU.h"

#include "Database.h"
#include "DonneesSanctions.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "CheminsMenu.h"
#include "GridList.h"
#include "ListeVide.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "enregsanc1U.h"
#include "selectdclsU.h"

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

namespace {
// What the list of a type of sanction lacks, and the menu item that records that type.
ListeVide::TContenu SanctionsDuType(const QString& type)
{
    if (type == SanctionConseil)
        return ListeVide::Contenu(QStringLiteral("Aucun élève traduit au conseil de discipline : enregistrez-les"), CheminMenuTraductionAuCD,
                                  QStringLiteral("une sanction"));
    if (type == SanctionExclusion)
        return ListeVide::Contenu(QStringLiteral("Aucune exclusion définitive : enregistrez-les"), CheminMenuExclusionDefinitive,
                                  QStringLiteral("une sanction"));
    // Late arrivals and detentions point to the same menu item, because one grid records both;
    // only the wording differs.
    if (type == SanctionRetard)
        return ListeVide::Contenu(QStringLiteral("Aucun retard : enregistrez-les"), CheminMenuConsignesEtRetards, QStringLiteral("une sanction"));
    if (type == SanctionConsigne)
        return ListeVide::Contenu(QStringLiteral("Aucune consigne : enregistrez-les"), CheminMenuConsignesEtRetards,
                                  QStringLiteral("une sanction"));
    // Reached when the text matches none of the four types, as when no type is chosen yet; the
    // empty second string means there is no menu item to point to.
    return {QStringLiteral("Choisissez un type de sanction."), QString()};
}
} // namespace

// The order is that of the grid columns: a click on column 2 is turned into "pnom" through this
// list, so the headings and widths in the constructor must keep the same order.
const QStringList TConsultSanc::GridFields{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"),
                                           QStringLiteral("nbjours")};

TConsultSanc::TConsultSanc(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConsultSanc"));
    auto liste = [this](const char* nom) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    ComboBoxClasse = liste("ComboBoxClasse");
    ComboBoxSequence = liste("ComboBoxSequence");
    ComboBoxTypeSaction = liste("ComboBoxTypeSaction");
    // Adding items to an empty combo box selects the first one; Preparer goes back to -1 so that
    // the dialog opens with no type chosen.
    ComboBoxTypeSaction->addItems(TypesSanctionConsultation);
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)"),
                                QStringLiteral("Quantité (H)")});
    const int largeurs[] = {75, 270, 180, 100};
    for (int c = 0; c < 4; ++c) DBGrid1->setColumnWidth(c, largeurs[c]);
    BitBtnModifier = CreerBouton(this, "BitBtnModifier", QStringLiteral("&Modifier"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("Nouvelles"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Annuler"));
    BitBtn3 = CreerBouton(this, "BitBtn3", QStringLiteral("&Fermer"));
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    // BitBtn4Click takes the sanction to cancel from the current record of ClientDataSet1, not
    // from the grid, so the data set has to stay on the selected row.
    SuivreGrille(DBGrid1, ClientDataSet1);

    auto groupe = [this](const QString& titre, const QString& libelle, QComboBox* c) {
        auto* g = new QGroupBox(titre, this);
        auto* h = new QHBoxLayout(g);
        if (!libelle.isEmpty()) h->addWidget(new QLabel(libelle, g));
        h->addWidget(c, 1);
        return g;
    };
    auto* choix = new QHBoxLayout;
    choix->addWidget(groupe(QStringLiteral("Classe"), QString(), ComboBoxClasse), 2);
    choix->addWidget(groupe(QStringLiteral("Séquence"), QStringLiteral("Séq. :"), ComboBoxSequence), 1);
    choix->addWidget(groupe(QStringLiteral("Type Sanction"), QStringLiteral("Type :"), ComboBoxTypeSaction), 2);
    auto* filtres = new QHBoxLayout;
    filtres->addWidget(RadioGroup1);
    filtres->addWidget(recherche, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(choix);
    v->addLayout(filtres);
    v->addWidget(DBGrid1, 1);
    v->addLayout(RangeeBoutons({BitBtnModifier, BitBtn2, BitBtn4}, BitBtn3));
    resize(760, 560);

    Majuscules(Edit1, true);
    // Wraps a handler so that pret_ is tested when the signal arrives, not when it is connected.
    // Preparer can then fill three lists without running a query for each change.
    auto garde = [this](auto f) {
        return [this, f] {
            if (pret_) SansErreur(f);
        };
    };
    for (QComboBox* c : {ComboBoxClasse, ComboBoxSequence, ComboBoxTypeSaction})
        connect(c, &QComboBox::currentIndexChanged, this, garde([this] { Edit1Change(); }));
    connect(Edit1, &QLineEdit::textChanged, this, garde([this] { Edit1Change(); }));
    // idClicked comes from a user's click, not from a button checked in code. clear() emits
    // textChanged only if there was text, so changing the criterion with an empty search box does
    // not reload the list.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { Edit1->clear(); });
    // value() gives an empty name for a column outside GridFields, and DBGrid1TitleClick ignores
    // it.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { SansErreur([this, column] { DBGrid1TitleClick(GridFields.value(column)); }); });
    connect(BitBtnModifier, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtnModifierClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { SansErreur([this] { BitBtn2Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
}

TConsultSanc::~TConsultSanc()
{
    // Lowered first: a selection change during the clean-up would otherwise reach RafraichirListe,
    // which reads the class objects being freed below.
    pret_ = false;
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    ClientDataSet1->Close();
    FreeItemObjects(ComboBoxClasse);
}

// Puts the dialog in its opening state. pret_ stays false until the lists, the criterion and the
// rights are set, so the single Edit1Change at the end replaces the refreshes these steps would
// have caused.
void TConsultSanc::Preparer()
{
    pret_ = false;
    Trisens = QStringLiteral("desc");
    Trich = QStringLiteral("nom");
    MenuOuverture::Classes(ComboBoxClasse, false, -1);
    FillComboboxSequences(ComboBoxSequence);
    ComboBoxSequence->setCurrentIndex(0);
    ComboBoxTypeSaction->setCurrentIndex(-1);
    // The list shows the sanctions of the students of a class: it waits for the class.
    ListeVide::Attendre(DBGrid1, ComboBoxClasse);
    CocherCritere(RadioGroup1Items, 0);
    Edit1->clear();
    // Kept in a member because Edit1Change recomputes the state of the button for each type: the
    // button alone could not tell a missing right from a type that has no correction.
    droitModification_ = MenuOuverture::ActionPermise(QStringLiteral("DISC_MODIFICATION_ELEVE"));
    BitBtnModifier->setEnabled(droitModification_);
    BitBtn2->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("DISC_SAISIE_ELEVE")));
    BitBtn4->setEnabled(MenuOuverture::ActionPermise(QStringLiteral("DISC_ANNULATION_ELEVE")));
    MenuOuverture::Legende(this, QStringLiteral(" - Conduite disciplinaire des élèves"));
    pret_ = true;
    // No class and no type are chosen at this point, so this call runs no query: it empties the
    // grid, sets its message and disables BitBtnModifier.
    Edit1Change();
}

void TConsultSanc::Ouvrir(QWidget* owner)
{
    TConsultSanc form(owner);
    form.Preparer();
    ShowModal(&form);
}

QString TConsultSanc::CodeClasse() const
{
    // With no class selected there is no object, and the empty code returned is what
    // RafraichirListe takes as "no class".
    auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    return c ? c->GetCode() : QString();
}

void TConsultSanc::SetItemIndex(int index)
{
    // The criterion changes before the text is cleared, because clearing may reload the list at
    // once and RafraichirListe reads the checked button.
    CocherCritere(RadioGroup1Items, index);
    Edit1->clear();
}

// Shared by the three lists and the search text. With the right to modify, choosing SanctionRetard
// enables the button and choosing SanctionExclusion disables it again.
void TConsultSanc::Edit1Change()
{
    // Corrections are made in the late-arrival and detention grid only.
    const QString type = ComboBoxTypeSaction->currentText();
    BitBtnModifier->setEnabled(droitModification_ && (type == SanctionConsigne || type == SanctionRetard));
    RafraichirListe();
}

void TConsultSanc::RafraichirListe()
{
    const QString classe = CodeClasse();
    // The message for an empty grid is set before the early return, so it matches the type and the
    // search text whether or not a query follows.
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(SanctionsDuType(ComboBoxTypeSaction->currentText()), Edit1->text()));
    // Without a class, a sequence and a type there is nothing to query. Closing the data set also
    // matters to the buttons: BitBtnModifierClick and BitBtn4Click test Active() and then refuse
    // to act on rows of an earlier choice.
    if (classe.isEmpty() || ComboBoxSequence->currentIndex() < 0 || ComboBoxTypeSaction->currentIndex() < 0) {
        ClientDataSet1->Close();
        DBGrid1->setRowCount(0);
        return;
    }
    TFiltreSanctions f;
    f.CodeClasse = classe;
    f.Sequence = ComboBoxSequence->currentText();
    f.Type = ComboBoxTypeSaction->currentText();
    // Button 1 is "Matricule"; any other id, including -1 when none is checked, searches by name.
    f.ParMatricule = RadioGroup1Items->checkedId() == 1;
    f.Recherche = Edit1->text();
    f.Trich = Trich;
    f.Trisens = Trisens;
    OuvrirSanctions(ClientDataSet1, f);
    // A definitive exclusion stores no quantity: its cell stays blank.
    AfficherLignes(DBGrid1, ClientDataSet1, GridFields,
                   [](const QString&, const QVariant& v) { return v.isNull() ? QString() : v.toString(); });
}

void TConsultSanc::DBGrid1TitleClick(const QString& FieldName)
{
    if (!GridFields.contains(FieldName)) return;
    // Trich and Trisens are updated in place and stay in the members, so the chosen order survives
    // later changes of class, type or search text.
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    RafraichirListe();
}

void TConsultSanc::BitBtnModifierClick()
{
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty()) {
        Refuser(QStringLiteral("Aucune ligne sélectionnée."));
        return;
    }
    // Edit1Change disables the button for this type, so this answer serves a direct call of the
    // method. It comes before the test of the right, which returns without a message.
    if (ComboBoxTypeSaction->currentText() == SanctionConseil) {
        MessageDlg(QStringLiteral("Impossible de modifier les traductions au conseil."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (!droitModification_) return;
    // The grid covers the whole class and both kinds, whichever line is selected.
    const QString classe = CodeClasse(), sequence = ComboBoxSequence->currentText();
    {
        // The inner block destroys the grid dialog before the list is read again: its destructor
        // calls CloseAllDataSet, which would otherwise run after the reload.
        TEnregSanc1 grille(this);
        // Mode 0 means corrections. The rows are read here, as the argument, before the data sets
        // are closed on the next line.
        grille.Preparer(0, classe, sequence, RetardsConsignesClasse(classe, sequence));
        TQDataModule->CloseAllDataSet();
        ShowModal(&grille);
    }
    RafraichirListe();
}

void TConsultSanc::BitBtn2Click()
{
    // The entry right has no member of its own: the enabled state set by Preparer carries it, and
    // this test applies it to direct calls too.
    if (!BitBtn2->isEnabled()) return;
    TSelectdcls::Ouvrir(this, 1);
    RafraichirListe();
}

void TConsultSanc::BitBtn4Click()
{
    if (!BitBtn4->isEnabled()) return;
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty()) {
        MessageDlg(QStringLiteral("Aucune ligne sélectionnée"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString type = ComboBoxTypeSaction->currentText();
    // "No" is the default button, and any answer other than mrYes, such as closing the box, leaves
    // the sanction in place.
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous l'annulation de ce(tte) ") + type + QLatin1Char('?'), TMsgDlgType::mtConfirmation,
                         mbYesNo, mbNo) != mrYes)
        return;
    // The box names the sanction as the list showed it.
    auto champ = [this](const char* nom) { return ClientDataSet1->FieldByName(QLatin1String(nom)).AsString(); };
    // Built before the cancellation because the reload below replaces the record it describes. The
    // values are passed in one arg() call, so a "%1" inside a name is not taken for a placeholder.
    const QString message = QStringLiteral("Sanction annulée : %1 de l'élève %2 - %3 %4, classe %5, séquence %6.")
                                .arg(type, champ("mat"), champ("nom"), champ("pnom"), CodeClasse(), ComboBoxSequence->currentText());
    bool annulee = false;
    try {
        // Two outcomes must be told apart: an exception means the write failed, while false means
        // the sanction was no longer there to cancel.
        annulee = AnnulerSanction(ClientDataSet1->FieldByName(QStringLiteral("num")).AsInteger());
    } catch (const std::exception& e) {
        TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e);
        return;
    }
    if (annulee) PlaySuccessSound();
    // Outside the try block, so a failure to read the list is not reported as a failed
    // cancellation. It comes before the message, so that the box opens over the updated list.
    SansErreur([this] { RafraichirListe(); });
    if (annulee)
        MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
    else
        // Another workstation cancelled it in the meantime: the list shows what is left.
        MessageDlg(QStringLiteral("Cette sanction a déjà été annulée sur un autre poste."), TMsgDlgType::mtWarning, mbOK);
}
