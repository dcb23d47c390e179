/*
 * Lays out the honour-roll certificate once, with empty labels, and refills it for one student
 * after another. Affecter copies a certificate's texts into the public fields; printCertificate
 * then puts them on the page, with the captions of the certificate's language and the settings of
 * its school year. Labels are found by name, so the names given in the constructor and those used
 * for filling must stay the same. The result line is placed last, because its widths depend on the
 * texts just set. Positions and sizes are in millimetres, fonts in points.
 */
#include "UnitEtatTableauHonneur.h"

#include "BulletinCommun.h"
#include "DonneesTableauHonneur.h"
#include "EnteteListe.h"
#include "ReportRender.h"
#include "TALVENFonctionsU.h"
#include "UnitParametres.h"

#include <algorithm>
#include <iterator>

namespace {

// The page on its side is 210 wide, less a margin of 10 left and right.
constexpr double kLargeur = 190;  // between the margins
// Top of the line with the average, the rank and the period, between the mention at 74 and the
// place and date at 93.
constexpr double kLigneResultat = 84;

// The captions of a certificate in its language.
struct TLibelles {
    // Both languages fill these fields by position. All thirteen are strings, so two swapped
    // entries would compile and print in each other's place: a new field needs its entry at the
    // same rank in both lists.
    QString Titre, Annee, DecerneA, Apres, Reuni, Avec, SuiteMoyenne, Rang, Obtenue, FaitA, Signature1, Signature2, Signature3;
};

TLibelles Libelles(const QString& Langue, int TypeSession, const QString& Annee, const QString& Ville, const QString& Date,
                   const QString& Chef)
{
    TLibelles l;
    // Only "EN" gives English; any other code, an empty one included, falls through to French. The
    // spaces that end some captions separate them from the text printed or joined after them.
    if (Langue == QStringLiteral("EN")) {
        l = {QStringLiteral("HONOUR AWARD CERTIFICATE"), QStringLiteral("ACADEMIC YEAR ") + Annee, QStringLiteral("Awarded to the student:"),
             QStringLiteral("After the class council of: "), QStringLiteral("Held on the:"), QStringLiteral("With"),
             QStringLiteral("For having scored an average of "), QStringLiteral("position, "),
             TypeSession == thAnnuel ? QStringLiteral("obtained at the end of the academic year ")
                                     : QStringLiteral("obtained at the end of the "),
             QStringLiteral("Done at ") + Ville + QStringLiteral(", on the ") + Date, QStringLiteral("The Class Master/Mistress"),
             QStringLiteral("The Vice-Principal"), QStringLiteral("The ") + Chef};
        return l;
    }
    // The caption ends with the article that suits the period printed next: "de la" before
    // "Sequence 2", "du" before "Trimestre 2". English needs no such difference between the two.
    l = {QStringLiteral("TABLEAU D'HONNEUR"), QStringLiteral("ANNEE SCOLAIRE ") + Annee, QStringLiteral("Décerné à l'élève :"),
         QStringLiteral("Après décision du conseil de classe de : "), QStringLiteral("Réuni le :"), QStringLiteral("Avec"),
         QStringLiteral("Suite à la moyenne de "), QStringLiteral("rang, "),
         TypeSession == thSequence    ? QStringLiteral("obtenue au terme de la ")
         : TypeSession == thTrimestre ? QStringLiteral("obtenue au terme du ")
                                      : QStringLiteral("obtenue au terme de l'année scolaire "),
         QStringLiteral("Fait à ") + Ville + QStringLiteral(", le ") + Date, QStringLiteral("Le Professeur Principal"),
         QStringLiteral("Le Censeur"), QStringLiteral("Le ") + Chef};
    return l;
}

} // namespace

TFormtEtatTableauHonneur::TFormtEtatTableauHonneur(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FormtEtatTableauHonneur"));
    TQuickRep* rep = QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
    // Given upright; the landscape orientation set next turns it to 210 wide and 148 high, the
    // width kLargeur counts on.
    rep->Page.SetCustomSize(148, 210);
    rep->Page.Orientation = poLandscape;
    rep->Page.SetMargins(10, 10, 10, 10);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 10;
    rep->ReportTitle = QStringLiteral("Tableau d'honneur");

    // The margins leave 128 of the height. This band takes 120 and the footer 5, so about 3 remain
    // before a certificate would no longer fit on one page.
    TQRBand* b = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 120);
    // The school header of the report cards: French at the left, English at the right.
    TEnteteEcole e;
    e.GaucheFr = 0;
    e.LargeurFr = 72;
    // The English column runs from 118 to 190 and the French one from 0 to 72. The logo, 24 wide,
    // starts at 83 and so stands in the middle of the gap.
    e.GaucheEn = kLargeur - 72;
    e.LargeurEn = 72;
    // The lines of the header are 3.6 apart, with 4.2 after the fourth. The last starts at 22.2,
    // above the title at 27.
    const double tops[7] = {0, 3.6, 7.2, 10.8, 15, 18.6, 22.2};
    std::copy(std::begin(tops), std::end(tops), e.Tops);
    for (int i = 0; i < 3; ++i) {
        // Gives QRLabelTitre1FR to QRLabelTitre3FR and the same for EN, the names printCertificate
        // fills.
        e.NomsFr[i] = QStringLiteral("QRLabelTitre%1FR").arg(i + 1);
        e.NomsEn[i] = QStringLiteral("QRLabelTitre%1EN").arg(i + 1);
    }
    e.SizeNom = 10;
    AjouterEnteteEcole(b, e);
    // Runs while the band holds nothing but the school header, so the labels added further down
    // keep their own alignment. A label that starts beyond 95, the middle, is set to the right
    // edge, the others to the left.
    for (TQRComponent* c : b->Components())
        if (auto* l = qobject_cast<TQRLabel*>(c))
            l->Alignment = l->Left > kLargeur / 2 ? taRightJustify : taLeftJustify;
    AjouterImage(b, QStringLiteral("LogoQRImage"), (kLargeur - 24) / 2, 0, 24);

    const auto centre = [b](const char* nom, double top, double size, bool gras) {
        return AjouterTexte(b, QLatin1String(nom), 0, top, kLargeur, {size, gras, taCenter});
    };
    centre("QRLabelTitre", 27, 26, true);
    centre("QRLabelAnneeScolaire", 39, 11, true);
    const char* rangees[3][2] = {{"QRLabelDecerneA", "QRLabelNomEleve"},
                                 {"QRLabelApresDecision", "QRLabelClasse"},
                                 {"QRLabelReuniLe", "QRLabelDateConseil"}};
    // The rows stand at 47, 54 and 61, and the label after them at 68 keeps the step of 7. A
    // caption ends at 88, where its value starts.
    for (int i = 0; i < 3; ++i) {
        AjouterTexte(b, QLatin1String(rangees[i][0]), 10, 47 + 7 * i, 78, {11, false, taLeftJustify});
        AjouterTexte(b, QLatin1String(rangees[i][1]), 88, 47 + 7 * i, 100, {12, true, taCenter});
    }
    centre("QRLabelAvec", 68, 11, false);
    centre("QRLabelMention", 74, 16, true);
    // The line of the average, the rank and the period: placed side by side, centred, when filled.
    const char* resultat[6] = {"QRLabelSuiteMoyenne", "QRLabelMoyenne", "QRLabelTitreRang",
                               "QRLabelRang",         "QRLabelObtenue", "QRLabelSession"};
    // The left edge 0 and the width 30 are provisional: printCertificate sets both from the texts.
    // The odd entries (average, rank, period) are the values and print bold, the captions between
    // them plain.
    for (int i = 0; i < 6; ++i) AjouterTexte(b, QLatin1String(resultat[i]), 0, kLigneResultat, 30, {11, i % 2 == 1, taLeftJustify});
    AjouterTexte(b, QStringLiteral("QRLabelFaitA"), kLargeur / 2, 93, kLargeur / 2, {10, false, taRightJustify});
    // Three equal columns of about 63.3, starting at 0, 63.3 and 126.7.
    for (int i = 0; i < 3; ++i)
        AjouterTexte(b, QStringLiteral("QRLabelSignature%1").arg(i + 1), i * kLargeur / 3, 101, kLargeur / 3, {10, true, taCenter});

    TQRBand* pied = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 5);
    AjouterTexte(pied, QStringLiteral("QRLabelProduit"), 0, 0.5, kLargeur, {7, false, taLeftJustify});
}

void TFormtEtatTableauHonneur::Affecter(const TCertificatTableauHonneur& c)
{
    // Everything is copied but the matricule, which the page does not show and the dialog uses for
    // the file name. A field added to the certificate must be copied here as well, or
    // printCertificate will not see it.
    CodeLangue = c.CodeLangue;
    AnneeScolaire = c.AnneeScolaire;
    NomEleve = c.NomEleve;
    NonCodeClasse = c.NonCodeClasse;
    Moyenne = c.Moyenne;
    Rang = c.Rang;
    VilleEtablissement = c.VilleEtablissement;
    DateSignature = c.DateSignature;
    DateConseilCLasse = c.DateConseilCLasse;
    SessionExamen = c.SessionExamen;
    TypeSession = c.TypeSession;
    MentionSpeciale = c.MentionSpeciale;
}

void TFormtEtatTableauHonneur::printCertificate()
{
    // The form is reused, so each label that depends on the student is written again, even with an
    // empty text: one skipped here would keep the words of the student before.
    TQuickRep* rep = QuickRep1;
    // A name the page does not have is passed over without an error, so a misspelt one shows only
    // as an unfilled label.
    const auto set = [rep](const QString& nom, const QString& texte) {
        if (auto* l = rep->Find<TQRLabel>(nom)) l->Caption = texte;
    };
    // Settings are asked for the certificate's own school year, with the text to use by default.
    const auto param = [this](const char* cle, const QString& defaut) {
        return TParametre::GetParamValueText(AnneeScolaire, QString::fromLatin1(cle), defaut);
    };
    const bool en = CodeLangue == QStringLiteral("EN");
    set(QStringLiteral("QRLabelProduit"), LIBELLE_PRODUIT_LISTES);
    set(QStringLiteral("QRLabelTitre1FR"), param("TALVEN_HEADER_TILTE_1_FR", QStringLiteral("REPUBLIQUE DU CAMEROUN")));
    set(QStringLiteral("QRLabelTitre2FR"), param("TALVEN_HEADER_TILTE_2_FR", QStringLiteral("Paix-Travail-Patrie")));
    set(QStringLiteral("QRLabelTitre3FR"), param("TALVEN_HEADER_TILTE_3_FR", QStringLiteral("MINISTERE DES ENSEIGNEMENTS SECONDAIRES")));
    set(QStringLiteral("QRLabelTitre1EN"), param("TALVEN_HEADER_TILTE_1_EN", QStringLiteral("REPUBLIC OF CAMEROON")));
    set(QStringLiteral("QRLabelTitre2EN"), param("TALVEN_HEADER_TILTE_2_EN", QStringLiteral("Peace-Work-Fatherland")));
    set(QStringLiteral("QRLabelTitre3EN"), param("TALVEN_HEADER_TILTE_3_EN", QStringLiteral("MINISTRY OF SECONDARY EDUCATION")));
    const auto label = [rep](const char* nom) { return rep->Find<TQRLabel>(QLatin1String(nom)); };
    // The logo and the school's names, mottos and addresses are filled by the routine shared with
    // the report cards, for the same year and language.
    InitBulletinGoldenHeader(false, rep->Find<TQRImage>(QStringLiteral("LogoQRImage")), label("QRLabelNomEtablissementFrancais"),
                             label("QRLabelNomEtablissementAnglais"), label("QRLabelDeviseFrancais"), label("QRLabelDeviseAnglais"),
                             label("QRLabelBoitePostaleTelephoneVilleFrancais"), label("QRLabelBoitePostaleTelephoneVilleAnglais"),
                             nullptr, AnneeScolaire, CodeLangue);

    set(QStringLiteral("QRLabelNomEleve"), NomEleve);
    set(QStringLiteral("QRLabelClasse"), NonCodeClasse);
    set(QStringLiteral("QRLabelDateConseil"), DateConseilCLasse);
    set(QStringLiteral("QRLabelMention"), MentionSpeciale);
    set(QStringLiteral("QRLabelMoyenne"), Moyenne);
    set(QStringLiteral("QRLabelRang"), Rang);
    set(QStringLiteral("QRLabelSession"), SessionExamen);

    // The language picks the default title of the head of the school, which a setting can replace:
    // by default the third signature reads "The Principal" in English and "Le Proviseur" in
    // French.
    const TLibelles l = Libelles(CodeLangue, TypeSession, AnneeScolaire, VilleEtablissement, DateSignature,
                                 param("TALVEN_CHIEF_QUALITY", en ? QStringLiteral("Principal") : QStringLiteral("Proviseur")));
    set(QStringLiteral("QRLabelTitre"), l.Titre);
    set(QStringLiteral("QRLabelAnneeScolaire"), l.Annee);
    set(QStringLiteral("QRLabelDecerneA"), l.DecerneA);
    set(QStringLiteral("QRLabelApresDecision"), l.Apres);
    set(QStringLiteral("QRLabelReuniLe"), l.Reuni);
    set(QStringLiteral("QRLabelAvec"), l.Avec);
    set(QStringLiteral("QRLabelSuiteMoyenne"), l.SuiteMoyenne);
    set(QStringLiteral("QRLabelTitreRang"), l.Rang);
    set(QStringLiteral("QRLabelObtenue"), l.Obtenue);
    set(QStringLiteral("QRLabelFaitA"), l.FaitA);
    set(QStringLiteral("QRLabelSignature1"), l.Signature1);
    set(QStringLiteral("QRLabelSignature2"), l.Signature2);
    set(QStringLiteral("QRLabelSignature3"), l.Signature3);

    // The line of the result: each part as wide as its text, the whole centred on the page.
    const char* parties[6] = {"QRLabelSuiteMoyenne", "QRLabelMoyenne", "QRLabelTitreRang", "QRLabelRang", "QRLabelObtenue", "QRLabelSession"};
    QVector<TQRLabel*> ligne;
    double total = 0;
    for (const char* p : parties) {
        TQRLabel* t = label(p);
        // Measured again for each certificate, so a line shrunk for one student does not affect
        // the next. The 0.8 leaves a little air around the text. The label is used without a test:
        // these six names must exist in the constructor.
        t->Width = QRMeasureText(t->Font, t->Caption, kLargeur, false).width() + 0.8;
        ligne << t;
        total += t->Width;
    }
    // Too long a line is scaled to the page, each part in proportion: a total of 200 gives a
    // factor of 0.95, and the line then starts at 0.
    if (total > kLargeur) {
        const double f = kLargeur / total;
        for (TQRLabel* t : ligne) t->Width *= f;
        total = kLargeur;
    }
    // A total of 150 starts at 20 and ends at 170, the same space left on both sides.
    double x = (kLargeur - total) / 2;
    for (TQRLabel* t : ligne) {
        t->Left = x;
        x += t->Width;
    }
}
