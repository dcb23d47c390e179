/*
 * Shows the journal's rows in a form with filters, a sort by column title, the text of the current
 * row and a printout. A change in a filter runs a guarded handler that reads the rows again:
 * Filtre collects the values of the controls, DonneesJournal::Lire loads ClientDataSet1 with them,
 * and FillGrid copies the result into the grid. Grid and dataset keep the same rows in the same
 * order, which is how a chosen grid row finds its record. The flag filling_ mutes the handlers
 * while the program itself sets controls. Ouvrir resets the form before showing it, so one
 * instance can be opened repeatedly.
 */
#include "JournalU.h"

#include "ApplicationConstants.h"
#include "Dialogs.h"
#include "DonneesJournal.h"
#include "GridList.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "UniteCUtilisateur.h"
#include "UniteImprimeJournal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>
#include <QtDebug>

TJournal* Journal = nullptr;

// Used both to read each column's field in FillGrid and to turn a clicked title into the sort
// field, so the order must match the titles given to DBGrid1 in the constructor: index 3 is
// "poste", shown under "Machine".
const QStringList TJournal::GridFields{QStringLiteral("utilisateur"), QStringLiteral("date"),   QStringLiteral("heure"),
                                       QStringLiteral("poste"),       QStringLiteral("domaine"), QStringLiteral("operation")};

void TJournal::UpdateJournal(const QString& Login, const QString& LibelleOperation, const QString& Operation,
                             const QString& Domaine)
{
    // The braces fill the row by position: the four texts must stay in the order of its members.
    EcrireLigneJournalSansErreur({Login, LibelleOperation, Operation, Domaine});
}

TJournal::TJournal(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Journal"));
    resize(980, 620);

    // The provider comes back through the second argument. The chain is built before the signals
    // are connected because the handlers below read ClientDataSet1.
    ClientDataSet1 = DonneesJournal::CreerLecture(this, DataSetProvider1);

    auto named = [](QWidget* w, const char* name) { w->setObjectName(QLatin1String(name)); return w; };
    ComboBoxUtilisateur = new QComboBox(this);
    ComboBoxOperation = new QComboBox(this);
    ComboBoxDomaine = new QComboBox(this);
    DateTimePickerDateDebut = new QDateEdit(this);
    DateTimePicker2 = new QDateEdit(this);
    CheckBox5 = new QCheckBox(this);
    DateTimePicker3 = new QTimeEdit(this);
    DateTimePicker4 = new QTimeEdit(this);
    EditContenant = new QLineEdit(this);
    DBGrid1 = CreerGrilleListe(this, "DBGrid1",
                               {QStringLiteral("Utilisateur"), QStringLiteral("Date"), QStringLiteral("Heure"),
                                QStringLiteral("Machine"), QStringLiteral("Domaine"), QStringLiteral("Opération")});
    Memo1 = new QPlainTextEdit(this);
    BitBtnImprimer = new QPushButton(QStringLiteral("&Imprimer"), this);
    BitBtn4 = new QPushButton(QStringLiteral("&Fermer"), this);
    named(ComboBoxUtilisateur, "ComboBoxUtilisateur");
    named(ComboBoxOperation, "ComboBoxOperation");
    named(ComboBoxDomaine, "ComboBoxDomaine");
    named(DateTimePickerDateDebut, "DateTimePickerDateDebut");
    named(DateTimePicker2, "DateTimePicker2");
    named(CheckBox5, "CheckBox5");
    named(DateTimePicker3, "DateTimePicker3");
    named(DateTimePicker4, "DateTimePicker4");
    named(EditContenant, "EditContenant");
    named(Memo1, "Memo1");
    named(BitBtnImprimer, "BitBtnImprimer");
    named(BitBtn4, "BitBtn4");

    for (QDateEdit* d : {DateTimePickerDateDebut, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit* t : {DateTimePicker3, DateTimePicker4}) t->setDisplayFormat(QStringLiteral("HH:mm"));
    Memo1->setReadOnly(true);

    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // Layout: the filter frames on top, the list and the event text, the buttons.
    auto frame = [this](const QString& caption) { return new QGroupBox(caption, this); };
    QGroupBox* gUser = frame(QStringLiteral("Utilisateur"));
    (new QVBoxLayout(gUser))->addWidget(ComboBoxUtilisateur);
    QGroupBox* gDomaine = frame(QStringLiteral("Domaine"));
    (new QVBoxLayout(gDomaine))->addWidget(ComboBoxDomaine);
    QGroupBox* gOperation = frame(QStringLiteral("Type d'opération"));
    (new QVBoxLayout(gOperation))->addWidget(ComboBoxOperation);
    QGroupBox* gDate = frame(QStringLiteral("Date"));
    auto* ld = new QGridLayout(gDate);
    ld->addWidget(new QLabel(QStringLiteral("Du :"), gDate), 0, 0);
    ld->addWidget(DateTimePickerDateDebut, 0, 1);
    ld->addWidget(new QLabel(QStringLiteral("Au :"), gDate), 1, 0);
    ld->addWidget(DateTimePicker2, 1, 1);
    QGroupBox* gHeure = frame(QStringLiteral("Heure"));
    auto* lh = new QGridLayout(gHeure);
    // Spans both rows, as the one box goes with both times.
    lh->addWidget(CheckBox5, 0, 0, 2, 1);
    lh->addWidget(new QLabel(QStringLiteral("Entre :"), gHeure), 0, 1);
    lh->addWidget(DateTimePicker3, 0, 2);
    lh->addWidget(new QLabel(QStringLiteral("Et :"), gHeure), 1, 1);
    lh->addWidget(DateTimePicker4, 1, 2);
    auto* filters = new QHBoxLayout;
    for (QGroupBox* g : {gUser, gDomaine, gOperation, gDate, gHeure}) filters->addWidget(g);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Contenant"), this));
    search->addWidget(EditContenant);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnImprimer);
    buttons->addWidget(BitBtn4);
    auto* main = new QVBoxLayout(this);
    main->addLayout(filters);
    main->addLayout(search);
    // The stretch factors share the spare height three to one between the list and the event text.
    main->addWidget(DBGrid1, 3);
    main->addWidget(Memo1, 1);
    main->addLayout(buttons);

    // Upper-case entry in the search field.
    connect(EditContenant, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited is emitted for typing, not for setText, so the replacement below does not
        // call this handler again; it does emit textChanged, which refreshes the list. setText
        // sends the cursor to the end, hence the position saved before and put back after, without
        // which a letter typed in mid-word would throw the user to the end.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = EditContenant->cursorPosition();
            EditContenant->setText(upper);
            EditContenant->setCursorPosition(pos);
        }
    });

    // Wraps a handler without arguments for connect. While filling_ is set the signal is dropped;
    // otherwise an exception, such as a failed read, ends in a message box here, since Qt does not
    // support exceptions thrown through its signal delivery.
    auto guarded = [this](void (TJournal::*handler)()) {
        return [this, handler] {
            if (filling_) return;
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
            }
        };
    };
    connect(ComboBoxUtilisateur, &QComboBox::currentIndexChanged, this, guarded(&TJournal::ComboBoxUtilisateurChange));
    connect(ComboBoxOperation, &QComboBox::currentIndexChanged, this, guarded(&TJournal::ComboBoxOperationChange));
    connect(ComboBoxDomaine, &QComboBox::currentIndexChanged, this, guarded(&TJournal::ComboBoxDomaineChange));
    connect(DateTimePickerDateDebut, &QDateEdit::dateChanged, this, guarded(&TJournal::DateTimePickerDateDebutChange));
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, guarded(&TJournal::DateTimePicker2Change));
    connect(DateTimePicker3, &QTimeEdit::timeChanged, this, guarded(&TJournal::DateTimePicker3Change));
    connect(DateTimePicker4, &QTimeEdit::timeChanged, this, guarded(&TJournal::DateTimePicker4Change));
    connect(CheckBox5, &QCheckBox::toggled, this, guarded(&TJournal::CheckBox5Click));
    connect(EditContenant, &QLineEdit::textChanged, this, guarded(&TJournal::EditContenantChange));
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is negative when the grid loses its current cell, for instance when it is
        // emptied. While FillGrid runs, moving the dataset from here would disturb its walk
        // through the records.
        if (filling_ || row < 0) return;
        // Grid rows count from 0 and records from 1: the third line, row 2, is record 3.
        ClientDataSet1->SetRecNo(row + 1);
        ClientDataSet1AfterScroll();
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The column number indexes GridFields directly. This handler has its own try block
        // because guarded takes handlers without arguments.
        if (column < 0 || column >= GridFields.size()) return;
        try {
            DBGrid1TitleClick(GridFields[column]);
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    });
    connect(BitBtnImprimer, &QPushButton::clicked, this, guarded(&TJournal::BitBtnImprimerClick));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

TJournal::~TJournal()
{
    // The user objects are attached to the entries of the list, so they are released here, while
    // the combo box still exists; Qt deletes the child widgets later, in the base class
    // destructor.
    FreeComboboxObjects(ComboBoxUtilisateur);
}

void TJournal::LoadDomaineAndOperation()
{
    // The previous value is put back at the end instead of false: Ouvrir calls this with filling_
    // already set and still counts on it afterwards.
    const bool was = filling_;
    filling_ = true;
    ComboBoxOperation->clear();
    // The "all" entry must stay at index 0, since Filtre takes an index above 0 as a real choice.
    ComboBoxOperation->addItem(QStringLiteral("(Toutes les opérations)"));
    ComboBoxOperation->addItems(OperationsJournal);
    ComboBoxOperation->setCurrentIndex(0);
    ComboBoxDomaine->clear();
    ComboBoxDomaine->addItem(QStringLiteral("(Tous les domaines)"));
    ComboBoxDomaine->addItems(DomainesJournal);
    ComboBoxDomaine->setCurrentIndex(0);
    filling_ = was;
}

bool TJournal::SelectedUser(QString& login, QString& nom) const
{
    // Index 0 is the "all" entry and -1 means no current entry; both give false and leave login
    // and nom untouched, as does an entry that carries no user object.
    if (ComboBoxUtilisateur->currentIndex() <= 0) return false;
    auto* user = ItemObjectAs<TCUtilisateur>(ComboBoxUtilisateur, ComboBoxUtilisateur->currentIndex());
    if (!user) return false;
    login = user->GetLogin();
    nom = user->GetNom();
    return true;
}

// Both the list and the printout get their criteria here, so a new filter added in this one place
// reaches the two of them.
DonneesJournal::TFiltre TJournal::Filtre() const
{
    DonneesJournal::TFiltre f;
    QString login, nom;
    // The login, the operation and the domain go out trimmed and in lower case, while the searched
    // text below is trimmed but keeps its case. Without a choice, the field keeps the value
    // TFiltre starts with.
    if (SelectedUser(login, nom)) f.Utilisateur = login.trimmed().toLower();
    if (ComboBoxOperation->currentIndex() > 0) f.Operation = ComboBoxOperation->currentText().trimmed().toLower();
    if (ComboBoxDomaine->currentIndex() > 0) f.Domaine = ComboBoxDomaine->currentText().trimmed().toLower();
    f.Debut = DateTimePickerDateDebut->date();
    f.Fin = DateTimePicker2->date();
    // Both times are filled in whatever the state of the box; ParHeure carries that state beside
    // them.
    f.ParHeure = CheckBox5->isChecked();
    f.HeureDebut = DateTimePicker3->time();
    f.HeureFin = DateTimePicker4->time();
    f.Contenant = EditContenant->text().trimmed();
    f.Trich = Trich;
    f.Trisens = Trisens;
    return f;
}

void TJournal::RafraichirTab()
{
    // Cleared before the read, so that a read that raises does not leave the text of an earlier
    // row on display.
    Memo1->clear();
    DonneesJournal::Lire(ClientDataSet1, Filtre());
    FillGrid();
}

void TJournal::FillGrid()
{
    // Saved and restored so that the method can run inside another filling. Without the flag, the
    // changes of current cell below would move the dataset during the loop.
    const bool was = filling_;
    filling_ = true;
    DBGrid1->clearContents();
    DBGrid1->setRowCount(ClientDataSet1->RecordCount());
    int row = 0;
    // The row number advances together with the dataset; this keeps grid row n on record n + 1,
    // the rule the row handler of the constructor relies on.
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next(), ++row) {
        for (int c = 0; c < GridFields.size(); ++c) {
            const TField f = ClientDataSet1->FieldByName(GridFields[c]);
            QString text = f.AsString();
            // A null date or time keeps its plain text form instead of going through a date
            // conversion.
            if (GridFields[c] == QLatin1String("date") && !f.IsNull()) text = f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
            if (GridFields[c] == QLatin1String("heure") && !f.IsNull()) text = f.AsTime().toString(QStringLiteral("HH:mm"));
            auto* item = new QTableWidgetItem(text);
            // Columns 4 and 5, the domain and the operation, are centred.
            if (c >= 4) item->setTextAlignment(Qt::AlignCenter);
            DBGrid1->setItem(row, c, item);
        }
    }
    // The loop leaves the dataset past its last record; it returns to the first one to agree with
    // the cell made current below.
    ClientDataSet1->First();
    if (ClientDataSet1->RecordCount() > 0) DBGrid1->setCurrentCell(0, 0);
    filling_ = was;
    // The row handler was muted while the first cell became current, so the event text is set by
    // this direct call, which also empties it when no row was read.
    ClientDataSet1AfterScroll();
}

void TJournal::DBGrid1TitleClick(const QString& FieldName)
{
    // The direction turns at each click, even on another column. After opening (DESC), a click on
    // "date" gives "date" ASC, then a click on "heure" gives "heure" DESC.
    BasculerTri(Trich, Trisens, FieldName);
    RafraichirTab();
}

void TJournal::ClientDataSet1AfterScroll()
{
    if (ClientDataSet1->IsEmpty())
        Memo1->clear();
    else
        Memo1->setPlainText(ClientDataSet1->FieldByName(QStringLiteral("libelle")).AsString());
}

void TJournal::Ouvrir(const QString& Annee)
{
    // Held while the controls are reset; otherwise each change below would start its own read,
    // with some filters still at their values from the previous opening.
    filling_ = true;
    // "numero" is not a field of the grid, so the opening order matches none of the column titles.
    Trich = QStringLiteral("numero");
    Trisens = QStringLiteral("DESC");
    AnneeScolaire = Annee;
    // The users attached by an earlier opening are released before the list is loaded for the new
    // year.
    FreeComboboxObjects(ComboBoxUtilisateur);
    TCUtilisateur::LoadCombobox(ComboBoxUtilisateur, Annee, true, true);
    if (ComboBoxUtilisateur->count() > 0) ComboBoxUtilisateur->setCurrentIndex(0);
    EditContenant->clear();
    CheckBox5->setChecked(false);
    const QDate today = QDate::currentDate();
    DateTimePickerDateDebut->setDate(QDate(today.year(), 1, 1));
    DateTimePicker2->setDate(today);
    DateTimePicker3->setTime(QTime(0, 0));
    // The seconds are not displayed: the field shows 23:59 and holds 23:59:59.
    DateTimePicker4->setTime(QTime(23, 59, 59));
    LoadDomaineAndOperation();
    filling_ = false;
    // One read with the complete set of filters stands in for those that were muted.
    RafraichirTab();
    setWindowTitle(QStringLiteral("Journal des opérations sur la base de données"));
    ShowModal(this);
}

TImprimeJournal* TJournal::PreparerImpression()
{
    auto* printout = new TImprimeJournal(this);
    // The rows are read again with the same criteria, through a separate read, so the current
    // record of the list on screen does not move.
    printout->SetDataSet(DonneesJournal::LireImpression(Filtre()));
    QString login, nom;
    if (SelectedUser(login, nom))
        printout->QRLabelTitre->Caption = QStringLiteral("JOURNAL DES OPÉRATIONS DE L'UTILISATEUR ") + nom + QStringLiteral(" - ") + login;
    else
        printout->QRLabelTitre->Caption = QStringLiteral("JOURNAL DES OPÉRATIONS");
    printout->QRLabelPeriode->Caption = QStringLiteral("PÉRIODE DU ") + DateTimePickerDateDebut->date().toString(QStringLiteral("dd/MM/yyyy"))
                                        + QStringLiteral(" AU ") + DateTimePicker2->date().toString(QStringLiteral("dd/MM/yyyy"));
    printout->InitHeader(AnneeScolaire);
    return printout;
}

void TJournal::BitBtnImprimerClick()
{
    // Frees the printout once the modal preview returns, or if it raises, so that printouts do not
    // pile up while the form lives.
    std::unique_ptr<TImprimeJournal> printout(PreparerImpression());
    printout->QuickRep1->PreviewMaximized = true;
    printout->QuickRep1->PreviewModal();
}
