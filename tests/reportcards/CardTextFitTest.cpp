// Every text of a report card stays inside its box, in French and in English, with a name of 68
// characters: the student block shows the registration number, the name and the other lines whole,
// beside one another and clear of the photo, on the page model and in the PDF (pdftotext).

#include "../marks/MarksFixture.h"

#include "BulletinAnnuelGolden.h"
#include "BulletinSequentiel.h"
#include "BulletinSequentielA4.h"
#include "BulletinSequentielGolden.h"
#include "BulletinTrimestriel.h"
#include "BulletinTrimestrielA4.h"
#include "BulletinTrimestrielGolden.h"
#include "PdfMots.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "TextesIlliblesOuBarres.h"
#include "UnitBulletinAnnuelTroisTrimestre.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFunctionsBulletin.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

// 40 + 1 + 27 characters.
const QString kNom = QString::fromUtf8("MBARGA ATANGANA ESSOMBA NDJOMO TCHOUPOSS");
const QString kPrenom = QString::fromUtf8("Marie-Claire Éléonore Aïcha");
const QString kMatricule = QStringLiteral("24LBYA001234");

QString PdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of the text, one space between them (pdftotext breaks a wrapped line).
QString Words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

enum Kind { Seq, Trim, SeqA4, TrimA4, SeqGolden, TrimGolden, YearGolden, YearTerms };

const char* KindName(Kind k)
{
    static const char* const noms[] = {"Standard sequence", "Standard term", "A4 sequence", "A4 term", "Golden sequence", "Golden term",
                                       "Golden year", "Golden year by terms"};
    return noms[k];
}

// The student block's labels (a layout has some of them).
const QStringList kBloc = {"QRLabelMatricule", "QRLabelNomPrenom", "NomPrenomQRLabel", "QRLabelDateNaissance",
                           "RedoublantQRLabel", "QRLabelMatriculeNational", "QRLabelTuteur"};

} // namespace

class CardTextFit : public MarksTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TCClasse> classe;
    std::unique_ptr<TCEleve> eleve;
    TClientDataSet donnees;

    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        AddStudent(kMatricule, "6A");
        AddStudent("B", "6A");
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES "
                            "('%1', '1', 13.5, '1'), ('B', '1', 15, '1'), ('%1', '2', 12, '1'), ('B', '2', 11, '1')")
                 .arg(kMatricule));
        Exec(QStringLiteral("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES ('%1', '1', 12.75, '1'), ('B', '1', 13, '1')")
                 .arg(kMatricule));
        Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ('%1', 12.5, '1'), ('B', 13, '1')").arg(kMatricule));
        eleve = std::make_unique<TCEleve>("ID-2012-000123", kMatricule, kNom, kPrenom, "1", "1", "F",
                                          QString::fromUtf8("Nkongsamba"), QDate(2012, 3, 1));
        eleve->SetClasse("6A");
        eleve->SetTelephone(QStringLiteral("699 00 11 22 / 677 33 44 55"));
        // The marks of six periods: the annual cards read them all.
        donnees.SetData({"codeMatiere", "lib", "groupe", "coef", "note", "dispense", "note1", "note2", "note3", "note4", "note5", "note6",
                         "dispense1", "dispense2", "dispense3", "dispense4", "dispense5", "dispense6", "rang", "moyClasse", "minNote",
                         "maxNote", "enseignant", "civilite", "code_langue"},
                        {{"MATH", QString::fromUtf8("Mathématiques"), 1, 3.0, 12.5, "0", 11.0, 14.0, 10.0, 12.0, 13.0, 15.0, "0", "0",
                          "0", "0", "0", "0", 1, 11.0, 4.0, 17.5, QStringLiteral("Ngono Paul"), QStringLiteral("Monsieur"),
                          QStringLiteral("FR")}});
    }

    void Langue(const char* code)
    {
        Exec(QStringLiteral("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = '%1') WHERE code = '6A'").arg(code));
        classe.reset(TCClasse::FindByCode("6A", Year));
        ASSERT_TRUE(classe);
    }

    // A class of 44 where the student shares the 24th place with another, in every period of his
    // cards: 23 ahead of them, 19 behind.
    void ClasseDe44()
    {
        QStringList seq, trim, an;
        const auto ajouter = [&](const QString& mat, double moyenne) {
            AddStudent(mat, "6A");
            seq << QStringLiteral("('%1', '1', %2, '1')").arg(mat).arg(moyenne);
            trim << QStringLiteral("('%1', '1', %2, '1')").arg(mat).arg(moyenne);
            an << QStringLiteral("('%1', %2, '1')").arg(mat).arg(moyenne);
        };
        for (int i = 0; i < 23; ++i) ajouter(QStringLiteral("H%1").arg(i), 15);
        for (int i = 0; i < 19; ++i) ajouter(QStringLiteral("L%1").arg(i), 8);
        Exec("DELETE FROM moyenne_seq WHERE `sequence` = '1'");
        Exec("DELETE FROM moyenne_trim");
        Exec("DELETE FROM moyenne_an");
        seq << QStringLiteral("('%1', '1', 12.75, '1')").arg(kMatricule) << QStringLiteral("('B', '1', 12.75, '1')");
        trim << QStringLiteral("('%1', '1', 12.75, '1')").arg(kMatricule) << QStringLiteral("('B', '1', 12.75, '1')");
        an << QStringLiteral("('%1', 12.75, '1')").arg(kMatricule) << QStringLiteral("('B', 12.75, '1')");
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES " + seq.join(", "));
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES " + trim.join(", "));
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES " + an.join(", "));
    }

    // The layout, filled as the print dialogs fill it.
    std::unique_ptr<QObject> Layout(Kind kind, TQuickRep*& rep)
    {
        const bool term = kind == Trim || kind == TrimA4 || kind == TrimGolden;
        const bool year = kind == YearGolden || kind == YearTerms;
        const QString modele = kind == SeqA4 || kind == TrimA4                                  ? "A4"
                               : kind == Seq || kind == Trim                                    ? "Standard"
                                                                                                : "Golden";
        SetParam("REPORT_REPORT_TEMPLATE", modele);
        std::unique_ptr<QObject> f;
        switch (kind) {
        case Seq: { auto* l = new TFormBulletinSequentiel; l->Sequence = "1"; rep = l->QuickRep1; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case SeqA4: { auto* l = new TFormBulletinSequentielA4; l->Sequence = "1"; rep = l->QuickRep1; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case Trim: { auto* l = new TFormBulletinTrimestriel; l->Trimestre = "1"; rep = l->QuickRep1; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case TrimA4: { auto* l = new TFormBulletinTrimestrielA4; l->Trimestre = "1"; rep = l->QuickRep1; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case SeqGolden: { auto* l = new TFormBulletinSequentielGolden; l->Sequence = "1"; rep = l->QuickRepGolden; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case TrimGolden: { auto* l = new TFormBulletinTrimestrielGolden; l->Trimestre = "1"; rep = l->QuickRepGolden; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case YearGolden: { auto* l = new TFormBulletinAnnuelGolden; l->AlgoMoyenne = METHODE_MOYENNE_PAR_PERIODE; rep = l->QuickRepGolden; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        case YearTerms: { auto* l = new TFormBulletinAnnuelTroisTrimestre; FormBulletinAnnuelTroisTrimestre = l; rep = l->QuickRepGolden; l->SelectedClass = classe.get(); l->SetDataSet(&donnees); f.reset(l); break; }
        }
        const int type = year ? 2 : term ? 1 : 0;
        const int periode = year ? -1 : 1;
        const QString algo = kind == YearTerms ? METHODE_MOYENNE_TRIM : term || year ? METHODE_MOYENNE_PAR_PERIODE : QString();
        const TStatBulletin s = CalcStatBulletin("6A", type, periode, false, 10);
        InitStudentData(rep, eleve.get(), type, periode, s.Effectif, Year, modele, algo, "###", false, 10, -1);
        InitClassData(rep, classe.get(), type, periode, s.NbMoyennes, s.Effectif, false, 10, s.MoyenneClasse, s.MoyenneMax, s.MoyenneMin,
                      s.EcartType, modele, Year, algo, kind == YearTerms);
        return f;
    }

    // Each card of the kinds, in French then in English: its layout filled as the print dialogs
    // fill it and prepared, given to Essayer with the pages it prepared.
    void EssayerChaqueCarte(std::initializer_list<Kind> sortes,
                            const std::function<void(const char* langue, Kind k, TQuickRep* rep, const TQRPageModel& m)>& Essayer)
    {
        for (const char* langue : {"FR", "EN"}) {
            Langue(langue);
            for (Kind k : sortes) {
                SCOPED_TRACE(std::string(KindName(k)) + " " + langue);
                DialogTest::Reset();
                TQuickRep* rep = nullptr;
                auto f = Layout(k, rep);
                ASSERT_TRUE(rep);
                Essayer(langue, k, rep, rep->Prepare());
            }
        }
    }
};

TEST_F(CardTextFit, StudentBlockShowsEveryLineWholeInsideItsBoxInBothLanguages)
{
    const QString nomComplet = kNom + QLatin1Char(' ') + kPrenom;
    ASSERT_EQ(nomComplet.size(), 68);
    EssayerChaqueCarte({Seq, Trim, SeqA4, TrimA4, SeqGolden, TrimGolden},
                       [&](const char* langue, Kind k, TQuickRep* rep, const TQRPageModel& m) {
        const bool en = QLatin1String(langue) == QLatin1String("EN");
        ASSERT_GE(m.PageCount(), 1);
        const TQRPreparedPage& page = m.Pages[0];
        const TQRPageItem* photo = page.Find(QStringLiteral("PhotoQRImage"));
        ASSERT_TRUE(photo);

        // Every text of the page readable and in its box, on the paper.
        for (const TQRPageItem& i : page.Items) {
            if (i.Kind != TQRPageItem::ikText || i.Text.isEmpty()) continue;
            EXPECT_GE(i.Font.Size, QRMinReadableSize) << i.Name.toStdString() << " « " << i.Text.toStdString() << " »";
            EXPECT_TRUE(QRTextFitsItem(i)) << i.Name.toStdString() << " « " << i.Text.toStdString() << " » "
                                            << QRMeasureText(i.Font, i.Text, i.Rect.width(), i.WordWrap).width() << " mm in "
                                            << i.Rect.width() << " x " << i.Rect.height();
            EXPECT_LE(i.Rect.right(), m.PaperSize.width() + 1e-6) << i.Name.toStdString();
        }
        // The student block: its boxes apart from one another and from the photo.
        QVector<const TQRPageItem*> bloc;
        for (const QString& n : kBloc)
            if (const TQRPageItem* i = page.Find(n); i && !i->Text.isEmpty()) bloc << i;
        ASSERT_GE(bloc.size(), 3);
        for (int a = 0; a < bloc.size(); ++a) {
            EXPECT_FALSE(bloc[a]->Rect.intersects(photo->Rect)) << bloc[a]->Name.toStdString() << " under the photo";
            for (int b = a + 1; b < bloc.size(); ++b)
                EXPECT_FALSE(bloc[a]->Rect.intersects(bloc[b]->Rect)) << bloc[a]->Name.toStdString() << " over " << bloc[b]->Name.toStdString();
        }
        // Whole: the name and the registration number in their texts, every word of the block
        // printed inside its box in the PDF.
        const TQRPageItem* nom = page.Find(QStringLiteral("QRLabelNomPrenom"));
        ASSERT_TRUE(nom);
        EXPECT_TRUE(nom->Text.endsWith(nomComplet)) << nom->Text.toStdString();
        // The registration number with its caption, or alone where its box cannot hold the
        // caption too at the readable size.
        const TQRPageItem* matricule = page.Find(QStringLiteral("QRLabelMatricule"));
        const QString avecLibelle = (en ? QStringLiteral("Reg. Number : ") : QStringLiteral("Matricule : ")) + kMatricule;
        TQRFont lisible = matricule->Font;
        lisible.Size = QRMinReadableSize;
        EXPECT_EQ(matricule->Text, QRMinFitWidth(lisible, avecLibelle, QRMinReadableSize) <= matricule->Rect.width() ? avecLibelle : kMatricule);
        const QString path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(int(k)).arg(QLatin1String(langue)));
        rep->ExportToPDF(path);
        const auto mots = MotsPdf(path);
        ASSERT_FALSE(mots.isEmpty());
        for (const TQRPageItem* i : bloc)
            EXPECT_TRUE(MotsHorsDeLaBoite(*i, mots[0]).isEmpty())
                << i->Name.toStdString() << ": " << MotsHorsDeLaBoite(*i, mots[0]).join(' ').toStdString();
        const QString texte = Words(PdfText(path));
        for (const QString& w : nomComplet.split(' ')) EXPECT_TRUE(texte.contains(w)) << w.toStdString();
        EXPECT_TRUE(texte.contains(en ? QStringLiteral("Repeater : Yes") : QStringLiteral("Redoublant : Oui"))) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QStringLiteral("Nkongsamba"))) << texte.toStdString();
    });
}

// The average and rank lines of the cards' summary (the period's, the year's, the subjects passed).
const QStringList kMoyenneRang = {"MoyenneQRLabel", "RangQRLabel", "QRLabelSubjectsPassed", "MoyenneAnnuelleQRLabel",
                                  "RangAnnuelQRLabel", "MoyennePeriodeQRLabel",
                                  // The headings of the subjects table: between the lines of their
                                  // cells, clear of the next cell's line ("Max", "Remarks").
                                  "QRLabelMatieresTitle", "QRLabelNotesTitle", "QRLabelCoefficientTitle", "QRLabelTotalTitle",
                                  "QRLabelRangMatiereTitle", "QRLabelMoyenneClasseMatiereTitle", "QRLabelMinTitle",
                                  "QRLabelMaxTitle", "QRLabelAppreciationTitle", "QRLabelMoyennesTitle",
                                  "QRLabelEnseignantTitle", "TitreNote1QRLabel", "TitreNote2QRLabel", "TitreNote3QRLabel",
                                  "TitreNote4QRLabel", "TitreNote5QRLabel", "TitreNote6QRLabel",
                                  // The headings of the conduct table ("Discipline", "SEQ1").
                                  "QRLabelDiscipline", "TitreDiscipline1QRLabel", "TitreDiscipline2QRLabel",
                                  "TitreDiscipline3QRLabel", "TitreDiscipline4QRLabel", "TitreDiscipline5QRLabel",
                                  "TitreDiscipline6QRLabel",
                                  // The heading of the period averages of the Golden year cards.
                                  "QRLabelMoyenneSurVingt",
                                  // The teacher's line of a subject, inside its row's cell.
                                  "EnseignantQRLabel", "QRLabelEnseignant"};

// With a two-digit rank shared in a class of 44 ("Position: 24th ex/44"), the average and rank
// lines and the headings of the subjects and conduct tables of every card stay readable, whole,
// and clear of the card's lines: each box inside the column and the frame it stands in, in French
// and in English. On the Standard term card, the rank
// stands in the student-work column, clear of the class profile beside it.
TEST_F(CardTextFit, EveryTextStaysInsideTheLinesOfItsBox)
{
    ClasseDe44();
    EssayerChaqueCarte({Seq, Trim, SeqA4, TrimA4, SeqGolden, TrimGolden, YearGolden, YearTerms},
                       [&](const char* langue, Kind k, TQuickRep*, const TQRPageModel& m) {
        const bool en = QLatin1String(langue) == QLatin1String("EN");
        ASSERT_GE(m.PageCount(), 1);
        for (const TQRPreparedPage& page : m.Pages) {
            QStringList fautes;
            for (const QString& f : TextesIlliblesOuBarres(page))
                for (const QString& n : kMoyenneRang)
                    if (f.startsWith(n + QStringLiteral(" « "))) fautes << f;
            EXPECT_EQ(fautes, QStringList());
        }
        if (k != Trim) return;
        const TQRPreparedPage& page = m.Pages[0];
        const TQRPageItem* rang = page.Find(QStringLiteral("RangQRLabel"));
        ASSERT_TRUE(rang);
        EXPECT_EQ(rang->Text, en ? QStringLiteral("Position: 24th ex/44") : QStringLiteral("Rang: 24è ex/44"));
        EXPECT_TRUE(QRTextFitsItem(*rang));
        const TQRPageItem* travail = page.Find(QStringLiteral("QRShapeTravailHeader"));
        const TQRPageItem* profil = page.Find(QStringLiteral("QRShapeClassProfile"));
        ASSERT_TRUE(travail && profil);
        EXPECT_GE(rang->Rect.left(), travail->Rect.left()) << "left of the student-work column";
        EXPECT_LE(rang->Rect.right(), travail->Rect.right()) << "past the student-work column";
        EXPECT_LT(rang->Rect.right(), profil->Rect.left()) << "over the class profile";
    });
}

namespace {

// The words of the page that print the text of a page item: those of its text whose box has its
// centre in the item's box (a point of allowance around it).
QVector<QRectF> MotsDe(const TQRPageItem& item, const QVector<TMotPdf>& page)
{
    constexpr double pointsParMm = 72.0 / 25.4;
    const QRectF boite = QRectF(item.Rect.topLeft() * pointsParMm, item.Rect.size() * pointsParMm).adjusted(-1, -1, 1, 1);
    const QStringList mots = item.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QVector<QRectF> boites;
    for (const TMotPdf& m : page)
        if (mots.contains(m.Texte) && boite.contains(m.Boite.center())) boites << m.Boite;
    return boites;
}

} // namespace

// A subject and its teacher's line, the longest of both and the short ones, in French and in
// English: on every card that prints the teacher under the subject, the words of the two lines
// (pdftotext's boxes, from the font's ascent to its descent) stand one above the other without
// touching, and the teacher's line ends above the ink of its cell's bottom rule.
TEST_F(CardTextFit, ASubjectAndItsTeachersLineStandApartInsideTheirCell)
{
    SetParam("REPORT_DISPLAY_LECTURER_NAME_ON_REPORT", "1");
    const QStringList champs = donnees.FieldNames();
    QVector<QVector<QVariant>> lignes;
    const struct {
        const char *code, *lib, *enseignant, *civilite;
    } matieres[] = {{"MATH", "Mathématiques", "FOUDA Alice", "Madame"},
                    {"ECM", "Éducation à la citoyenneté et la morale.", "Nkoulou-Abessolo Tchakounté Jean-Baptiste Emmanuel Guy I",
                     "Monsieur"}};
    donnees.First();
    for (const auto& m : matieres) {
        QVector<QVariant> ligne;
        for (const QString& c : champs) ligne << donnees.FieldByName(c).Value();
        ligne[champs.indexOf(QStringLiteral("codeMatiere"))] = QString::fromLatin1(m.code);
        ligne[champs.indexOf(QStringLiteral("lib"))] = QString::fromUtf8(m.lib);
        ligne[champs.indexOf(QStringLiteral("enseignant"))] = QString::fromUtf8(m.enseignant);
        ligne[champs.indexOf(QStringLiteral("civilite"))] = QString::fromLatin1(m.civilite);
        lignes << ligne;
    }
    donnees.SetData(champs, lignes);
    constexpr double pointsParMm = 72.0 / 25.4, eps = 0.05;
    EssayerChaqueCarte({Seq, Trim, SeqA4, TrimA4, SeqGolden, TrimGolden, YearGolden},
                       [&](const char* langue, Kind k, TQuickRep* rep, const TQRPageModel& m) {
        const QString path = dir.filePath(QStringLiteral("lignes-%1-%2.pdf").arg(int(k)).arg(QLatin1String(langue)));
        rep->ExportToPDF(path);
        const auto pages = MotsPdf(path);
        ASSERT_EQ(pages.size(), m.PageCount());
        int enseignants = 0;
        for (int p = 0; p < m.PageCount(); ++p) {
            const TQRPreparedPage& page = m.Pages[p];
            for (const TQRPageItem& e : page.Items) {
                if ((e.Name != QStringLiteral("EnseignantQRLabel") && e.Name != QStringLiteral("QRLabelEnseignant")) || e.Text.isEmpty())
                    continue;
                // Its subject: the text just above it in its column; its cell: the smallest
                // frame holding its top left corner.
                const TQRPageItem* matiere = nullptr;
                const TQRPageItem* cellule = nullptr;
                for (const TQRPageItem& i : page.Items) {
                    if ((i.Name == QStringLiteral("MatiereQRLabel") || i.Name == QStringLiteral("QRDBTextLibMatiere")) &&
                        i.Rect.left() < e.Rect.right() && i.Rect.right() > e.Rect.left() && i.Rect.top() < e.Rect.top() &&
                        i.Rect.top() > e.Rect.top() - 8 && (!matiere || i.Rect.top() > matiere->Rect.top()))
                        matiere = &i;
                    if (i.Kind == TQRPageItem::ikShape && i.Shape == qrsRectangle && i.PenWidth > 0 &&
                        i.Rect.adjusted(-eps, -eps, eps, eps).contains(e.Rect.topLeft() + QPointF(eps, eps)) &&
                        (!cellule || i.Rect.height() < cellule->Rect.height()))
                        cellule = &i;
                }
                if (!matiere) continue;  // a layout whose teacher stands in a column of its own
                ++enseignants;
                const std::string quoi = "« " + matiere->Text.toStdString() + " » over « " + e.Text.toStdString() + " »";
                ASSERT_TRUE(cellule) << quoi;
                const QVector<QRectF> dessus = MotsDe(*matiere, pages[p]), dessous = MotsDe(e, pages[p]);
                ASSERT_FALSE(dessus.isEmpty()) << quoi;
                ASSERT_FALSE(dessous.isEmpty()) << quoi;
                double basMatiere = 0, hautEnseignant = 1e9, basEnseignant = 0;
                for (const QRectF& b : dessus) basMatiere = std::max(basMatiere, b.bottom());
                for (const QRectF& b : dessous) {
                    hautEnseignant = std::min(hautEnseignant, b.top());
                    basEnseignant = std::max(basEnseignant, b.bottom());
                }
                EXPECT_LE(basMatiere, hautEnseignant + eps) << quoi << ": the lines overlap by " << basMatiere - hautEnseignant << " pt";
                const double regle = (cellule->Rect.bottom() - cellule->PenWidth * QRMmPerPixel) * pointsParMm;
                EXPECT_LE(basEnseignant, regle + eps)
                    << quoi << ": the teacher's line reaches " << basEnseignant - regle << " pt into the rule of " << cellule->Name.toStdString();
            }
        }
        EXPECT_GE(enseignants, k == TrimGolden ? 0 : 2) << "a teacher's line under each subject";
    });
}

// A place of 19 characters before the date of the head of school's line: on every card, in French
// and in English, the date prints whole, and the place as it is or cut short with "…" where the
// box cannot hold both even at the smallest size, inside the box on the paper.
TEST_F(CardTextFit, ThePlaceAndDateLineKeepsItsDateWhole)
{
    const QString lieu = QString::fromUtf8("Mvog-Betsi, Yaoundé");
    ASSERT_EQ(lieu.size(), 19);
    SetParam("TALVEN_SCHOOL_LOCATION", lieu);
    int raccourcis = 0;
    for (const char* langue : {"FR", "EN"}) {
        Langue(langue);
        const QString avant = QLatin1String(langue) == QLatin1String("FR") ? QStringLiteral(" le ") : QStringLiteral(" on ");
        for (Kind k : {Seq, Trim, SeqA4, TrimA4, SeqGolden, TrimGolden, YearGolden, YearTerms}) {
            SCOPED_TRACE(std::string(KindName(k)) + " " + langue);
            DialogTest::Reset();
            TQuickRep* rep = nullptr;
            const QDate jour = QDate::currentDate();
            auto f = Layout(k, rep);
            ASSERT_TRUE(rep);
            const TQRPageModel m = rep->Prepare();
            // The day the card was made (the clock may pass midnight meanwhile).
            const QStringList dates{avant + QLocale().toString(jour, QLocale::ShortFormat),
                                    avant + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)};
            const TQRPageItem* ligne = nullptr;
            int page = 0;
            for (int p = 0; p < m.PageCount() && !ligne; ++p)
                if ((ligne = m.Pages[p].Find(QStringLiteral("QRLabelDate")))) page = p;
            ASSERT_TRUE(ligne);
            const QString date = ligne->Text.endsWith(dates[0]) ? dates[0] : dates[1];
            EXPECT_TRUE(ligne->Text.endsWith(date)) << ligne->Text.toStdString();
            const QString debut = ligne->Text.chopped(date.size());
            if (debut != lieu) {
                ++raccourcis;
                EXPECT_TRUE(debut.endsWith(QChar(0x2026)) && lieu.startsWith(debut.chopped(1))) << ligne->Text.toStdString();
            }
            EXPECT_GE(ligne->Font.Size, QRMinReadableSize);
            EXPECT_TRUE(QRTextFitsItem(*ligne)) << ligne->Text.toStdString();
            const QString path = dir.filePath(QStringLiteral("date-%1-%2.pdf").arg(int(k)).arg(QLatin1String(langue)));
            rep->ExportToPDF(path);
            const auto mots = MotsPdf(path);
            ASSERT_GT(mots.size(), page);
            EXPECT_EQ(MotsHorsDeLaBoite(*ligne, mots[page]), QStringList());
        }
    }
    EXPECT_GT(raccourcis, 0) << "the Golden cards' box cannot hold the place and the date whole";
}
