#include "UnitModifValeurParametreTexte.h"

#include "ColonnesEtablissement.h"
#include "ControleSaisie.h"
#include "Dialogs.h"
#include "ReglesParametres.h"
#include "SaisieNombre.h"
#include "TalvenUtils.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>

TFormModifValeurParametreTexte::TFormModifValeurParametreTexte(QWidget* owner) : TFormModifValeurParametre(owner)
{
    setObjectName(QStringLiteral("FormModifValeurParametreTexte"));
    EditValeurParametre = new QLineEdit(this);
    EditValeurParametre->setObjectName(QStringLiteral("EditValeurParametre"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Valeur :"), EditValeurParametre);
    Contenu->addLayout(f);
    Garde = new TGardeSaisie(this, {EditValeurParametre});
}

void TFormModifValeurParametreTexte::AfficherValeur()
{
    QString valeur = Parametre->GetValeurText();
    // A real is stored with "." and shown with the workstation's separator.
    if (Parametre->GetTypeParam() == QLatin1String("R")) {
        bool ok = false;
        const double v = QLocale::c().toDouble(TParametre::NormalizeReal(valeur), &ok);
        if (ok) valeur = QLocale().toString(v, 'g', 15);
    }
    EditValeurParametre->setText(valeur);
    // A key of the school's identity is kept in its column of configuration too: it holds no more
    // than that column.
    if (const TColonneEtablissement* c = ParametreEtablissement(Parametre->GetNom()); c && !c->Image) {
        const QByteArray colonne = QByteArrayLiteral("configuration.") + c->Colonne;
        LimiterAuxColonnes({{EditValeurParametre, colonne.constData()}});
    }
}

bool TFormModifValeurParametreTexte::PrendreValeur()
{
    const QString type = Parametre->GetTypeParam();
    const QString texte = EditValeurParametre->text().trimmed();
    auto refuser = [this](const QString& message) {
        PlayFailureSound();
        MessageDlg(message, TMsgDlgType::mtWarning, mbOK);
        AfficherValeur();
        return false;
    };
    // A number is digits, with one separator for a real ("," or "."): never "nan", "inf" or an
    // exponent, which the readers of the setting would take for a value nobody typed. A parameter
    // with bounds names them (its rule, which the write checks).
    const TRegleParametre regle = RegleParametre(Parametre->GetNom(), type);
    auto bornes = [&regle](QString message) {
        if (regle.Borne) message += QStringLiteral(" : ") + ConsigneParametre(regle) + QLatin1Char('.');
        return message;
    };
    double v = 0;
    if (type == QLatin1String("E")) {
        bool ok = false;
        texte.toLongLong(&ok);
        if (!ok || !LireNombreSaisi(texte, v))
            return refuser(bornes(QStringLiteral("Valeur saisie incorrecte\r\nUne valeur entière est requise pour ce paramètre")));
    } else if (type == QLatin1String("R")) {
        // Either separator is accepted; the value is stored with ".".
        if (!LireNombreSaisi(texte, v))
            return refuser(bornes(QStringLiteral("Valeur saisie incorrecte\r\nUne valeur réelle est requise pour ce paramètre")));
        Parametre->SetValeurText(TParametre::NormalizeReal(texte));
        return true;
    }
    // Its bounds, its list or its length: the write checks the parameter's rule.
    Parametre->SetValeurText(texte);
    return true;
}
