// The school header of every report-card layout that prints the school's logo, with a logo set and
// long names, in a French and an English class: read where the paper draws each glyph (GlyphesDessines),
// not only the page model's boxes.

#include "../marks/MarksFixture.h"

#include "CartesBulletin.h"
#include "GlyphesDessines.h"
#include "QuickRep.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UnitParametres.h"

#include <QImage>

#include <memory>
#include <optional>

namespace {

const QString kNomFr = QStringLiteral("Lycée Bilingue d'Application de Mvog-Betsi, Yaoundé");
const QString kNomEn = QStringLiteral("Government Bilingual High School of Mvog-Betsi, Mefou-Afamba Division");

// A logo of the school: dark, square, the whole of its box inked.
QImage Logo()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(20, 60, 140));
    return image;
}

struct CasCarte {
    const char* modele;
    int type;
    bool parTrimestres;
    bool evaluations;
    const char* nom;
    const char* appreciation;  // the appreciation cell of a subject line
};

const CasCarte kCartes[] = {
    {"Standard", CARTE_SEQUENCE, false, false, "Standard sequence", "QRLabelMentionMatiere"},
    {"Standard", CARTE_TRIMESTRE, false, false, "Standard term", "AppreciationMatiereQRLabel"},
    {"A4", CARTE_SEQUENCE, false, false, "A4 sequence", "MentionQRLabel"},
    {"A4", CARTE_TRIMESTRE, false, false, "A4 term", "AppreciationMatiereQRLabel"},
    {"Golden", CARTE_SEQUENCE, false, false, "Golden sequence", "QRLabelMentionMatiere"},
    {"Golden", CARTE_TRIMESTRE, false, false, "Golden term", "AppreciationMatiereQRLabel"},
    {"Golden", CARTE_TRIMESTRE, false, true, "Golden term with evaluations", "AppreciationMatiereQRLabel"},
    {"Golden", CARTE_ANNEE, false, false, "Golden annual", "AppreciationMatiereQRLabel"},
    {"Golden", CARTE_ANNEE, true, false, "Golden annual by terms", "AppreciationMatiereQRLabel"},
};

} // namespace

class CardHeaderLogo : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        AddSubject("6A", "MATH", 4);
        AddSubject("6A", "FRAN", 3);
        Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'Ngono', 'Paul'), ('PFRAN', 'Atangana', 'Marie')");
        Exec("INSERT INTO personnel(mat, civilite) VALUES('PMATH', 'Monsieur'), ('PFRAN', 'Madame')");
        for (const char* m : {"E1", "E2", "E3"}) AddStudent(QString::fromLatin1(m), "6A");
        // Six sequences of marks; "Very weak" and "Poor" among the English appreciations.
        Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
             "SELECT e.mat, m.matiere, s.n, CASE e.mat WHEN 'E1' THEN 3.5 WHEN 'E2' THEN 8 ELSE 14 END, '0', '1' "
             "FROM eleve e, classe_matiere m, (SELECT '1' n UNION SELECT '2' UNION SELECT '3' UNION SELECT '4' "
             "UNION SELECT '5' UNION SELECT '6') s");
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) SELECT eleve, `sequence`, AVG(note), '1' "
             "FROM notes_sequentielles GROUP BY eleve, `sequence`");
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) SELECT eleve, t.n, AVG(moyenne), '1' "
             "FROM moyenne_seq, (SELECT '1' n UNION SELECT '2' UNION SELECT '3') t GROUP BY eleve, t.n");
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT eleve, AVG(moyenne), '1' FROM moyenne_seq GROUP BY eleve");
        AddSetup("6A", "MATH", "1", {{"Devoir 1", 50}, {"Devoir 2", 50}});
        AddSetup("6A", "MATH", "2", {{"Composition", 100}});
        // The school: long names in both languages, accents and descenders, and its logo.
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr) VALUES('%1')").arg(QString(kNomFr).replace("'", "''")));
        SetParam("TALVEN_SCHOOL_NAME_EN", kNomEn);
        SetParam("TALVEN_SCHOOL_DEVISE_FR", QStringLiteral("Discipline - Travail - Réussite"));
        SetParam("TALVEN_SCHOOL_DEVISE_EN", QStringLiteral("Discipline - Hard work - Success"));
        SetParam("TALVEN_SCHOOL_POBOX", QStringLiteral("4032"));
        SetParam("TALVEN_SCHOOL_PHONE_NUMBER", QStringLiteral("699 12 34 56"));
        SetParam("TALVEN_SCHOOL_CITY", QStringLiteral("Yaoundé"));
        SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_TRIM);
        TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), Logo());
    }

    void Langue(const char* code)
    {
        Exec(QStringLiteral("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = '%1') WHERE code = '6A'").arg(code));
    }

    // A student's card of that layout, prepared as the print dialogs prepare it, with a photo.
    TQRPageModel Carte(const CasCarte& c, const char* matricule = "E1")
    {
        SetParam("REPORT_REPORT_TEMPLATE", QString::fromLatin1(c.modele));
        const int periode = c.type == CARTE_ANNEE ? -1 : 1;
        TContexteCarte ctx;
        EXPECT_TRUE(LireContexteCarte(ctx, "6A", c.type, periode, false, false, -1, c.parTrimestres).isEmpty());
        ctx.Stat = CalcStatBulletin("6A", c.type, periode, false, ctx.MoyenneAdmission);
        std::optional<TVueTrimestre> vue;
        if (c.type == CARTE_TRIMESTRE) vue.emplace(Year, 1, "6A");
        TLignesBulletinClasse lignes;
        lignes.Charger(c.type, periode, ctx.ParTrimestres, "6A", false, vue ? vue->Nom() : QString());
        std::unique_ptr<TMiseEnPage> carte;
        if (c.evaluations) {
            QStringList e1, e2;
            TCDevoir::LoadLisDevoirByCLasseSequence(&e1, Year, "6A", "1");
            TCDevoir::LoadLisDevoirByCLasseSequence(&e2, Year, "6A", "2");
            carte = CreerMiseEnPageEvaluations(ctx.Template, 1, QLatin1String(matricule), e1, e2);
        } else {
            carte = CreerMiseEnPage(ctx.Template, c.type, periode, ctx.ParTrimestres);
        }
        if (!carte) {
            ADD_FAILURE() << "no layout";
            return {};
        }
        std::unique_ptr<TCClasse> classe(TCClasse::FindByCode("6A", Year));
        std::unique_ptr<TCEleve> eleve(TCEleve::findByMatricule(QLatin1String(matricule)));
        if (!classe || !eleve) {
            ADD_FAILURE() << "no class or student";
            return {};
        }
        QImage photo(40, 48, QImage::Format_RGB32);
        photo.fill(QColor(90, 40, 20));
        eleve->SetPhoto(&photo);
        TClientDataSet d;
        lignes.Remplir(QLatin1String(matricule), &d);
        PreparerCarte(*carte, ctx, eleve.get(), classe.get(), QString(), &d);
        return carte->Rapport->Prepare();
    }
};

// The logo prints beside the header's texts: no glyph of any text of the card's first page under it
// (nor under the photo), each text of the header drawn inside its own box, and no two texts of the
// header touching each other (its lines stand apart, the A4 sequence card's 10-point ones too).
TEST_F(CardHeaderLogo, EveryLayoutDrawsItsHeaderBesideTheLogoAndItsLinesApart)
{
    for (const char* langue : {"FR", "EN"}) {
        Langue(langue);
        for (const CasCarte& c : kCartes) {
            SCOPED_TRACE(std::string(c.nom) + " " + langue);
            const TQRPageModel m = Carte(c);
            ASSERT_GE(m.PageCount(), 1);
            const TQRPreparedPage& page = m.Pages[0];
            const TQRPageItem* logo = page.Find(QStringLiteral("QRImageLogoEtablissement"));
            ASSERT_TRUE(logo);
            ASSERT_EQ(logo->Kind, TQRPageItem::ikImage) << "the logo prints";
            ASSERT_TRUE(page.Find(QStringLiteral("PhotoQRImage")));
            // The renderer cuts a text at its box: the texts whose boxes reach a picture, and those
            // of the header (level with the logo).
            QVector<TTexteDessine> textes, entete;
            for (const TQRPageItem& i : page.Items) {
                bool image = false;
                for (const TQRPageItem& j : page.Items) image = image || (j.Kind == TQRPageItem::ikImage && j.Rect.intersects(i.Rect));
                const bool enTete = i.Rect.top() < logo->Rect.bottom();
                if (i.Kind != TQRPageItem::ikText || i.Text.isEmpty() || !(image || enTete)) continue;
                const TTexteDessine t{&i, GlyphesDessines(i)};
                textes.append(t);
                if (enTete) entete.append(t);
            }
            EXPECT_EQ(GlyphesSousUneImage(textes, page).join('\n').toStdString(), "");
            ASSERT_GE(entete.size(), 10);
            EXPECT_EQ(GlyphesHorsDeLeurBoite(entete).join('\n').toStdString(), "");
            EXPECT_EQ(TextesQuiSeTouchent(entete, 0.15).join('\n').toStdString(), "");
            // Both names print, whole or marked as cut.
            for (const char* nom : {"QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais"}) {
                const TQRPageItem* n = page.Find(QLatin1String(nom));
                ASSERT_TRUE(n) << nom;
                const QString attendu = QLatin1String(nom).endsWith(QLatin1String("Francais")) ? kNomFr : kNomEn;
                if (n->Text != attendu) {
                    EXPECT_TRUE(n->Text.endsWith(QChar(0x2026))) << n->Text.toStdString();
                    EXPECT_TRUE(attendu.startsWith(n->Text.chopped(1))) << n->Text.toStdString();
                }
            }
        }
    }
}

// The appreciation of each subject line keeps clear of the rules of its cell, its first letter too
// ("Very weak", "Poor", "Insuffisant"), with the teachers' names shown, in both languages.
TEST_F(CardHeaderLogo, TheAppreciationOfASubjectLineKeepsClearOfItsCellsRules)
{
    SetParam("REPORT_DISPLAY_LECTURER_NAME_ON_REPORT", "1");
    for (const char* langue : {"EN", "FR"}) {
        Langue(langue);
        for (const CasCarte& c : kCartes)
            for (const char* matricule : {"E1", "E2"}) {
                SCOPED_TRACE(std::string(c.nom) + " " + langue + " " + matricule);
                const TQRPageModel m = Carte(c, matricule);
                ASSERT_GE(m.PageCount(), 1);
                int lignes = 0;
                for (const TQRPreparedPage& page : m.Pages) {
                    QVector<TTexteDessine> appreciations;
                    for (const TQRPageItem& i : page.Items)
                        if (i.Name == QLatin1String(c.appreciation) && !i.Text.isEmpty()) appreciations.append({&i, GlyphesDessines(i)});
                    lignes += appreciations.size();
                    EXPECT_EQ(GlyphesBarres(appreciations, page, 0.15).join('\n').toStdString(), "");
                }
                EXPECT_EQ(lignes, 2) << "one appreciation a subject";
            }
    }
}
