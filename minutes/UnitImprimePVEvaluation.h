#pragma once
// The minutes of one evaluation: the class-council minutes layout without the discipline columns,
// the discipline totals and the grey legend; the age column follows the appreciation.

#include "Imp_PVU.h"

class TFormImprimePVEvaluation : public TImp_PV {
    Q_OBJECT
public:
    explicit TFormImprimePVEvaluation(QObject* owner = nullptr) : TImp_PV(owner, true) {}

    QString Sequence;    // text of the sequence list
    QString Evaluation;  // the evaluation title
};
