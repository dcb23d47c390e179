/*
 * Shows the school's students in a filtered, sortable list and starts the work on the selected
 * one: entry, details, modification, suspension and deletion. Preparer sets the rights and fills
 * the filters, then RafraichirTab reads the students into ClientDataSet1, copies them to the grid
 * and recounts the totals. The grid's row and the dataset's current record move together, since
 * the buttons take their student from that record. The flag chargement_ is raised while code
 * changes the widgets, so that their signals are not taken for the user's actions. Preparer must
 * run before the dialog is shown.
 */
#include "ConsultElvU.h"

#include "Database.h"
#include "DetailEleveU.h"
#include "Dialogs.h"
#include "DonneesConsultationEleves.h"
#include "EcritureEnTransaction.h"
#include "QuestionFermeture.h"
#include "enregelvU.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "GridList.h"
#include "LoginState.h"
#include "modifelvU.h"
#include "ObjectLists.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// A share written with two integer digits at least and two decimals, in the workstation's format.
QString Pourcentage(double v)
{
    return FormatMask(QStringLiteral("00.00"), v);
}
} // namespace

// The order is that of the grid's headings, and a click on a heading finds its field by position.
// A new column needs its field here and its title in the constructor at the same place. The list
// also limits which fields can be sorted on.
const QStringList TConsultElv::GridFields{QStringLiteral("mat"),   QStringLiteral("nomp"),       QStringLiteral("dnais"),
                                          QStringLiteral("lnais"), QStringLiteral("sexe"),       QStringLiteral("redoublant"),
                                          QStringLiteral("en_regle"), QStringLiteral("classe")};

// Creates the widgets, the layout and the connections but loads nothing; rights, combo contents
// and rows come with Preparer.
TConsultElv::TConsultElv(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConsultElv"));
    // Returns the pointer with its own type, so a widget can be created, named and stored in one
    // expression.
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxRegularite = named(new QComboBox(this), "ComboBoxRegularite");
    // The position of an entry is what Filtre sends as Etat, and Preparer selects position 5,
    // "Elèves actifs". Reordering the entries changes what is read.
    ComboBoxRegularite->addItems({QStringLiteral("Tous les élèves"), QStringLiteral("Elèves réguliers uniquement"),
                                  QStringLiteral("Elèves irréguliers uniquement"), QStringLiteral("Elèves suspendus"),
                                  QStringLiteral("Elèves exclus"), QStringLiteral("Elèves actifs")});
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    ComboBoxClasse = named(new QComboBox(this), "ComboBoxClasse");
    EditMatricule = named(new QLineEdit(this), "EditMatricule");
    Majuscules(EditMatricule, true);
    EditNomPrenom = named(new QLineEdit(this), "EditNomPrenom");
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matricule"), QStringLiteral("Nom(s) et Prénom(s)"), QStringLiteral("Né le"),
                                QStringLiteral("A"), QStringLiteral("Sexe"), QStringLiteral("Redoublant"), QStringLiteral("En Règle"),
                                QStringLiteral("Classe")});
    // Seven widths for eight columns: the last one, the class, stretches over the space left.
    const int largeurs[] = {90, 350, 80, 140, 50, 95, 70};
    for (int c = 0; c < 7; ++c) DBGrid1->setColumnWidth(c, largeurs[c]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    LabelEffectif = named(new QLabel(this), "LabelEffectif");
    LabelEnRegle = named(new QLabel(this), "LabelEnRegle");
    BitBtnNouveau = named(new QPushButton(QStringLiteral("&Nouveau"), this), "BitBtnNouveau");
    BitBtnNouveau->setDefault(true);
    BitBtnDetail = named(new QPushButton(QStringLiteral("&Détails"), this), "BitBtnDetail");
    BitBtnModifier = named(new QPushButton(QStringLiteral("&Modifier"), this), "BitBtnModifier");
    BitBtnSupprimer = named(new QPushButton(QStringLiteral("&Supprimer"), this), "BitBtnSupprimer");
    BitBtnReactiverSuspendre = named(new QPushButton(QStringLiteral("Suspendre"), this), "BitBtnReactiverSuspendre");
    BitBtnFermer = named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtnFermer");

    // Attaching the action to the grid makes its shortcut work and, with the ActionsContextMenu
    // policy set below, puts it in the right-click menu in the order of creation.
    auto action = [this](const QString& texte, const QKeySequence& raccourci, const char* name) {
        auto* a = new QAction(texte, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(raccourci);
        DBGrid1->addAction(a);
        return a;
    };
    NouveauMenuItem = action(QStringLiteral("Nouveau"), QKeySequence(Qt::Key_Insert), "NouveauMenuItem");
    DetailsMenuItem = action(QStringLiteral("Voir les détails"), QKeySequence(Qt::CTRL | Qt::Key_D), "DetailsMenuItem");
    ModifierMenuItem = action(QStringLiteral("Modifier"), QKeySequence(Qt::Key_F2), "ModifierMenuItem");
    SupprimerMenuItem = action(QStringLiteral("Supprimer"), QKeySequence(Qt::Key_Delete), "SupprimerMenuItem");
    FermerMenuItem = action(QStringLiteral("Fermer"), QKeySequence(Qt::Key_Escape), "FermerMenuItem");
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* filtres = new QHBoxLayout;
    filtres->addWidget(ComboBoxRegularite);
    filtres->addWidget(new QLabel(QStringLiteral("Niveau : "), this));
    filtres->addWidget(ComboBoxNiveau);
    filtres->addWidget(new QLabel(QStringLiteral("Classe :"), this));
    filtres->addWidget(ComboBoxClasse);
    auto* recherche = new QHBoxLayout;
    recherche->addWidget(new QLabel(QStringLiteral("Matricule : "), this));
    recherche->addWidget(EditMatricule);
    recherche->addWidget(new QLabel(QStringLiteral("Noms et Prénoms : "), this));
    recherche->addWidget(EditNomPrenom, 1);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {BitBtnNouveau, BitBtnDetail, BitBtnModifier, BitBtnSupprimer, BitBtnReactiverSuspendre}) boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtres);
    v->addLayout(recherche);
    v->addWidget(DBGrid1, 1);
    v->addWidget(LabelEffectif);
    v->addWidget(LabelEnRegle);
    v->addLayout(boutons);
    resize(1000, 600);

    // Wraps a handler for connect. It passes the address of chargement_, not its value, so the
    // state that counts is the one at the moment of the signal.
    auto garde = [this](void (TConsultElv::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(EditMatricule, &QLineEdit::textChanged, this, garde(&TConsultElv::RafraichirTab));
    connect(EditNomPrenom, &QLineEdit::textChanged, this, garde(&TConsultElv::RafraichirTab));
    connect(ComboBoxRegularite, &QComboBox::currentIndexChanged, this, garde(&TConsultElv::RafraichirTab));
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, garde(&TConsultElv::ComboBoxNiveauChange));
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TConsultElv::RafraichirTab));
    // This handler needs the column, which garde's handlers do not take, so it catches its own
    // errors: an exception must not escape into Qt's event loop. A column outside the list gives
    // an empty name, which DBGrid1TitleClick ignores.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        try {
            DBGrid1TitleClick(GridFields.value(column));
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    });
    // Qt passes the new row first, and -1 when no cell is current, for instance once the table is
    // emptied. Changes made while chargement_ is raised are skipped.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!chargement_ && row >= 0) SelectionnerLigne(row);
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, garde(&TConsultElv::BitBtnDetailClick));
    // A button and its menu action lead to the same handler here and below, so the checks belong
    // in the handlers.
    connect(BitBtnNouveau, &QPushButton::clicked, this, garde(&TConsultElv::BitBtnNouveauClick));
    connect(NouveauMenuItem, &QAction::triggered, this, garde(&TConsultElv::BitBtnNouveauClick));
    connect(BitBtnDetail, &QPushButton::clicked, this, garde(&TConsultElv::BitBtnDetailClick));
    connect(DetailsMenuItem, &QAction::triggered, this, garde(&TConsultElv::BitBtnDetailClick));
    connect(BitBtnModifier, &QPushButton::clicked, this, garde(&TConsultElv::BitBtnModifierClick));
    connect(ModifierMenuItem, &QAction::triggered, this, garde(&TConsultElv::BitBtnModifierClick));
    connect(BitBtnSupprimer, &QPushButton::clicked, this, garde(&TConsultElv::BitBtnSupprimerClick));
    connect(SupprimerMenuItem, &QAction::triggered, this, garde(&TConsultElv::BitBtnSupprimerClick));
    connect(BitBtnReactiverSuspendre, &QPushButton::clicked, this, garde(&TConsultElv::BitBtnReactiverSuspendreClick));
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::close);
    connect(FermerMenuItem, &QAction::triggered, this, &QDialog::close);
}

TConsultElv::~TConsultElv()
{
    // Emptying the lists is no change of the user's.
    chargement_ = true;
    // The entries carry TCClasse and TCNiveau objects, so they are released here, while the combo
    // boxes still exist; the child widgets are destroyed later, by the base class.
    FreeComboboxObjects(ComboBoxClasse);
    FreeComboboxObjects(ComboBoxNiveau);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Puts the dialog in its starting state: active students, sorted by name, with no search text. The
// flag stays up during the changes, so the list is read once at the end and not once per widget.
void TConsultElv::Preparer(const TMenuContext& context)
{
    Contexte = context;
    chargement_ = true;
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    ComboBoxRegularite->setCurrentIndex(5);
    EditMatricule->clear();
    EditNomPrenom->clear();
    const TLoginState& s = Session();
    const bool nouveau = context.Visible(QStringLiteral("ScolariteEleveNouveauMenuItem"));
    BitBtnNouveau->setEnabled(nouveau);
    NouveauMenuItem->setEnabled(nouveau);
    // Modification needs the archive permission and at least one of the three rights: the whole
    // record, the birth date or the photo.
    const bool modifier = s.CanEditArchive
                          && (s.HasRight(QStringLiteral("ELEVE_MODIFICATION")) || s.HasRight(QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE"))
                              || s.HasRight(QStringLiteral("ELEVE_MODIFICATION_PHOTO")));
    BitBtnModifier->setEnabled(modifier);
    ModifierMenuItem->setEnabled(modifier);
    // The deletion right also governs suspending and reactivating.
    const bool supprimer = s.CanWrite(QStringLiteral("ELEVE_SUPPRESSION"));
    BitBtnSupprimer->setEnabled(supprimer);
    SupprimerMenuItem->setEnabled(supprimer);
    BitBtnReactiverSuspendre->setEnabled(supprimer);
    // The first entry stands for no particular level; Filtre filters on positions above 0. An
    // empty list gets -1, no selection.
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, s.Annee, -1, true);
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
    TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), true);
    // Lowered before the refresh, so the dialog answers the user again from here on.
    chargement_ = false;
    RafraichirTab();
    setWindowTitle(QStringLiteral("Gestion des élèves"));
}

void TConsultElv::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EditMatricule->setFocus();
}

// Blocks until the dialog is closed; the form and its lists then go with the stack.
void TConsultElv::Ouvrir(const TMenuContext& context)
{
    TConsultElv form(context.Owner);
    form.Preparer(context);
    ShowModal(&form);
}

// Reloading the classes changes that combo box too. The flag keeps its signal from starting a
// refresh of its own, and the single call at the end reads the list with both filters settled.
void TConsultElv::ComboBoxNiveauChange()
{
    chargement_ = true;
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    // Position 0 gives an empty code, the same argument Preparer passes to load the classes at the
    // start.
    const QString code = ComboBoxNiveau->currentIndex() > 0 && niveau ? niveau->GetCode() : QString();
    TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, code, true);
    chargement_ = false;
    RafraichirTab();
}

// Holds the state and at most one of class and level. A chosen class wins, being the narrower
// choice: with a level and a class both selected, ParClasse is set and ParNiveau is left alone.
// The search texts are not included; RafraichirTab adds them itself.
TFiltreConsultationEleves TConsultElv::Filtre() const
{
    TFiltreConsultationEleves f;
    f.Etat = ComboBoxRegularite->currentIndex();
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (ComboBoxClasse->currentIndex() > 0 && classe) {
        f.ParClasse = true;
        f.Classe = classe->GetCode();
    } else if (ComboBoxNiveau->currentIndex() > 0 && niveau) {
        f.ParNiveau = true;
        f.Niveau = niveau->GetCode();
    }
    return f;
}

// The common path after a filter, a sort or a change to a student. The dataset must be replaced
// before the grid is filled, which reads from it.
void TConsultElv::RafraichirTab()
{
    TFiltreConsultationEleves f = Filtre();
    // Blanks around the search texts are dropped and letters raised, so " dupont " searches for
    // "DUPONT".
    f.NomPrenom = EditNomPrenom->text().trimmed().toUpper();
    f.Matricule = EditMatricule->text().trimmed().toUpper();
    // The starting sort "nom" is not one of the grid's fields and comes through this fallback; a
    // column clicked later is kept as it is.
    f.Trich = GridFields.contains(Trich) ? Trich : QStringLiteral("nom");
    f.Trisens = Trisens;
    const std::unique_ptr<TClientDataSet> lignes = LireConsultationEleves(f);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    RemplirGrille();
    UpdateStat();
}

void TConsultElv::RemplirGrille()
{
    // The dataset stands on the row shown: each column takes its field's text, the birth date
    // written as a date.
    AfficherLignes(DBGrid1, ClientDataSet1, GridFields, [this](const QString& champ, const QVariant&) {
        const TField f = ClientDataSet1->FieldByName(champ);
        // A missing birth date skips the formatting and is shown as the field's plain text.
        if (champ == QLatin1String("dnais") && !f.IsNull()) return f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
        return f.AsString();
    });
    // Called here because a fresh list can change the current student, or leave none, without a
    // click by the user.
    ClientDataSet1AfterScroll();
}

// Makes the dataset follow the grid. Rows count from 0 and records from 1, so row 0 is record 1; a
// row outside the dataset is ignored.
void TConsultElv::SelectionnerLigne(int row)
{
    if (row < 0 || row >= ClientDataSet1->RecordCount()) return;
    ClientDataSet1->SetRecNo(row + 1);
    // After a click the grid is already on the row and is left alone. Otherwise its cell is moved
    // with the flag raised, or the change would call this method again.
    if (DBGrid1->currentRow() != row) {
        chargement_ = true;
        DBGrid1->setCurrentCell(row, 0);
        chargement_ = false;
    }
    ClientDataSet1AfterScroll();
}

// Counts over Filtre alone, without the search texts: typing a name shortens the list but leaves
// the totals of the chosen state, class or level.
void TConsultElv::UpdateStat()
{
    const TEffectifsConsultation n = LireEffectifsConsultation(Filtre());
    // Handled apart because the share below divides by the number of students.
    if (n.Effectif == 0) {
        LabelEffectif->setText(QStringLiteral("Effectif : 0"));
        LabelEnRegle->setText(QStringLiteral("En Règle : 0"));
    } else {
        LabelEffectif->setText(QStringLiteral("Effectif : ") + QString::number(n.Effectif) + QStringLiteral(" Soit ") + QString::number(n.Filles)
                               + QStringLiteral(" Fille(s) et ") + QString::number(n.Garcons) + QStringLiteral(" Garçon(s)"));
        // The 100.0 makes the division a floating one: 3 of 8 students gives 37.5, written with
        // two decimals, where whole numbers would give 37.
        LabelEnRegle->setText(QStringLiteral("En Règle(") + Pourcentage(n.EnRegle * 100.0 / n.Effectif) + QStringLiteral("%) : ")
                              + QString::number(n.EnRegle) + QStringLiteral(" Soit ") + QString::number(n.FillesEnRegle)
                              + QStringLiteral(" Fille(s) et ") + QString::number(n.GarconsEnRegle) + QStringLiteral(" Garçon(s)"));
    }
}

void TConsultElv::DBGrid1TitleClick(const QString& FieldName)
{
    // An unknown field is turned away before the sort column and direction are touched.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName);
    RafraichirTab();
}

// Precondition of Champ: the handlers test it before they read a field, as an empty list has no
// student to read.
bool TConsultElv::LigneCourante() const
{
    return ClientDataSet1->Active() && !ClientDataSet1->IsEmpty();
}

QString TConsultElv::Champ(const QString& field) const
{
    return ClientDataSet1->FieldByName(field).AsString();
}

// Keeps the suspension button in step with the current student. Its caption is more than a label:
// BitBtnReactiverSuspendreClick reads it back to know which way to go.
void TConsultElv::ClientDataSet1AfterScroll()
{
    if (!LigneCourante()) {
        BitBtnReactiverSuspendre->setEnabled(false);
        return;
    }
    // The right is read from the delete action, because this button is also switched off by an
    // empty list and so cannot remember it.
    BitBtnReactiverSuspendre->setEnabled(SupprimerMenuItem->isEnabled());
    BitBtnReactiverSuspendre->setText(Champ(QStringLiteral("exclu")) == QLatin1String("0") ? QStringLiteral("Suspendre")
                                                                                          : QStringLiteral("Réactiver"));
}

void TConsultElv::BitBtnNouveauClick()
{
    if (!BitBtnNouveau->isEnabled()) return;
    {
        // The inner block destroys the entry form before the list is read again. The refresh
        // follows however the form was closed.
        TEnregElv form(this);
        form.Preparer(0, Contexte.Photo);
        ShowModal(&form);
    }
    RafraichirTab();
    EditMatricule->setFocus();
}

void TConsultElv::BitBtnDetailClick()
{
    if (!LigneCourante()) {
        PlayFailureSound();
        MessageDlg(MessageEnsembleVide, TMsgDlgType::mtError, mbOK);
        return;
    }
    // The list is not read again afterwards, unlike after a modification.
    TDetailEleve::Ouvrir(this, Champ(QStringLiteral("mat")), Contexte.Photo);
    EditMatricule->setFocus();
}

void TConsultElv::BitBtnModifierClick()
{
    if (!BitBtnModifier->isEnabled()) return;
    if (!LigneCourante()) {
        PlayFailureSound();
        MessageDlg(MessageEnsembleVide, TMsgDlgType::mtError, mbOK);
        return;
    }
    TModifElv::Ouvrir(this, Champ(QStringLiteral("mat")), Contexte.Photo);
    RafraichirTab();
}

void TConsultElv::BitBtnReactiverSuspendreClick()
{
    if (!BitBtnReactiverSuspendre->isEnabled() || !LigneCourante()) return;
    // The caption decides the direction, and a text that is neither of the two stops the
    // operation. Renaming the button means changing the texts here and in
    // ClientDataSet1AfterScroll together.
    const bool suspendre = BitBtnReactiverSuspendre->text() == QLatin1String("Suspendre");
    if (!suspendre && BitBtnReactiverSuspendre->text() != QStringLiteral("Réactiver")) return;
    if (MessageDlg(suspendre ? QStringLiteral("Voulez-vous vraiment suspendre cet élève") : QStringLiteral("Voulez-vous vraiment réactiver cet élève"),
                   TMsgDlgType::mtConfirmation, mbYesNo)
        != mrYes)
        return;
    // Taken before the refresh, which replaces the rows: the current record may then be another
    // student, and the closing message still has to name this one.
    const QString mat = Champ(QStringLiteral("mat"));
    const QString classe = Champ(QStringLiteral("classe"));
    const QString qui = mat + QStringLiteral(" - ") + (Champ(QStringLiteral("nom")) + QLatin1Char(' ') + Champ(QStringLiteral("pnom"))).trimmed();
    // The suspension state shown in the list goes along with the request, next to the direction
    // wanted.
    const bool ok = ChangerSuspensionEleve(mat, classe, suspendre, Champ(QStringLiteral("exclu")), qui);
    // Refused or not, the list shows the students as they now are.
    RafraichirTab();
    if (!ok) return;
    MessageDlg(suspendre ? QStringLiteral("L'élève %1 (classe %2) a été suspendu : il ne compte plus dans l'effectif de sa classe.").arg(qui, classe)
                         : QStringLiteral("L'élève %1 (classe %2) a été réactivé : il compte de nouveau dans l'effectif de sa classe.").arg(qui, classe),
               TMsgDlgType::mtInformation, mbOK);
}

// Asks twice before deleting: first with the student's name and class, then with what disappears
// along with the record. A refusal at either question leaves everything as it is.
void TConsultElv::BitBtnSupprimerClick()
{
    if (!BitBtnSupprimer->isEnabled()) return;
    if (!LigneCourante()) {
        PlayFailureSound();
        MessageDlg(QStringLiteral("Impossible d'effectuer cette opération :\r\nAucun élève sélectionné."), TMsgDlgType::mtError, mbOK);
        EditMatricule->setFocus();
        return;
    }
    const QString mat = Champ(QStringLiteral("mat")), classe = Champ(QStringLiteral("classe"));
    // Trimming removes the blank left at an end when the name or the first name is empty.
    const QString qui = mat + QStringLiteral(" - ") + (Champ(QStringLiteral("nom")) + QLatin1Char(' ') + Champ(QStringLiteral("pnom"))).trimmed();
    // "No" is passed as the default answer in both questions, so confirming takes a deliberate
    // choice.
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression de l'élève %1 (classe %2) ?").arg(qui, classe),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo)
        != mrYes) {
        EditMatricule->setFocus();
        return;
    }
    if (MessageDlgDefaut(QStringLiteral("La suppression de cet élève entraînera la suppression :\r\n - De la conduite disciplinaire de "
                                        "l'élève(Absences et Sanctions)\r\n - Des notes ainsi que des différentes moyennes de l'élève\r\n\r\n"
                                        "Etes vous sûr de vouloir supprimer de la base de données \r\ncet élève ainsi que les informations le "
                                        "concernant?"),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo)
        != mrYes)
        return;
    const bool ok = SupprimerEleveConsulte(Session().Login, mat, Champ(QStringLiteral("nom")), Champ(QStringLiteral("pnom")), classe);
    // The list is read again and the success announced just when the deletion went through;
    // otherwise the rows stay as they were and the focus returns to the search.
    if (ok) {
        RafraichirTab();
        MessageDlg(QStringLiteral("L'élève %1 (classe %2) a été supprimé, avec ses notes, ses moyennes et sa conduite disciplinaire.")
                       .arg(qui, classe),
                   TMsgDlgType::mtInformation, mbOK);
    }
    EditMatricule->setFocus();
}
