#pragma once
// Value editor of a text, integer or real parameter (types CH, E, R).

#include "UnitModifValeurParametre.h"

class QLineEdit;
class TGardeSaisie;

class TFormModifValeurParametreTexte : public TFormModifValeurParametre {
    Q_OBJECT
public:
    explicit TFormModifValeurParametreTexte(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QLineEdit* EditValeurParametre;  // "Valeur :"

protected:
    bool PrendreValeur() override;
    void AfficherValeur() override;
};
