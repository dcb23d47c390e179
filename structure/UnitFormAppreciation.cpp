/*
 * Lists the appreciation bands, filtered by language, code and label, and starts adding, changing
 * or deleting one. RefreshGrid is the single path from the filters to the screen: it reads the
 * matching bands into the dataset, then fills the grid from it. The change and delete buttons take
 * their band from the dataset's current record. The entry dialog gets a pointer back to this form,
 * so it can refresh the list after a write while still open. Preparer must run before the form is
 * shown, since the constructor loads neither languages nor rows.
 */
#include "UnitFormAppreciation.h"

#include "ControleSaisie.h"
#include "Database.h"
#include "EcritureEnTransaction.h"
#include "GridList.h"
#include "ListesReference.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "UnitDlgAppreciation.h"
#include "SaisieNombre.h"
#include "UniteCLangue.h"
#include "UniteRegleBandes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormParamAppreciation::TFormParamAppreciation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParamAppreciation"));
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    ComboBoxLangue = make(new QComboBox(this), "ComboBoxLangue");
    EditCode = make(new QLineEdit(this), "EditCode");
    Majuscules(EditCode);
    EditLibelle = make(new QLineEdit(this), "EditLibelle");
    // The headings follow the same order as the field names in RefreshGrid and the widths below; a
    // column added or moved has to change in all three places.
    DBGridAppreciation = CreerGrilleListe(this, "DBGridAppreciation",
                                          {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Inf."),
                                           QStringLiteral("Sup."), QStringLiteral("Sup. Incl. ?"), QStringLiteral("Langue")});
    int c = 0;
    for (int w : {85, 150, 60, 60, 80, 125}) DBGridAppreciation->setColumnWidth(c++, w);
    // Gives the four button pointers their value, so it comes before the connects that use them.
    QHBoxLayout* boutons = CreerBoutonsListe(this, BitBtnNouveau, BitBtnModifier, BitBtnSupprimer, BitBtnFermer);
    ClientDataSetAppreciation = new TClientDataSet(this);

    auto* filtres = new QHBoxLayout;
    filtres->addWidget(new QLabel(QStringLiteral("Langue : "), this));
    filtres->addWidget(ComboBoxLangue, 1);
    filtres->addWidget(new QLabel(QStringLiteral("Code : "), this));
    filtres->addWidget(EditCode);
    filtres->addWidget(new QLabel(QStringLiteral("Libellé : "), this));
    filtres->addWidget(EditLibelle, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtres);
    v->addWidget(DBGridAppreciation, 1);
    v->addLayout(boutons);
    resize(704, 462);

    // The buttons read the dataset's current record and not the grid's selected row, so the two
    // have to move together.
    SuivreGrille(DBGridAppreciation, ClientDataSetAppreciation);
    connect(ComboBoxLangue, &QComboBox::currentIndexChanged, this, [this] { RefreshGrid(); });
    // The list is read again at each change of text, with no search button to press.
    connect(EditCode, &QLineEdit::textChanged, this, [this] { RefreshGrid(); });
    connect(EditLibelle, &QLineEdit::textChanged, this, [this] { RefreshGrid(); });
    connect(BitBtnNouveau, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnNouveauClick);
    connect(BitBtnModifier, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnModifierClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnSupprimerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormParamAppreciation::BitBtnFermerClick);
}

TFormParamAppreciation::~TFormParamAppreciation()
{
    // The language objects are released while the combo box that refers to them is still alive.
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
    if (TQDataModule) TQDataModule->CloseAllDataSet();
}

// Puts the form in its opening state: languages of the session's year, no filter, full list.
void TFormParamAppreciation::Preparer()
{
    {
        // Filling the list would otherwise fire currentIndexChanged and reload the grid before the
        // form is ready.
        const QSignalBlocker bloque(ComboBoxLangue);
        TCLangue::LoadComboboxLangue(ComboBoxLangue, Session().Annee);
        ComboBoxLangue->setCurrentIndex(-1);
    }
    EditCode->clear();
    EditLibelle->clear();
    // Needed even after the two clears: on fields that are already empty they emit no signal, so
    // nothing else would load the rows.
    RefreshGrid();
    MenuOuverture::Legende(this, QStringLiteral(" - Paramètres des appréciations."));
}

void TFormParamAppreciation::RefreshGrid()
{
    TFiltreAppreciations filtre;
    // With no language selected, IdLangue keeps its initial value.
    if (const auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) filtre.IdLangue = langue->GetId();
    // Spaces around the text are dropped and case is levelled: " ab " filters as "AB".
    filtre.Code = EditCode->text().trimmed().toUpper();
    filtre.Libelle = EditLibelle->text().trimmed().toUpper();
    OuvrirListe(ClientDataSetAppreciation, [&] { return LireAppreciations(filtre); });
    AfficherLignes(DBGridAppreciation, ClientDataSetAppreciation,
                  {QStringLiteral("code"), QStringLiteral("libelle"), QStringLiteral("inf"), QStringLiteral("sup"),
                   QStringLiteral("inc_sup"), QStringLiteral("libelle_langue")},
                  [](const QString& champ, const QVariant& v) {
                      // Bounds show two decimals in the user's locale, so 9.5 reads "9,50" in
                      // French; the other columns show their value as text.
                      if (champ == QLatin1String("inf") || champ == QLatin1String("sup"))
                          return QLocale().toString(v.toDouble(), 'f', 2);
                      return v.toString();
                  });
}

void TFormParamAppreciation::BitBtnNouveauClick()
{
    TFormDlgAppreciation dlg(this);
    // The dialog lives on this function's stack and is modal, so this form outlives the pointer it
    // gives away.
    dlg.Liste = this;
    dlg.Edit = false;
    {
        // With signals blocked, loading the languages does not look up a lower bound. The dialog
        // opens with no language and the 0 set by its constructor; the user's first choice
        // triggers the lookup.
        const QSignalBlocker bloque(dlg.ComboBoxLangue);
        TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
        dlg.ComboBoxLangue->setCurrentIndex(-1);
    }
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Nouvelle appréciation"));
    ShowModal(&dlg);
}

void TFormParamAppreciation::BitBtnModifierClick()
{
    if (ClientDataSetAppreciation->IsEmpty()) {
        MessageDlg(QStringLiteral("Vous devez sélectionner une ligne"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TClientDataSet* d = ClientDataSetAppreciation;
    TFormDlgAppreciation dlg(this);
    dlg.Liste = this;
    // Set before the languages are loaded: signals are not blocked here, and this flag is what
    // makes LoadBorneInferieure return at once.
    dlg.Edit = true;
    dlg.Id = d->FieldByName(QStringLiteral("id")).AsInteger();
    dlg.AncienCode = d->FieldByName(QStringLiteral("code")).AsString();
    TCLangue::LoadComboboxLangue(dlg.ComboBoxLangue, Session().Annee);
    // The language is found again by its label; findText gives -1 when there is no match, which
    // leaves the list without a selection.
    dlg.ComboBoxLangue->setCurrentIndex(dlg.ComboBoxLangue->findText(d->FieldByName(QStringLiteral("libelle_langue")).AsString()));
    dlg.EditCode->setText(d->FieldByName(QStringLiteral("code")).AsString());
    dlg.EditLibelle->setText(d->FieldByName(QStringLiteral("libelle")).AsString());
    TFormDlgAppreciation::SetBorne(dlg.JvValidateEditInf, d->FieldByName(QStringLiteral("inf")).AsFloat());
    TFormDlgAppreciation::SetBorne(dlg.JvValidateEditSup, d->FieldByName(QStringLiteral("sup")).AsFloat());
    // Comes after both bounds, because setting the upper one runs JvValidateEditSupChange, which
    // hands this box to the inclusion rule. The stored "Oui" must have the last word.
    dlg.CheckBox1->setChecked(d->FieldByName(QStringLiteral("inc_sup")).AsString() == QLatin1String("Oui"));
    dlg.CheckBox1->setEnabled(false);
    // Language and bounds are shown for information: a change writes the code and the label only.
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.ComboBoxLangue, dlg.JvValidateEditInf, dlg.JvValidateEditSup})
        w->setEnabled(false);
    MenuOuverture::Legende(&dlg, QStringLiteral(" - Modification d'une appréciation"));
    ShowModal(&dlg);
}

// Asks first whether the band may go, then deletes it, reloads the list and confirms. An empty
// list ends the click without a message.
void TFormParamAppreciation::BitBtnSupprimerClick()
{
    if (ClientDataSetAppreciation->IsEmpty()) return;
    const int id = ClientDataSetAppreciation->FieldByName(QStringLiteral("id")).AsInteger();
    QString refus;
    // A false result stops here, before the refusal text is looked at: an empty text would
    // otherwise read as permission.
    if (!SansErreur([&] { refus = RefusSuppressionAppreciation(id); })) return;
    if (!refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The box names the band as the list showed it.
    TClientDataSet* d = ClientDataSetAppreciation;
    // Built before the delete, because RefreshGrid reloads the dataset these fields come from. The
    // four texts go into one arg call, which replaces the markers in a single pass, so a label
    // that itself contains "%3" is left as it is.
    const QString message =
        QStringLiteral("L'appréciation « %1 » (%2) de la langue %3, notes %4, a été supprimée.")
            .arg(d->FieldByName(QStringLiteral("code")).AsString(), d->FieldByName(QStringLiteral("libelle")).AsString(),
                 d->FieldByName(QStringLiteral("libelle_langue")).AsString(),
                 RegleBandes::TexteBande(d->FieldByName(QStringLiteral("inf")).AsFloat(), d->FieldByName(QStringLiteral("sup")).AsFloat(),
                                         d->FieldByName(QStringLiteral("inc_sup")).AsString() == QLatin1String("Oui")));
    // The code shown in the list goes along with the id. When the delete returns false, the list
    // is reloaded and no confirmation appears.
    if (!SupprimerAppreciation(id, d->FieldByName(QStringLiteral("code")).AsString())) {
        // The scale as the write found it.
        RefreshGrid();
        return;
    }
    RefreshGrid();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

void RegisterAppreciation()
{
    // Each opening builds a new form on the stack, so filters start empty every time, and its
    // destructor frees the languages once the modal loop ends.
    MenuRegistry::Register(QStringLiteral("Apprciationdesnotesetmoyennes1"), [](const TMenuContext& context) {
        TFormParamAppreciation form(context.Owner);
        form.Preparer();
        ShowModal(&form);
    });
}
