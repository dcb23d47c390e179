// The class list and the subject list printed from the main menu: every code and label as long as
// its column holds prints inside its cell by the house's fitting rule (smaller down to 6 points,
// then on two lines, the line growing for them, else cut with "…"), as the page model and the
// drawn glyphs show it.

#include "ResultsFixture.h"

#include "EnteteListe.h"
#include "GlyphesDessines.h"
#include "TextesIlliblesOuBarres.h"
#include "imp_listclasseU.h"
#include "imp_listmatiere.h"

namespace {

class StructureLists : public ResultsTest {};

// A value that the paper shows whole (whole: every time), else cut with "…" after a head of it.
QString Faute(const TQRPageItem* item, const QString& valeur, bool entiere)
{
    if (!item) return QStringLiteral("%1 : non imprimé").arg(valeur);
    if (item->Text == valeur) return QString();
    if (!entiere && item->Text.endsWith(QChar(0x2026)) && item->Text.size() > 1 && valeur.startsWith(item->Text.chopped(1)))
        return QString();
    return QStringLiteral("%1 imprimé « %2 »").arg(valeur, item->Text);
}

} // namespace

TEST_F(StructureLists, EveryCodeAndLabelAsLongAsItsColumnHoldsPrintsInsideItsCell)
{
    // Class codes of 15 characters, labels of 40, level codes of 10; subject codes of 40, labels of
    // 40: each at the limit of its column, in plain characters and in the widest letter.
    const QString code = QStringLiteral("TLE-C-BILING-01"), codeLarge = QString(15, QLatin1Char('W'));
    const QString libelle = QStringLiteral("Terminale C bilingue, groupe du matin 01"), libelleLarge = QString(40, QLatin1Char('W'));
    const QString niveau = QStringLiteral("TLE-BIL-CD"), niveauLarge = QString(10, QLatin1Char('W'));
    const QString matiere = QStringLiteral("EDUCATION-CITOYENNETE-MORALE-BILINGUE-01"), matiereLarge = QString(40, QLatin1Char('W'));
    const QString intitule = QStringLiteral("Éducation à la citoyenneté et la morale."), intituleLarge = QString(40, QLatin1Char('M'));
    for (const QString& s : {libelle, libelleLarge, matiere, matiereLarge, intitule, intituleLarge}) ASSERT_EQ(s.size(), 40);
    ASSERT_EQ(code.size(), 15);
    ASSERT_EQ(niveau.size(), 10);
    AddLevel(niveau, QStringLiteral("Terminale"), 1);
    AddLevel(niveauLarge, QStringLiteral("Terminale W"), 2);
    AddClass(code, niveau, QStringLiteral("FR"), libelle);
    AddClass(codeLarge, niveauLarge, QStringLiteral("FR"), libelleLarge);
    AddClass(QStringLiteral("6A"), niveau, QStringLiteral("FR"), QStringLiteral("Sixième A"));
    AddStudent(QStringLiteral("E1"), QStringLiteral("Abena"), QStringLiteral("Luc"), code);
    Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES('%1', '%2'), ('%3', '%4'), ('MATH', 'Mathématiques')")
             .arg(matiere, intitule, matiereLarge, intituleLarge));

    struct Attendu {
        const char* champ;
        QString valeur;
        bool entiere;  // plain characters: whole, smaller or on two lines
    };
    const auto verifier = [](TQuickRep* rep, const QVector<Attendu>& attendus, const char* ligne) {
        const TQRPageModel m = rep->Prepare();
        ASSERT_EQ(m.PageCount(), 1);
        const TQRPreparedPage& page = m.Pages[0];
        EXPECT_EQ(TextesIlliblesOuBarres(page), QStringList());
        QVector<TTexteDessine> entiers;
        for (const TTexteDessine& t : GlyphesDessines(page))
            if (!t.Item->Text.endsWith(QChar(0x2026))) entiers << t;
        EXPECT_EQ(GlyphesHorsDeLeurBoite(entiers), QStringList());
        QStringList fautes;
        for (const Attendu& a : attendus) {
            const TQRPageItem* trouve = nullptr;
            for (const TQRPageItem* i : page.FindAll(QLatin1String(a.champ)))
                if (i->Text == a.valeur || (i->Text.endsWith(QChar(0x2026)) && a.valeur.startsWith(i->Text.chopped(1)))) trouve = i;
            const QString f = Faute(trouve, a.valeur, a.entiere);
            if (!f.isEmpty()) fautes << f;
        }
        EXPECT_EQ(fautes, QStringList());
        // A line of short texts keeps its height; the others grow for two lines.
        bool courte = false;
        for (const TQRPageItem* c : page.FindAll(QLatin1String(ligne))) courte = courte || std::abs(c->Rect.height() - 5) < 1e-9;
        EXPECT_TRUE(courte);
    };

    {
        SCOPED_TRACE("classes");
        Timp_listclasse f;
        f.Entete.Remplir(Year);
        f.SetDataSet(OuvrirDonneesListe(Timp_listclasse::Statement));
        verifier(f.QuickRep1,
                 {{"QRDBText1", code, true},
                  {"QRDBText1", codeLarge, false},
                  {"QRDBText2", libelle, true},
                  {"QRDBText2", libelleLarge, false},
                  {"QRDBText3", niveau, true},
                  {"QRDBText3", niveauLarge, false}},
                 "QRShapeCadre1");
    }
    {
        SCOPED_TRACE("subjects");
        Timp_listematiere f;
        f.Entete.Remplir(Year);
        f.SetDataSet(OuvrirDonneesListe(Timp_listematiere::Statement));
        verifier(f.QuickRep1,
                 {{"QRDBText1", matiere, true},
                  {"QRDBText1", matiereLarge, false},
                  {"QRDBText2", intitule, true},
                  {"QRDBText2", intituleLarge, false}},
                 "QRShapeCadre1");
    }
}
