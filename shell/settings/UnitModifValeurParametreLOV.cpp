/*
 * Offers the allowed values in a combo box and stores the text of the chosen one. The values and
 * the parameter may arrive in either order, since both SetValeurs and SetParametre end by
 * selecting the stored value.
 */
#include "UnitModifValeurParametreLOV.h"

#include "Dialogs.h"

#include <QComboBox>
#include <QFormLayout>

TFormModifValeurParametreLOV::TFormModifValeurParametreLOV(QWidget* owner) : TFormModifValeurParametre(owner)
{
    setObjectName(QStringLiteral("FormModifValeurParametreLOV"));
    ComboBoxLOV = new QComboBox(this);
    ComboBoxLOV->setObjectName(QStringLiteral("ComboBoxLOV"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Valeur :"), ComboBoxLOV);
    Contenu->addLayout(f);
}

void TFormModifValeurParametreLOV::SetValeurs(const QStringList& valeurs)
{
    ComboBoxLOV->clear();
    ComboBoxLOV->addItems(valeurs);
    // Filling an empty combo box selects its first entry, so the stored value has to be selected
    // afterwards.
    if (Parametre) AfficherValeur();
}

void TFormModifValeurParametreLOV::AfficherValeur()
{
    const QString v = Parametre->GetValeurText();
    // Stays -1 for a blank or unlisted value, and PrendreValeur then asks for a choice.
    int index = -1;
    if (!v.trimmed().isEmpty())
        for (int i = 0; i < ComboBoxLOV->count() && index < 0; ++i)
            if (ComboBoxLOV->itemText(i).compare(v, Qt::CaseInsensitive) == 0) index = i;
    ComboBoxLOV->setCurrentIndex(index);
}

bool TFormModifValeurParametreLOV::PrendreValeur()
{
    if (ComboBoxLOV->currentIndex() < 0) {
        MessageDlg(QStringLiteral("Veuillez sélectionner une valeur pour ce paramètre"), TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    // The list's spelling wins: a stored "abc" matched to "ABC" is saved as "ABC".
    Parametre->SetValeurText(ComboBoxLOV->currentText().trimmed());
    return true;
}
