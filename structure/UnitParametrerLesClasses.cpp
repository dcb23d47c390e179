#include "UnitParametrerLesClasses.h"

#include "Dialogs.h"
#include "JournalU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

std::function<bool(QWidget*, QString&, QString&)> TFormParametrerLesClasses::ChoisirEnseignant;

TFormParametrerLesClasses::TFormParametrerLesClasses(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormParametrerLesClasses"));
    JvValidateEditMinCoefficient = new QLineEdit(this);
    JvValidateEditMinCoefficient->setObjectName(QStringLiteral("JvValidateEditMinCoefficient"));
    JvValidateEditMinCoefficient->setToolTip(QStringLiteral("Nombre minimal de matières pour être classé"));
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

    connect(BitBtn9, &QPushButton::clicked, this, &TFormParametrerLesClasses::BitBtn9Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormParametrerLesClasses::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormParametrerLesClasses::BitBtn2Click);
}

bool TFormParametrerLesClasses::Coefficient(double& value) const
{
    bool ok = false;
    value = QLocale::c().toDouble(TParametre::NormalizeReal(JvValidateEditMinCoefficient->text()), &ok);
    return ok;
}

void TFormParametrerLesClasses::BitBtn9Click()
{
    if (!ChoisirEnseignant) {
        MessageDlg(QStringLiteral("La liste des enseignants n'est pas disponible dans cette version."),
                   TMsgDlgType::mtInformation, mbOK);
        return;
    }
    QString matricule, texte;
    if (!ChoisirEnseignant(this, matricule, texte)) return;
    MatriculeEnseignant = matricule;
    EditProfPrincipal->setText(texte);
}

void TFormParametrerLesClasses::BitBtn1Click()
{
    double coefficient = 0;
    if (!Coefficient(coefficient) || coefficient <= 0) {
        MessageDlg(QStringLiteral("Le nombre minimal de coefficients pour être classé doit être supérieur à 0."),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    const QString libelle = QStringLiteral("Modification des paramètres de la classe ") + CodeClasse + QStringLiteral("\r\n")
                            + QStringLiteral("Prof Titulaire : ") + EditProfPrincipal->text() + QStringLiteral("\r\n")
                            + QStringLiteral("Nombre minimal de coefficient pour etre non classe : ")
                            + JvValidateEditMinCoefficient->text();
    EcrireEnTransaction(
        [&] {
            TTQDataModule::Exec(TQDataModule->SQLQuery1,
                                QStringLiteral("UPDATE classe SET min_coefficient = :min_coefficient, "
                                               "prof_titulaire = :prof_titulaire WHERE code = :codeclasse"),
                                {{QStringLiteral("min_coefficient"), coefficient},
                                 {QStringLiteral("prof_titulaire"),
                                  MatriculeEnseignant.isEmpty() ? QVariant() : QVariant(MatriculeEnseignant)},
                                 {QStringLiteral("codeclasse"), CodeClasse}});
        },
        {Session().Login, libelle, QStringLiteral("Modification"), QStringLiteral("Gestion des elements de base")});
}

void RegisterParametrerLesClasses()
{
    // Opened from the class list of "Paramétrer les classes", under its right.
    MenuRegistry::Rattacher(FormParametrerLesClassesItem, QStringLiteral("ParamtrerLesClassesMenuItem"));
    MenuRegistry::Register(FormParametrerLesClassesItem, [](const TMenuContext& context) {
        TFormParametrerLesClasses form(context.Owner);
        form.MatriculeEnseignant = context.Params.value(QStringLiteral("MatriculeEnseignant")).toString();
        form.CodeClasse = context.Params.value(QStringLiteral("CodeClasse")).toString();
        form.JvValidateEditMinCoefficient->setText(
            QLocale().toString(context.Params.value(QStringLiteral("MinCoefficient"), 5.0).toDouble(), 'g', 15));
        CenterForm(&form);
        form.setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" - Modifier les paramètres de la classe"));
        ShowModal(&form);
    });
}
