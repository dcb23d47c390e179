#include "UnitParametrerLesClasses.h"

#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"
#include "listpersU.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TFormParametrerLesClasses::TFormParametrerLesClasses(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParametrerLesClasses"));
    // A total of coefficients: up to 9999, two decimals; a value refused as it is typed is told
    // and the field shows again what it showed.
    JvValidateEditMinCoefficient =
        new TChampNombre(this, 0, 9999, 2, QStringLiteral("Nombre minimal de coef. disp. pour être non classé"));
    JvValidateEditMinCoefficient->setObjectName(QStringLiteral("JvValidateEditMinCoefficient"));
    // The rule: from this total coefficient of dispensed subjects on, a student is not ranked.
    JvValidateEditMinCoefficient->setToolTip(
        QStringLiteral("Total des coefficients des matières dispensées à partir duquel l'élève n'est pas classé"));
    EditProfPrincipal = new QLineEdit(this);
    EditProfPrincipal->setObjectName(QStringLiteral("EditProfPrincipal"));
    EditProfPrincipal->setReadOnly(true);
    BitBtn9 = new QPushButton(QStringLiteral("..."), this);
    BitBtn9->setObjectName(QStringLiteral("BitBtn9"));
    BitBtn9->setFixedWidth(32);
    BitBtn1 = new QPushButton(QStringLiteral("&Valider"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* prof = new QHBoxLayout;
    prof->addWidget(EditProfPrincipal, 1);
    prof->addWidget(BitBtn9);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Nombre minimal de coef. disp. pour être non classé :"), JvValidateEditMinCoefficient);
    f->addRow(QStringLiteral("Prof. principal :"), prof);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addStretch(1);
    v->addLayout(boutons);
    resize(541, 157);
    // The minimum and the head teacher chosen in the teacher list.
    Garde = new TGardeSaisie(this, {JvValidateEditMinCoefficient, EditProfPrincipal});

    connect(BitBtn9, &QPushButton::clicked, this, &TFormParametrerLesClasses::BitBtn9Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormParametrerLesClasses::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormParametrerLesClasses::BitBtn2Click);
}

bool TFormParametrerLesClasses::Coefficient(double& value) const
{
    return JvValidateEditMinCoefficient->Juger(value) == TRefusNombre::Aucun;
}

void TFormParametrerLesClasses::BitBtn9Click()
{
    // The teacher list in its head-teacher picking mode.
    QString matricule, texte;
    if (!TListeEnseignantsForm::Choisir(this, 5, matricule, texte)) return;
    MatriculeEnseignant = matricule;
    EditProfPrincipal->setText(texte);
}

QString MessageParametresClasseEnregistres(const QString& CodeClasse, double MinCoefficient, const QString& TexteEnseignant)
{
    return QStringLiteral("Les paramètres de la classe %1 sont enregistrés :\r\n").arg(CodeClasse)
           + QStringLiteral("- professeur principal : ")
           + (TexteEnseignant.isEmpty() ? QStringLiteral("aucun") : TexteEnseignant) + QStringLiteral("\r\n")
           + QStringLiteral("- nombre minimal de coefficients : ") + QLocale().toString(MinCoefficient, 'g', 15)
           + QLatin1Char('.');
}

void TFormParametrerLesClasses::BitBtn1Click()
{
    // The field is the total coefficient of dispensed subjects from which a student is NOT ranked: the
    // refusal names it so, and says when the text typed is no number at all. The field then shows
    // again what it showed before, selected, for a new try: a refused value is never kept.
    const QString regle = QStringLiteral("Le nombre minimal de coefficients des matières dispensées pour être non classé");
    const QString texte = JvValidateEditMinCoefficient->text().trimmed();
    double coefficient = 0;
    QString refus;
    if (!Coefficient(coefficient)) {
        double v = 0;
        if (texte.isEmpty())
            refus = regle + QStringLiteral(" doit être renseigné : tapez un nombre supérieur à 0.");
        else if (LireNombreSaisi(texte, v))
            refus = MessageRefusNombre(JvValidateEditMinCoefficient->Juger(v), texte, JvValidateEditMinCoefficient->Regle());
        else
            refus = QStringLiteral("« %1 » n'est pas un nombre.\r\n").arg(texte) + regle
                    + QStringLiteral(" s'écrit en chiffres (par exemple 5 ou 2,5) et doit être supérieur à 0.");
    } else if (coefficient <= 0) {
        refus = regle + QStringLiteral(" doit être supérieur à 0.");
    }
    if (!refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtError, mbOK);
        JvValidateEditMinCoefficient->Reprendre();
        JvValidateEditMinCoefficient->setFocus();
        return;
    }
    if (!EnregistrerParametresClasse(CodeClasse, coefficient, MatriculeEnseignant, EditProfPrincipal->text())) return;
    MessageDlg(MessageParametresClasseEnregistres(CodeClasse, coefficient, EditProfPrincipal->text()),
               TMsgDlgType::mtInformation, mbOK);
    accept();
}

void TFormParametrerLesClasses::Charger(const QString& Code, const QVariantMap& Defauts)
{
    CodeClasse = Code;
    // What is stored shows, the head teacher's name included.
    const TParametresClasse p = LireParametresClasse(Code);
    MatriculeEnseignant = p.Trouvee ? p.Matricule : Defauts.value(QStringLiteral("MatriculeEnseignant")).toString();
    EditProfPrincipal->setText(p.Trouvee ? p.TexteEnseignant : QString());
    JvValidateEditMinCoefficient->setText(
        QLocale().toString(p.Trouvee ? p.MinCoefficient : Defauts.value(QStringLiteral("MinCoefficient"), 5.0).toDouble(), 'g', 15));
}

void RegisterParametrerLesClasses()
{
    // Opened from the class list of "Paramétrer les classes", under its right.
    MenuRegistry::Rattacher(FormParametrerLesClassesItem, QStringLiteral("ParamtrerLesClassesMenuItem"));
    MenuRegistry::Register(FormParametrerLesClassesItem, [](const TMenuContext& context) {
        TFormParametrerLesClasses form(context.Owner);
        form.Charger(context.Params.value(QStringLiteral("CodeClasse")).toString(), context.Params);
        CenterForm(&form);
        form.setWindowTitle(QStringLiteral("Modifier les paramètres de la classe"));
        ShowModal(&form);
    });
}
