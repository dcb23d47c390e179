/*
 * Lists the displayed parameters, filtered by type and description, and opens the editor suited to
 * the type of the selected one. A change of filter or a header click updates the form's fields and
 * calls rafraichgrid, which passes them to LireListeParametres and rebuilds the grid.
 * ClientDataSet1 keeps the same rows in the same order as the grid, so BitBtn1Click can take the
 * full record from the row number. After an edit the list is read again from the database.
 */
#include "UnitListeParametres.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesParametres.h"
#include "GridList.h"
#include "LoginState.h"
#include "UnitModifValeurParametreBollean.h"
#include "UnitModifValeurParametreImage.h"
#include "UnitModifValeurParametreLOV.h"
#include "UnitModifValeurParametreTexte.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Each code stands at the index of its label in ComboBoxTypeParametre, so the two lists must
// change together. Index 4, "Oui/Non", gives B; index 0, "Tous", gives an empty code, which adds
// no type condition.
const QStringList TFormListeParametres::TypeCodes{QString(),          QStringLiteral("CH"), QStringLiteral("E"),
                                                  QStringLiteral("R"), QStringLiteral("B"),  QStringLiteral("IM"),
                                                  QStringLiteral("LOV")};

namespace {
// In column order: a click on section 1 sorts by display_val. LireListeParametres accepts the same
// two names for sorting and falls back to its default order for others.
const QStringList kChamps{QStringLiteral("description"), QStringLiteral("display_val")};
// This list writes its sort directions in lower case.
const QString kAsc = QStringLiteral("asc");
const QString kDesc = QStringLiteral("desc");
}

TFormListeParametres::TFormListeParametres(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormListeParametres"));
    ComboBoxTypeParametre = new QComboBox(this);
    ComboBoxTypeParametre->setObjectName(QStringLiteral("ComboBoxTypeParametre"));
    ComboBoxTypeParametre->addItems({QStringLiteral("Tous"), QStringLiteral("Texte"), QStringLiteral("Entier"),
                                     QStringLiteral("Reel"), QStringLiteral("Oui/Non"), QStringLiteral("Image"),
                                     QStringLiteral("Liste de valeurs")});
    ComboBoxTypeParametre->setCurrentIndex(0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    DBGrid1 = CreerGrilleListe(this, "DBGrid1", {QStringLiteral("Description"), QStringLiteral("Valeur")});
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->horizontalHeader()->resizeSection(1, 220);
    BitBtn1 = new QPushButton(QStringLiteral("&Modifier"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    auto* filtres = new QFormLayout;
    filtres->addRow(QStringLiteral("Type du paramètre: "), ComboBoxTypeParametre);
    filtres->addRow(QStringLiteral("Description :"), Edit1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtres);
    v->addWidget(DBGrid1, 1);
    v->addLayout(boutons);
    resize(720, 520);

    // The signals are connected after the combo box has been filled and set to its first entry, so
    // building the form reads nothing. The first read is made by Ouvrir, once the prefix is known.
    connect(ComboBoxTypeParametre, &QComboBox::currentIndexChanged, this,
            &TFormListeParametres::ComboBoxTypeParametreChange);
    connect(Edit1, &QLineEdit::textChanged, this, &TFormListeParametres::Edit1Change);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { DBGrid1TitleClick(kChamps.value(section)); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormListeParametres::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormListeParametres::BitBtn2Click);
}

void TFormListeParametres::Ouvrir(QWidget* owner)
{
    TFormListeParametres form(owner);
    // The prefix must be set before rafraichgrid: left empty, it would let parameters of every key
    // into the list.
    form.prefix = QStringLiteral("REPORT_");
    // These two values do not order the first list: trie_ is still false, so LireListeParametres
    // sorts by description, key and type until a header is clicked.
    form.Trich = QStringLiteral("nom");
    form.Trisens = QStringLiteral("ASC");
    form.rafraichgrid();
    form.setWindowTitle(QStringLiteral("Gestion des paramètres"));
    ShowModal(&form);
}

void TFormListeParametres::ComboBoxTypeParametreChange()
{
    // An index outside the list, such as -1 for no selection, gives an empty code and so lists
    // every type.
    type_param = TypeCodes.value(ComboBoxTypeParametre->currentIndex());
    rafraichgrid();
}

// Reads the parameters with the current filters and rebuilds both the dataset and the grid from
// them. The first row is selected afterwards, whatever row was selected before.
void TFormListeParametres::rafraichgrid()
{
    TFiltreParametres f;
    f.Prefixe = prefix;
    f.TypeParam = type_param;
    f.Description = Edit1->text();
    f.Trie = trie_;
    f.Trich = Trich;
    f.Trisens = Trisens;
    const std::unique_ptr<TClientDataSet> lignes = LireListeParametres(f);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());

    DBGrid1->setRowCount(ClientDataSet1->RecordCount());
    int row = 0;
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next(), ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(ClientDataSet1->FieldByName(QStringLiteral("description")).AsString()));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(ClientDataSet1->FieldByName(QStringLiteral("display_val")).AsString()));
    }
    ClientDataSet1->First();
    if (row > 0) DBGrid1->selectRow(0);
}

void TFormListeParametres::DBGrid1TitleClick(const QString& FieldName)
{
    if (!kChamps.contains(FieldName)) return;
    // The lower-case words are passed on because the reader takes only the exact text "desc" as
    // descending; "DESC" would not count as such.
    BasculerTri(Trich, Trisens, FieldName, kAsc, kDesc);
    // The flag is never lowered again, so the chosen order survives later changes of filter and
    // edits.
    trie_ = true;
    rafraichgrid();
}

// Selects a row from code and returns false, leaving the selection alone, when the row is outside
// the grid.
bool TFormListeParametres::SelectionnerLigne(int row)
{
    if (row < 0 || row >= DBGrid1->rowCount()) return false;
    DBGrid1->selectRow(row);
    return true;
}

// Edits the parameter of the current row. The type code decides which editor is built; the steps
// after that are the same for the four editors, through their common base type.
void TFormListeParametres::BitBtn1Click()
{
    const int row = DBGrid1->currentRow();
    // The button stays enabled on an empty list, where currentRow is -1, so the selection is
    // checked here.
    if (!ClientDataSet1->Active() || row < 0 || row >= ClientDataSet1->RecordCount()) {
        MessageDlg(QStringLiteral("Aucun paramètre sélectionné"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Records count from 1 and grid rows from 0, hence the shift: the first row, 0, is record 1.
    ClientDataSet1->SetRecNo(row + 1);
    auto field = [this](const char* name) { return ClientDataSet1->FieldByName(QLatin1String(name)); };
    const QString nom = field("nom").AsString();
    const QString type = field("type_param").AsString();
    // The editor receives the value as it was when the list was last read; the parameter is not
    // fetched again here.
    auto parametre = std::make_unique<TParametre>(nom, field("valeur_text").AsString(), field("description").AsString(),
                                                  type, field("valeur_blob").AsBytes());

    std::unique_ptr<TFormModifValeurParametre> editeur;
    if (type == QLatin1String("B")) {
        editeur = std::make_unique<TFormModifValeurParametreBollean>(this);
    } else if (type == QLatin1String("IM")) {
        editeur = std::make_unique<TFormModifValeurParametreImage>(this);
    } else if (type == QLatin1String("E") || type == QLatin1String("R") || type == QLatin1String("CH")) {
        editeur = std::make_unique<TFormModifValeurParametreTexte>(this);
    } else if (type == QLatin1String("LOV")) {
        // The permitted values are read first, and without them no editor opens, since there would
        // be nothing to choose from.
        const QStringList valeurs = ValeursParametre(nom);
        if (valeurs.isEmpty()) {
            MessageDlg(QStringLiteral("Aucune valeur définie pour un paramètre de type : LISTE DE VALEURS"),
                       TMsgDlgType::mtWarning, mbOK);
            return;
        }
        // The editor keeps its own type until SetValeurs has been called, then moves into the base
        // pointer. The values are thus in place before SetParametre hands it the parameter.
        auto lov = std::make_unique<TFormModifValeurParametreLOV>(this);
        lov->SetValeurs(valeurs);
        editeur = std::move(lov);
    } else {
        MessageDlg(QStringLiteral("Paramètre de type inconnu"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Ownership of the parameter passes to the editor; the local pointer is null from here on.
    editeur->SetParametre(std::move(parametre));
    editeur->setWindowTitle(QStringLiteral("Modification de la valeur d'un paramètre"));
    ShowModal(editeur.get());
    editeur.reset();
    // The list is reread however the editor was closed, so display_val comes from the database and
    // an edited parameter may move to another row under the current sort.
    rafraichgrid();
}
