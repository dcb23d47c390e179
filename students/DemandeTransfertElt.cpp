/*
 * Collects the level, addressee and reason of a transfer request, then fills a printable letter
 * and previews it. The opener copies the picked student from the menu's parameters into the
 * dialog's fields, and goes on only if the averages are complete. Printing builds a new report,
 * checks the averages a second time and copies everything into captions: the dialog's own fields,
 * the averages, the year's result and the school's details. The student's fields must therefore be
 * set before either check, since the reading and its error message both use them. The dialog stays
 * open after a preview, so that another request can be printed.
 */
#include "DemandeTransfertElt.h"

#include "CheminsMenu.h"
#include "DemandeTransfert.h"
#include "Dialogs.h"
#include "DonneesDocumentsEleve.h"
#include "FicheEleveU.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuickRep.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCNiveau.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDemandeTransfertEltForm::TDemandeTransfertEltForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DemandeTransfertEltForm"));
    setWindowTitle(QStringLiteral("DEMANDE DE TRANSFERT"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    ComboBoxNiveau = named(new QComboBox(this), "ComboBoxNiveau");
    EditQualiteResponsableEtablisementSOllicite = named(new QLineEdit(this), "EditQualiteResponsableEtablisementSOllicite");
    MemoMotif = named(new QPlainTextEdit(this), "MemoMotif");
    BitBtn1 = named(new QPushButton(QStringLiteral("&Imprimer"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("Annuler"), this), "BitBtn2");
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Demande de Transfert en :"), ComboBoxNiveau);
    f->addRow(QStringLiteral("A Monsieur/Madame : "), EditQualiteResponsableEtablisementSOllicite);
    f->addRow(QStringLiteral("Motif :"), MemoMotif);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    resize(600, 360);
    connect(BitBtn1, &QPushButton::clicked, this, GardeEleve(this, &TDemandeTransfertEltForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
}

TDemandeTransfertEltForm::~TDemandeTransfertEltForm()
{
    // The level objects attached to the items are not deleted by the combo box itself. They are
    // freed here, while the box still exists; Qt deletes the child widgets only after this body
    // has run.
    FreeComboboxObjects(ComboBoxNiveau);
}

void TDemandeTransfertEltForm::Preparer()
{
    TCNiveau::LoadComboboxNiveau(ComboBoxNiveau, Session().Annee, -1, false);
    // An empty list is given index -1, no selection, and RemplirDemande then has no level to
    // print.
    ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
}

void TDemandeTransfertEltForm::OuvrirPourEleve(const TMenuContext& context)
{
    TDemandeTransfertEltForm form(context.Owner);
    const QVariantMap& p = context.Params;
    // A key absent from the parameters yields an empty string here, not an error.
    form.NomEleve = p.value(QStringLiteral("Nom")).toString();
    form.PrenomEleve = p.value(QStringLiteral("Prenom")).toString();
    form.Matricule = p.value(QStringLiteral("Matricule")).toString();
    const QDate d = p.value(QStringLiteral("DateNaissance")).toDate();
    // An invalid date prints as an empty text; 5 March 2008 prints as "05/03/2008".
    form.dateNaissance = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    form.LieuNaissance = p.value(QStringLiteral("LieuNaissance")).toString();
    form.ClasseEleve = p.value(QStringLiteral("CodeClasse")).toString();
    // Told as the student is chosen, before anything is typed for a request that cannot print.
    if (!form.MoyennesCalculees()) return;
    // Done after the check, so that no levels are loaded for a request that is refused.
    form.Preparer();
    form.setWindowTitle(QCoreApplication::applicationName());
    ShowModal(&form);
}

// Reads the student's averages for the session's year and, if some are missing, builds one
// sentence that names them, in the singular or plural and for terms or sequences.
bool TDemandeTransfertEltForm::MoyennesCalculees(TMoyennesDemande* Lues)
{
    const TMoyennesDemande m = LireMoyennesDemande(Matricule, Session().Annee);
    // Handed over before the test, so the caller gets the reading even when the result is false.
    if (Lues) *Lues = m;
    if (m.Completes) return true;
    QStringList periodes;
    for (int p : m.Manquantes) periodes << QString::number(p);
    // Joins the numbers with commas and puts "et" before the last: 2, 4 and 5 give "2, 4 et 5",
    // and a single 3 gives "3". Manquantes must hold at least one number whenever Completes is
    // false, since last() needs a list that is not empty.
    const QString liste = periodes.size() == 1 ? periodes.first()
                                                : periodes.mid(0, periodes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" et ") + periodes.last();
    const QString quoi = m.Trimestres ? (periodes.size() == 1 ? QStringLiteral("du trimestre") : QStringLiteral("des trimestres"))
                                      : (periodes.size() == 1 ? QStringLiteral("de la séquence") : QStringLiteral("des séquences"));
    // trimmed() drops the space left at the end when the first name is empty. Passing all values
    // to a single arg() call keeps a "%1" inside a name from being taken for a placeholder.
    const QString eleve = QStringLiteral("%1 - %2 %3").arg(Matricule, NomEleve, PrenomEleve).trimmed();
    MessageDlg((m.Trimestres ? QStringLiteral("Toutes les moyennes trimestrielles ne sont pas calculées")
                             : QStringLiteral("Toutes les moyennes séquentielles ne sont pas calculées"))
                   + QStringLiteral(" pour l'élève %1 : il manque %2 %3. Calculez-les dans %4 avant de demander son transfert.")
                         .arg(eleve, periodes.size() == 1 ? QStringLiteral("celle") : QStringLiteral("celles"), quoi + QLatin1Char(' ') + liste,
                              CheminMenuMoyennes),
               TMsgDlgType::mtError, mbOK);
    return false;
}

// Works in steps that can stop it: the level, then the averages. After false, Demande exists but
// is only partly filled and must not be previewed.
bool TDemandeTransfertEltForm::RemplirDemande()
{
    // Each print starts from a new report, because hidden rows lose their frames for good and old
    // captions or pictures could remain. On the first print Demande is null, which delete accepts.
    delete Demande;
    Demande = new TDemandeTransfertForm(this);
    TDemandeTransfertForm& d = *Demande;
    const QString annee = Session().Annee;
    // The object still belongs to the combo box; it is only read here and must not be deleted.
    const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (!niveau) {
        MessageDlg(QStringLiteral("Veuillez choisir le niveau demandé."), TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    d.QRLabelObjet->Caption = QStringLiteral("Demande de transfert en classe de ") + niveau->GetNom();
    d.QRLabelQualiteDuResponsableEtEtablissement->Caption = EditQualiteResponsableEtablisementSOllicite->text();
    d.QRLabelNomEleve->Caption = NomEleve + QLatin1Char(' ') + PrenomEleve + QStringLiteral(" - ") + Matricule;
    d.QRLabelDateDeNaissanceEleve->Caption = dateNaissance;
    d.QRLabelLieuDeNaissanceEleve->Caption = LieuNaissance;
    d.QRLabelAncienneClasseEleve->Caption = ClasseEleve;
    d.QRLabelAnneeScolaire->Caption = annee;
    d.QRLabelMotif->Caption = MemoMotif->toPlainText();
    // What a PDF file of the preview holds, for the box after its save.
    d.QuickRepDemandeDeTransfert->PdfSummary = QStringLiteral("Demande de transfert en classe de %1 de l'élève %2 - %3 %4 (classe %5), année %6.")
                                                   .arg(niveau->GetNom(), Matricule, NomEleve, PrenomEleve, ClasseEleve, annee);

    // Checked again as it prints: a computation may have removed an average meanwhile.
    TMoyennesDemande m;
    if (!MoyennesCalculees(&m)) return false;
    // The report has six rows whatever the year's division: three term averages fill rows 1 to 3
    // and hide 4 to 6. The printed number is the index plus one, so Moyennes has to be in the
    // order of the periods.
    for (int i = 0; i < 6; ++i) {
        if (i < m.Moyennes.size()) {
            d.QRLabelLabelMoyenne[i]->Caption =
                (m.Trimestres ? QStringLiteral("Moyenne Trimestre %1 :") : QStringLiteral("Moyenne Séquence %1 :")).arg(i + 1);
            d.QRLabelMoyenneSequence[i]->Caption = TexteMoyenneDemande(m.Moyennes.at(i));
        } else {
            TDemandeTransfertForm::hideQRLabel(d.QRLabelLabelMoyenne[i]);
            TDemandeTransfertForm::hideQRLabel(d.QRLabelMoyenneSequence[i]);
        }
    }
    const TBilanAnnuel bilan = LireBilanAnnuel(Matricule);
    // Without an annual average, or without a decision, its line says so.
    d.QRLabelMoyenneAnnuelle->Caption = bilan.MoyenneTrouvee ? TexteMoyenneDemande(bilan.Moyenne) : QStringLiteral("Non calculée");
    d.QRLabelDecisionConseil->Caption = bilan.DecisionTrouvee ? bilan.Decision : QStringLiteral("Aucune décision");
    d.QRImagePhotoEleve->Clear();
    // Without a photo, the picture is left cleared and the letter is printed all the same.
    if (!bilan.Photo.isEmpty()) d.QRImagePhotoEleve->LoadFromData(bilan.Photo);

    const TConfigurationEcole c = LireConfigurationEcole();
    // Without a school configuration, the letterhead, sender, place and signature keep the blank
    // captions of the new report; the result is still true and the letter is previewed.
    if (c.Trouvee) {
        d.QRImageLogoEtablissement->Clear();
        if (!c.Logo.isEmpty()) d.QRImageLogoEtablissement->LoadFromData(c.Logo);
        // The French lines need a linking word before the name, the English ones do not: "DU" and
        // "CENTRE" give "DELEGATION REGIONALE DU CENTRE" and "REGIONAL DELEGATION CENTRE".
        d.QRLabelDelegationRegionale->Caption = QStringLiteral("DELEGATION REGIONALE ") + c.PrefixeRegion + QLatin1Char(' ') + c.Region;
        d.QRLabelDelegationRegionaleAnglais->Caption = QStringLiteral("REGIONAL DELEGATION ") + c.Region;
        d.QRLabelDelegationDepartementale->Caption =
            QStringLiteral("DELEGATION DEPARTEMENTALE ") + c.PrefixeDepartement + QLatin1Char(' ') + c.Departement;
        d.QRLabelDelegationDepartementaleAnglais->Caption = QStringLiteral("DIVISIONAL DELEGATION ") + c.Departement;
        d.QRLabelNomEtablissementFrancais->Caption = c.NomFr;
        d.QRLabelNomEtablissementAnglais->Caption = c.NomEn;
        d.QRLabelBoitePostaleTelephoneVilleFrancais->Caption =
            QStringLiteral("B.P. ") + c.BoitePostale + QStringLiteral(" Tél. ") + c.Telephone + QLatin1Char(' ') + c.Ville;
        d.QRLabelBoitePostaleTelephoneVilleAnglais->Caption =
            QStringLiteral("PO Box ") + c.BoitePostale + QStringLiteral(" Phone ") + c.Telephone + QLatin1Char(' ') + c.Ville;
        // The sender's line joins title and school, for instance "Le" and "Proviseur" followed by
        // " du " and the French name; the signature further down repeats the title alone.
        d.QRLabelNomResponsable->Caption = c.PrefixeQualite + QLatin1Char(' ') + c.Qualite + QStringLiteral(" du ") + c.NomFr;
        d.QRLabelLocalite->Caption =
            QStringLiteral("Fait à ") + c.Localisation + QStringLiteral(", Le ") + GetServerDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        d.QRLabelResponsable->Caption = c.PrefixeQualite + QLatin1Char(' ') + c.Qualite;
    }
    return true;
}

void TDemandeTransfertEltForm::BitBtn1Click()
{
    const bool ok = RemplirDemande();
    // Runs whether or not the filling succeeded, and before the preview, which needs no open data
    // set because the report already holds its texts and pictures. The module pointer may be null.
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    if (ok) Demande->QuickRepDemandeDeTransfert->PreviewModal();
}
