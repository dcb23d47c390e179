#pragma once
// Value editor of a yes/no parameter (type B): "1" for "Oui/Vrai", "0" for "Non/Faux".

#include "UnitModifValeurParametre.h"

class QButtonGroup;
class QGroupBox;

class TFormModifValeurParametreBollean : public TFormModifValeurParametre {
    Q_OBJECT
public:
    explicit TFormModifValeurParametreBollean(QWidget* owner = nullptr);

    QGroupBox* RadioGroup1;  // "Valeur du paramètre": "Oui/Vrai" (0), "Non/Faux" (1)
    QButtonGroup* RadioGroup1Items;

    int ItemIndex() const;  // -1 when no choice
    void SetItemIndex(int index);

protected:
    bool PrendreValeur() override;
    void AfficherValeur() override;
    QString ValeurEnregistree() const override;
};
