/*
 * Takes in one appreciation band, checks it and writes it, either as a new band or as a change of
 * code and label. Choosing a language fetches the lower bound from the scale, and a change of
 * either bound goes on to the rule that governs the inclusion box. Saving gathers the fields into
 * one record, asks for a refusal text, then writes. A new band empties the form for the next one,
 * while a change closes the dialog. The Edit flag selects between these paths, so the caller sets
 * it before touching the language list.
 */
#include "UnitDlgAppreciation.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "InclusionBande.h"
#include "ListesReference.h"
#include "SaisieNombre.h"
#include "UnitFormAppreciation.h"
#include "UnitParametres.h"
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
#include <QVBoxLayout>

#include <cmath>

TFormDlgAppreciation::TFormDlgAppreciation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormDlgAppreciation"));
    auto make = [this](auto* w, const char* nom) {
        w->setObjectName(QString::fromLatin1(nom));
        return w;
    };
    ComboBoxLangue = make(new QComboBox(this), "ComboBoxLangue");
    EditCode = make(new QLineEdit(this), "EditCode");
    Majuscules(EditCode);
    EditLibelle = make(new QLineEdit(this), "EditLibelle");
    LimiterAuxColonnes({{EditCode, "appreciations.code"}, {EditLibelle, "appreciations.libelle"}});
    JvValidateEditInf = make(new TChampNombre(this, 0, 20, 2, QStringLiteral("Borne inférieure")), "JvValidateEditInf");
    JvValidateEditInf->setReadOnly(true);
    // The upper bound: 0 to 20, two decimals; a value refused is told and the field shows again
    // what it showed (never 20 or 0 in place of what was typed).
    JvValidateEditSup = make(new TChampNombre(this, 0, 20, 2, QStringLiteral("Borne supérieure")), "JvValidateEditSup");
    // Set before the signals are connected, because the slot for the upper bound uses CheckBox1,
    // which does not exist yet.
    SetBorne(JvValidateEditInf, 0);
    SetBorne(JvValidateEditSup, 0);
    CheckBox1 = make(new QCheckBox(QStringLiteral("Inclure la borne supérieure"), this), "CheckBox1");
    CheckBox1->setEnabled(false);
    auto* bornes = new QHBoxLayout;
    bornes->addWidget(JvValidateEditInf);
    bornes->addWidget(new QLabel(QStringLiteral("Et : "), this));
    bornes->addWidget(JvValidateEditSup);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Langue : "), ComboBoxLangue);
    f->addRow(QStringLiteral("Code : "), EditCode);
    f->addRow(QStringLiteral("Libellé : "), EditLibelle);
    f->addRow(QStringLiteral("Entre :"), bornes);
    f->addRow(QString(), CheckBox1);
    // The two button pointers get their value in this call, so it has to come before the connects
    // below.
    DisposerSaisie(this, f, BitBtnEnregistrer, BitBtnFermer);
    resize(454, 237);
    Garde = new TGardeSaisie(this, {EditCode, EditLibelle, JvValidateEditSup});

    // Also fires when the selection is cleared to -1, which brings the lower bound back to 0.
    connect(ComboBoxLangue, &QComboBox::currentIndexChanged, this, [this] { LoadBorneInferieure(); });
    connect(JvValidateEditSup, &QLineEdit::textChanged, this, [this] { JvValidateEditSupChange(); });
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFormDlgAppreciation::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TFormDlgAppreciation::BitBtnFermerClick);
}

TFormDlgAppreciation::~TFormDlgAppreciation()
{
    // Done while the combo box still exists: Qt deletes the child widgets only after this body has
    // run.
    TCLangue::FreeComboboxLangue(ComboBoxLangue);
}

// Rereads the text at each call. With Haut at 20, "12.5" gives 12.5 and "25" gives NaN, which
// callers pass on as it is.
double TFormDlgAppreciation::Borne(const QLineEdit* champ)
{
    TRegleNombre r;
    r.Haut = 20;
    r.Decimales = 2;
    double v = 0;
    return JugerNombre(champ->text(), r, v) == TRefusNombre::Aucun ? v : std::nan("");
}

// Writes two decimals in the current locale: 7.5 becomes "7,50" in French and "7.50" in English.
// An equal text is left alone, since setText would also move the cursor and clear the undo
// history.
void TFormDlgAppreciation::SetBorne(QLineEdit* champ, double valeur)
{
    const QString texte = QLocale().toString(valeur, 'f', 2);
    if (champ->text() != texte) champ->setText(texte);
}

void TFormDlgAppreciation::LoadBorneInferieure()
{
    // A change keeps the bounds of the stored band; selecting its language in the list form fires
    // this slot too.
    if (Edit) return;
    const auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex());
    // Stays 0 when no language is chosen or when the read throws.
    double borne = 0;
    if (langue) {
        try {
            borne = RegleBandes::BorneInferieure(QStringLiteral("appreciations"), langue->GetId());
        } catch (const std::exception& e) {
            MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        }
    }
    SetBorne(JvValidateEditInf, borne);
    // Called by hand because no signal of the lower field is connected, and the upper text may not
    // have changed.
    JvValidateEditSupChange();
}

void TFormDlgAppreciation::JvValidateEditSupChange()
{
    RegleBandes::AppliquerInclusion(CheckBox1, Borne(JvValidateEditInf), Borne(JvValidateEditSup));
}

void TFormDlgAppreciation::BitBtnEnregistrerClick()
{
    TSaisieAppreciation s;
    // Without a chosen language the record keeps its initial language values, and
    // RefusAppreciation is the one to judge them.
    if (const auto* langue = ItemObjectAs<TCLangue>(ComboBoxLangue, ComboBoxLangue->currentIndex())) {
        s.IdLangue = langue->GetId();
        s.LibelleLangue = ComboBoxLangue->currentText();
    }
    s.Code = EditCode->text().trimmed();
    s.Libelle = EditLibelle->text().trimmed();
    s.Inf = Borne(JvValidateEditInf);
    s.Sup = Borne(JvValidateEditSup);
    s.IncSup = CheckBox1->isChecked();
    try {
        // A bounds refusal is recognised by comparing its text with what RefusBornes returns for
        // the same two values; after other refusals the upper field keeps what was typed.
        if (const QString r = RefusAppreciation(s, Edit); !r.isEmpty()) {
            MessageDlg(r, TMsgDlgType::mtWarning, mbOK);
            // Bounds refused: the upper bound typed shows again what it showed.
            if (!Edit && r == RegleBandes::RefusBornes(s.Inf, s.Sup)) JvValidateEditSup->Reprendre();
            return;
        }
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
        return;
    }
    // A failed save keeps what was typed, the dialog open for a new try.
    const QString message = MessageAppreciationEnregistree(s, ComboBoxLangue->currentText(), AncienCode, Edit);
    // The message is already built here, because it quotes the language list, which the new-band
    // path clears below.
    if (!Edit) {
        if (!AjouterAppreciation(s)) {
            // The scale as the write found it: the lower bound it now offers.
            LoadBorneInferieure();
            return;
        }
        if (Liste) Liste->RefreshGrid();
        ComboBoxLangue->setCurrentIndex(-1);
        EditCode->clear();
        EditLibelle->clear();
        SetBorne(JvValidateEditInf, 0);
        SetBorne(JvValidateEditSup, 0);
        Garde->Enregistre();
        // Over the dialog, which stays open for the next band.
        MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
    } else {
        // Only the code and the label go to the write, with the row's id and its former code. On
        // failure the dialog stays open.
        if (!ModifierAppreciation(Id, s.Code, s.Libelle, AncienCode)) return;
        if (Liste) Liste->RefreshGrid();
        // Over the dialog, before it closes.
        MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
        accept();
    }
}
