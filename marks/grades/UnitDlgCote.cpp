/*
 * Runs the entry dialog in two modes, chosen by Edit: adding bands one after another, or changing
 * the grade text of one stored band. Picking a language fetches the lower bound from its scale,
 * and a change in either bound sets the inclusion box again. Saving checks the fields, writes
 * through EcrireEnTransaction, emits Enregistre for the list behind and then tells the user.
 * ChargerLangues has to run before AfficherBande, which looks the language up in the filled list.
 */
#include "UnitDlgCote.h"

#include "ControleSaisie.h"
#include "DonneesCotes.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "InclusionBande.h"
#include "LoginState.h"
#include "ObjectLists.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "UniteCLangue.h"
#include "UnitParametres.h"
#include "UniteRegleBandes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Tells the RegleBandes functions and the entry check which table is meant.
const QString kTable = QStringLiteral("cotes");

// A bound as typed ("," or "." as the separator): 0 to 20, two decimals at most; NaN for any other
// text, never a value the user did not type.
double LireBorne(const QString& texte)
{
    TRegleNombre r;
    r.Haut = 20;
    r.Decimales = 2;
    double v = 0;
    // NaN marks a refused text, since 0 is a valid bound and could not serve as an error value.
    // "12,5" gives 12.5, while "21" gives NaN.
    return JugerNombre(texte, r, v) == TRefusNombre::Aucun ? v : std::nan("");
}

// Two decimals in the user's locale, the most that LireBorne accepts, so a bound shown here can be
// read back: 7.5 shows as "7,50" in a French locale.
QString Borne(double v)
{
    return QLocale().toString(v, 'f', 2);
}
} // namespace

TFormDlgCote::TFormDlgCote(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormDlgCote"));
    setWindowTitle(QStringLiteral("Cote"));
    ComboBoxLangue = new QComboBox(this);
    ComboBoxLangue->setObjectName(QStringLiteral("ComboBoxLangue"));
    EditCote = new QLineEdit(this);
    EditCote->setObjectName(QStringLiteral("EditCote"));
    LimiterAuxColonnes({{EditCote, "cotes.cote"}});
    JvValidateEditInf = new TChampNombre(this, 0, 20, 2, QStringLiteral("Borne inférieure"));
    JvValidateEditInf->setObjectName(QStringLiteral("JvValidateEditInf"));
    JvValidateEditInf->setReadOnly(true);
    // The upper bound: 0 to 20, two decimals; a value refused is told and the field shows again
    // what it showed.
    JvValidateEditSup = new TChampNombre(this, 0, 20, 2, QStringLiteral("Borne supérieure"));
    JvValidateEditSup->setObjectName(QStringLiteral("JvValidateEditSup"));
    JvValidateEditSup->setToolTip(QStringLiteral("Entre 0 et 20, séparateur décimal « %1 »").arg(QLocale().decimalPoint()));
    CheckBox1 = new QCheckBox(QStringLiteral("Inclure la borne supérieure"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Locked at the start because nothing judges the bounds yet: the signals that do so are
    // connected after the first Reinitialiser.
    CheckBox1->setEnabled(false);
    BitBtnEnregistrer = new QPushButton(QStringLiteral("&Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Langue : "), ComboBoxLangue);
    f->addRow(QStringLiteral("Cote : "), EditCote);
    auto* bornes = new QHBoxLayout;
    bornes->addWidget(new QLabel(QStringLiteral("Entre :"), this));
    bornes->addWidget(JvValidateEditInf);
    bornes->addWidget(new QLabel(QStringLiteral("Et : "), this));
    bornes->addWidget(JvValidateEditSup);
    f->addRow(bornes);
    f->addRow(CheckBox1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtnEnregistrer);
    boutons->addWidget(BitBtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(boutons);
    // Watches the two fields the user types in; the lower bound is filled in by code. It must
    // exist before Reinitialiser, which calls it.
    Garde = new TGardeSaisie(this, {EditCote, JvValidateEditSup});
    Reinitialiser();

    // textEdited fires for typing and not for setText, so the correction does not call itself
    // again. setText sends the cursor to the end, hence its position is put back; otherwise a
    // letter typed in the middle would throw the user to the end of the text.
    connect(EditCote, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EditCote->cursorPosition();
            EditCote->setText(t.toUpper());
            EditCote->setCursorPosition(pos);
        }
    });
    connect(ComboBoxLangue, &QComboBox::currentIndexChanged, this, &TFormDlgCote::ComboBoxLangueChange);
    // textChanged also fires when code sets the text, so the inclusion box follows a lower bound
    // fetched from the scale as well as an upper bound being typed.
    connect(JvValidateEditSup, &QLineEdit::textChanged, this, &TFormDlgCote::JvValidateEditSupChange);
    connect(JvValidateEditInf, &QLineEdit::textChanged, this, &TFormDlgCote::JvValidateEditSupChange);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFormDlgCote::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFormDlgCote::~TFormDlgCote()
{
    // The entries carry TCLangue objects, released here while the combo box still exists; the
    // child widgets are destroyed later, by the base class.
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
}

void TFormDlgCote::ChargerLangues()
{
    // Emptying and filling the list moves the current index; without the blocker this would run
    // ComboBoxLangueChange and query a scale for a language nobody chose.
    const QSignalBlocker b(ComboBoxLangue);
    // Releases the entries of an earlier call before new ones are loaded.
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
    TCLangue::LoadComboboxLangue(ComboBoxLangue, Session().Annee);
    ComboBoxLangue->setCurrentIndex(-1);
}

void TFormDlgCote::AfficherBande(int IdBande, const QString& LibelleLangue, const QString& Cote, double Inf, double Sup)
{
    // From here on a save changes band Id instead of adding one, and a change of language no
    // longer touches the bounds.
    Edit = true;
    Id = IdBande;
    AncienneCote = Cote;
    {
        const QSignalBlocker b(ComboBoxLangue);
        ComboBoxLangue->setCurrentIndex(ComboBoxLangue->findText(LibelleLangue, Qt::MatchExactly));
    }
    EditCote->setText(Cote);
    JvValidateEditInf->setText(Borne(Inf));
    JvValidateEditSup->setText(Borne(Sup));
    // Language and bounds are for display in this mode: a save passes ModifierCote the id and the
    // texts, not the bounds.
    ComboBoxLangue->setEnabled(false);
    JvValidateEditInf->setEnabled(false);
    JvValidateEditSup->setEnabled(false);
}

void TFormDlgCote::Reinitialiser()
{
    {
        // Without the blocker, deselecting the language would run ComboBoxLangueChange; the bounds
        // are set to 0 directly below.
        const QSignalBlocker b(ComboBoxLangue);
        ComboBoxLangue->setCurrentIndex(-1);
    }
    EditCote->clear();
    JvValidateEditInf->setText(Borne(0));
    JvValidateEditSup->setText(Borne(0));
    // Comes last, once the fields hold their starting values, so that cleared fields do not count
    // as unsaved typing.
    Garde->Enregistre();
}

void TFormDlgCote::ComboBoxLangueChange()
{
    if (Edit) return;  // a stored band keeps its bounds
    // Stays 0 when no language is selected or when the scale cannot be read.
    double inf = 0;
    if (auto* l = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) {
        // This runs as a Qt slot, and an exception must not escape from a slot into Qt's event
        // handling; it is shown here instead.
        try {
            inf = RegleBandes::BorneInferieure(kTable, l->GetId());
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    }
    // If the text differs, this triggers JvValidateEditSupChange, which judges the inclusion box
    // against the new lower bound.
    JvValidateEditInf->setText(Borne(inf));
}

void TFormDlgCote::JvValidateEditSupChange()
{
    // A bound that is empty or half typed arrives here as NaN.
    const double inf = LireBorne(JvValidateEditInf->text());
    const double sup = LireBorne(JvValidateEditSup->text());
    RegleBandes::AppliquerInclusion(CheckBox1, inf, sup);
}

// Goes from checks on the fields to those that need the database, and stops at the first refusal
// with one message. The two modes part after the common checks.
void TFormDlgCote::BitBtnEnregistrerClick()
{
    auto avertir = [](const QString& texte) { MessageDlg(texte, TMsgDlgType::mtWarning, mbOK); };
    auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex());
    if (!langue) return avertir(QStringLiteral("Vous devez choisir une langue."));
    const double inf = LireBorne(JvValidateEditInf->text());
    const double sup = LireBorne(JvValidateEditSup->text());
    // Written as a negated range on purpose: a comparison with NaN is false, so an unreadable
    // bound is refused here, whereas "inf < 0 || inf > 20" would let it through.
    if (!(inf >= 0 && inf <= 20))
        return avertir(QStringLiteral("Vous devez indiquer une valeur correcte pour la borne inférieure."));
    if (!(sup >= 0 && sup <= 20)) {
        avertir(QStringLiteral("Vous devez indiquer une valeur correcte pour la borne supérieure (entre 0 et 20, "
                               "séparateur décimal « %1 »).")
                    .arg(QLocale().decimalPoint()));
        JvValidateEditSup->Reprendre();
        return;
    }
    if (const QString r = RegleBandes::RefusBornes(inf, sup); !r.isEmpty()) {
        avertir(r);
        JvValidateEditSup->Reprendre();
        return;
    }
    const QString cote = EditCote->text().trimmed();
    if (cote.isEmpty()) return avertir(QStringLiteral("Vous devez saisir la cote (abréviation)."));
    if (const QString r = RefusSaisie({{QStringLiteral("La cote"), cote, kTable, QStringLiteral("cote"), true}}); !r.isEmpty())
        return avertir(r);

    // A failed save keeps what was typed, the dialog open for a new try.
    const QString nomLangue = ComboBoxLangue->currentText();
    if (Edit) {
        const int id = Id;
        const QString ancienne = AncienneCote;
        // A false result means nothing was changed, so the dialog stays as it is and neither the
        // signal nor the success message follows.
        if (!EcrireEnTransaction([&] { ModifierCote(id, cote, ancienne); }, {}, false,
                                 QStringLiteral("Une erreur est survenue lors de la modification d'une cote.\r\n")))
            return;
        // Sent before the message, so the list behind already shows the new text while the user
        // reads it.
        emit Enregistre();
        // Over the dialog, before it closes.
        MessageDlg(MessageCoteModifiee(AncienneCote, nomLangue, cote), TMsgDlgType::mtInformation, mbOK);
        accept();
        return;
    }
    // The scale may have changed since the language was chosen (another workstation).
    QString refus;
    // An early answer without the guard; AjouterCote asks again under it, and that second check is
    // the one that counts.
    try {
        refus = RegleBandes::RefusNouvelleBande(kTable, langue->GetId(), inf, sup);
    } catch (const std::exception& e) {
        refus = ExceptionMessage(e);
    }
    if (!refus.isEmpty()) {
        avertir(refus);
        // Fetches the lower bound again so the next try starts from the present scale. If the
        // dialog showed 10,00 and another workstation has since added a band up to 12, the field
        // now shows 12,00.
        ComboBoxLangueChange();
        return;
    }
    const int idLangue = langue->GetId();
    // Kept in a local because Reinitialiser resets the bounds, and the box with them, before the
    // final message is built.
    const bool inclus = CheckBox1->isChecked();
    if (!EcrireEnTransaction([&] { AjouterCote(cote, idLangue, inf, sup, inclus, nomLangue); }, {}, false,
                             QStringLiteral("Une erreur est survenue lors de l'enregistrement d'une cote.\r\n"))) {
        // The scale as the write found it: the lower bound it now offers.
        ComboBoxLangueChange();
        return;
    }
    // The list refreshes first, then the fields are emptied for the next band. The message works
    // from the local copies and passes the box through IncSupEffectif as AjouterCote does, so it
    // states the flag that was stored.
    emit Enregistre();
    Reinitialiser();
    // Over the dialog, which stays open for the next band.
    MessageDlg(MessageCoteEnregistree(cote, nomLangue, inf, sup, RegleBandes::IncSupEffectif(inf, sup, inclus)),
               TMsgDlgType::mtInformation, mbOK);
}
