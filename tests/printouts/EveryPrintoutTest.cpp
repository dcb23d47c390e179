// Every printout of the program at once, with every text a user sets at its worst: an 81-character
// French and a 69-character English school name, long mottos and head's title, a 119-character
// student name, long subject and teacher names, a typed addressee and title, staff departments,
// functions, grades and specialities and exam and series names as long as their columns allow, a
// logo and photos. Each page is read as the paper shows it (GlyphesDessines): no text runs past its
// box unless it is marked cut ("…"), no glyph lies under a picture, none past the page's margins.
//
// A printout is one row of Imprimes(): its family, a name and the routine that prepares its pages as
// its menu does. Each family is a test of its own, so that they run side by side.

#include "../results/MarksPrintsFixture.h"

#include "UniteFonctionReport.h"

#include "BPedagogiqueU.h"
#include "BilanDisciplinaireU.h"
#include "CriterImpressionListepersonnelU.h"
#include "DonneesBilanPedagogique.h"
#include "DonneesStatistiques.h"
#include "DonneesTableauHonneur.h"
#include "NombreEleveBoursierU.h"
#include "PropositionDeBourseU.h"
#include "RechercheDesDoublonsU.h"
#include "ReportCardsMenu.h"
#include "ResultatEleveU.h"
#include "SelectClasseBulletinEvaluation.h"
#include "StatistiquesU.h"
#include "StructureMenu.h"
#include "UnitBordoreauDiscipline.h"
#include "UnitClasseSerie.h"
#include "UnitEtatTableauHonneur.h"
#include "UnitParamEtatSaisieNote.h"
#include "UnitParamImpressionPVEvaluation.h"
#include "UnitParamImprimeCandidatExamen.h"
#include "UnitSelectSession.h"
#include "CarteScolaireStandardU.h"
#include "DisciplineMenu.h"
#include "CartesBulletin.h"
#include "CertificatDeScolariteU.h"
#include "DemandeTransfert.h"
#include "DemandeTransfertElt.h"
#include "Dialogs.h"
#include "DonneesNotesClasse.h"
#include "EnteteDepuisConfiguration.h"
#include "GlyphesDessines.h"
#include "ImprimCDU.h"
#include "ImprimePV.h"
#include "JournalU.h"
#include "MinutesMenu.h"
#include "ObjectLists.h"
#include "ParamBordereauNoteU.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "SelectEleve.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteImprimeJournal.h"
#include "UniteImprimeNoteTouteLesSequences.h"
#include "USelectExclusion.h"
#include "UnitCriteImpressionListeDesELeves.h"
#include "UnitParametres.h"
#include "imp_note_matiereU.h"
#include "selectcls_bulU.h"
#include "selectelv_bul_evaluationU.h"
#include "selectperiodeclsU.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

// The length of these texts is what the test relies on, so SetUp asserts it: with a space between
// them, the student's two names make 119 characters and the teacher's 56 (27 + 1 + 28, the lone
// "I" at the end included). Reword one and its count in SetUp has to be met again, or the tests of
// the fixture stop there before a page is drawn.
const QString kNomFr = QStringLiteral("Lycée Bilingue de Mvog-Betsi, Région du Centre, Département de la Méfou-et-Afamba");
const QString kNomEn = QStringLiteral("Government Bilingual High School of Mvog-Betsi, Mefou-Afamba Division");
const QString kNomEleve = QStringLiteral("Mbarga-Ondoua Essomba Nkoulou Abessolo Tchakounté Ebogo Mvé");
const QString kPrenomEleve = QStringLiteral("Marie-Thérèse Gwladys Christelle Ngo Bikoko Épouse Atangana");
const QString kNomProf = QStringLiteral("Nkoulou-Abessolo Tchakounté");
const QString kPrenomProf = QStringLiteral("Jean-Baptiste Emmanuel Guy I");
const QString kMatiere = QStringLiteral("Éducation à la citoyenneté et la morale.");
const QString kDepartement = QStringLiteral("Histoire-géographie et éducation civique");
// Breaks off in mid-sentence because it is built to 120 characters, the count SetUp asserts;
// completing the phrase would break that assertion.
const QString kFonction = QStringLiteral("Chef du service des activités post et périscolaires, animateur pédagogique du département "
                                         "des sciences humaines et de la");
const QString kGrade = QStringLiteral("Prof. de lycée d'enseignement général A2");
const QString kSpecialite = QStringLiteral("Histoire-géographie et éducation à la citoyenneté.");
const QString kExamen = QStringLiteral("BACCALAURÉAT DE L'ENSEIGNEMENT SECONDAIRE GÉNÉRAL, SÉRIE A-4");
const QString kSerie = QStringLiteral("A4 ALLEMAND - LANGUES VIVANTES, LETTRES ET SCIENCES HUMAINES");
// A title typed in a print dialog, longer than any line of the page.
const QString kTitre = QStringLiteral("Résultats du premier trimestre de l'année scolaire, classes de Sixième et de Form 1, "
                                      "établis pour le conseil de classe et le conseil d'établissement");
const QString kDestinataire = QStringLiteral("Monsieur le Proviseur du Lycée Classique et Moderne de Mbalmayo");

// A dark picture, the whole of its box inked.
QImage Image(QColor couleur, int l = 64, int h = 64)
{
    // RGB32 carries no transparency, so a filled picture is opaque over its whole surface. With no
    // blank border to hide in, a glyph that touches the picture's box does touch ink.
    QImage image(l, h, QImage::Format_RGB32);
    image.fill(couleur);
    return image;
}

// Writes the picture in the given format to memory and returns it as an SQL hexadecimal literal,
// X'...', ready to be put in a statement as it is. Don't pass the result through Quote: the
// literal brings its own apostrophes.
QString Hex(const QImage& image, const char* format)
{
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(octets.toHex()));
}

// Returns the text as an SQL string literal, its own apostrophes doubled: lycée d'enseignement
// becomes 'lycée d''enseignement'. The enclosing quotes are part of the result, so the statements
// that use it leave their place markers bare (%1, not '%1').
QString Quote(QString s)
{
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The pages of a printout and the paper's part its margins leave.
struct TImprime {
    // What Verifier reads once the form and its report may be gone. A routine that can't prepare
    // its printout returns an empty value, which the check for at least one page then turns into a
    // failure named after the printout.
    TQRPageModel Pages;
    QRectF Zone;  // mm from the paper's top-left corner
};

// The margins are taken off the paper's size, in millimetres. On a sheet of 210 × 297 with four
// margins of 10, the result starts at (10, 10) and measures 190 × 277.
QRectF Zone(const TQuickRep& rep)
{
    const QSizeF papier = rep.Page.PaperSizeMm();
    return QRectF(rep.Page.LeftMargin, rep.Page.TopMargin, papier.width() - rep.Page.LeftMargin - rep.Page.RightMargin,
                  papier.height() - rep.Page.TopMargin - rep.Page.BottomMargin);
}

// The braces fix the order of evaluation: the report is prepared first, then its margins are read,
// so a change the preparation makes to the page is seen. Several callers pass the report of a form
// local to them; everything needed later has to be in the returned value.
TImprime Imprimer(TQuickRep* rep)
{
    return {rep->Prepare(), Zone(*rep)};
}

// What a page shows wrongly, one line per fault.
QStringList Fautes(const TQRPreparedPage& page, const QRectF& zone)
{
    // In millimetres, as the zone is: ink 0.05 past a margin is let through, ink 0.2 past it is a
    // fault. It absorbs rounding in the glyph rectangles.
    constexpr double tolerance = 0.1;
    // Three checks share this one reading of the page. They differ in which texts they take: the
    // box check leaves out those marked as cut, the picture check and the margin check below keep
    // them.
    const QVector<TTexteDessine> textes = GlyphesDessines(page);
    QVector<TTexteDessine> entiers;  // the texts not marked as cut
    // The mark is the single character U+2026; a text that ends in three separate full stops still
    // counts as whole and must fit its box.
    for (const TTexteDessine& t : textes)
        if (!t.Item->Text.endsWith(QChar(0x2026))) entiers << t;
    // The picture check is given the full list on purpose: being shortened excuses a text from
    // showing whole, not from lying under a logo or a photo.
    QStringList fautes = GlyphesHorsDeLeurBoite(entiers) + GlyphesSousUneImage(textes, page);
    // Widens the zone on its four sides: with a left margin at 10 and a right one at 200, glyphs
    // may reach from 9.9 to 200.1.
    const QRectF dedans = zone.adjusted(-tolerance, -tolerance, tolerance, tolerance);
    for (const TTexteDessine& t : textes) {
        // Gathers the rectangles of the glyphs that leave the zone, so that a text gives one fault
        // line however many of its letters run out. A null rectangle fails contains() too, but
        // uniting it changes nothing, so a glyph without extent doesn't make a fault by itself.
        QRectF hors;
        for (const QRectF& g : t.Glyphes)
            if (!dedans.contains(g)) hors |= g;
        if (!hors.isNull())
            fautes << QStringLiteral("%1 « %2 » : encre [%3 ; %4 - %5 ; %6 mm] hors des marges de la page")
                          .arg(t.Item->Name, t.Item->Text)
                          .arg(hors.left(), 0, 'f', 2)
                          .arg(hors.top(), 0, 'f', 2)
                          .arg(hors.right(), 0, 'f', 2)
                          .arg(hors.bottom(), 0, 'f', 2);
    }
    return fautes;
}

} // namespace

// Sets up a small school whose texts are as long as they can be, then offers one routine per kind
// of printout, each returning the pages with the zone inside the margins. The routines are public
// because the rows of Imprimes() call them from outside, on the fixture of the running test. They
// read what SetUp stored, so a row changed there can empty a printout here.
class EveryPrintout : public MarksPrintsTest {
protected:
    // Fills the database from the school outwards: classes, people, marks, staff details, exams,
    // sanctions, journal, then the school's own texts. Several statements select from the rows of
    // earlier ones (absences, averages, assignment marks, candidates), so the order matters: moved
    // up, such a statement would insert nothing and raise no error.
    void SetUp() override
    {
        MarksPrintsTest::SetUp();
        Session().Annee = Year;
        // Lengths are counted in UTF-16 units, so an accented letter such as "é" counts for one,
        // not for its two bytes in UTF-8. A failed ASSERT leaves SetUp, and GoogleTest then skips
        // the test's body.
        ASSERT_EQ(kNomFr.size(), 81);
        ASSERT_EQ(kNomEn.size(), 69);
        ASSERT_EQ((kNomEleve + QLatin1Char(' ') + kPrenomEleve).size(), 119);
        ASSERT_EQ((kNomProf + QLatin1Char(' ') + kPrenomProf).size(), 56);
        ASSERT_EQ(kDepartement.size(), 40);
        ASSERT_EQ(kFonction.size(), 120);
        ASSERT_EQ(kGrade.size(), 40);
        ASSERT_EQ(kSpecialite.size(), 50);
        ASSERT_EQ(kExamen.size(), 60);
        ASSERT_EQ(kSerie.size(), 60);
        // A French class and an English one, each with its students: the first one of the worst name.
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min, moyenne_min_admi, absence_max) "
             "VALUES('N6', 'Sixième', 1, 1, 8, 10, 20), ('F1', 'Form 1', 1, 2, 8, 10, 20)");
        Exec("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('6A', 'Sixième A', 'N6', 3, 1), "
             "('F1A', 'Form 1 A', 'F1', 3, 2)");
        // The long subject goes with the teacher of the long name (PECM) and is taught in both
        // classes, so one line of a card or a sheet has to hold both worst texts. MATH and its
        // teacher give an ordinary line beside it.
        Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES('ECM', %1), ('MATH', 'Mathématiques')").arg(Quote(kMatiere)));
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('PECM', %1, %2), ('PMATH', 'Ngono', 'Paul')")
                 .arg(Quote(kNomProf), Quote(kPrenomProf)));
        Exec("INSERT INTO personnel(mat, civilite) VALUES('PECM', 'Monsieur'), ('PMATH', 'Madame')");
        Exec("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) VALUES('6A', 'ECM', 4, 1, 'PECM'), "
             "('6A', 'MATH', 3, 1, 'PMATH'), ('F1A', 'ECM', 4, 1, 'PECM'), ('F1A', 'MATH', 3, 1, 'PMATH')");
        const QString photo = Hex(Image(QColor(90, 40, 20), 40, 48), "BMP");
        int n = 0;
        // Creates 6A1, 6A2, F1A1 and F1A2. The four share one name, one pair of parents and one
        // photo, so the number alone tells them apart; that also gives the duplicates' printout
        // something to find. The counter n makes the first student of each class "F" and the
        // second "M".
        for (const char* classe : {"6A", "F1A"})
            for (const char* m : {"1", "2"}) {
                const QString mat = QLatin1String(classe) + QLatin1String(m);
                Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, tel) VALUES('%1', %2, %3, '699 12 34 56')")
                         .arg(mat, Quote(kNomEleve), Quote(kPrenomEleve)));
                // The date of birth is counted back from today, so the students are 14 whatever
                // day the tests run, which keeps them within the ages 5 to 30 set in the school's
                // configuration below.
                Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, exclu, en_regle, sexe, redoublant, enregistre_par, pere, mere, "
                                    "dnais, lnais) VALUES('%1', '%2', '0', '1', '%3', '0', 'admin', %4, %5, "
                                    "DATE_SUB(CURDATE(), INTERVAL 14 YEAR), %6)")
                         .arg(mat, QLatin1String(classe), ++n % 2 ? QStringLiteral("F") : QStringLiteral("M"),
                              Quote(QStringLiteral("Essomba Nkoulou Abessolo Jean-Pierre Emmanuel")),
                              Quote(QStringLiteral("Ngo Bikoko Marie-Madeleine Christelle Épouse Essomba")),
                              Quote(QStringLiteral("Sangmélima-Ville (Dja-et-Lobo), Région du Sud"))));
                Exec(QStringLiteral("INSERT INTO photos(matricule, photo) VALUES('%1', %2)").arg(mat, photo));
            }
        Exec("UPDATE personne SET typ = 'personnel' WHERE mat IN ('PECM', 'PMATH')");
        // Twelve unjustified hours in sequence 1 for each student: enough to print in the absence
        // columns, yet under the absence_max of 20 both levels were given.
        Exec("INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) SELECT mat, '1', 12, 0 FROM eleve");
        // Six sequences of marks, their averages and ranks.
        Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
             "SELECT e.mat, m.matiere, s.n, CASE WHEN e.mat LIKE '%1' THEN 3.5 ELSE 14 END, '0', '1' "
             "FROM eleve e JOIN classe_matiere m ON m.classe = e.idclasse, (SELECT '1' n UNION SELECT '2' UNION SELECT '3' "
             "UNION SELECT '4' UNION SELECT '5' UNION SELECT '6') s");
        // The marks above depend on the student's number: those ending in 1 (in that statement
        // '%1' is SQL's wildcard, as no arg() runs on it) have 3.5 throughout, the others 14. So a
        // plain AVG is right whatever the coefficients, 3.5 or 14. Each class then has one student
        // under both limits of its level (8 and 10) and one above. Marks that differ between
        // subjects would need a weighted average here.
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) SELECT eleve, `sequence`, AVG(note), '1' "
             "FROM notes_sequentielles GROUP BY eleve, `sequence`");
        // Crosses every sequence with the three terms, so each term gets the average of the six
        // sequences and not of its own two. The results agree only because a student's marks don't
        // vary: 6A2 has 14 in each sequence, in each term and for the year.
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) SELECT eleve, t.n, AVG(moyenne), '1' "
             "FROM moyenne_seq, (SELECT '1' n UNION SELECT '2' UNION SELECT '3') t GROUP BY eleve, t.n");
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT eleve, AVG(moyenne), '1' FROM moyenne_seq GROUP BY eleve");
        // Sequence 1 has two assignments of 50 and sequence 2 a single one of 100, so the weights
        // add up to 100 both times. Term 1 thus shows cards with two evaluations beside one. MATH
        // gets no set-up.
        for (const char* classe : {"6A", "F1A"}) {
            AddSetup(QLatin1String(classe), QStringLiteral("ECM"), QStringLiteral("1"),
                     {{QStringLiteral("Devoir surveillé de citoyenneté et de morale"), 50}, {QStringLiteral("Exposé"), 50}});
            AddSetup(QLatin1String(classe), QStringLiteral("ECM"), QStringLiteral("2"), {{QStringLiteral("Composition"), 100}});
        }
        // Joins the students to the assignments set up for their class: 12.5 for both assignments
        // of sequence 1 and for the one of sequence 2. It must follow AddSetup, whose rows give
        // the ids and weights.
        Exec("INSERT INTO note(eleve, note, id_proportion, proportion) SELECT e.mat, 12.5, pd.id, pd.proportion FROM eleve e "
             "JOIN config_nb_devoir_seq c ON c.classe = e.idclasse JOIN proportion_devoirs pd ON pd.idconfig = c.id");
        // Makes the teacher of the long name head of both classes, so that the name also has to
        // fit where a printout shows the class's head teacher.
        Exec("UPDATE classe SET prof_titulaire = 'PECM'");
        // The printouts below are opened by the name of their menu item, from the menus of several
        // modules; their forms are registered here, ahead of the first item opened.
        RegisterMinutesForms();
        RegisterDisciplineForms();
        RegisterStructureForms();
        RegisterReportCardsForms();
        // The staff at their longest: department, function, grade and speciality as long as their
        // columns allow, a professional number, a long service.
        Exec(QStringLiteral("INSERT INTO departement(num, nom) VALUES(1, %1)").arg(Quote(kDepartement)));
        Exec(QStringLiteral("INSERT INTO fonction(id, code, nom) VALUES(1, 'APDSH', %1)").arg(Quote(kFonction)));
        // The one text fills both the code and the title, so either column brings 40 characters to
        // the page.
        Exec(QStringLiteral("INSERT INTO grade(id, code, intitule) VALUES(1, %1, %1)").arg(Quote(kGrade)));
        // Without a WHERE clause: both teachers get the long details, so the staff lists show two
        // tall or cut rows one under the other and not a single one.
        Exec(QStringLiteral("UPDATE personnel SET dept = 1, id_fonction = 1, id_grade = 1, spec = %1, stat = 'Fonctionnaire', "
                            "matricule_professionnel = 'AB123456', date_entree_administration = '1999-09-01'")
                 .arg(Quote(kSpecialite)));
        Exec("UPDATE personne SET tel = '699 12 34 56 / 677 65 43 21' WHERE mat IN ('PECM', 'PMATH')");
        // The exams: the BEPC ends the French level, an exam of the longest name the English one;
        // every student a candidate.
        Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES(1, 'BEPC'), (2, %1)").arg(Quote(kExamen)));
        Exec(QStringLiteral("INSERT INTO series(num, nom) VALUES(1, 'ALL'), (2, %1)").arg(Quote(kSerie)));
        Exec("INSERT INTO examens_series(num_examen, num_serie) VALUES(1, 1), (2, 2)");
        // Ties each level to its exam, N6 to the BEPC and F1 to the one of the long name. The
        // candidates inserted below follow the same split by class, and the two must stay in
        // agreement.
        Exec("UPDATE niveau SET examen = IF(code = 'N6', 1, 2)");
        // Brings the national number to 40 characters and keeps it different for each student:
        // "CM-6A1-2012-" has 12, so 28 digits are added; "CM-F1A1-2012-" has 13 and gets 27.
        Exec("UPDATE eleve SET mat_nationnal = RPAD(CONCAT('CM-', mat, '-2012-'), 40, '0123456789')");
        // The two exams differ in their optional papers: the candidates of 6A have one and an
        // empty second, those of F1A have two, so both a blank and a filled column are drawn.
        Exec("INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps, epreuve_facultative1, epreuve_facultative2) "
             "SELECT mat, IF(idclasse = '6A', 1, 2), IF(idclasse = '6A', 1, 2), 'A', IF(idclasse = '6A', 'DES', 'D'), "
             "IF(idclasse = '6A', '', 'P') FROM eleve");
        // One row at least for each discipline printout, in sequence 1, the one their dialogs
        // pick: a council and a temporary exclusion of three days for 6A1, a consigne for 6A2, a
        // definitive exclusion for F1A2. Move one to another sequence and the list that expects it
        // has nobody to show.
        Exec("INSERT INTO sanction(typ, eleve, `sequence`, nbjours) VALUES('Conseil de discipline', '6A1', '1', 0), "
             "('Exclusion temporaire', '6A1', '1', 3), ('Consigne', '6A2', '1', 4), ('Exclusion définitive', 'F1A2', '1', -1)");
        // A journal row of a user of a long name, its event told at length.
        Exec("INSERT INTO utilisateur (login, pass, etat, nom) VALUES ('secretariat', SHA1('s'), '1', "
             "'Ngo Bikoko Épouse Atangana Marie-Madeleine Christelle, Secrétaire principale')");
        // arg() replaces a percent sign followed by a digit, so the %Y, %m and %d of the date
        // format reach the database untouched. The date is today's, written with slashes.
        Exec(QStringLiteral("INSERT INTO journal (poste, utilisateur, date, heure, operation, domaine, libelle) VALUES "
                            "('PC-SECRETARIAT-PRINCIPAL-192.168.100.254', 'secretariat', DATE_FORMAT(CURDATE(), '%Y/%m/%d'), '09:15', "
                            "'Modification', 'Gestion des eleves', %1)")
                 .arg(Quote(QStringLiteral("Modification de l'élève ") + kNomEleve + QLatin1Char(' ') + kPrenomEleve +
                            QStringLiteral(" de la classe Sixième A : ") + kNomFr)));
        // The school: its names, mottos, head and places at their longest, its logo.
        const QImage logo = Image(QColor(20, 60, 140));
        // Much of the school's identity is stored twice, in this table and in the parameters
        // written below (English name, mottos, postal box, telephone, head's title). Change a text
        // in both places, or printouts that read different sources will show different schools.
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr, nom_en, devise_fr, devise_en, boite_postale, telephone, ville, "
                            "prefixe_region, region, prefixe_departement, departement, localisation, prefixe_qualite_responsable, "
                            "qualite_responsable, logo, age_min, age_max, code_etablissement, code_centre) VALUES(%1, %2, %3, %4, '4032 Yaoundé Messa', "
                            "'699 12 34 56 / 677 65 43 21', 'Mvog-Betsi', 'du', 'Centre', 'de la', 'Méfou-et-Afamba', "
                            "'Mvog-Betsi', 'La', %5, %6, 5, 30, 'LBMB12345', 'CE0123456')")
                 .arg(Quote(kNomFr), Quote(kNomEn), Quote(Devise(false)), Quote(Devise(true)), Quote(Qualite()), Hex(logo, "BMP")));
        const struct {
            const char* cle;
            QString valeur;
        } parametres[] = {{"TALVEN_SCHOOL_NAME_EN", kNomEn},
                          {"TALVEN_SCHOOL_DEVISE_FR", Devise(false)},
                          {"TALVEN_SCHOOL_DEVISE_EN", Devise(true)},
                          {"TALVEN_SCHOOL_POBOX", QStringLiteral("4032 Yaoundé Messa")},
                          {"TALVEN_SCHOOL_PHONE_NUMBER", QStringLiteral("699 12 34 56 / 677 65 43 21")},
                          {"TALVEN_SCHOOL_CITY", QStringLiteral("Mvog-Betsi")},
                          {"TALVEN_SCHOOL_LOCATION", QStringLiteral("Mvog-Betsi")},
                          {"TALVEN_SCHOOL_REGION_PREFIX", QStringLiteral("du")},
                          {"TALVEN_SCHOOL_REGION_FR", QStringLiteral("Centre")},
                          {"TALVEN_SCHOOL_DIVISION_PREFIX", QStringLiteral("de la")},
                          {"TALVEN_CHIEF_CIVILITY", QStringLiteral("Madame")},
                          {"TALVEN_CHIEF_NAME", QStringLiteral("Ngo Bikoko Épouse Atangana Marie-Madeleine Christelle")},
                          {"TALVEN_CHIEF_QUALITY_PREFIX", QStringLiteral("La")},
                          {"TALVEN_CHIEF_QUALITY", Qualite()},
                          {"REPORT_DISPLAY_LECTURER_NAME_ON_REPORT", QStringLiteral("1")},
                          {"REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", METHODE_MOYENNE_TRIM}};
        // Goes through EcrireParametre, which replaces a value already there; the logo follows by
        // TParametre::Update because it is a picture and not a text.
        for (const auto& p : parametres) EcrireParametre(QLatin1String(p.cle), p.valeur);
        TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), logo);
    }

    void EcrireParametre(const QString& nom, const QString& valeur)
    {
        // REPLACE overwrites the row that has the same key, so a parameter can be set again during
        // a test: Carte and LotDeBulletins change the card's template this way from one printout
        // to the next. Columns not listed here go back to their defaults.
        Exec(QStringLiteral("REPLACE INTO parametres(nom, valeur_text, type_param) VALUES(%1, %2, 'LOV')").arg(Quote(nom), Quote(valeur)));
    }
    // A set-up of the class's subject in a sequence with its assignments (title, weight).
    void AddSetup(const QString& classe, const QString& matiere, const QString& sequence, const QVector<QPair<QString, double>>& devoirs)
    {
        // The number of assignments is taken from the list, so it agrees with the rows inserted
        // below.
        Exec(QStringLiteral("INSERT INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES('%1', '%2', '%3', %4)")
                 .arg(classe, matiere, sequence)
                 .arg(devoirs.size()));
        // The assignment finds its set-up's id by class, subject and sequence, hence the set-up is
        // inserted first. Call this once per such triple: with two set-ups for the same one, the
        // SELECT would give the assignment to both.
        for (const auto& [titre, poids] : devoirs)
            Exec(QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) SELECT %1, %2, id FROM config_nb_devoir_seq "
                                "WHERE classe = '%3' AND matiere = '%4' AND `sequence` = '%5'")
                     .arg(Quote(titre))
                     .arg(poids)
                     .arg(classe, matiere, sequence));
    }

    static QString Devise(bool anglais)
    {
        return anglais ? QStringLiteral("Discipline - Hard work - Success - Solidarity - Excellence - Patriotism")
                       : QStringLiteral("Discipline - Travail - Réussite - Solidarité - Excellence - Patriotisme");
    }
    static QString Qualite() { return QStringLiteral("Directrice des Études, Proviseure par intérim"); }

public:
    // A student's report card of a layout, prepared as the print dialogs prepare it, with a photo.
    TImprime Carte(const QString& classe, const char* modele, int type, bool parTrimestres, bool evaluations)
    {
        // Written before the context is read, since the layout built below is the one the context
        // names (ctx.Template).
        EcrireParametre("REPORT_REPORT_TEMPLATE", QLatin1String(modele));
        // Sequence 1 or term 1 according to the type; the year has no number and takes -1.
        const int periode = type == CARTE_ANNEE ? -1 : 1;
        // The class's first student, "6A" giving "6A1": the one with 3.5 everywhere, so the card
        // is one of a student under the level's limits.
        const QString matricule = classe + QLatin1Char('1');
        TContexteCarte ctx;
        // An empty text means the context was read; otherwise the text says why not, and the
        // failed comparison prints it.
        EXPECT_EQ(LireContexteCarte(ctx, classe, type, periode, false, false, -1, parTrimestres), QString());
        // Needs the admission average of the context, so it can't move above the reading.
        ctx.Stat = CalcStatBulletin(classe, type, periode, false, ctx.MoyenneAdmission);
        // Declared outside the test on the type so that it lives to the end of the routine: the
        // lines are loaded through its name. A sequence or annual card makes none and passes an
        // empty name.
        std::optional<TVueTrimestre> vue;
        if (type == CARTE_TRIMESTRE) vue.emplace(Year, 1, classe);
        TLignesBulletinClasse lignes;
        lignes.Charger(type, periode, ctx.ParTrimestres, classe, false, vue ? vue->Nom() : QString());
        std::unique_ptr<TMiseEnPage> carte;
        // Term 1 is made of sequences 1 and 2, whose assignment titles become the columns: two
        // titles for the first, one for the second. This layout is a term's, and the type isn't
        // passed to it, so ask for evaluations with CARTE_TRIMESTRE, as the table does.
        if (evaluations) {
            QStringList e1, e2;
            TCDevoir::LoadLisDevoirByCLasseSequence(&e1, Year, classe, "1");
            TCDevoir::LoadLisDevoirByCLasseSequence(&e2, Year, classe, "2");
            carte = CreerMiseEnPageEvaluations(ctx.Template, 1, matricule, e1, e2);
        } else {
            carte = CreerMiseEnPage(ctx.Template, type, periode, ctx.ParTrimestres);
        }
        std::unique_ptr<TCClasse> c(TCClasse::FindByCode(classe, Year));
        std::unique_ptr<TCEleve> eleve(TCEleve::findByMatricule(matricule));
        // The factories and finders return pointers that may be null, and the lines below
        // dereference them. The test is marked failed and an empty printout returned, so that the
        // other printouts of the part still run.
        if (!carte || !c || !eleve) {
            ADD_FAILURE() << "no layout, class or student";
            return {};
        }
        const QImage photo = Image(QColor(90, 40, 20), 40, 48);
        // The photo, the data set and the layout are locals the report draws from; they all stay
        // in scope until Imprimer has taken the pages on the last line.
        eleve->SetPhoto(&photo);
        TClientDataSet d;
        lignes.Remplir(matricule, &d);
        PreparerCarte(*carte, ctx, eleve.get(), c.get(), QString(), &d);
        return Imprimer(carte->Rapport);
    }

    TImprime Certificat()
    {
        // Called on the form itself and not through the menu, so the two pictures handed to it are
        // set here. Both are plain colours, which makes any text beneath them count as hidden.
        TCertificatDeScolariteF f;
        f.LogoModule = Image(Qt::darkGreen);
        f.PhotoParDefaut = Image(Qt::blue);
        EXPECT_TRUE(f.PrintCertificatDeScolarite(QStringLiteral("6A1"))) << DialogTest::Texts().join('|').toStdString();
        return Imprimer(f.QuickRepCertificatDeScolarite);
    }

    TImprime DemandeTransfert()
    {
        TDemandeTransfertEltForm d;
        // Prepares the form before anything is filled in: the level is looked up in a list that
        // has to hold its items by then. A text not found gives -1, which empties the choice.
        d.Preparer();
        d.NomEleve = kNomEleve;
        d.PrenomEleve = kPrenomEleve;
        d.Matricule = QStringLiteral("6A1");
        d.ClasseEleve = QStringLiteral("6A");
        d.dateNaissance = QStringLiteral("04/03/2012");
        d.LieuNaissance = QStringLiteral("Sangmélima-Ville (Dja-et-Lobo), Région du Sud");
        d.ComboBoxNiveau->setCurrentIndex(d.ComboBoxNiveau->findText(QStringLiteral("Form 1")));
        d.EditQualiteResponsableEtablisementSOllicite->setText(kDestinataire);
        d.MemoMotif->setPlainText(QStringLiteral("Affectation des parents à Mbalmayo, Département du Nyong-et-So'o, Région du Centre, "
                                                 "à compter du premier trimestre de l'année scolaire"));
        // The report read on the next line is the one this call fills. When the form refuses, the
        // messages it showed are printed with the failure.
        EXPECT_TRUE(d.RemplirDemande()) << DialogTest::Texts().join('|').toStdString();
        return Imprimer(d.Demande->QuickRepDemandeDeTransfert);
    }

    // The ID cards of both classes' students, through the picker and its preview.
    TImprime CartesIdentite()
    {
        TSelectEleveForm f;
        f.PhotoParDefaut = Image(Qt::blue, 8, 8);
        f.LogoAccueil = Image(Qt::darkGreen, 5, 5);
        f.Preparer();
        // Works as a user does: choose a level, tick the students offered, move them down. The
        // selection keeps those of the first level while the second is handled, so the count
        // expected afterwards is 2 + 2.
        for (const char* niveau : {"Sixième", "Form 1"}) {
            f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText(QString::fromUtf8(niveau)));
            for (int i = 0; i < f.CheckListBoxAvailable->count(); ++i) f.CheckListBoxAvailable->item(i)->setCheckState(Qt::Checked);
            f.ButtonDown->click();
        }
        EXPECT_EQ(f.CheckListBoxSelected->count(), 4);
        const TImprime i = Apercu([&] { f.ButtonTransferer->click(); });
        // Each card's name band shows both names, each whole or marked as cut, for the English
        // class too.
        int noms = 0;
        for (const TQRPreparedPage& page : i.Pages.Pages)
            for (const auto& [champ, nom] : {std::pair{"QRLabelSchoolName", kNomFr}, std::pair{"QRLabelSchoolNameEn", kNomEn}})
                for (const TQRPageItem* n : page.FindAll(QLatin1String(champ))) {
                    ++noms;
                    // Takes a cut name only if what stands before the "…" is the start of the
                    // right name: "Lycée Bilingue…" passes for the French one and would fail for
                    // the English one.
                    EXPECT_TRUE(n->Text == nom || (n->Text.endsWith(QChar(0x2026)) && nom.startsWith(n->Text.chopped(1))))
                        << champ << " « " << n->Text.toStdString() << " »";
                }
        EXPECT_EQ(noms, 8) << "two names on each of the four cards";
        return i;
    }

    // The pages of the printout that `ouvrir` previews from the menu, its questions answered Yes.
    TImprime Apercu(const std::function<void()>& ouvrir)
    {
        // Two kinds of preview are caught. A modal one is met by the handler registered here,
        // which copies pages and zone while the dialog exists; one left open as a window is found
        // afterwards among the top-level widgets. If several appear, the last one read stays.
        TImprime i;
        // The handler writes into the local result by reference, so it may run only while this
        // routine does, that is during ouvrir().
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
            auto* apercu = static_cast<TQRPreview*>(d);
            i.Pages = apercu->Pages();
            // Without a report the zone stays empty, and Fautes would then put practically every
            // glyph outside the margins instead of letting the page through.
            if (TQuickRep* rep = apercu->Report()) i.Zone = Zone(*rep);
            return int(mrOk);
        });
        // Queued before the menu is opened, as the questions come up inside ouvrir(). There is
        // room for four; a dialog that asks more adds its own, as the staff list by function does.
        for (int k = 0; k < 4; ++k) DialogTest::Answer(mrYes);
        ouvrir();
        // A printout previewed in a window of its own: its pages, the window closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* apercu = qobject_cast<TQRPreview*>(w)) {
                i.Pages = apercu->Pages();
                if (TQuickRep* rep = apercu->Report()) i.Zone = Zone(*rep);
                // A window left open would be found again by the next call and taken for its
                // printout. topLevelWidgets() returned a list of its own, so deleting one here
                // doesn't disturb the loop.
                delete apercu;
            }
        return i;
    }
    TImprime Menu(const char* item)
    {
        return Apercu([&] { Open(QLatin1String(item)); });
    }
    TImprime MenuClasse(const char* item, const char* classe)
    {
        return Apercu([&] { PickClass(QLatin1String(item), QLatin1String(classe)); });
    }
    TImprime MenuNiveau(const char* item, const char* niveau)
    {
        return Apercu([&] { PickLevel(QLatin1String(item), QLatin1String(niveau)); });
    }
    // The printout of a menu item whose dialog `choix` sets up and prints.
    TImprime Dialogue(const char* item, const char* dialogue, const std::function<void(QDialog*)>& choix)
    {
        // The dialog's handler is registered first and the item opened after, since the dialog
        // runs inside that call. choix prints from within the dialog, so the preview opens on top
        // of it and is caught by Apercu; the dialog closes once choix returns. The copy made by
        // [=] keeps choix and its own captures with the handler.
        DialogTest::OnForm(QLatin1String(dialogue), [=](QDialog* d) {
            choix(d);
            return int(mrClose);
        });
        return Menu(item);
    }

    static int IndexClasse(const QComboBox* liste, const QString& code)
    {
        // Compares the code of the class object behind each item, not the text shown, so it
        // doesn't depend on how a dialog words its list. Items without such an object are passed
        // over. With no match the test fails and -1 clears the choice.
        for (int i = 0; i < liste->count(); ++i)
            if (auto* c = ItemObjectAs<TCClasse>(liste, i); c && c->GetCode() == code) return i;
        ADD_FAILURE() << "no class " << code.toStdString();
        return -1;
    }

    // The class-council minutes of the class: 0 of sequence 1, 1 of term 1, 2 of the year.
    TImprime ProcesVerbal(int type, const char* classe)
    {
        DialogTest::OnForm(QStringLiteral("TFormImprimePV"), [=](QDialog* d) {
            auto* f = static_cast<TFormImprimePV*>(d);
            // The type of minutes is chosen first, because the list of periods used further down
            // depends on it: its first item is sequence 1 or term 1. The annual minutes have no
            // period, so the list is left alone.
            f->RadioGroup1->button(type)->click();
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QLatin1String(classe)));
            if (type != 2) f->ComboBoxSequence->setCurrentIndex(0);
            f->BitBtn1Click();
            return int(mrCancel);
        });
        return Menu("EtaEtImpressionPVTrimestrielMenuItem");
    }

    // The evaluation transcript of the class's first student, for its first assignment of sequence 1.
    TImprime BulletinEvaluation(const char* classe)
    {
        DialogTest::OnForm(QStringLiteral("TSelectEleveBuletinEvaluation"), [=](QDialog* d) {
            auto* f = static_cast<TSelectEleveBuletinEvaluation*>(d);
            // Sequence and class come before the assignment, which belongs to the two together.
            // The row of the grid is chosen last and only if there is one, so the first student is
            // the one printed.
            f->ComboBoxSequence->setCurrentIndex(0);
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QLatin1String(classe)));
            f->ComboBoxDevoir->setCurrentIndex(0);
            if (f->DBGrid1->rowCount() > 0) f->DBGrid1->setCurrentCell(0, 0);
            f->PrintStudentReport();
            return int(mrCancel);
        });
        return Menu("EtatEtImpressionBulletinsvaluationsIndividuel");
    }

    // The list of the students: 0 of the whole school in two columns, 1 of class 6A in one.
    TImprime ListeEleves(int format)
    {
        DialogTest::OnForm(QStringLiteral("TFormCriteImpressionListeDesELeves"), [=](QDialog* d) {
            auto* f = static_cast<TFormCriteImpressionListeDesELeves*>(d);
            // The level is chosen before the class, whose list follows it. For format 0 both stay
            // as the dialog opens them, which is the whole school.
            if (format == 1) {
                Choose(f->ComboBoxNiveau, QStringLiteral("Sixième"));
                Choose(f->ComboBoxClasse, QStringLiteral("Sixième A"));
            }
            f->RadioGroupFormatEtatItems->button(format)->click();
            f->BitBtn1->click();
            return int(mrClose);
        });
        return Menu("ScolariteImprimerListeDesElevesInscritsMenuItem");
    }

    // The journal's printout, from its browser.
    TImprime Journal()
    {
        // The browser would wait for a user, so it is told beforehand to close at once. The
        // journal has then been opened for the year, and its printout is prepared from the same
        // object; the result belongs to the caller, hence the unique_ptr.
        DialogTest::OnForm(QStringLiteral("TJournal"), [](QDialog*) { return int(mrClose); });
        TJournal journal;
        journal.Ouvrir(Year);
        std::unique_ptr<TImprimeJournal> impression(journal.PreparerImpression());
        return Imprimer(impression->QuickRep1);
    }

    // A marks sheet of class 6A in a layout of the sheets' dialog (0 to 3).
    TImprime Bordereau(int format)
    {
        return Apercu([&] {
            TParamBordereauNoteForm f;
            f.Preparer();
            // Looks for the name within the item's text, since the item may hold more than the
            // name; an exact search would then find nothing.
            f.ComboBoxClasse->setCurrentIndex(f.ComboBoxClasse->findText(QStringLiteral("Sixième A"), Qt::MatchContains));
            f.FormatBordereau->button(format)->setChecked(true);
            f.BitBtn1Click();
        });
    }

    // The honour-roll certificate of the level's first student on the roll of sequence 1, as the
    // roll's dialog prepares each certificate of its file.
    TImprime TableauHonneur(const char* niveau)
    {
        // Goes in the order of the roll's dialog: the candidates of the level for sequence 1, then
        // a certificate made from each, then the first one drawn.
        const TCritereTableauHonneur critere{QLatin1String(niveau), thSequence, 1, 12, false};
        const QVector<TCandidatTableauHonneur> candidats = LireCandidatsTableauHonneur(critere);
        const QVector<TCertificatTableauHonneur> certificats = LireCertificatsTableauHonneur(critere, candidats, QDate::currentDate());
        // first() must not be called on an empty list, so a level without anyone on the roll is
        // reported and left here. The student of each class with 14 is the one meant to be on it.
        if (certificats.isEmpty()) {
            ADD_FAILURE() << "no student on the roll of " << niveau;
            return {};
        }
        TFormtEtatTableauHonneur etat;
        // The certificate's data goes in first, printCertificate() then lays it out, and only
        // after that are the pages taken.
        etat.Affecter(certificats.first());
        etat.printCertificate();
        return Imprimer(etat.QuickRep1);
    }

    // The report cards of a class as its batch prepares them (the same cards a batch written to
    // files draws), previewed one after the other: the last one's pages.
    TImprime LotDeBulletins(const char* classe, const char* modele, int type)
    {
        // Set before the dialog is opened, since the batch run inside it draws its cards with this
        // template.
        EcrireParametre("REPORT_REPORT_TEMPLATE", QLatin1String(modele));
        return Dialogue("Parclase1", "TSelectcls_Bul", [=](QDialog* d) {
            auto* f = static_cast<TSelectcls_Bul*>(d);
            f->SetTypeSession(type);
            f->DestinationImprimante->setChecked(true);
            f->CheckBoxAppercu->setChecked(true);
            // Searches the first column for the class's code. The last match is kept, and -1 stays
            // when there is none, which the check below reports. Double-clicking the current row
            // is what starts the batch, so the cell must be set before.
            int ligne = -1;
            for (int r = 0; r < f->dbgrid1->rowCount(); ++r)
                if (f->dbgrid1->item(r, 0) && f->dbgrid1->item(r, 0)->text() == QLatin1String(classe)) ligne = r;
            EXPECT_GE(ligne, 0) << classe;
            f->dbgrid1->setCurrentCell(ligne, 0);
            f->Dbgrid1DblClick();
        });
    }

    // The evaluation minutes of the class for its first assignment of sequence 1.
    TImprime ProcesVerbalEvaluation(const char* section, const char* niveau, const char* classe)
    {
        return Dialogue("PVEvaluations1", "TFormParamImpressionPVEvaluation", [=](QDialog* d) {
            auto* f = static_cast<TFormParamImpressionPVEvaluation*>(d);
            // Section, level, class: each choice narrows the list of the next, so this order can't
            // be changed.
            Choose(f->ComboBoxSection, QString::fromUtf8(section));
            Choose(f->ComboBoxNiveau, QString::fromUtf8(niveau));
            f->ComboBoxClasse->setCurrentIndex(IndexClasse(f->ComboBoxClasse, QLatin1String(classe)));
            f->ComboBoxSequence->setCurrentIndex(0);
            f->BitBtn1Click();
        });
    }

    // The nominal list of the exam's candidates: 0 every candidate of a series, 1 the candidates
    // ticked in the BAC/Probatoire layout, 2 in the BEPC one.
    TImprime Candidats(int mode, const QString& examen)
    {
        if (mode == 0)
            return Dialogue("EtatImpressionImprimerTouslescandidatsExamen", "TClasseSerie", [=](QDialog* d) {
                auto* f = static_cast<TClasseSerie*>(d);
                Choose(f->ComboBoxExamen, examen);
                f->CheckBoxEffectifTotal->setChecked(true);
                f->CheckBoxStatEPS->setChecked(true);
                f->CheckBoxSTatEF->setChecked(true);
                f->CheckBoxAppercu->setChecked(true);
                f->Button1->click();
            });
        return Dialogue("EtatImpressionImprimerCandidatSelectionneExamen", "TFormParamImprimeCandidatExamen", [=](QDialog* d) {
            auto* f = static_cast<TFormParamImprimeCandidatExamen*>(d);
            Choose(f->ComboBoxExamen, examen);
            f->CheckBoxElevesSelectionner->click();  // ticks every candidate
            f->CheckBoxEffectifTotal->setChecked(true);
            f->CheckBoxStatEPS->setChecked(true);
            f->CheckBoxSTatEF->setChecked(true);
            f->CheckBoxAppercu->setChecked(true);
            // The two layouts are numbered from 0 in the radio group and from 1 in this routine's
            // mode, 0 being taken by the whole series: mode 1 clicks button 0 (BAC/Probatoire),
            // mode 2 clicks button 1 (BEPC).
            f->RadioGroupFormatItems->button(mode - 1)->click();
            f->BitBtnImprimer->click();
        });
    }

    // The marks of a class in a subject, as the marks-per-class form prints them.
    TImprime NotesParClasse(const QString& classe, bool toutesSequences)
    {
        // Stands in for the marks-per-class form: reads the same lines, then fills the captions by
        // hand. The two branches use different report forms and must be kept alike where they
        // share captions.
        TParamsNotesClasse p;
        p.CodeClasse = classe;
        p.CodeMatiere = QStringLiteral("ECM");
        p.Sequence = QStringLiteral("1");
        p.ToutesSequences = toutesSequences;
        std::unique_ptr<TClientDataSet> lignes = LireNotesClasse(p);
        const QString enseignant = EnseignantMatiereClasse(p.CodeClasse, p.CodeMatiere);
        // The teacher is found through the class and subject, and must come back whole, 56
        // characters, for the page to be tested with the long name.
        EXPECT_EQ(enseignant, kNomProf + QLatin1Char(' ') + kPrenomProf);
        if (toutesSequences) {
            TFormImprimeNoteTouteLesSequences form;
            // The form takes ownership of the lines; after the move, lignes is empty and mustn't
            // be read again.
            form.SetDataSet(std::move(lignes));
            form.MinNote = 10;
            form.QRLabelAnnee->Caption = Year;
            form.QRLabelMatiere->Caption = kMatiere;
            form.QRLabelClasse->Caption = classe;
            form.QRLabelEnseignant->Caption = enseignant;
            RemplirEnteteDepuisConfiguration(form.Entete, Year);
            form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
            return Imprimer(form.QuickRep1);
        }
        Timp_note_matiere form;
        form.SetDataSet(std::move(lignes));
        form.Min_Note = 10;
        form.QRLabelMatiere->Caption = kMatiere;
        form.QRLabelClasse->Caption = classe;
        form.QRLabelSequence->Caption = p.Sequence;
        form.QRLabelEnseignant->Caption = enseignant;
        RemplirEnteteDepuisConfiguration(form.Entete, Year);
        form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
        return Imprimer(form.QuickRep1);
    }
};

namespace {

// The item of the list that reads the text.
void Choisir(QComboBox* liste, const QString& texte)
{
    const int i = liste->findText(texte);
    // An exact text is required here. When it is missing the test says so, where setting index -1
    // alone would quietly print with no choice made.
    EXPECT_GE(i, 0) << texte.toStdString();
    liste->setCurrentIndex(i);
}

// The families of printouts, each checked in parts of a few printouts, a test each (run side by
// side: a build with the sanitizers draws a page ten times slower).
enum TFamille { Documents, Cartes, Notes, Resultats, Listes };
// Also decides the names of the tests. The six rows of Documents make Documents1 (the certificate,
// the transfer request, the ID cards, the journal) and Documents2 (the two honour rolls). Rows
// inserted in the middle of a family push those after them into later parts.
constexpr int ImprimesParPartie = 4;

// The name does more than label failures: the test of the English cards picks its rows by the
// family Cartes and the words "English class" in it, and expects a fixed number of them.
struct TCasImprime {
    TFamille famille;
    const char* nom;
    std::function<TImprime(EveryPrintout&)> imprimer;
};

TCasImprime CasCarte(const char* nom, const char* classe, const char* modele, int type, bool parTrimestres = false,
                     bool evaluations = false)
{
    // The lambda keeps copies of the pointers, not of the texts, and runs long after this call;
    // classe and modele must therefore be string literals, as they are in the table.
    return {Cartes, nom, [=](EveryPrintout& t) { return t.Carte(QLatin1String(classe), modele, type, parTrimestres, evaluations); }};
}

// Every printout, as its menu prepares it.
const std::vector<TCasImprime>& Imprimes()
{
    // Built once, at the first call. GoogleTest asks for the parts before a test runs, when there
    // is neither fixture nor database, so a row may hold only a routine to be run later on the
    // fixture it is given.
    static const std::vector<TCasImprime> cas = {
        {Documents, "certificate of schooling", [](EveryPrintout& t) { return t.Certificat(); }},
        {Documents, "transfer request", [](EveryPrintout& t) { return t.DemandeTransfert(); }},
        {Documents, "ID cards", [](EveryPrintout& t) { return t.CartesIdentite(); }},
        {Notes, "marks per class, one sequence", [](EveryPrintout& t) { return t.NotesParClasse(QStringLiteral("6A"), false); }},
        {Notes, "marks per class, every sequence", [](EveryPrintout& t) { return t.NotesParClasse(QStringLiteral("6A"), true); }},
        {Notes, "marks sheet, two columns, one per subject", [](EveryPrintout& t) { return t.Bordereau(0); }},
        {Notes, "marks sheet, every subject", [](EveryPrintout& t) { return t.Bordereau(1); }},
        {Notes, "marks sheet, one per subject for every sequence", [](EveryPrintout& t) { return t.Bordereau(2); }},
        {Notes, "marks sheet, two evaluations per sequence", [](EveryPrintout& t) { return t.Bordereau(3); }},
        {Notes, "sequence minutes, French class", [](EveryPrintout& t) { return t.ProcesVerbal(0, "6A"); }},
        {Notes, "term minutes, English class", [](EveryPrintout& t) { return t.ProcesVerbal(1, "F1A"); }},
        {Notes, "annual minutes, French class", [](EveryPrintout& t) { return t.ProcesVerbal(2, "6A"); }},
        {Cartes, "evaluation transcript, French class", [](EveryPrintout& t) { return t.BulletinEvaluation("6A"); }},
        {Cartes, "evaluation transcript, English class", [](EveryPrintout& t) { return t.BulletinEvaluation("F1A"); }},
        {Listes, "students of the school, two columns", [](EveryPrintout& t) { return t.ListeEleves(0); }},
        {Listes, "students of a class, one column", [](EveryPrintout& t) { return t.ListeEleves(1); }},
        {Documents, "journal", [](EveryPrintout& t) { return t.Journal(); }},
        {Listes, "discipline summary of a sequence", [](EveryPrintout& t) {
             // The kind of period is set before its number is looked up, as the list of numbers
             // goes with it.
             return t.Dialogue("DisciplineImprimerBilanDisciplinaireMenuItem", "TBilanDisciplinaire", [](QDialog* d) {
                 auto* f = static_cast<TBilanDisciplinaire*>(d);
                 f->SetItemIndex(0);
                 f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(QStringLiteral("1")));
                 f->BitBtn1->click();
             });
         }},
        {Listes, "conduct statement of a class", [](EveryPrintout& t) {
             return t.Dialogue("DisciplineImprimerReleveConduiteDisciplinaireMenuItem", "TSelectPeriodeCls", [](QDialog* d) {
                 auto* f = static_cast<TSelectPeriodeCls*>(d);
                 f->ComboBoxClasse->setCurrentIndex(f->ComboBoxClasse->findText(QStringLiteral("Sixième A")));
                 f->ComboBoxSequence->setCurrentIndex(0);
                 f->BitBtn1->click();
             });
         }},
        {Listes, "students before the discipline council", [](EveryPrintout& t) {
             return t.Dialogue("DisciplineImprimerElevesTradiuitsAuCDMenuItem", "TImprimCD", [](QDialog* d) {
                 auto* f = static_cast<TImprimCD*>(d);
                 f->ComboBoxSession->setCurrentIndex(f->ComboBoxSession->findText(QStringLiteral("1")));
                 f->BitBtn1->click();
             });
         }},
        {Listes, "temporary exclusions", [](EveryPrintout& t) {
             // Expects 6A1, excluded for three days in sequence 1. The type of session is set
             // ahead of the session, and the first session is taken.
             return t.Dialogue("DisciplineImprimerExclusionsTemporairesMenuItem", "TSelectExclusion", [](QDialog* d) {
                 auto* f = static_cast<TSelectExclusion*>(d);
                 f->ComboBoxTypeSession->setCurrentIndex(0);
                 f->ComboBoxSession->setCurrentIndex(0);
                 f->ButtonImprimer->click();
             });
         }},
        {Listes, "definitive exclusions", [](EveryPrintout& t) {
             // The same dialog as for temporary exclusions, opened by another menu item; here it
             // is F1A2's row that gives the list its line.
             return t.Dialogue("DisciplineImprimerExclusionsDefinitivesMenuItem", "TSelectExclusion", [](QDialog* d) {
                 auto* f = static_cast<TSelectExclusion*>(d);
                 f->ComboBoxTypeSession->setCurrentIndex(0);
                 f->ComboBoxSession->setCurrentIndex(f->ComboBoxSession->findText(QStringLiteral("1")));
                 f->ButtonImprimer->click();
             });
         }},
        {Listes, "subjects list", [](EveryPrintout& t) { return t.Menu("Listedesmatires1"); }},
        {Listes, "classes list", [](EveryPrintout& t) { return t.Menu("Listedesclasses1"); }},
        {Listes, "subjects of a class", [](EveryPrintout& t) { return t.MenuClasse("Repartitiondesmatiresparclasse1", "6A"); }},
        {Listes, "promoted students of a class", [](EveryPrintout& t) { return t.MenuClasse("ElevePromuParClasse", "6A"); }},
        {Listes, "excluded students of a class", [](EveryPrintout& t) { return t.MenuClasse("EleveExcluParClasse", "F1A"); }},
        {Listes, "class council decisions", [](EveryPrintout& t) { return t.MenuClasse("Dcisionduconseildeclasse1", "6A"); }},
        {Listes, "absences of a class", [](EveryPrintout& t) { return t.MenuClasse("DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", "6A"); }},
        {Listes, "repeating students of a class", [](EveryPrintout& t) { return t.MenuClasse("EleveRedoublantParClasse", "6A"); }},
        {Listes, "resigning students of a class", [](EveryPrintout& t) { return t.MenuClasse("EleveDemissionaireParClasse", "F1A"); }},
        {Listes, "repeating students of a level", [](EveryPrintout& t) { return t.MenuNiveau("EleveRedoublantParNiveau", "F1"); }},
        {Listes, "resigning students of a level", [](EveryPrintout& t) { return t.MenuNiveau("EleveDemissionaireParNiveau", "N6"); }},
        {Listes, "promoted students of a level", [](EveryPrintout& t) { return t.MenuNiveau("ElevePromuParNiveau", "N6"); }},
        {Listes, "excluded students of a level", [](EveryPrintout& t) { return t.MenuNiveau("EleveExcluParNiveau", "F1"); }},
        CasCarte("Standard sequence card, French class", "6A", "Standard", CARTE_SEQUENCE),
        CasCarte("Standard term card, English class", "F1A", "Standard", CARTE_TRIMESTRE),
        CasCarte("A4 sequence card, French class", "6A", "A4", CARTE_SEQUENCE),
        CasCarte("A4 term card, English class", "F1A", "A4", CARTE_TRIMESTRE),
        CasCarte("Golden sequence card, English class", "F1A", "Golden", CARTE_SEQUENCE),
        CasCarte("Golden term card, French class", "6A", "Golden", CARTE_TRIMESTRE),
        CasCarte("Golden term card with evaluations, French class", "6A", "Golden", CARTE_TRIMESTRE, false, true),
        CasCarte("Golden annual card, English class", "F1A", "Golden", CARTE_ANNEE),
        CasCarte("Golden annual card by terms, French class", "6A", "Golden", CARTE_ANNEE, true),
        CasCarte("Standard sequence card, English class", "F1A", "Standard", CARTE_SEQUENCE),
        CasCarte("Standard term card, French class", "6A", "Standard", CARTE_TRIMESTRE),
        CasCarte("A4 sequence card, English class", "F1A", "A4", CARTE_SEQUENCE),
        CasCarte("A4 term card, French class", "6A", "A4", CARTE_TRIMESTRE),
        CasCarte("Golden sequence card, French class", "6A", "Golden", CARTE_SEQUENCE),
        CasCarte("Golden term card, English class", "F1A", "Golden", CARTE_TRIMESTRE),
        CasCarte("Golden term card with evaluations, English class", "F1A", "Golden", CARTE_TRIMESTRE, false, true),
        CasCarte("Golden annual card, French class", "6A", "Golden", CARTE_ANNEE),
        CasCarte("Golden annual card by terms, English class", "F1A", "Golden", CARTE_ANNEE, true),
        {Cartes, "evaluation transcripts of a class, English class", [](EveryPrintout& t) {
             return t.Dialogue("EtatEtImpressionBulletinsvaluationsParclasse", "TSelectClasseBulletinEvaluationForm", [](QDialog* d) {
                 auto* f = static_cast<TSelectClasseBulletinEvaluationForm*>(d);
                 f->ComboBoxClasse->setCurrentIndex(EveryPrintout::IndexClasse(f->ComboBoxClasse, QStringLiteral("F1A")));
                 f->ComboBoxSequence->setCurrentIndex(0);
                 f->ComboBoxDevoir->setCurrentIndex(0);
                 f->RadioGroupDestination->button(0)->click();
                 f->CheckBoxAppercu->setChecked(true);
                 f->CheckBoxElevesEnRegleUniquement->setChecked(false);
                 f->PrintClassReport();
             });
         }},
        {Cartes, "report cards of a class, Standard sequence, French class", [](EveryPrintout& t) {
             return t.LotDeBulletins("6A", "Standard", CARTE_SEQUENCE);
         }},
        {Cartes, "report cards of a class, A4 term, English class", [](EveryPrintout& t) { return t.LotDeBulletins("F1A", "A4", CARTE_TRIMESTRE); }},
        {Cartes, "report cards of a class, Golden annual, French class", [](EveryPrintout& t) {
             return t.LotDeBulletins("6A", "Golden", CARTE_ANNEE);
         }},
        {Listes, "staff list", [](EveryPrintout& t) { return t.Menu("ouslepersonnel1"); }},
        {Listes, "staff list by function", [](EveryPrintout& t) {
             return t.Dialogue("Parfonction1", "TCriterImpressionListepersonnelForm", [](QDialog* d) {
                 auto* f = static_cast<TCriterImpressionListepersonnelForm*>(d);
                 f->ComboBoxCritere->setCurrentIndex(f->ComboBoxCritere->findText(kFonction));
                 // One more Yes, added to the four Apercu has already queued. Both teachers hold
                 // the function chosen above, so the list has two rows.
                 DialogTest::Answer(mrYes);
                 f->BitBtn1Click();
             });
         }},
        {Notes, "evaluation minutes, French class", [](EveryPrintout& t) { return t.ProcesVerbalEvaluation("Francophone", "Sixième", "6A"); }},
        {Notes, "evaluation minutes, English class", [](EveryPrintout& t) { return t.ProcesVerbalEvaluation("Anglophone", "Form 1", "F1A"); }},
        {Documents, "honour roll, French class", [](EveryPrintout& t) { return t.TableauHonneur("N6"); }},
        {Documents, "honour roll, English class", [](EveryPrintout& t) { return t.TableauHonneur("F1"); }},
        {Resultats, "results of the students of a sequence", [](EveryPrintout& t) {
             return t.Dialogue("NotesImprimerResultatsDesElevesMenuItem", "TResultatEleve", [](QDialog* d) {
                 auto* f = static_cast<TResultatEleve*>(d);
                 Choisir(f->ComboBoxClasse, QStringLiteral("Sixième A"));
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "results of the students of the year", [](EveryPrintout& t) {
             return t.Dialogue("NotesImprimerResultatsDesElevesMenuItem", "TResultatEleve", [](QDialog* d) {
                 auto* f = static_cast<TResultatEleve*>(d);
                 // The year is asked for before the class is chosen; the sequence printout above
                 // leaves this group as the dialog opens it.
                 f->RadioGroup2Items->button(2)->click();
                 Choisir(f->ComboBoxClasse, QStringLiteral("Form 1 A"));
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "pedagogical summary of a sequence", [](EveryPrintout& t) {
             return t.Dialogue("NotesImprimerBilanPedagogiqueMenuItem", "TBilanPedagogique", [](QDialog* d) {
                 auto* f = static_cast<TBilanPedagogique*>(d);
                 // The kind of session comes first, since the numbers offered in the next list
                 // depend on it. The annual summary below has no number to choose and also keeps
                 // the dialog's own title, so both a long title and the usual one are drawn.
                 f->ComboBoxSession->setCurrentIndex(BILAN_SEQUENTIEL);
                 Choisir(f->ComboBox2, QStringLiteral("1"));
                 f->EditTitre->setText(kTitre);
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "pedagogical summary of the year", [](EveryPrintout& t) {
             return t.Dialogue("NotesImprimerBilanPedagogiqueMenuItem", "TBilanPedagogique", [](QDialog* d) {
                 auto* f = static_cast<TBilanPedagogique*>(d);
                 f->ComboBoxSession->setCurrentIndex(BILAN_ANNUEL);
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "statistics of a subject", [](EveryPrintout& t) {
             return t.Dialogue("NotesImprimerStatistiquesParMatiereMenuItem", "TStatistiques", [](QDialog* d) {
                 auto* f = static_cast<TStatistiques*>(d);
                 f->RadioSequentiel->click();
                 Choisir(f->ComboBoxSession, QStringLiteral("1"));
                 Choisir(f->ComboBoxMatiere, kMatiere);
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "statistics of a teacher", [](EveryPrintout& t) {
             return t.Dialogue("NotesImprimerStatistiquesParMatiereMenuItem", "TStatistiques", [](QDialog* d) {
                 auto* f = static_cast<TStatistiques*>(d);
                 // Searched by the surname alone within the item's text, as the list may show the
                 // first names with it.
                 f->ComboBoxEnseignant->setCurrentIndex(f->ComboBoxEnseignant->findText(kNomProf, Qt::MatchContains));
                 f->RadioTrimestriel->click();
                 Choisir(f->ComboBoxSession, QStringLiteral("1"));
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "general statistics", [](EveryPrintout& t) {
             return t.Dialogue("MenuItemStatistiques", "TFormSelectSession", [](QDialog* d) {
                 auto* f = static_cast<TFormSelectSession*>(d);
                 f->ComboBoxTypeSession->setCurrentIndex(STAT_SEQUENTIEL);
                 f->ComboBoxSession->setCurrentIndex(0);
                 f->TitreEdit->setText(kTitre);
                 f->CheckBox1->setChecked(false);
                 f->BitBtnValider->click();
             });
         }},
        {Resultats, "scholarships by the general average", [](EveryPrintout& t) {
             return t.Dialogue("PropositionsDeBourseMenuItem", "TFormPropositionDeBourse", [](QDialog* d) {
                 auto* f = static_cast<TFormPropositionDeBourse*>(d);
                 f->RadioGroup1Items->button(0)->click();
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "scholarships by subject", [](EveryPrintout& t) {
             return t.Dialogue("PropositionsDeBourseMenuItem", "TFormPropositionDeBourse", [](QDialog* d) {
                 auto* f = static_cast<TFormPropositionDeBourse*>(d);
                 f->RadioGroup1Items->button(1)->click();
                 f->ComboBoxMatiere->setCurrentIndex(f->ComboBoxMatiere->findText(kMatiere, Qt::MatchContains));
                 // Four is the whole school as SetUp makes it, two students in each class, so the
                 // limit leaves nobody out.
                 f->JvValidateEditNombreEleve->setValue(4);
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "best students of the school", [](EveryPrintout& t) {
             return t.Dialogue("Lespremiersdeltablissement1", "TFormNombreEleveBoursier", [](QDialog* d) {
                 auto* f = static_cast<TFormNombreEleveBoursier*>(d);
                 f->JvValidateEditNombreEleve->setValue(4);
                 f->BitBtn1->click();
             });
         }},
        {Notes, "marks-entry status of a class", [](EveryPrintout& t) {
             return t.Dialogue("Dtaillparclasse1", "TFormParamEtatSaisieNote", [](QDialog* d) {
                 auto* f = static_cast<TFormParamEtatSaisieNote*>(d);
                 Choisir(f->ComboBoxSection, QStringLiteral("Francophone"));
                 Choisir(f->ComboBoxNiveau, QStringLiteral("Sixième"));
                 f->ComboBoxClasse->setCurrentIndex(EveryPrintout::IndexClasse(f->ComboBoxClasse, QStringLiteral("6A")));
                 f->ComboBoxSequence->setCurrentIndex(0);
                 f->BitBtn1->click();
             });
         }},
        {Notes, "marks-entry status of every class", [](EveryPrintout& t) {
             return t.Dialogue("Rsumtouteslesclasses1", "TFormParamEtatSaisieNote", [](QDialog* d) {
                 auto* f = static_cast<TFormParamEtatSaisieNote*>(d);
                 f->ComboBoxSequence->setCurrentIndex(0);
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "conduct sheet of a sequence", [](EveryPrintout& t) {
             return t.Dialogue("DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", "TFormBordoreauDiscipline", [](QDialog* d) {
                 auto* f = static_cast<TFormBordoreauDiscipline*>(d);
                 f->ComboBoxClasse->setCurrentIndex(EveryPrintout::IndexClasse(f->ComboBoxClasse, QStringLiteral("6A")));
                 f->RadioGroup1Items->button(0)->click();
                 f->ComboBox2->setCurrentIndex(0);
                 f->BitBtn1->click();
             });
         }},
        {Resultats, "conduct sheet of the year", [](EveryPrintout& t) {
             return t.Dialogue("DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", "TFormBordoreauDiscipline", [](QDialog* d) {
                 auto* f = static_cast<TFormBordoreauDiscipline*>(d);
                 f->ComboBoxClasse->setCurrentIndex(EveryPrintout::IndexClasse(f->ComboBoxClasse, QStringLiteral("F1A")));
                 f->RadioGroup1Items->button(1)->click();
                 f->EditTitre->setText(kTitre);
                 f->BitBtn1->click();
             });
         }},
        {Listes, "new students of the school", [](EveryPrintout& t) {
             return t.Dialogue("Listedesnouveauxlves1", "TFormCriteImpressionListeDesELeves", [](QDialog* d) {
                 auto* f = static_cast<TFormCriteImpressionListeDesELeves*>(d);
                 f->EditTitre->setText(kTitre);
                 f->RadioGroupFormatEtatItems->button(0)->click();
                 f->BitBtn1->click();
             });
         }},
        {Listes, "new students of a class", [](EveryPrintout& t) {
             return t.Dialogue("Listedesnouveauxlves1", "TFormCriteImpressionListeDesELeves", [](QDialog* d) {
                 auto* f = static_cast<TFormCriteImpressionListeDesELeves*>(d);
                 Choisir(f->ComboBoxNiveau, QStringLiteral("Form 1"));
                 Choisir(f->ComboBoxClasse, QStringLiteral("Form 1 A"));
                 f->EditTitre->setText(kTitre);
                 f->RadioGroupFormatEtatItems->button(1)->click();
                 f->BitBtn1->click();
             });
         }},
        {Listes, "duplicates", [](EveryPrintout& t) {
             // Finds its lines in the fixture itself, whose four students bear the same name. The
             // form is built here and printed from directly, inside Apercu so that its preview is
             // caught.
             return t.Apercu([] {
                 TRechercheDesDoublons f;
                 f.Preparer();
                 f.ButtonImprimerClick();
             });
         }},
        {Listes, "candidates of a series", [](EveryPrintout& t) { return t.Candidats(0, kExamen); }},
        {Listes, "candidates of the BEPC", [](EveryPrintout& t) { return t.Candidats(0, QStringLiteral("BEPC")); }},
        {Listes, "candidates ticked, BAC layout", [](EveryPrintout& t) { return t.Candidats(1, kExamen); }},
        {Listes, "candidates ticked, BEPC layout", [](EveryPrintout& t) { return t.Candidats(2, QStringLiteral("BEPC")); }},
    };
    return cas;
}

// Each printout of a part of a family with the worst texts: every page drawn as the paper shows
// it, no text past its box unless marked cut, none under a picture, none past the margins.
void Verifier(EveryPrintout& t, TFamille famille, int partie)
{
    int rang = 0, n = 0;
    for (const TCasImprime& c : Imprimes()) {
        // The rank counts the rows of this family alone: the left side of the "or" stops the
        // evaluation for the others, so rang++ doesn't run for them. Part 1 takes ranks 4 to 7, as
        // 4 / 4 and 7 / 4 both give 1. Swapping the two conditions would break the count.
        if (c.famille != famille || rang++ / ImprimesParPartie != partie) continue;
        ++n;
        SCOPED_TRACE(c.nom);
        // The printouts of a part share one fixture and one database. This clears the messages and
        // answers left by the one before, so that those shown with a failure belong to the
        // printout that failed.
        DialogTest::Reset();
        const TImprime i = c.imprimer(t);
        // An EXPECT, not an ASSERT: a printout without pages is reported with the messages the
        // program showed, the loop over its pages does nothing, and the next printouts are still
        // checked.
        EXPECT_GE(i.Pages.PageCount(), 1) << c.nom << ": " << DialogTest::Texts().join('|').toStdString();
        for (int p = 0; p < i.Pages.PageCount(); ++p)
            EXPECT_EQ(Fautes(i.Pages.Pages[p], i.Zone).join('\n').toStdString(), "") << c.nom << ", page " << p + 1;
    }
    // Guards against a part that matches no row, which would otherwise pass without having drawn
    // anything.
    EXPECT_GT(n, 0);
}

struct TPartie {
    TFamille famille;
    int partie;
};

// Every part of every family, as the table has them.
std::vector<TPartie> Parties()
{
    std::vector<TPartie> parties;
    for (TFamille f : {Documents, Cartes, Notes, Resultats, Listes}) {
        int n = 0;
        for (const TCasImprime& c : Imprimes())
            if (c.famille == f) ++n;
        // Rounds up to whole parts: with 6 rows, p = 0 (0 < 6) and p = 1 (4 < 6) are kept and p =
        // 2 (8 < 6) is not. Parties and Verifier must go on dividing by the same constant, or rows
        // would be left out.
        for (int p = 0; p * ImprimesParPartie < n; ++p) parties.push_back({f, p});
    }
    return parties;
}

std::string NomDePartie(const testing::TestParamInfo<TPartie>& info)
{
    // Indexed by TFamille, so the names follow the order of its values: a family added there needs
    // its name at the same place. GoogleTest accepts letters, digits and underscores here and
    // wants each name once, hence "Documents1" without a space.
    static const char* const noms[] = {"Documents", "Cards", "MarksPrintouts", "Results", "Lists"};
    return std::string(noms[info.param.famille]) + std::to_string(info.param.partie + 1);
}

// Adds the parameter to the fixture by WithParamInterface, not TestWithParam: EveryPrintout is
// already a GoogleTest fixture, used as such by the TEST_F below, and a second Test base would be
// ambiguous.
class EveryPrintoutPart : public EveryPrintout, public testing::WithParamInterface<TPartie> {};

} // namespace

TEST_P(EveryPrintoutPart, EveryTextFitsItsBoxClearOfThePicturesAndInsideTheMargins)
{
    Verifier(*this, GetParam().famille, GetParam().partie);
}

INSTANTIATE_TEST_SUITE_P(EveryPrintout, EveryPrintoutPart, testing::ValuesIn(Parties()), NomDePartie);

// An English class's card speaks English throughout, in every layout (sequence, term and annual;
// Standard, A4 and Golden; with evaluation marks; one student's or a class's): no French caption of
// a layout or of the caption tables, the product's line and the print date in English, the annual
// card titled as a report card. The header's French block (the state's lines, the school's French
// name, motto, postal line and year) prints in French beside the English one, as on every card.
TEST_F(EveryPrintout, AnEnglishClassCardSpeaksEnglishThroughout)
{
    // Words of the French captions that no English caption holds (whole words, letter case kept).
    const QStringList francais{
        "Imprimé",  "gestion",  "Prénom",    "Matières",  "Matière",  "Classé",    "classé",     "BULLETIN",     "Bulletin",
        "Séquence", "Trimestre", "Trim",     "Décision",  "décision", "Conduite",  "Moyenne",    "Moy",          "Résumé",
        "Rang",     "Appréciation", "Appréciations", "Enseignant", "Retards", "Avertissement", "Avertissements", "Blâme",
        "Blâmes",   "Consigne", "Consignes", "Professeur", "Effectif", "Né",       "Redoublant", "Oui",          "Non",
        "Travail",  "Profil",   "Année",     "Chef",      "Élève",    "élève",     "élèves",     "Compétences",  "Honneur",
        "Félicitations", "Encouragements", "Fait", "Taux", "Écart",   "réussite",  "Nombre",     "Classe",       "classe",
        "Titulaire", "justifiées", "Tél",    "le",        "conseil",  "Notes",
    };
    // The state's French lines of the header.
    const QStringList etatFrancais{"REPUBLIQUE DU CAMEROUN", "Paix-Travail-Patrie", "MINISTERE DES ENSEIGNEMENTS SECONDAIRES"};
    QStringList motifs;
    // The words go into one pattern, escaped so that they are read as plain text. Names, places,
    // subject and assignment titles come from SetUp and stay in French on an English card, so a
    // word added to the list must not occur in them.
    for (const QString& m : francais) motifs << QRegularExpression::escape(m);
    // With Unicode properties, accented letters count as letters of a word. Without them, the "le"
    // of "modèle" would pass for a word of its own, as "è" would be taken for a boundary. The
    // look-around on both sides keeps "Trim" from being found in a longer word.
    const QRegularExpression mot(QStringLiteral("(?<![\\w])(%1)(?![\\w])").arg(motifs.join(QLatin1Char('|'))),
                                 QRegularExpression::UseUnicodePropertiesOption);
    int cartes = 0;
    for (const TCasImprime& c : Imprimes()) {
        const QString nom = QString::fromLatin1(c.nom);
        if (c.famille != Cartes || !nom.contains(QStringLiteral("English class"))) continue;
        ++cartes;
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        const TImprime i = c.imprimer(*this);
        ASSERT_GE(i.Pages.PageCount(), 1) << DialogTest::Texts().join('|').toStdString();
        // fautes decides the result; tout lists the texts of the card and is printed only when the
        // test fails, to show what surrounds the faulty one.
        QStringList fautes, tout;
        for (const TQRPreparedPage& page : i.Pages.Pages)
            for (const TQRPageItem& item : page.Items) {
                if (item.Kind != TQRPageItem::ikText || item.Text.isEmpty()) continue;
                tout << item.Name + QStringLiteral(" « ") + item.Text + QStringLiteral(" »");
                // The French allowed in the header is recognised in two ways: the state's lines by
                // their exact text, the school's by the name of the field, ending in FR or Fr or
                // holding "Francais". A French field of the header named otherwise would be
                // reported as a fault.
                if (etatFrancais.contains(item.Text) || item.Name.endsWith(QStringLiteral("FR")) || item.Name.endsWith(QStringLiteral("Fr")) ||
                    item.Name.contains(QStringLiteral("Francais")))
                    continue;
                const QRegularExpressionMatch m = mot.match(item.Text);
                // Reports the first French word of a text, with the field's name; further ones in
                // the same text appear once that one is gone.
                if (m.hasMatch()) fautes << item.Name + QStringLiteral(" « ") + item.Text + QStringLiteral(" » : ") + m.captured(1);
            }
        EXPECT_EQ(fautes.join('\n').toStdString(), "") << tout.join('\n').toStdString();
        const auto textes = [&](const char* champ) {
            QStringList t;
            for (const TQRPreparedPage& page : i.Pages.Pages)
                for (const TQRPageItem* item : page.FindAll(QLatin1String(champ))) t << item->Text;
            return t;
        };
        // value(0) gives an empty text when no page has the field, so its absence shows as a
        // failed comparison and not as a crash.
        EXPECT_EQ(textes("QRLabelCopyRight").value(0), QStringLiteral("TALVEN Duruzi - marks and report cards"));
        // Compares the whole list, so the title has to be found exactly once over the card's
        // pages.
        if (nom.contains(QStringLiteral("annual"))) EXPECT_EQ(textes("QRLabelTitre"), QStringList{"ANNUAL REPORT CARD"});
    }
    // Counts the rows the filter took: nine single cards, the evaluation transcript, the
    // transcripts of a class and the A4 batch. Without it, renaming a row would quietly drop it
    // from this test; a new English card raises the number.
    EXPECT_EQ(cartes, 12);
}
