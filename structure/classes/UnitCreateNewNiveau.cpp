/*
 * Takes the entry of one level in a small modal dialog, has it checked by RefusNiveau and stored
 * by AjouterNiveau, then adds it to the two level lists of the class editor that opened it.
 * Preparer must run before the dialog is shown, since the constructor leaves the section list
 * empty. Choosing a section only previews the order of the new level; BitBtn1Click works it out
 * again just before the write. The section items carry TCSection objects, which the destructor
 * releases.
 */
#include "UnitCreateNewNiveau.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "LoginState.h"
#include "StructureCommun.h"
#include "TalvenUtils.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormCreateNewNiveau::TFormCreateNewNiveau(TFormManageClasse* editeur) : QDialog(editeur), editeur_(editeur)
{
    setObjectName(QStringLiteral("FormCreateNewNiveau"));
    EditCode = new QLineEdit(this);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    EditNom = new QLineEdit(this);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    LimiterAuxColonnes({{EditCode, "niveau.code"}, {EditNom, "niveau.nom"}});
    EditNiveauPrecedent = new QLineEdit(this);
    EditNiveauPrecedent->setObjectName(QStringLiteral("EditNiveauPrecedent"));
    EditNiveauPrecedent->setReadOnly(true);
    EditNiveauPrecedent->setEnabled(false);
    ComboBoxSection = new QComboBox(this);
    BitBtn1 = new QPushButton(QStringLiteral("&Valider"), this);
    BitBtn7 = new QPushButton(QStringLiteral("&Annuler"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Code :"), EditCode);
    f->addRow(QStringLiteral("Libellé :"), EditNom);
    f->addRow(QStringLiteral("Section :"), ComboBoxSection);
    f->addRow(QStringLiteral("Niveau précédent :"), EditNiveauPrecedent);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn7);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    resize(376, 205);
    Garde = new TGardeSaisie(this, {EditCode, EditNom});
    // activated answers a choice of the user and not setCurrentIndex, which is why Preparer calls
    // the handler itself.
    connect(ComboBoxSection, &QComboBox::activated, this, &TFormCreateNewNiveau::ComboBoxSectionChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCreateNewNiveau::BitBtn1Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormCreateNewNiveau::BitBtn7Click);
}

TFormCreateNewNiveau::~TFormCreateNewNiveau()
{
    TCSection::FreeCombobox(ComboBoxSection);
}

void TFormCreateNewNiveau::Preparer()
{
    TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
    ComboBoxSection->setCurrentIndex(-1);
    ComboBoxSectionChange();
}

void TFormCreateNewNiveau::ComboBoxSectionChange()
{
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    QString nom;
    int ordre = 0;
    // After a last level of order 3 the new one is previewed as 4; an empty section, or no section
    // chosen, gives 1.
    if (section && DernierNiveauDeSection(section->GetId(), nom, ordre)) {
        EditNiveauPrecedent->setText(nom);
        OrdreCourant = ordre + 1;
    } else {
        EditNiveauPrecedent->setText(QStringLiteral("Aucun"));
        OrdreCourant = 1;
    }
}

void TFormCreateNewNiveau::BitBtn1Click()
{
    auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    const TSaisieNiveau s{EditCode->text(), EditNom->text(), section ? section->GetId() : 0};
    if (const QString r = RefusNiveau(s, true); !r.isEmpty()) {
        PlayFailureSound();
        // The wording of the refusal picks the box: a text that begins with « Il existe » is shown
        // as an error, another one as a plain message.
        if (r.startsWith(QStringLiteral("Il existe"))) MessageDlg(r, TMsgDlgType::mtError, mbOK);
        else ShowMessage(r);
        return;
    }
    // The level goes at the end of the chain of its own section.
    OrdreCourant = OrdreSuivantDansSection(s.IdSection);
    // When the write fails the dialog stays open with what was typed, and the editor's lists are
    // not touched.
    if (!AjouterNiveau(s, OrdreCourant)) return;
    if (editeur_) {
        for (QComboBox* liste : {editeur_->ComboBoxNiveau, editeur_->ComboBoxNiveauRecherche}) {
            const int courant = liste->currentIndex();
            // Each list gets a TCNiveau and a TCSection of its own, because the class editor frees
            // the two lists separately. The index is then put back so that the addition does not
            // change the level chosen there.
            AddItemObject(liste, s.Nom, new TCNiveau(s.Code, s.Nom, OrdreCourant, new TCSection(section)));
            liste->setCurrentIndex(courant);
        }
    }
    EditCode->clear();
    EditNom->clear();
    MessageDlg(MessageNiveauEnregistre(s.Code, s.Nom, ComboBoxSection->currentText(), OrdreCourant), TMsgDlgType::mtInformation, mbOK);
    accept();
}
