/*
 * Lists the levels in a grid and passes the one picked to the action registered for the mode.
 * Ouvrir checks the registry, then Preparer stores the mode, shows the boxes that suit it and
 * loads the rows through Rafraichirtab; there is no search or sort, so the rows stay as loaded.
 * Double-click and Enter both end in Dbgrid1DblClick, which goes from grid row to record, to
 * TChoixNiveau, to the menu context.
 */
#include "selectnivU.h"

#include "DonneesSelection.h"
#include "Dialogs.h"
#include "GridList.h"
#include "ListeVide.h"
#include "TQDataModuleU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Same order as the three headings; classe is the number of classes counted by the query, not a
// class code.
const QStringList TSelectNiv::GridFields{QStringLiteral("code"), QStringLiteral("nom"), QStringLiteral("classe")};

namespace {
const QString MessageNonDisponible = QStringLiteral("Cette fonctionnalité n'est pas encore disponible dans cette version.");
// The modes that list or export students (the others hide the export box).
bool ModeListe(int mode) { return mode >= 4 && mode <= 7; }

void Garde(const std::function<void()>& f)
{
    // Shows the error instead of letting it leave a Qt handler; both ways of picking a level pass
    // through here.
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
} // namespace

QVariantMap TChoixNiveau::Params() const
{
    // These keys are the contract with De. CodeNiveau and OrdreNiveau are also used by the class
    // picker, but NomNiveau is not.
    return {{QStringLiteral("CodeNiveau"), Code}, {QStringLiteral("NomNiveau"), Nom}, {QStringLiteral("OrdreNiveau"), Ordre},
            {QStringLiteral("Apercu"), Apercu},   {QStringLiteral("ExportExcel"), ExportExcel}};
}

TChoixNiveau TChoixNiveau::De(const TMenuContext& context)
{
    const QVariantMap& p = context.Params;
    TChoixNiveau c;
    c.Code = p.value(QStringLiteral("CodeNiveau")).toString();
    c.Nom = p.value(QStringLiteral("NomNiveau")).toString();
    c.Ordre = p.value(QStringLiteral("OrdreNiveau")).toInt();
    // Without the key the preview stays on, while a missing ExportExcel reads as false.
    c.Apercu = p.value(QStringLiteral("Apercu"), true).toBool();
    c.ExportExcel = p.value(QStringLiteral("ExportExcel")).toBool();
    return c;
}

QString TSelectNiv::CleAction(int mode)
{
    // The prefix keeps the two pickers apart: mode 7 is "TSelectNiv.Appel7" here and
    // "TSelectCls.Appel7" for classes, two separate actions.
    return QStringLiteral("TSelectNiv.Appel%1").arg(mode);
}

TSelectNiv::TSelectNiv(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectNiv"));
    dbgrid1 = CreerGrilleListe(this, "dbgrid1", {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Classe")});
    dbgrid1->setColumnWidth(0, 90);
    dbgrid1->setColumnWidth(1, 250);
    dbgrid1->setColumnWidth(2, 60);
    // Needed for Enter: the key press goes to the grid, which has the focus, and eventFilter sees
    // it first.
    dbgrid1->installEventFilter(this);
    BitBtn4 = CreerBouton(this, "BitBtn4", QStringLiteral("&Fermer"));
    CheckBox1 = new QCheckBox(QStringLiteral("Aperçu"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBoxExportVersExcel = new QCheckBox(QStringLiteral("Exporter vers Excel"), this);
    CheckBoxExportVersExcel->setObjectName(QStringLiteral("CheckBoxExportVersExcel"));
    CheckBoxExportVersExcel->setVisible(false);

    auto* bas = new QHBoxLayout;
    bas->addWidget(CheckBox1);
    bas->addWidget(CheckBoxExportVersExcel);
    bas->addStretch();
    bas->addWidget(BitBtn4);
    auto* v = new QVBoxLayout(this);
    v->addWidget(dbgrid1, 1);
    v->addLayout(bas);
    resize(440, 400);

    connect(dbgrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { Garde([this, row] { Dbgrid1DblClick(row); }); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::close);
}

TSelectNiv::~TSelectNiv() = default;

bool TSelectNiv::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dbgrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Garde([this] { Dbgrid1DblClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TSelectNiv::closeEvent(QCloseEvent* event)
{
    CheckBoxExportVersExcel->setChecked(false);
    CheckBoxExportVersExcel->setVisible(false);
    // The data module is a global pointer that may be null, hence the test.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    QDialog::closeEvent(event);
}

void TSelectNiv::Preparer(quint8 mode)
{
    Appel = mode;
    // Modes 4 to 7 show both boxes; mode 8 shows neither.
    CheckBoxExportVersExcel->setVisible(ModeListe(mode));
    CheckBox1->setVisible(mode != 8);
    Rafraichirtab();
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner un niveau"));
}

void TSelectNiv::Ouvrir(QWidget* owner, quint8 mode)
{
    // Refuses before reading any level when nothing is registered for the mode.
    if (!MenuRegistry::IsRegistered(CleAction(mode))) {
        MessageDlg(MessageNonDisponible, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TSelectNiv form(owner);
    form.Preparer(mode);
    ShowModal(&form);
}

void TSelectNiv::Rafraichirtab()
{
    ListeVide::Signaler(dbgrid1, ListeVide::Niveaux());
    // Replaces and frees the previous set; the grid is refilled at once so that its rows match the
    // new records.
    ClientDataSet1 = LireNiveauxSelection();
    AfficherLignes(dbgrid1, ClientDataSet1.get(), GridFields);
}

void TSelectNiv::Dbgrid1DblClick(int row)
{
    if (row < 0) row = dbgrid1->currentRow();
    // Covers a grid not yet loaded, an empty one, no current row and a row past the end; each
    // leaves without opening anything.
    if (!ClientDataSet1 || ClientDataSet1->IsEmpty() || row < 0 || row >= ClientDataSet1->RecordCount()) return;
    // Row 2 of the grid is record 3. The fields below are those of the current record, so this
    // comes first.
    ClientDataSet1->SetRecNo(row + 1);
    TChoixNiveau c;
    c.Code = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    c.Nom = ClientDataSet1->FieldByName(QStringLiteral("nom")).AsString();
    c.Ordre = ClientDataSet1->FieldByName(QStringLiteral("ordre")).AsInteger();
    // Read even when the box is hidden: in mode 8 it still carries the tick set by the
    // constructor.
    c.Apercu = CheckBox1->isChecked();
    // Unlike the preview box, this one counts only when shown, so a tick left on a hidden box
    // cannot start an export.
    c.ExportExcel = !CheckBoxExportVersExcel->isHidden() && CheckBoxExportVersExcel->isChecked();
    TMenuContext context;
    context.Owner = this;
    context.Params = c.Params();
    if (!MenuRegistry::Open(CleAction(Appel), context)) MessageDlg(MessageNonDisponible, TMsgDlgType::mtInformation, mbOK);
}
