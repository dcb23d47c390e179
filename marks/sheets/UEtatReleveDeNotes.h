#pragma once
// The marks statement of one student (A4 portrait): the school block, "RELEVE DE NOTES" and the
// student's name, matricule and class, birth; then, sequence by sequence, his sequence mark and
// coefficient in each subject ("--" when dispensed) and his sequence average ("Non Classé(e)"
// when he is not ranked). Only the sequences with both his sequence marks and his average print.

#include "MiseEnPageBordereau.h"

#include <QDate>
#include <QObject>

#include <memory>

class TClientDataSet;

class TFormEtatReleveDeNotes : public QObject, public TBlocEcole {
    Q_OBJECT
public:
    explicit TFormEtatReleveDeNotes(QObject* owner = nullptr);
    ~TFormEtatReleveDeNotes() override;

    TQuickRep* QuickRep1;
    TQRLabel* QRLabelNometPrenom;
    TQRLabel* QRLabelMatricule;
    TQRLabel* QRLabelDateEtLieudeNaissance;
    TQRGroup* QRGroupSequence;
    TQRLabel* QRLabelNote;
    TQRLabel* QRLabelCopyRight;
    std::unique_ptr<TClientDataSet> ClientDataSetReleveDeNote;

    // Fills the student labels and the school block, and reads his marks.
    void Preparer(const QString& Matricule, const QString& Nom, const QString& Prenom, const QString& CodeClasse,
                  const QDate& DateNaissance, const QString& LieuNaissance, const QString& Annee);
};
