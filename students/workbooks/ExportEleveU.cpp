/*
 * Searches classes, lists them in a grid and exports the chosen ones to workbooks. Each change of
 * criterion, text or level ends in RefreshDBGrid, which refills classes_ and the grid together, so
 * a grid row number is also an index into classes_; the export relies on that match. The flag
 * chargement_ silences the signal handlers while the code itself changes the widgets. Ouvrir calls
 * Preparer before showing the dialog, since the constructor queries nothing.
 */
#include "ExportEleveU.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "ListeVide.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

TExportEleve::TExportEleve(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ExportEleve"));
    setWindowTitle(QStringLiteral("Sélectionner une classe"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxCritereDeRecherche = named(new QComboBox(this), "ComboBoxCritereDeRecherche");
    // The order of these items matters: the handlers test the index, 0 for the code, 1 for the
    // label and 2 for the level.
    ComboBoxCritereDeRecherche->addItems({QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau")});
    Edit1 = named(new QLineEdit(this), "Edit1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    DBGridgClasses = named(new QTableWidget(0, 2, this), "DBGridgClasses");
    DBGridgClasses->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libellé")});
    DBGridgClasses->setColumnWidth(0, 90);
    DBGridgClasses->setColumnWidth(1, 277);
    DBGridgClasses->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridgClasses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridgClasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridgClasses->verticalHeader()->hide();
    ButtonExporter = named(new QPushButton(QStringLiteral("Exporter"), this), "ButtonExporter");
    Button2 = named(new QPushButton(QStringLiteral("Fermer"), this), "Button2");

    auto* critere = new QGroupBox(QStringLiteral("Critère de recherche"), this);
    (new QHBoxLayout(critere))->addWidget(ComboBoxCritereDeRecherche);
    auto* recherche = new QGroupBox(QStringLiteral("Recherche"), this);
    auto* r = new QHBoxLayout(recherche);
    r->addWidget(Edit1);
    r->addWidget(ComboBox1);
    auto* haut = new QHBoxLayout;
    haut->addWidget(critere);
    haut->addWidget(recherche, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(ButtonExporter);
    boutons->addWidget(Button2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(DBGridgClasses, 1);
    v->addLayout(boutons);
    resize(440, 460);

    // Wraps a handler so that it does nothing while chargement_ is set and otherwise runs through
    // SansErreur. The flag is read when the signal arrives, not when it is connected.
    auto garde = [this](void (TExportEleve::*handler)()) {
        return [this, handler] {
            if (!chargement_) SansErreur([this, handler] { (this->*handler)(); });
        };
    };
    connect(Edit1, &QLineEdit::textChanged, this, garde(&TExportEleve::RefreshDBGrid));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, garde(&TExportEleve::RefreshDBGrid));
    connect(ComboBoxCritereDeRecherche, &QComboBox::currentIndexChanged, this, garde(&TExportEleve::ComboBoxCritereDeRechercheChange));
    connect(ButtonExporter, &QPushButton::clicked, this, garde(&TExportEleve::ButtonExporterClick));
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
}

void TExportEleve::Preparer()
{
    // Clearing and filling the widgets emits the signals connected in the constructor; with the
    // flag set they start no query on a half-prepared form.
    chargement_ = true;
    ListeVide::Signaler(ComboBox1, ListeVide::Niveaux());
    ComboBox1->clear();
    ComboBox1->addItems(LireCodesNiveaux());
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // The criterion's own handler is muted here, so the visibility of the two search fields is set
    // by hand below to match index 1.
    ComboBoxCritereDeRecherche->setCurrentIndex(1);
    Edit1->show();
    ComboBox1->hide();
    Edit1->clear();
    chargement_ = false;
    RefreshDBGrid();
}

void TExportEleve::Ouvrir(QWidget* owner)
{
    TExportEleve form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Sélectionner une classe"));
    ShowModal(&form);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

void TExportEleve::RefreshDBGrid()
{
    const int critere = ComboBoxCritereDeRecherche->currentIndex();
    // Under the level criterion Edit1 is hidden but may still hold the last text typed, so an
    // empty text is passed in its place.
    ListeVide::Signaler(DBGridgClasses, ListeVide::Recherche(ListeVide::Classes(), critere == 2 ? QString() : Edit1->text()));
    // Without a selected level the list is emptied without a query. This differs from an empty
    // text in the other two criteria, which finds every class.
    if (critere == 2)
        classes_ = ComboBox1->currentIndex() < 0 ? QList<TClasseTrouvee>{} : ChercherClasses(TCritereSauvegarde::Niveau, ComboBox1->currentText());
    else
        classes_ = ChercherClasses(critere == 0 ? TCritereSauvegarde::Code : TCritereSauvegarde::Libelle, Edit1->text());
    DBGridgClasses->clearContents();
    DBGridgClasses->setRowCount(int(classes_.size()));
    for (int i = 0; i < classes_.size(); ++i) {
        DBGridgClasses->setItem(i, 0, new QTableWidgetItem(classes_[i].Code));
        DBGridgClasses->setItem(i, 1, new QTableWidgetItem(classes_[i].Libelle));
    }
    // A selection kept by row number would now point at other classes, so none survives a new
    // search.
    DBGridgClasses->clearSelection();
    // NoUpdate makes the first cell current without selecting it: selectedRows() stays empty until
    // the user selects something, and the export then falls back to row 0.
    if (!classes_.isEmpty()) DBGridgClasses->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
}

void TExportEleve::ComboBoxCritereDeRechercheChange()
{
    chargement_ = true;
    const bool niveau = ComboBoxCritereDeRecherche->currentIndex() == 2;
    Edit1->setVisible(!niveau);
    ComboBox1->setVisible(niveau);
    // Going back to code or label starts from an empty text, also when switching between those
    // two. The flag keeps this clear from running a search of its own before the one below.
    if (!niveau) Edit1->clear();
    chargement_ = false;
    RefreshDBGrid();
}

void TExportEleve::ButtonExporterClick()
{
    // Tests the list, not the selection: once past it, row 0 exists and can stand in for a missing
    // selection.
    if (classes_.isEmpty()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner au moins une classe."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString dossier = SelectDirectory(QStringLiteral("Exporter vers le répertoire"), QString());
    if (dossier.isEmpty()) {
        MessageDlg(QStringLiteral("Impossible d'ouvrir le répertoire"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The selected rows in grid order; the first class when none is selected.
    std::set<int> lignes;
    // The set sorts the rows whatever order they were clicked in: rows 5 then 2 are exported as 2,
    // 5.
    for (const QModelIndex& i : DBGridgClasses->selectionModel()->selectedRows()) lignes.insert(i.row());
    if (lignes.empty()) lignes.insert(0);
    QList<QPair<QString, int>> fichiers;
    try {
        for (int l : lignes) {
            int eleves = 0;
            // An exception here ends the loop: with rows 0, 1 and 2, a failure at 1 leaves 2
            // unexported and skips the closing box.
            const QString chemin = ExporterListeSauvegarde(dossier, classes_.at(l).Code, &eleves);
            fichiers.append({chemin, eleves});
        }
    } catch (const std::exception& e) {
        if (TQDataModule) TQDataModule->CloseAllDataSet();
        // A folder that does not take the file is said alone, naming it and why.
        MontrerEchecEcriture(e, QStringLiteral("Une erreur est survenue :\r\n"));
        return;
    }
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    MessageDlg(MessageListesSauvegarde(dossier, fichiers), TMsgDlgType::mtInformation, mbOK);
}
