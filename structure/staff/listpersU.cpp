/*
 * Shows the staff in a grid and lets the user pick one row for the calling form. Choisir builds
 * the dialog, has Preparer set the starting state, runs it modally and copies the pick out. The
 * search text, the criterion, the department and the sort order all feed RafraichirTab, which
 * rereads the list, stores it in ClientDataSet1 and refills the grid from it. The button, a
 * double-click and Enter all end in DBGrid1DblClick, which fills MatriculeChoisi and TexteChoisi
 * before it closes the dialog.
 */
#include "listpersU.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesPersonnel.h"
#include "GridList.h"
#include "LoginState.h"
#include "ListesReference.h"
#include "MenuRegistry.h"
#include "StaffListes.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCDepartement.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Both lengths limit the search box and also decide in RafraichirTab when a text counts as
// complete, so a change here shifts both.
constexpr int kLongueurNom = 40;
constexpr int kLongueurMatricule = 5;
} // namespace

// Same order as the grid's column titles in the constructor: a click on a header turns the column
// number into a field name through this list.
const QStringList TListeEnseignantsForm::GridFields{QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"),
                                                    QStringLiteral("dept")};

TListeEnseignantsForm::TListeEnseignantsForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ListeEnseignantsForm"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Nom(s)"), QStringLiteral("Matricule")});
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    Edit1->setMaxLength(kLongueurNom);
    auto* departement = new QGroupBox(QStringLiteral("Département"), this);
    ComboBoxDepartement = new QComboBox(departement);
    ComboBoxDepartement->setObjectName(QStringLiteral("ComboBoxDepartement"));
    auto* fd = new QFormLayout(departement);
    fd->addRow(QStringLiteral("Nom :"), ComboBoxDepartement);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)"), QStringLiteral("Département")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->installEventFilter(this);
    BitBtnChoisir = CreerBouton(this, "BitBtnChoisir", QStringLiteral("&Choisir"));
    BitBtnChoisir->setToolTip(QStringLiteral("Choisir l'enseignant de la ligne sélectionnée (ou double-cliquer sur la ligne)"));
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Fermer"));

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    haut->addWidget(departement, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(BitBtnChoisir);
    bas->addWidget(BitBtn4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGrid1, 1);
    v->addLayout(bas);
    resize(720, 460);

    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this](int id) { SetItemIndex(id); });
    // setText does not emit textEdited, so this handler does not call itself. It does move the
    // cursor to the end, hence the saved position: without it, a letter typed mid-word would throw
    // the cursor out of place.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = Edit1->cursorPosition();
            Edit1->setText(t.toUpper());
            Edit1->setCursorPosition(pos);
        }
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        if (!chargement_) Edit1Change();
    });
    connect(ComboBoxDepartement, &QComboBox::currentIndexChanged, this, [this] {
        if (!chargement_) ComboBoxDepartementChange();
    });
    // A section outside the list gives an empty name, which DBGrid1TitleClick ignores.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(GridFields.value(section)); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { DBGrid1DblClick(row); });
    connect(BitBtnChoisir, &QPushButton::clicked, this, [this] { DBGrid1DblClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, &TListeEnseignantsForm::BitBtn4Click);
}

TListeEnseignantsForm::~TListeEnseignantsForm()
{
    // Has to happen here, while the combo box still exists: the child widgets are deleted later,
    // by the base class destructor.
    TCDepartement::FreeCombobox(ComboBoxDepartement);
}

// On false, matricule and texte keep the caller's values. The outcome is judged by
// MatriculeChoisi, not by the dialog's result code, so a row with an empty matricule counts as no
// pick.
bool TListeEnseignantsForm::Choisir(QWidget* owner, unsigned char mode, QString& matricule, QString& texte)
{
    TListeEnseignantsForm form(owner);
    form.Preparer(mode);
    MenuOuverture::Legende(&form, mode == 6 ? QStringLiteral(" - Animateur pédagogique - Sélectionner un enseignant")
                                            : QStringLiteral(" - Sélectionner un enseignant"));
    CenterForm(&form);
    ShowModal(&form);
    TQDataModule->CloseAllDataSet();
    if (form.MatriculeChoisi.isEmpty()) return false;
    matricule = form.MatriculeChoisi;
    texte = form.TexteChoisi;
    return true;
}

void TListeEnseignantsForm::Preparer(unsigned char mode)
{
    N = mode;
    Trich = QStringLiteral("nom");
    Trisens = mode == 5 ? QStringLiteral("asc") : QStringLiteral("ASC");
    // Filling the combo box and clearing the search would each reread the list through their
    // signals; the flag holds these back so that the list is read once, at the end.
    chargement_ = true;
    TCDepartement::LoadCombobox(ComboBoxDepartement, Session().Annee, true);
    ComboBoxDepartement->setCurrentIndex(0);
    // Checking the button from code does not emit idClicked, so SetItemIndex does not run and the
    // length limit is set by hand below.
    RadioGroup1Items->button(0)->setChecked(true);
    Edit1->setMaxLength(kLongueurNom);
    Edit1->show();
    Edit1->clear();
    chargement_ = false;
    RafraichirTab();
}

int TListeEnseignantsForm::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TListeEnseignantsForm::SetItemIndex(int index)
{
    // The criterion changes first, because shortening or clearing the text can already trigger a
    // refresh, which reads it.
    CocherCritere(RadioGroup1Items, index);
    Edit1->setMaxLength(index == 1 ? kLongueurMatricule : kLongueurNom);
    Edit1->clear();
    RafraichirTab();  // also when the text was already empty
}

void TListeEnseignantsForm::RafraichirTab()
{
    TFiltreListePersonnel f;
    f.Recherche = Edit1->text();
    f.ParMatricule = ItemIndex() == 1;
    // A text that fills its box asks for an exact match: for a matricule, "1234" leaves Egal false
    // and "12345" sets it; for a name it takes 40 characters.
    f.Egal = f.ParMatricule ? f.Recherche.size() > 4 : f.Recherche.size() >= kLongueurNom;
    // Entry 0 stands for all departments, and an empty combo box gives -1; neither sets the
    // filter.
    if (ComboBoxDepartement->currentIndex() > 0) {
        f.ParDepartement = true;
        f.Departement = ComboBoxDepartement->currentText();
    }
    f.Trich = Trich;
    f.Decroissant = Trisens.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    const std::unique_ptr<TClientDataSet> lignes = LireListePersonnel(f);
    // The rows go into the form's own dataset because the one just read is destroyed on return,
    // while a later pick still needs them.
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());
    RemplirGrille(DBGrid1, ClientDataSet1, GridFields);
}

void TListeEnseignantsForm::DBGrid1TitleClick(const QString& FieldName)
{
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    RafraichirTab();
}

void TListeEnseignantsForm::DBGrid1DblClick(int row)
{
    // A double-click makes its row current first; the default -1 fails the test and leaves the
    // current row as it is.
    if (row >= 0 && row < DBGrid1->rowCount()) DBGrid1->setCurrentCell(row, 0);
    if (!LigneCourante(DBGrid1, ClientDataSet1)) {
        Refuser(QStringLiteral("Aucun enseignant sélectionné."));
        return;
    }
    // In another mode, including the initial 0 before Preparer has run, nothing is picked and the
    // dialog stays open.
    if (N != 5 && N != 6) return;
    auto s = [this](const char* f) { return ClientDataSet1->FieldByName(QLatin1String(f)).AsString(); };
    MatriculeChoisi = s("mat");
    TexteChoisi = s("mat") + QStringLiteral(" -- ") + s("nom") + QLatin1Char(' ') + s("pnom");
    accept();
}

void TListeEnseignantsForm::DBGrid1KeyPress(QChar key)
{
    if (key == QLatin1Char('\r')) DBGrid1DblClick();
}

bool TListeEnseignantsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGrid1KeyPress(QLatin1Char('\r'));
            // Stops the key here; passed on, it could reach the dialog, where Enter presses the
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
