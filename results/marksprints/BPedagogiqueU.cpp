/*
 * Runs the dialog that chooses a period and a title, then previews the results synthesis for them.
 * Preparer sets the starting choice; after that a change of period kind refills the period list
 * and proposes a title, and a change of period renews the title. The flag pret_ keeps the two
 * combo boxes' signals from triggering these handlers while code is filling them. Printing reads
 * the choices at the moment of the click and hands the classes read from the database to the
 * report.
 */
#include "BPedagogiqueU.h"

#include "Dialogs.h"
#include "DonneesBilanPedagogique.h"
#include "GridList.h"
#include "Imp_BilanPedagogiqueU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "PlaceGardee.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows an error as a message box, since Qt does not support exceptions leaving a slot. What does
// not derive from std::exception still passes through.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}
} // namespace

TBilanPedagogique::TBilanPedagogique(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("BilanPedagogique"));
    ComboBoxSession = new QComboBox(this);
    ComboBoxSession->setObjectName(QStringLiteral("ComboBoxSession"));
    // The item's position is used directly as the kind of period and compared with the BILAN_
    // constants, so the order here must follow their values.
    ComboBoxSession->addItems({QStringLiteral("Séquentiel"), QStringLiteral("Trimestriel"), QStringLiteral("Annuel")});
    Label2 = new QLabel(QStringLiteral("Séquence : "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    EditTitre = new QLineEdit(this);
    EditTitre->setObjectName(QStringLiteral("EditTitre"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Imprimer"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Session : "), ComboBoxSession);
    f->addRow(Label2, ComboBox2);
    f->addRow(QStringLiteral("Titre : "), EditTitre);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(460, 180);
    // The period row keeps its room while the year hides it, and its label its width: the title
    // field below stays in place.
    GarderPlace({Label2, ComboBox2});
    GarderLargeur(Label2, {QStringLiteral("Séquence : "), QStringLiteral("Trimestre : ")});

    connect(ComboBoxSession, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) ComboBoxSessionChange();
    });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (pret_) ComboBox2Change();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

// The handler is called explicitly because the combo box emits nothing when its index is already
// the wanted one, and pret_ would block the signal anyway. Signals count from the last line on.
void TBilanPedagogique::Preparer()
{
    pret_ = false;
    ComboBoxSession->setCurrentIndex(BILAN_SEQUENTIEL);
    ComboBoxSessionChange();
    MenuOuverture::Legende(this, QStringLiteral(" - Synthèse des résultats"));
    pret_ = true;
}

void TBilanPedagogique::Ouvrir(QWidget* owner)
{
    TBilanPedagogique form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TBilanPedagogique::ComboBoxSessionChange()
{
    // The former value is kept and restored, not simply set to true: Preparer calls this with
    // pret_ false and must find it still false. Meanwhile clear and addItem change the current
    // index, which would otherwise call ComboBox2Change on a half-filled list.
    const bool etait = pret_;
    pret_ = false;
    const int type = ComboBoxSession->currentIndex();
    ComboBox2->clear();
    if (type == BILAN_SEQUENTIEL) {
        Label2->setText(QStringLiteral("Séquence : "));
        for (int s = 1; s <= 6; ++s) ComboBox2->addItem(QString::number(s));
    } else if (type == BILAN_TRIMESTRIEL) {
        Label2->setText(QStringLiteral("Trimestre : "));
        ComboBox2->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    }
    Label2->setVisible(type != BILAN_ANNUEL);
    ComboBox2->setVisible(type != BILAN_ANNUEL);
    // The year leaves the list empty, hence -1; otherwise the first period is selected, matching
    // index 0 in the title below.
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    EditTitre->setText(TitreBilan(type, 0));
    pret_ = etait;
}

// Replaces whatever title the user has typed. The year has no period, and an empty list gives
// index -1, so both leave the title alone.
void TBilanPedagogique::ComboBox2Change()
{
    const int type = ComboBoxSession->currentIndex();
    if (type == BILAN_ANNUEL || ComboBox2->currentIndex() < 0) return;
    EditTitre->setText(TitreBilan(type, ComboBox2->currentIndex()));
}

void TBilanPedagogique::BitBtn1Click()
{
    // No selection gives -1, which is brought up to 0, the first kind in the list.
    const int type = std::max(0, ComboBoxSession->currentIndex());
    const QString periode = type == BILAN_ANNUEL ? QString() : ComboBox2->currentText();
    TImp_BilanPedagogique form(this);
    form.Session = periode;
    form.Type_de_session = quint8(type);
    form.Entete.Remplir(Session().Annee);
    // The caption comes from the edit field, so a title changed by hand is printed, also on the
    // general summary with its suffix.
    form.QRLabelTitre->Caption = EditTitre->text();
    form.QRLabelTitreResume->Caption = EditTitre->text() + QStringLiteral(" / Résumé Général");
    form.SetClasses(LireBilanPedagogique(type, periode));
    form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
    form.QuickRep1->PreviewModal();
}
