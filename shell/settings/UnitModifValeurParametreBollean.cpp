/*
 * Edits a parameter stored as "1" or "0" through two radio buttons whose ids run the other way: id
 * 0 stands for "1" and id 1 for "0". Any other stored text checks neither button, and the save is
 * then refused until one is chosen.
 */
#include "UnitModifValeurParametreBollean.h"

#include "Dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

TFormModifValeurParametreBollean::TFormModifValeurParametreBollean(QWidget* owner) : TFormModifValeurParametre(owner)
{
    setObjectName(QStringLiteral("FormModifValeurParametreBollean"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Valeur du paramètre"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1Items = new QButtonGroup(this);
    auto* h = new QHBoxLayout(RadioGroup1);  // two columns
    const QStringList items{QStringLiteral("Oui/Vrai"), QStringLiteral("Non/Faux")};
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], RadioGroup1);
        // The loop index becomes the button's id, which ItemIndex returns and PrendreValeur turns
        // into the stored text; changing the order of the items would swap the stored values.
        RadioGroup1Items->addButton(b, i);
        h->addWidget(b);
    }
    Contenu->addWidget(RadioGroup1);
}

int TFormModifValeurParametreBollean::ItemIndex() const
{
    return RadioGroup1Items->checkedId();
}

void TFormModifValeurParametreBollean::SetItemIndex(int index)
{
    // An exclusive group does not let its checked button be unchecked, so without this an index of
    // -1 would leave the former choice standing.
    RadioGroup1Items->setExclusive(false);
    for (QAbstractButton* b : RadioGroup1Items->buttons()) b->setChecked(RadioGroup1Items->id(b) == index);
    RadioGroup1Items->setExclusive(true);
}

void TFormModifValeurParametreBollean::AfficherValeur()
{
    const QString v = Parametre->GetValeurText();
    SetItemIndex(v == QLatin1String("1") ? 0 : v == QLatin1String("0") ? 1 : -1);
}

bool TFormModifValeurParametreBollean::PrendreValeur()
{
    if (ItemIndex() < 0) {
        MessageDlg(QStringLiteral("Aucun choix effectué"), TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    Parametre->SetValeurText(ItemIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

QString TFormModifValeurParametreBollean::ValeurEnregistree() const
{
    return Parametre->GetValeurText() == QLatin1String("1") ? QStringLiteral("Oui/Vrai") : QStringLiteral("Non/Faux");
}
