/*
 * Shows one student's record in a read-only modal dialog. Ouvrir drives it: it builds the form,
 * has Charger read the record and fill the widgets, and shows the form when a record was found,
 * otherwise an error box with a sound. The constructor creates the widgets empty, so Charger has
 * to run before the form is displayed.
 */
#include "DetailEleveU.h"

#include "Database.h"
#include "Dialogs.h"
#include "DonneesModificationEleve.h"
#include "FicheEleveU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDetailEleve::TDetailEleve(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DetailEleve"));
    const char* const noms[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9", "Edit10", "Edit11"};
    // Addresses of the member pointers, so that the loop can assign the members themselves. Entry
    // i goes with noms[i]: both arrays and the bound 11 must change together.
    QLineEdit** champs[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10, &Edit11};
    for (int i = 0; i < 11; ++i) {
        *champs[i] = new QLineEdit(this);
        (*champs[i])->setObjectName(QLatin1String(noms[i]));
        (*champs[i])->setReadOnly(true);
    }
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Panel1 is set nowhere else in this constructor: the call has to come before the layout code
    // that adds Panel1.
    Image1 = CadrePhotoEleve(this, Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Matricule :"), Edit1);
    f->addRow(QStringLiteral("Nom(s) :"), Edit2);
    f->addRow(QStringLiteral("Prénom(s) :"), Edit3);
    f->addRow(QStringLiteral("Né(e) le :"), Edit4);
    f->addRow(QStringLiteral("Sexe :"), Edit5);
    f->addRow(QStringLiteral("Nationalité :"), Edit6);
    f->addRow(QStringLiteral("Nom du père :"), Edit7);
    f->addRow(QStringLiteral("Nom de la mère :"), Edit8);
    f->addRow(QStringLiteral("Nom du tuteur :"), Edit9);
    f->addRow(QStringLiteral("Téléphone :"), Edit10);
    f->addRow(QStringLiteral("Classe :"), Edit11);
    f->addRow(QStringLiteral("Adresse :"), Memo1);
    auto* photo = new QVBoxLayout;
    photo->addWidget(new QLabel(QStringLiteral("Photo :"), this));
    photo->addWidget(Panel1);
    photo->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addLayout(f, 1);
    haut->addLayout(photo);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtn1);
    v->addLayout(b);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
}

bool TDetailEleve::Charger(const QString& Matricule, const QImage& photoDefaut)
{
    // With no record found, the function returns before touching a widget, so the form keeps what
    // it showed.
    const std::optional<TFicheEleveLue> f = LireDetailEleve(Matricule);
    if (!f) return false;
    Edit1->setText(f->Matricule);
    Edit2->setText(f->Nom);
    Edit3->setText(f->Prenom);
    // A null birth date leaves its part blank but keeps the separator: the place "X" alone shows
    // as " A X".
    Edit4->setText((f->DateNulle ? QString() : DateCourte(f->DateNaissance)) + QStringLiteral(" A ") + f->LieuNaissance);
    // The stored code is trimmed and upper-cased before the test, so " m " also reads as Masculin.
    Edit5->setText(f->Sexe.trimmed().toUpper() == QLatin1String("M") ? QStringLiteral("Masculin") : QStringLiteral("Féminin"));
    Edit6->setText(f->Nationalite);
    Edit7->setText(f->Pere);
    Edit8->setText(f->Mere);
    Edit9->setText(f->Tuteur);
    Edit10->setText(f->Telephone);
    Edit11->setText(f->Classe);
    Memo1->setPlainText(f->Adresse);
    PhotoAffichee = f->Photo;
    // The fallback is chosen here so that PhotoAffichee holds the very picture handed to Image1.
    if (PhotoAffichee.isNull()) PhotoAffichee = photoDefaut;
    AfficherPhotoEleve(Image1, PhotoAffichee);
    setWindowTitle(QStringLiteral("Détails concernant l'élève ") + f->Nom + QLatin1Char(' ')
                   + f->Prenom + QLatin1Char(' ') + f->Matricule);
    return true;
}

void TDetailEleve::Ouvrir(QWidget* owner, const QString& Matricule, const QImage& photoDefaut)
{
    // The form is a local object: it and its child widgets are destroyed when Ouvrir returns, on
    // the failure path too.
    TDetailEleve form(owner);
    if (!form.Charger(Matricule, photoDefaut)) {
        PlayFailureSound();
        MessageDlg(MessageEnsembleVide, TMsgDlgType::mtError, mbOK);
        return;
    }
    ShowModal(&form);
}
