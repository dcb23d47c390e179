/*
 * Moves ticked students from one class of the school year to another. A change of starting class,
 * of the name search or of the good-standing box rereads the list. Ticks come from the rows, the
 * select-all box or a random draw, and each of these paths brings the box and the selection label
 * back in line. CandidatsSelectionneClick then checks the choice, asks for confirmation, hands
 * copies of the students to TransfererEleves and, after a transfer, rereads the list. chargement_
 * marks changes made by code and goes to GardeEleve with the handlers.
 */
#include "TransfertEleve.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "FicheEleveU.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormTransfertEleve::TFormTransfertEleve(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormTransfertEleve"));
    setWindowTitle(QStringLiteral("Transfert d'élèves"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxClasseDepart = named(new QComboBox(this), "ComboBoxClasseDepart");
    ComboBoxClasseDestination = named(new QComboBox(this), "ComboBoxClasseDestination");
    EditRecherche = named(new QLineEdit(this), "EditRecherche");
    CheckBoxElevesEnRegleUniquement =
        named(new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckBoxElevesSelectionner = named(new QCheckBox(QStringLiteral("Tout sélectionner"), this), "CheckBoxElevesSelectionner");
    // Lets the box show grey when only some rows are ticked; CheckBoxElevesSelectionnerClick deals
    // with the grey step this adds to the user's clicks.
    CheckBoxElevesSelectionner->setTristate(true);
    ButtonSelectionAleatoire = named(new QPushButton(QStringLiteral("Sélectionner au &hasard"), this), "ButtonSelectionAleatoire");
    // A whole number: a value refused as it is typed is told and the field shows again what it
    // showed; the draw judges it against the students listed.
    JvValidateEditNombre = named(new TChampNombre(this, 0, 99999, 0, QStringLiteral("Nombre d'élèves à sélectionner")), "JvValidateEditNombre");
    JvValidateEditNombre->setMaximumWidth(80);
    CheckListBoxEleves = named(new QListWidget(this), "CheckListBoxEleves");
    CheckListBoxEleves->setFont(QFont(QStringLiteral("Monospace")));
    LabelTotal = named(new QLabel(QStringLiteral("Total : 0"), this), "LabelTotal");
    LabelSelection = named(new QLabel(QStringLiteral("Sélection : 0"), this), "LabelSelection");
    CandidatsSelectionne = named(new QPushButton(QStringLiteral("&Transférer"), this), "CandidatsSelectionne");
    ButtonFermer = named(new QPushButton(QStringLiteral("&Fermer"), this), "ButtonFermer");

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe de départ :"), ComboBoxClasseDepart);
    f->addRow(QStringLiteral("Classe de destination :"), ComboBoxClasseDestination);
    f->addRow(QStringLiteral("Nom de l'élève :"), EditRecherche);
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBoxElevesEnRegleUniquement);
    options->addWidget(CheckBoxElevesSelectionner);
    options->addStretch();
    options->addWidget(JvValidateEditNombre);
    options->addWidget(ButtonSelectionAleatoire);
    auto* comptes = new QHBoxLayout;
    comptes->addWidget(LabelTotal);
    comptes->addWidget(LabelSelection);
    comptes->addStretch();
    comptes->addWidget(CandidatsSelectionne);
    comptes->addWidget(ButtonFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(options);
    v->addWidget(CheckListBoxEleves, 1);
    v->addLayout(comptes);
    resize(800, 600);

    auto garde = [this](void (TFormTransfertEleve::*handler)()) { return GardeEleve(this, handler, &chargement_); };
    connect(ComboBoxClasseDepart, &QComboBox::currentIndexChanged, this, garde(&TFormTransfertEleve::ComboBoxClasseDepartChange));
    connect(ComboBoxClasseDestination, &QComboBox::currentIndexChanged, this,
            garde(&TFormTransfertEleve::ComboBoxClasseDestinationChange));
    connect(EditRecherche, &QLineEdit::textChanged, this, garde(&TFormTransfertEleve::RafraichirListe));
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, garde(&TFormTransfertEleve::RafraichirListe));
    connect(CheckBoxElevesSelectionner, &QCheckBox::clicked, this, garde(&TFormTransfertEleve::CheckBoxElevesSelectionnerClick));
    connect(CheckListBoxEleves, &QListWidget::itemChanged, this, garde(&TFormTransfertEleve::CheckListBoxElevesClick));
    connect(ButtonSelectionAleatoire, &QPushButton::clicked, this, garde(&TFormTransfertEleve::ButtonSelectionAleatoireClick));
    connect(CandidatsSelectionne, &QPushButton::clicked, this, garde(&TFormTransfertEleve::CandidatsSelectionneClick));
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::close);
}

TFormTransfertEleve::~TFormTransfertEleve()
{
    // Raised because clearing the combo boxes moves their current index, and that must not start a
    // reload in a form being destroyed.
    chargement_ = true;
    FreeCheckListBoxObjects(CheckListBoxEleves);
    FreeComboboxObjects(ComboBoxClasseDepart);
    FreeComboboxObjects(ComboBoxClasseDestination);
}

// Loads both class lists under chargement_, then calls the two change handlers itself, once each.
// Both lists are loaded alike and start on row 0, hence on the same class: the user must change
// one of them to get past the check on different classes.
void TFormTransfertEleve::Preparer()
{
    chargement_ = true;
    TCClasse::LoadComboboxClasse(ComboBoxClasseDepart, Session().Annee, QString(), false);
    TCClasse::LoadComboboxClasse(ComboBoxClasseDestination, Session().Annee, QString(), false);
    ComboBoxClasseDepart->setCurrentIndex(ComboBoxClasseDepart->count() > 0 ? 0 : -1);
    ComboBoxClasseDestination->setCurrentIndex(ComboBoxClasseDestination->count() > 0 ? 0 : -1);
    chargement_ = false;
    ComboBoxClasseDestinationChange();
    ComboBoxClasseDepartChange();
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
}

void TFormTransfertEleve::Ouvrir(QWidget* owner)
{
    TFormTransfertEleve form(owner);
    form.Preparer();
    MenuOuverture::Legende(&form, QStringLiteral(" - Transfert d'élèves"));
    ShowModal(&form);
}

// Empty when no class object is attached to the current row, which the list refresh takes as no
// class to read.
QString TFormTransfertEleve::CodeClasse(const QComboBox* liste) const
{
    const auto* c = ItemObjectAs<TCClasse>(liste, liste->currentIndex());
    return c ? c->GetCode() : QString();
}

void TFormTransfertEleve::MontrerTotal()
{
    LabelTotal->setText(QStringLiteral("Total : ") + QString::number(CheckListBoxEleves->count()));
}

// Frees the rows with their objects and reads the starting class again. It leaves LabelTotal
// alone, so callers follow it with MontrerTotal. Pointers taken from the rows before the call are
// dead after it.
void TFormTransfertEleve::RefreshCheckListBoxEleves()
{
    chargement_ = true;
    ListeVide::Attendre(CheckListBoxEleves, ComboBoxClasseDepart);
    ListeVide::Signaler(CheckListBoxEleves, ListeVide::Recherche(ListeVide::Eleves(), EditRecherche->text()));
    FreeCheckListBoxObjects(CheckListBoxEleves);
    const QString classe = CodeClasse(ComboBoxClasseDepart);
    if (!classe.isEmpty()) {
        for (const TEleveTransfert& e :
             LireElevesATransferer(classe, CheckBoxElevesEnRegleUniquement->isChecked(), EditRecherche->text())) {
            // Fixed columns: AB12 is padded to 7 characters, the separator takes 3 and the name is
            // padded to 60, which makes 70. A longer matricule or name is not cut, it pushes the
            // rest to the right.
            const QString texte = e.Matricule.leftJustified(7) + QStringLiteral(" - ")
                                  + (e.Nom + QLatin1Char(' ') + e.Prenom).leftJustified(60);
            // Only the matricule and the names are filled in, as these are what the transfer later
            // reads back from the row.
            AddItemObject(CheckListBoxEleves, texte,
                          new TCEleve(QString(), e.Matricule, e.Nom, e.Prenom, QString(), QString(), QString()), true);
        }
    }
    CheckBoxElevesSelectionner->setCheckState(Qt::Unchecked);
    chargement_ = false;
    LabelSelection->setText(QStringLiteral("Sélection : 0"));
}

void TFormTransfertEleve::ComboBoxClasseDepartChange()
{
    ListeMatieresClasseDepart = LireMatieresClasse(CodeClasse(ComboBoxClasseDepart));
    RefreshCheckListBoxEleves();
    MontrerTotal();
}

void TFormTransfertEleve::ComboBoxClasseDestinationChange()
{
    ListeMatieresClasseDestination = LireMatieresClasse(CodeClasse(ComboBoxClasseDestination));
}

void TFormTransfertEleve::RafraichirListe()
{
    RefreshCheckListBoxEleves();
    MontrerTotal();
}

void TFormTransfertEleve::CheckBoxElevesSelectionnerClick()
{
    const Qt::CheckState etat = CheckBoxElevesSelectionner->checkState();
    if (etat == Qt::PartiallyChecked) {
        // A click never leaves the box greyed: from greyed it ticks everyone.
        CheckBoxElevesSelectionner->setCheckState(Qt::Checked);
    }
    // Read again after the grey case: a click on an empty box gives grey, is set to ticked above
    // and so yields true here, while a click on a ticked box empties it and yields false.
    const bool tout = CheckBoxElevesSelectionner->checkState() == Qt::Checked;
    chargement_ = true;
    for (int i = 0; i < CheckListBoxEleves->count(); ++i)
        CheckListBoxEleves->item(i)->setCheckState(tout ? Qt::Checked : Qt::Unchecked);
    chargement_ = false;
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(tout ? CheckListBoxEleves->count() : 0));
}

void TFormTransfertEleve::CheckListBoxElevesClick()
{
    int coches = 0;
    for (int i = 0; i < CheckListBoxEleves->count(); ++i)
        if (CheckListBoxEleves->item(i)->checkState() == Qt::Checked) ++coches;
    chargement_ = true;
    // Zero comes first, so an empty list gives an unticked box although 0 is also its row count.
    // With 30 rows, 30 ticks give a ticked box and 1 to 29 a grey one.
    CheckBoxElevesSelectionner->setCheckState(coches == 0                              ? Qt::Unchecked
                                              : coches == CheckListBoxEleves->count() ? Qt::Checked
                                                                                       : Qt::PartiallyChecked);
    chargement_ = false;
    LabelSelection->setText(QStringLiteral("Sélection : ") + QString::number(coches));
}

// Ticks the rows drawn and unticks the others, so ticks set earlier by hand do not add to the
// draw. This happens under chargement_, and one call of CheckListBoxElevesClick then settles the
// box and the label.
void TFormTransfertEleve::ButtonSelectionAleatoireClick()
{
    const int n = CheckListBoxEleves->count();
    if (n == 0) return;
    double v = 0;
    const bool ok = JvValidateEditNombre->Juger(v) == TRefusNombre::Aucun;
    // A refused entry becomes 0, which is outside the range as well. With 30 students listed, 1
    // and 30 pass, while 0 and 31 bring the message even though the field is built for values up
    // to 99999.
    const int k = ok ? qRound(v) : 0;
    if (!ok || k < 1 || k > n) {
        MessageDlg(QStringLiteral("Le nombre d'élèves à sélectionner est incorrect.\r\nIl doit être compris entre 1 et ")
                       + QString::number(n),
                   TMsgDlgType::mtWarning, mbOK);
        JvValidateEditNombre->Reprendre();
        return;
    }
    // Rows count from 0: for 30 students the numbers are asked for between 0 and 29.
    const QList<int> tires = GetRandomNumbers(0, n - 1, k);
    chargement_ = true;
    for (int i = 0; i < n; ++i) CheckListBoxEleves->item(i)->setCheckState(tires.contains(i) ? Qt::Checked : Qt::Unchecked);
    chargement_ = false;
    CheckListBoxElevesClick();
}

// Makes the checks on the box and the classes before asking for confirmation, and returns at the
// first refusal with the ticks untouched, so the user can correct the choice and press again.
void TFormTransfertEleve::CandidatsSelectionneClick()
{
    // A quick test on the box alone. The box can be ticked over an empty list, which is why the
    // collected students are tested again below.
    if (CheckBoxElevesSelectionner->checkState() == Qt::Unchecked) {
        MessageDlg(QStringLiteral("Vous devez sélectionner au moins un élève."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (ComboBoxClasseDestination->count() == 0) {
        MessageDlg(QStringLiteral("Vous devez sélectionner la classe de destination."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString depart = CodeClasse(ComboBoxClasseDepart);
    const QString arrivee = CodeClasse(ComboBoxClasseDestination);
    // Two empty codes are equal as well, so having no class object on either side also stops here.
    if (depart == arrivee) {
        MessageDlg(QStringLiteral("Vous devez sélectionner des classes différentes."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous ce transfert?"), TMsgDlgType::mtConfirmation, mbYes | mbNo, mbNo) != mrYes) return;
    QList<TEleveTransfert> choisis;
    for (int i = 0; i < CheckListBoxEleves->count(); ++i) {
        if (CheckListBoxEleves->item(i)->checkState() != Qt::Checked) continue;
        const auto* e = ItemObjectAs<TCEleve>(CheckListBoxEleves, i);
        // The values are taken out of the row objects, because the refresh after the transfer
        // frees those objects.
        choisis << TEleveTransfert{e->GetMatricule(), e->GetNom(), e->GetPrenom()};
    }
    if (choisis.isEmpty()) {
        MessageDlg(QStringLiteral("Veuillez sélectionner les élèves à transférer"), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TResultatTransfert r;
    try {
        r = TransfererEleves(choisis, depart, arrivee, Session().Login);
    } catch (const EEchecFraisTransfert& e) {
        // Its message says what failed and that the transfer was undone.
        PlayFailureSound();
        MessageDlg(e.Message, TMsgDlgType::mtError, mbOK);
        return;
    } catch (const std::exception& e) {
        PlayFailureSound();
        MontrerEchecEcriture(e, QStringLiteral("Une erreur est survenue : \r\n"));
        // A refusal may come from a change made on another workstation: the list shows the class
        // as it now stands.
        if (EstRefus(e)) {
            // After other failures the list is left as it is, ticks included, so the same transfer
            // can be tried again.
            RefreshCheckListBoxEleves();
            MontrerTotal();
        }
        return;
    }
    // With no student accepted the list is not read again, and the ticks remain for another try.
    if (r.Acceptes.isEmpty()) {
        MessageDlg(QStringLiteral("Veuillez annuler tous les versements effectués par ces élèves avant de les transférer"),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    PlaySuccessSound();
    // Gets both the number of students asked for and the result, as the two may differ when only
    // some are accepted.
    MessageDlg(ResumeTransfert(choisis.size(), r), TMsgDlgType::mtInformation, mbOK);
    RefreshCheckListBoxEleves();
    MontrerTotal();
}
