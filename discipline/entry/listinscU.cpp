/*
 * Lists the enrolled students that match a search text, a class and a sort order, and hands the
 * one picked to the action registered for the current call mode. Search, class, title clicks and
 * window activation lead to RafraichirListe, which builds a filter, reads the students and copies
 * them into ClientDataSet1, from which the grid is filled. DBGrid1DblClick relies on that shared
 * order: it turns a grid row into a record of the same dataset. Preparer has to run first, because
 * pret_ holds back the automatic reloads until the mode, classes and sort are set.
 */
#include "listinscU.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesElevesInscrits.h"
#include "Exceptions.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

const QStringList TListInsc::GridFields{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom")};
const QString TListInsc::Cle = QStringLiteral("TListInsc");

QString TListInsc::CleAction(int mode)
{
    return QStringLiteral("TListInsc.Appel%1").arg(mode);
}

// Mode 3 has no entry here and falls to the default with every number outside 1 to 9, so the
// result is a null string. ElementDroit supplies the item for mode 3.
QString TListInsc::ElementMenu(int mode)
{
    switch (mode) {
    case 1: return QStringLiteral("DisciplineSanctionEnregistrerTraductionAuCDMenuItem");
    case 2: return QStringLiteral("DisciplineSanctionEnregistrerExclusionDefinitiveMenuItem");
    case 4: return QStringLiteral("DisciplineAbsenceEleveEleveParticulierMenuItem");
    case 5: return QStringLiteral("ScolariteImprimerCertificatScolaritMenuItem");
    case 6: return QStringLiteral("NotesCalculerMoyenneDUnEleveMenuItem");
    case 7: return QStringLiteral("Notesdunlve1");
    case 8: return QStringLiteral("NotesImprimerRelevdenotesdunlveMenuItem");
    case 9: return QStringLiteral("ScolariteImprimerDemandedeTransfertMenuItem");
    default: return QString();
    }
}

QString TListInsc::ElementDroit(int mode)
{
    return mode == 3 ? QStringLiteral("ParametresDerogationMenuItem") : ElementMenu(mode);
}

void TListInsc::RattacherAuMenu()
{
    // An action key belongs to one mode, so its menu item can be fixed here. The picker's own key
    // serves all modes, so its item is worked out at opening from "Appel": 5 gives the school
    // certificate item, 3 the derogations item, and 0 an empty name.
    for (int mode = 1; mode <= 9; ++mode) MenuRegistry::Rattacher(CleAction(mode), ElementDroit(mode));
    MenuRegistry::Rattacher(Cle, [](const TMenuContext& context) {
        return ElementDroit(context.Params.value(QStringLiteral("Appel")).toInt());
    });
}

TListInsc::TListInsc(QWidget* owner) : QDialog(owner)
{
    RattacherAuMenu();
    setObjectName(QStringLiteral("ListInsc"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, EditRecherche, "EditRecherche");
    auto* groupeClasse = new QGroupBox(QStringLiteral("Classe"), this);
    ComboBoxClasse = new QComboBox(groupeClasse);
    ComboBoxClasse->setObjectName(QStringLiteral("ComboBoxClasse"));
    (new QHBoxLayout(groupeClasse))->addWidget(ComboBoxClasse);
    CheckBoxEleveEnRegle = new QCheckBox(QStringLiteral("Uniquement les élèves en règle"), this);
    CheckBoxEleveEnRegle->setObjectName(QStringLiteral("CheckBoxEleveEnRegle"));
    CheckBoxEleveEnRegle->setChecked(true);
    // Hidden and disabled but checked: Preparer shows it for modes 5 and 8, where the restriction
    // is then on from the start. In the other modes RafraichirListe ignores the check mark.
    CheckBoxEleveEnRegle->setVisible(false);
    CheckBoxEleveEnRegle->setEnabled(false);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)")});
    DBGrid1->setColumnWidth(0, 80);
    DBGrid1->setColumnWidth(1, 250);
    DBGrid1->setColumnWidth(2, 210);
    // The grid's key presses pass through eventFilter first, which is how Enter comes to act as a
    // double-click.
    DBGrid1->installEventFilter(this);
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Fermer"));
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    haut->addWidget(groupeClasse);
    auto* bas = new QHBoxLayout;
    bas->addWidget(CheckBoxEleveEnRegle);
    bas->addStretch();
    bas->addWidget(BitBtn4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    v->addLayout(bas);
    resize(620, 520);

    // Wraps a callable so that a standard exception ends in a message box instead of escaping from
    // a slot into Qt's event loop, which does not support that. The callable is captured by value,
    // so the returned lambda stays valid after this constructor has returned.
    auto garde = [this](auto&& f) {
        return [this, f] {
            try {
                f();
            } catch (const std::exception& e) {
                MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
            }
        };
    };
    Majuscules(EditRecherche, true);
    // Filling the class list or clearing the search text from code emits the same signals as the
    // user does. The pret_ test keeps those changes from each reading the list.
    auto recharger = garde([this] {
        if (pret_) RafraichirListe();
    });
    connect(EditRecherche, &QLineEdit::textChanged, this, recharger);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, recharger);
    // Clearing the text reloads the list through textChanged. If the text is already empty, no
    // signal follows and nothing is read.
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this] { EditRecherche->clear(); });
    // The column number is an index into GridFields, so 0 sorts by "mat" and 2 by "pnom". An index
    // out of range gives an empty name, which DBGrid1TitleClick ignores. The grid columns must
    // therefore keep the order of GridFields.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, garde](int column) { garde([this, column] { DBGrid1TitleClick(GridFields.value(column)); })(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this, garde](int row) { garde([this, row] { DBGrid1DblClick(row); })(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
}

TListInsc::~TListInsc()
{
    // Emptying the lists is no change of the user's.
    pret_ = false;
    // The signal connections still exist while this body runs, so an index change raised here
    // still reaches the reload lambda, which does nothing once pret_ is false.
    FreeComboboxObjects(ComboBoxClasse);
}

// An activation before Preparer has finished reads nothing. The event goes on to QDialog in either
// case, even after a failed read has been reported.
bool TListInsc::event(QEvent* e)
{
    // The list is read again whenever the picker becomes active, so that it shows what the action
    // just wrote.
    if (e->type() == QEvent::WindowActivate && pret_) {
        try {
            RafraichirListe();
        } catch (const std::exception& ex) {
            MessageDlg(ExceptionMessage(ex), TMsgDlgType::mtError, mbOK);
        }
    }
    return QDialog::event(e);
}

// Handles both the main Enter key and the one on the keypad. Returning true stops the key there;
// otherwise the dialog could take it as a press on its default button. Other keys go on to the
// grid as usual.
bool TListInsc::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            try {
                DBGrid1DblClick();
            } catch (const std::exception& ex) {
                MessageDlg(ExceptionMessage(ex), TMsgDlgType::mtError, mbOK);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TListInsc::Preparer(quint8 mode)
{
    // Lowered before the widgets are touched: the class list, the index and the search text all
    // change below, and each change would otherwise start a read with half-set criteria. The
    // single read comes at the end, once pret_ is true again.
    pret_ = false;
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("nom");
    Appel = mode;
    const TLoginState& s = Session();
    // In modes 6 and 7 a teacher gets a class list loaded for their own login. Any other user, and
    // a teacher in the other modes, gets the list loaded for the year alone.
    if ((mode == 6 || mode == 7) && s.IsEnseignant)
        TCClasse::LoadComboboxClasseByProfTitutalire(ComboBoxClasse, s.Annee, QString(), s.Login, false);
    else
        TCClasse::LoadComboboxClasse(ComboBoxClasse, s.Annee, QString(), false);
    // Checking a button from code does not emit idClicked, so the search text has to be cleared
    // separately below.
    RadioGroup1Items->button(0)->setChecked(true);
    EditRecherche->setVisible(true);
    EditRecherche->clear();
    // Only visibility and access follow the mode. The check mark is left as it is, so preparing
    // the same picker again keeps the user's last choice.
    const bool enRegle = mode == 5 || mode == 8;
    CheckBoxEleveEnRegle->setVisible(enRegle);
    CheckBoxEleveEnRegle->setEnabled(enRegle);
    setWindowTitle(QStringLiteral("Liste de élèves inscrits"));
    pret_ = true;
    RafraichirListe();
}

void TListInsc::Ouvrir(QWidget* owner, quint8 mode)
{
    // A mode whose form is not in this version says so before anyone is picked.
    if (!MenuRegistry::IsRegistered(CleAction(mode))) {
        MessageDlg(QStringLiteral("Cette fonctionnalité n'est pas encore disponible dans cette version."), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The picker is a local object: its destructor frees the class objects once the modal display
    // returns.
    TListInsc form(owner);
    form.Preparer(mode);
    ShowModal(&form);
}

int TListInsc::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TListInsc::SetItemIndex(int index)
{
    CocherCritere(RadioGroup1Items, index);
    EditRecherche->clear();
}

void TListInsc::RafraichirListe()
{
    TFiltreElevesInscrits f;
    f.Recherche = EditRecherche->text();
    // The criterion ids follow the order of the buttons: 0 searches by name, 1 by matricule. With
    // no button checked the id is -1, which also means a search by name.
    f.ParMatricule = ItemIndex() == 1;
    // The class restricts the list only if the selected item carries a TCClasse object; otherwise
    // the two class fields of the filter keep their defaults.
    if (auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) {
        f.ParClasse = true;
        f.Classe = c->GetCode();
    }
    f.EnRegle = (Appel == 5 || Appel == 8) && CheckBoxEleveEnRegle->isChecked();
    f.Trich = Trich;
    f.Trisens = Trisens;
    ListeVide::Signaler(DBGrid1, ListeVide::Recherche(ListeVide::Eleves(), f.Recherche));
    const std::unique_ptr<TClientDataSet> lignes = LireElevesInscrits(f);
    // The rows are put into the picker's own dataset because the one just read is destroyed when
    // this method ends. The grid is filled from the same dataset, so grid row and record number
    // stay in step.
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    AfficherLignes(DBGrid1, ClientDataSet1, GridFields);
}

void TListInsc::DBGrid1TitleClick(const QString& FieldName)
{
    // The name becomes the sort column of the next read, so only the three grid fields are
    // accepted.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName);
    RafraichirListe();
}

void TListInsc::DBGrid1DblClick(int row)
{
    // Enter passes no row, so -1 is replaced by the current row. That can be -1 as well when
    // nothing is selected, which the next test catches.
    if (row < 0) row = DBGrid1->currentRow();
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty() || row < 0 || row >= ClientDataSet1->RecordCount()) {
        MessageDlg(QStringLiteral("Aucun élève sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Grid rows count from 0 and records from 1: row 4 is record 5. The fields read below all come
    // from the record set here.
    ClientDataSet1->SetRecNo(row + 1);
    TMenuContext context;
    context.Owner = this;
    auto s = [this](const char* f) { return ClientDataSet1->FieldByName(QLatin1String(f)).AsString(); };
    context.Params.insert(QStringLiteral("Matricule"), s("mat"));
    context.Params.insert(QStringLiteral("Nom"), s("nom"));
    context.Params.insert(QStringLiteral("Prenom"), s("pnom"));
    const TField dnais = ClientDataSet1->FieldByName(QStringLiteral("dnais"));
    // A missing birth date is passed as an invalid QDate, so the action can tell it from a real
    // one.
    context.Params.insert(QStringLiteral("DateNaissance"), dnais.IsNull() ? QDate() : dnais.AsDate());
    context.Params.insert(QStringLiteral("LieuNaissance"), s("lnais"));
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    // Every action but the absences and the certificate works within the class of the list.
    if (!classe && Appel != 4 && Appel != 5) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Only modes 4 and 5 can get here without a class, and they then receive an empty code.
    context.Params.insert(QStringLiteral("CodeClasse"), classe ? classe->GetCode() : QString());
    if (!MenuRegistry::Open(CleAction(Appel), context)) {
        MessageDlg(QStringLiteral("Cette fonctionnalité n'est pas encore disponible dans cette version."), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // As the picker becomes active again: the action may have changed the list.
    RafraichirListe();
}
