/*
 * Builds and reads the controls that choose a report card's kind and its pass mark. The radio
 * buttons map to and from the CARTE_ values, and user clicks reach the dialog through a callback.
 * The tick box governs the mark's field: toggling it resets the field, and reading gives -1 while
 * it is unticked.
 */
#include "ChoixBulletin.h"

#include "CartesBulletin.h"
#include "Dialogs.h"
#include "SaisieNombre.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSizePolicy>
#include <QWidget>

void GarderPlacePeriode(std::initializer_list<QWidget*> Ligne)
{
    for (QWidget* w : Ligne) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the widget to
        // take effect.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

QGroupBox* BoiteTypeBulletin(QWidget* Parent, const char* Nom, QRadioButton*& Sequentiel, QRadioButton*& Trimestriel,
                             QRadioButton*& Annuel, const std::function<void()>& Clic)
{
    auto* boite = new QGroupBox(QStringLiteral("Type de bulletin"), Parent);
    boite->setObjectName(QLatin1String(Nom));
    Sequentiel = new QRadioButton(QStringLiteral("Séquentiel"), boite);
    Trimestriel = new QRadioButton(QStringLiteral("Trimestriel"), boite);
    Annuel = new QRadioButton(QStringLiteral("Annuel"), boite);
    Sequentiel->setChecked(true);
    auto* ligne = new QHBoxLayout(boite);
    for (QRadioButton* b : {Sequentiel, Trimestriel, Annuel}) {
        ligne->addWidget(b);
        // clicked fires on a user's click but not on setChecked, so CocherTypeBulletin does not
        // run Clic; a caller that needs the refresh must do it itself. Parent as context ends the
        // connection when the dialog is destroyed.
        QObject::connect(b, &QRadioButton::clicked, Parent, [Clic] { Clic(); });
    }
    return boite;
}

int TypeBulletinCoche(const QRadioButton* Trimestriel, const QRadioButton* Annuel)
{
    // Sequence is the fallback when neither of the two buttons is checked.
    return Trimestriel->isChecked() ? CARTE_TRIMESTRE : Annuel->isChecked() ? CARTE_ANNEE : CARTE_SEQUENCE;
}

void CocherTypeBulletin(int Type, QRadioButton* Sequentiel, QRadioButton* Trimestriel, QRadioButton* Annuel)
{
    (Type == CARTE_TRIMESTRE ? Trimestriel : Type == CARTE_ANNEE ? Annuel : Sequentiel)->setChecked(true);
}

void BasculerNoteMinimaleBulletin(const QCheckBox* Demande, QLineEdit* NoteMinimale)
{
    NoteMinimale->setEnabled(Demande->isChecked());
    // Runs on ticking and unticking alike, so a mark typed earlier is lost; the locale sets the
    // separator, "12,00" in French.
    NoteMinimale->setText(QLocale().toString(12.0, 'f', 2));
}

QCheckBox* CaseMatieresReussies(QWidget* Parent)
{
    return new QCheckBox(QStringLiteral("Imprimer le nombre de matières réussies ?"), Parent);
}

QLineEdit* ChampNoteMinimale(QWidget* Parent)
{
    // A mark: 0 to 20, two decimals; a value refused is told and the field shows again what it
    // showed.
    auto* champ = new TChampNombre(Parent, 0, 20, 2, QStringLiteral("Note minimale"));
    champ->setText(QLocale().toString(12.0, 'f', 2));
    champ->setEnabled(false);
    return champ;
}

bool LireNombreDecimal(const QString& Texte, double& Valeur)
{
    return LireNombreSaisi(Texte, Valeur);
}

bool LireNoteMinimaleBulletin(const QCheckBox* Demande, QLineEdit* NoteMinimale, const QString& Refus, double& Note)
{
    // Set before any exit, so a refusal also leaves -1: without a guard, "-3" parses but fails v
    // >= 0, and the result is false with Note at -1.
    Note = -1;
    if (!Demande->isChecked()) return true;
    double v = 0;
    TGardeNombre* garde = TGardeNombre::De(NoteMinimale);
    const bool valide = garde ? JugerNombre(NoteMinimale->text(), garde->Regle(), v) == TRefusNombre::Aucun
                              : LireNombreDecimal(NoteMinimale->text(), v) && v >= 0;
    if (!valide) {
        MessageDlg(Refus, TMsgDlgType::mtWarning, mbOK);
        // The field shows again the mark it showed before the one refused.
        if (garde) garde->Reprendre();
        return false;
    }
    Note = v;
    return true;
}
