/*
 * Asks for a number of students and prints that many of the school's best. Ouvrir shows the dialog
 * modally, and the print button hands the entry to ListesBourses, which reads, previews and
 * reports failures itself. The dialog stays open afterwards, so several lists can be printed in
 * turn.
 */
#include "NombreEleveBoursierU.h"

#include "Dialogs.h"
#include "GridList.h"
#include "ListesBourses.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormNombreEleveBoursier::TFormNombreEleveBoursier(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormNombreEleveBoursier"));
    JvValidateEditNombreEleve = new TChampEntier(this);
    JvValidateEditNombreEleve->setObjectName(QStringLiteral("JvValidateEditNombreEleve"));
    JvValidateEditNombreEleve->setRange(0, 100000);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nombre d'élève :"), JvValidateEditNombreEleve);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(320, 110);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormNombreEleveBoursier::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

void TFormNombreEleveBoursier::Ouvrir(QWidget* owner)
{
    // Lives on the stack until ShowModal returns; its widgets are its children and go with it.
    TFormNombreEleveBoursier form(owner);
    MenuOuverture::Legende(&form, QStringLiteral(" -- Nombre d'élève"));
    ShowModal(&form);
}

void TFormNombreEleveBoursier::BitBtn1Click()
{
    // The value sets how many students are read, while the text is only shown in the title.
    ListesBourses::ImprimerPremiers(this, JvValidateEditNombreEleve->value(), JvValidateEditNombreEleve->text());
}
