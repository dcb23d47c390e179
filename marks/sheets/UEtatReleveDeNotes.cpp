/*
 * Lays out one student's marks statement and fills it. The constructor builds the bands: a title
 * with the student's identity, a group per sequence, a line per subject and a group footer with
 * the average. Preparer must run before the preview, as it sets the captions, reads the rows and
 * binds them to the report. The object keeps the rows, to which the report merely points.
 */
#include "UEtatReleveDeNotes.h"

#include "DonneesBordereaux.h"
#include "ReportTypes.h"
#include "TALVENFonctionsU.h"

namespace {
constexpr double kLargeur = 190;
} // namespace

TFormEtatReleveDeNotes::TFormEtatReleveDeNotes(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormEtatReleveDeNotes"));
    TQuickRep* rep = QuickRep1 = NouveauBordereau(this, poPortrait, QStringLiteral("Relevé de notes"));
    TQRBand* title = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 58);
    static_cast<TBlocEcole&>(*this) = AjouterBlocEcole(title, kLargeur, FORMAT_BLOC_BORDEREAU);
    TQRLabel* titre = TexteBordereau(title, QStringLiteral("QRLabelTitre"), 0, 31, kLargeur, QStringLiteral("RELEVE DE NOTES"), true, taCenter);
    titre->Height = 6;
    titre->Font.Size = 12;
    titre->Font.Underline = true;
    QRLabelNometPrenom = TexteBordereau(title, QStringLiteral("QRLabelNometPrenom"), 0, 40, kLargeur, QString(), true);
    QRLabelMatricule = TexteBordereau(title, QStringLiteral("QRLabelMatricule"), 0, 45, kLargeur);
    QRLabelDateEtLieudeNaissance = TexteBordereau(title, QStringLiteral("QRLabelDateEtLieudeNaissance"), 0, 50, kLargeur);

    TQRBand* entete = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), 6);
    TexteBordereau(entete, QStringLiteral("QRLabelEntete"), 0, 1, kLargeur, QStringLiteral("Relevé de notes de l'élève "), false, taRightJustify);

    // A new group starts when sequence changes between two rows, so the rows of a sequence must
    // follow one another. The heads placed at 100 and 140 mm stand over the coefficient and the
    // mark of the detail lines.
    QRGroupSequence = rep->AddGroup(QStringLiteral("QRGroupSequence"), QStringLiteral("sequence"), 12);
    QRGroupSequence->AddExpr(QStringLiteral("QRExprSequence"), 0, 1, 80, 4, QStringLiteral("'Séquence ' + sequence"))->Font.Bold = true;
    TexteBordereau(QRGroupSequence, QStringLiteral("QRLabelCoefficient"), 100, 7, 30, QStringLiteral("Coefficient"), true, taCenter);
    TexteBordereau(QRGroupSequence, QStringLiteral("QRLabelNoteTitre"), 140, 7, 30, QStringLiteral("Note/20"), true, taCenter);
    QRGroupSequence->AddShape(QStringLiteral("QRShapeGroupe"), 0, 11.5, kLargeur, 0.3, qrsHorLine);

    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), 5.5);
    detail->AddExpr(QStringLiteral("QRExprMatiere"), 5, 0.5, 90, 4, QStringLiteral("matiere"));
    TQRExpr* coef = detail->AddExpr(QStringLiteral("QRExprCoefficient"), 100, 0.5, 30, 4, QStringLiteral("coefficient"));
    coef->Alignment = taCenter;
    QRLabelNote = detail->AddLabel(QStringLiteral("QRLabelNote"), 140, 0.5, 30, 4);
    QRLabelNote->Alignment = taCenter;
    // Runs for each line and reads the dataset at that moment, since none is bound yet when the
    // constructor ends; it does not test for a null dataset. An exempted subject (dispense "1")
    // shows "--" and its note is not read; otherwise the mask writes a mark of 7.5 with two digits
    // on each side of the decimal separator.
    detail->BeforePrint = [this](TQRBand&, bool&) {
        TDataSet* d = QuickRep1->DataSet;
        QRLabelNote->Caption = d->FieldByName(QStringLiteral("dispense")).AsString() == QStringLiteral("1")
                                   ? QStringLiteral("--")
                                   : FormatMask(QStringLiteral("00.00"), d->FieldByName(QStringLiteral("note")).AsFloat());
    };

    // The footer band is attached to the group so that it closes each sequence rather than the
    // whole report.
    QRGroupSequence->FooterBand = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), 9);
    QRGroupSequence->FooterBand->AddShape(QStringLiteral("QRShapePiedGroupe"), 0, 0.5, kLargeur, 0.3, qrsHorLine);
    QRGroupSequence->FooterBand->AddExpr(QStringLiteral("QRExprMoyenneTitre"), 60, 2, 60, 4, QStringLiteral("'Moyenne Séquence '+sequence+': '"))
        ->Font.Bold = true;
    QRGroupSequence->FooterBand
        ->AddExpr(QStringLiteral("QRExprMoyenne"), 130, 2, 50, 4,
                  QStringLiteral("IF(moyenne=-1,'Non Classé(e)',FORMATNUMERIC('00.00',moyenne)+'/20')"))
        ->Font.Bold = true;
    QRLabelCopyRight = AjouterPiedBordereau(rep, kLargeur);
    // Comes last, once all the boxes of the report exist.
    TextesDansLeursCases(rep);
}

// Defined here, where the included headers make the dataset type complete, as the smart pointer
// needs in order to delete it.
TFormEtatReleveDeNotes::~TFormEtatReleveDeNotes() = default;

void TFormEtatReleveDeNotes::Preparer(const QString& Matricule, const QString& Nom, const QString& Prenom, const QString& CodeClasse,
                                      const QDate& DateNaissance, const QString& LieuNaissance, const QString& Annee)
{
    QRLabelNometPrenom->Caption = QStringLiteral("Nom(s) et Prénom(s) : ") + Nom + QStringLiteral(" ") + Prenom;
    QRLabelMatricule->Caption = QStringLiteral("Matricule : ") + Matricule + QStringLiteral(" - Classe de : ") + CodeClasse;
    // 5 March 2010 prints as 05/03/2010; an invalid date gives an empty text between the two
    // labels.
    QRLabelDateEtLieudeNaissance->Caption = QStringLiteral("Né(e) le : ") + DateNaissance.toString(QStringLiteral("dd/MM/yyyy")) +
                                            QStringLiteral(" A ") + LieuNaissance;
    Remplir(Annee);
    // The member keeps the rows alive for the preview. On a second call this assignment frees the
    // former rows, so the report must be pointed at the new ones straight after, before anything
    // reads its dataset.
    ClientDataSetReleveDeNote = LireReleveNotes(Matricule);
    QuickRep1->DataSet = ClientDataSetReleveDeNote.get();
}
