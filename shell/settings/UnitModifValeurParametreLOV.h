#pragma once
// Value editor of a parameter whose value is taken from a list of allowed values (type LOV).

#include "UnitModifValeurParametre.h"

class QComboBox;

class TFormModifValeurParametreLOV : public TFormModifValeurParametre {
    Q_OBJECT
public:
    explicit TFormModifValeurParametreLOV(QWidget* owner = nullptr);

    QComboBox* ComboBoxLOV;  // "Valeur :"

    // Fills the list with the allowed values, then selects the stored one (letter case ignored).
    void SetValeurs(const QStringList& valeurs);

protected:
    bool PrendreValeur() override;
    void AfficherValeur() override;
};
