/*
 * Finds a class and hands it to the action registered for the current mode. Ouvrir checks the
 * registry, builds the picker, lets InitData set mode, sort and criterion, and runs it modally.
 * Changes of criterion, text, level or sort all end in Rafraichirtab, which rereads the rows and
 * redraws the grid from them, so that grid row and record stay in step. DBGrid1DblClick relies on
 * that to turn a row into a TChoixClasse, which travels to the action as a parameter map.
 */
#include "selectclsU.h"

#include "DonneesSelection.h"
#include "Dialogs.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "TQDataModuleU.h"
#include "UniteCNiveau.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The order must match the grid's headings: a click on a heading finds its field by position,
// column 1 giving "lib".
const QStringList TSelectCls::GridFields{QStringLiteral("code"), QStringLiteral("lib")};

namespace {
const QString MessageNonDisponible = QStringLiteral("Cette fonctionnalité n'est pas encore disponible dans cette version.");

// Runs a handler; an error is shown.
void Garde(const std::function<void()>& f)
{
    // Only exceptions derived from std::exception are stopped here. The signal handlers that query
    // or open an action go through this, since Qt does not expect a slot to throw.
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
} // namespace

QVariantMap TChoixClasse::Params() const
{
    // De reads these same keys back, so a key renamed here must be renamed there; otherwise the
    // action silently gets the default.
    return {{QStringLiteral("CodeClasse"), Code},        {QStringLiteral("LibelleClasse"), Libelle},
            {QStringLiteral("CodeNiveau"), CodeNiveau},  {QStringLiteral("OrdreNiveau"), OrdreNiveau},
            {QStringLiteral("Examen"), Examen},          {QStringLiteral("ExamenRequis"), ExamenRequis},
            {QStringLiteral("Apercu"), Apercu},          {QStringLiteral("ExportExcel"), ExportExcel}};
}

TChoixClasse TChoixClasse::De(const TMenuContext& context)
{
    const QVariantMap& p = context.Params;
    TChoixClasse c;
    c.Code = p.value(QStringLiteral("CodeClasse")).toString();
    c.Libelle = p.value(QStringLiteral("LibelleClasse")).toString();
    c.CodeNiveau = p.value(QStringLiteral("CodeNiveau")).toString();
    c.OrdreNiveau = p.value(QStringLiteral("OrdreNiveau")).toInt();
    c.Examen = p.value(QStringLiteral("Examen")).toBool();
    c.ExamenRequis = p.value(QStringLiteral("ExamenRequis")).toBool();
    // A missing key gives an empty text, 0 or false for the others, but true here, as in the
    // struct's own default: an opener called without it still previews.
    c.Apercu = p.value(QStringLiteral("Apercu"), true).toBool();
    c.ExportExcel = p.value(QStringLiteral("ExportExcel")).toBool();
    return c;
}

QString TSelectCls::CleAction(int mode)
{
    // Mode 9 gives "TSelectCls.Appel9"; the unit registering an action must use the same key.
    return QStringLiteral("TSelectCls.Appel%1").arg(mode);
}

TSelectCls::TSelectCls(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectCls"));
    RadioGroup1Items = CreerCriteres(this, RadioGroup1, QStringLiteral("Critère de recherche"),
                                     {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")}, 1);
    auto* recherche = CreerBoiteRecherche(this, Edit1, "Edit1");
    // Shares the search box with Edit1; RadioGroup1Click shows one and hides the other.
    ComboBoxNiveau = new QComboBox(recherche);
    ComboBoxNiveau->setObjectName(QStringLiteral("ComboBoxNiveau"));
    ComboBoxNiveau->setVisible(false);
    recherche->layout()->addWidget(ComboBoxNiveau);
    dbgrid1 = CreerGrilleListe(this, "dbgrid1", {QStringLiteral("Code"), QStringLiteral("Libellé")});
    dbgrid1->setColumnWidth(0, 90);
    dbgrid1->setColumnWidth(1, 250);
    dbgrid1->installEventFilter(this);
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Fermer"));
    CheckBox1 = new QCheckBox(QStringLiteral("Aperçu"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBoxExportVersExcel = new QCheckBox(QStringLiteral("Exporter Vers Excel"), this);
    CheckBoxExportVersExcel->setObjectName(QStringLiteral("CheckBoxExportVersExcel"));
    CheckBoxExportVersExcel->setVisible(false);

    auto* haut = new QHBoxLayout;
    haut->addWidget(RadioGroup1);
    haut->addWidget(recherche, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(CheckBox1);
    bas->addWidget(CheckBoxExportVersExcel);
    bas->addStretch();
    bas->addWidget(BitBtn4);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(dbgrid1, 1);
    v->addLayout(bas);
    resize(420, 480);

    // Both the search text and the level list refilter the grid at every change.
    auto recharger = [this] {
        // pret_ is false while code itself fills or clears the controls, so the signals this
        // raises do not start a query on a half-prepared picker.
        if (pret_) Garde([this] { Rafraichirtab(); });
    };
    connect(Edit1, &QLineEdit::textChanged, this, recharger);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, recharger);
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, [this](int id) { Garde([this, id] { RadioGroup1Click(id); }); });
    connect(dbgrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { Garde([this, column] { Dbgrid1TitleClick(GridFields.value(column)); }); });
    connect(dbgrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { Garde([this, row] { DBGrid1DblClick(row); }); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
}

TSelectCls::~TSelectCls()
{
    // Emptying the level list can change its current index and so fire the reload; the flag stops
    // a query from running during destruction.
    pret_ = false;
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
}

bool TSelectCls::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dbgrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // No row is passed, so the current one is used. Returning true consumes the key, which
            // would otherwise go on to the grid and possibly the dialog's default button.
            Garde([this] { DBGrid1DblClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TSelectCls::closeEvent(QCloseEvent* event)
{
    CheckBoxExportVersExcel->setChecked(false);
    CheckBoxExportVersExcel->setVisible(false);
    CheckBox1->setVisible(true);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    QDialog::closeEvent(event);
}

void TSelectCls::InitData(quint8 mode, bool ChechBoxVisible)
{
    // Stays false until the levels are loaded and the first one is selected, which would otherwise
    // trigger reloads before the criterion is set.
    pret_ = false;
    Trisens = QStringLiteral("asc");
    Trich = QStringLiteral("lib");
    Appel = mode;
    CheckBoxExportVersExcel->setVisible(ChechBoxVisible);
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, -1, false);
    if (ComboBoxNiveau->count() > 0) ComboBoxNiveau->setCurrentIndex(0);
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner une classe"));
    pret_ = true;
    CocherCritere(RadioGroup1Items, CRITERE_LIBELLE);
    // Called directly so that the first load does not depend on the button group, whose idClicked
    // signal answers a user's click and not a change of state made by code.
    RadioGroup1Click(CRITERE_LIBELLE);
}

void TSelectCls::Ouvrir(QWidget* owner, quint8 mode, bool ChechBoxVisible)
{
    // Tested before the form is built, so a mode without an action costs no query and shows no
    // picker.
    if (!MenuRegistry::IsRegistered(CleAction(mode))) {
        MessageDlg(MessageNonDisponible, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // Lives on the stack: the action gets its address as owner and must not keep it after the
    // picker closes.
    TSelectCls form(owner);
    form.InitData(mode, ChechBoxVisible);
    ShowModal(&form);
}

int TSelectCls::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TSelectCls::RadioGroup1Click(int index)
{
    const bool niveau = index == CRITERE_NIVEAU;
    // The previous value is put back rather than true, so a call made during preparation does not
    // switch reloading on. Without the flag, clearing a typed text would fire textChanged and
    // query once more before the reload below.
    const bool etait = pret_;
    pret_ = false;
    Edit1->setVisible(!niveau);
    ComboBoxNiveau->setVisible(niveau);
    if (!niveau) Edit1->clear();
    pret_ = etait;
    Rafraichirtab();
}

void TSelectCls::Rafraichirtab()
{
    QString niveau;
    // Stays empty when no level item is current; the query uses it only under the level criterion.
    if (auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex())) niveau = n->GetCode();
    // isHidden tells whether the field itself was hidden, even before the dialog is shown.
    // isVisible would be false for every child while InitData does the first load.
    ListeVide::Signaler(dbgrid1, ListeVide::Recherche(ListeVide::Classes(), Edit1->isHidden() ? QString() : Edit1->text()));
    // The assignment frees the previous set, so no pointer or reference to its records may be kept
    // across a refresh.
    ClientDataSet1 = LireClassesSelection(TCritereClasse(ItemIndex()), Edit1->text(), niveau, Trich, Trisens);
    AfficherLignes(dbgrid1, ClientDataSet1.get(), GridFields);
}

void TSelectCls::Dbgrid1TitleClick(const QString& FieldName)
{
    // Lets through only the columns of the grid; an unknown column index arrives as an empty name
    // and is dropped.
    if (!GridFields.contains(FieldName)) return;
    BasculerTri(Trich, Trisens, FieldName, QStringLiteral("asc"), QStringLiteral("desc"));
    Rafraichirtab();
}

void TSelectCls::DBGrid1DblClick(int row)
{
    // The current row is itself -1 when the grid has none, and the next test then ends the call.
    if (row < 0) row = dbgrid1->currentRow();
    if (!ClientDataSet1 || ClientDataSet1->IsEmpty() || row < 0 || row >= ClientDataSet1->RecordCount()) return;
    // Grid rows count from 0 and records from 1: row 0 is record 1. The move must come before the
    // fields are read, as f reads the current record.
    ClientDataSet1->SetRecNo(row + 1);
    auto f = [this](const char* name) { return ClientDataSet1->FieldByName(QLatin1String(name)); };
    TChoixClasse c;
    c.Code = f("code").AsString();
    c.Libelle = f("lib").AsString();
    c.CodeNiveau = f("niv").AsString();
    c.OrdreNiveau = f("ordre").AsInteger();
    // A null examen counts as no exam, and any number other than 0 as one.
    c.Examen = !f("examen").IsNull() && f("examen").AsInteger() != 0;
    c.ExamenRequis = f("ex_req_pro").AsString() == QStringLiteral("1");
    c.Apercu = CheckBox1->isChecked();
    c.ExportExcel = !CheckBoxExportVersExcel->isHidden() && CheckBoxExportVersExcel->isChecked();
    TMenuContext context;
    context.Owner = this;
    context.Params = c.Params();
    // Ouvrir has already tested the mode, but a picker prepared through InitData alone has not, so
    // a failed opening is reported here too.
    if (!MenuRegistry::Open(CleAction(Appel), context)) MessageDlg(MessageNonDisponible, TMsgDlgType::mtInformation, mbOK);
}
