// The Standard and A4 report-card layouts: a fixture card of each, prepared as the print dialogs
// prepare it, read back from the page model and from the PDF (pdftotext).

#include "../marks/MarksFixture.h"

#include "BulletinSequentiel.h"
#include "BulletinSequentielA4.h"
#include "BulletinTrimestriel.h"
#include "BulletinTrimestrielA4.h"
#include "Exceptions.h"
#include "IntervalleHorloge.h"
#include "QuickRep.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"

#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

QString N(double v)
{
    return QLocale().toString(v, 'f', 2).rightJustified(5, '0');
}

// One subject line of the fixture dataset.
struct Ligne {
    const char* lib;
    int groupe;
    double coef;
    double note, note1, note2;
    const char *dispense, *dispense1, *dispense2;
    int rang;
    const char* langue;
};

// Three groups: the worked example (12.5 x 3, 10 x 2), a group with an English line, a band
// appreciation and an exempted line, and a group whose only line is exempted.
const Ligne kLignes[] = {
    {"Mathématiques", 1, 3, 12.5, 11, 14, "0", "0", "0", 2, "FR"},
    {"Physique", 1, 2, 10, 9, 11, "0", "0", "0", 3, "FR"},
    {"Anglais", 2, 2, 17, 16, 18, "0", "0", "0", 1, "EN"},
    {"Histoire", 2, 2, 17, -1, 17, "0", "1", "0", 1, "FR"},
    {"Sport", 2, 1, -1, -1, -1, "1", "1", "1", 4, "FR"},
    {"Dessin", 3, 1, -1, 8, -1, "1", "0", "1", 4, "FR"},
};

QVector<QVector<QVariant>> Rows(const QVector<Ligne>& lignes)
{
    QVector<QVector<QVariant>> rows;
    for (const Ligne& l : lignes)
        rows.append({QString::fromUtf8(l.lib), l.groupe, l.coef, l.note, QString::fromLatin1(l.dispense), l.note1, l.note2,
                     QString::fromLatin1(l.dispense1), QString::fromLatin1(l.dispense2), l.rang, 11.0, 4.0, 17.5,
                     QStringLiteral("Ngono Paul"), QStringLiteral("Monsieur"), QString::fromLatin1(l.langue)});
    return rows;
}

void Remplir(TClientDataSet& d, const QVector<Ligne>& lignes)
{
    d.SetData({"lib", "groupe", "coef", "note", "dispense", "note1", "note2", "dispense1", "dispense2", "rang", "moyClasse", "minNote",
               "maxNote", "enseignant", "civilite", "code_langue"},
              Rows(lignes));
}

QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages of the PDF as pdftotext lays them out.
QStringList PdfPages(const QString& path)
{
    QStringList pages = Run("pdftotext", {"-layout", path, "-"}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// The line of the text holding `what`, empty when none. A subject printed over its teacher's line
// holds no figure: the row's figures stand between the two lines, which pdftotext may print as a
// line of their own after the teacher's; the row is then the subject's line and the two after it.
QString LineOf(const QString& text, const QString& what)
{
    const QStringList lignes = text.split(QLatin1Char('\n'));
    static const QRegularExpression chiffre(QStringLiteral("\\d|--"));
    for (int i = 0; i < lignes.size(); ++i) {
        if (!lignes[i].contains(what)) continue;
        if (lignes[i].contains(chiffre) || i + 2 >= lignes.size()) return lignes[i];
        return lignes.mid(i, 3).join(QLatin1Char(' '));
    }
    return QString();
}

// The layouts under test, with the names that tell them apart.
enum Kind { Seq, Trim, SeqA4, TrimA4 };
struct LayoutCase {
    Kind kind;
    const char* name;
    const char* tiret;
    const char* appreciation;  // appreciation cell
    const char* mark;          // period-mark cell
    const char* points;
    const char* groupAverage;
    bool a4;
    QStringList has, lacks;
};

const QStringList kNoDecision = {"QRLabelDecisionConseilDeClasse", "DecisionConseilDeClasseQRLabel", "MoyenneAnnuelleQRLabel",
                                 "RangAnnuelQRLabel"};

QVector<LayoutCase> Cases()
{
    return {
        {Seq, "Standard sequence", "--", "QRLabelMentionMatiere", "NoteQRLabel", "TotalNoteCoefficieQRLabel", "MoyenneGroupeQRLabel", false,
         {"QRLabelTitre1FR", "QRLabel66", "QRLabelNotesTitle", "QRLabelGroupSummary", "QRDBText6", "QRShape10", "QRLabelFooterNote",
          "EcartTypeQRLabel", "SignatureQRImage", "PhotoQRImage"},
         kNoDecision + QStringList{"QRLabelTitre1EN", "TitreNote1QRLabel", "Moyenne1QRLabel", "RappelMoy1QRLabel", "AbsenceNJ1QRLabel",
                                   "FormuleMoyQRLabel", "QRShapeDisciplineHeader", "MentionQRLabel", "QRLabel1"}},
        {Trim, "Standard term", "--", "AppreciationMatiereQRLabel", "NoteTrimQRLabel", "PointTrimQRLabel", "MoyenneGroupQRLabel", false,
         {"QRLabelTitre1EN", "TitreNote1QRLabel", "TitreNote2QRLabel", "QRLabelMoyennesTitle", "QRDBTextLibMatiere", "QRDBTextCoefficient",
          "AbsenceNJ1QRLabel", "CD2QRLabel", "Moyenne2QRLabel", "RappelMoy4QRLabel", "FormuleMoyQRLabel", "QRShapeVerticalClassProfile",
          "QRShapeClassProfile", "ExplicationMoyeenQRLabel", "QRLabelFooterNote"},
         kNoDecision + QStringList{"QRLabelNotesTitle", "AbsenceNJ3QRLabel", "Moyenne3QRLabel", "TitreNote3QRLabel",
                                   "ExplicationNoteTrimQRLabel", "MessageQRLabel", "QRLabel1"}},
        {SeqA4, "A4 sequence", "---", "MentionQRLabel", "NoteQRLabel", "TotalNoteCoefficieQRLabel", "MoyenneGroupeQRLabel", true,
         {"QRLabel59", "QRLabel66", "QRLabel1", "QRDBText6", "QRLabelFooterNote", "QRLabelNotesTitle"},
         kNoDecision + QStringList{"QRLabelTitre1FR", "QRLabelTitre1EN", "QRLabelMentionMatiere", "QRLabelGroupSummary", "Moyenne1QRLabel"}},
        {TrimA4, "A4 term", "---", "AppreciationMatiereQRLabel", "NoteTrimQRLabel", "PointTrimQRLabel", "MoyenneGroupQRLabel", true,
         {"QRLabelTitre1EN", "QRLabel1", "QRDBTextGroupeMatiere", "QRPExpr1", "ExplicationQRLabel", "QRShape35", "QRShapeTauxreussite",
          "RappelMoy1QRLabel"},
         kNoDecision + QStringList{"QRLabelFooterNote", "ExplicationMoyeenQRLabel", "QRLabelGroupSummary", "QRShapeClassProfile",
                                   "QRLabelNotesTitle"}},
    };
}

} // namespace

class CardLayouts : public MarksTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TCClasse> classe;
    std::unique_ptr<TCEleve> eleve;

    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        for (const char* m : {"A", "B", "C", "D"}) AddStudent(QString::fromLatin1(m), "6A");
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES "
             "('A', '1', 13.5, '1'), ('B', '1', 15, '1'), ('C', '1', 9, '1'), ('D', '1', 12, '1'), "
             "('A', '2', 12, '1'), ('B', '2', 11, '1'), ('C', '2', 8, '1'), ('D', '2', 10, '1')");
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES "
             "('A', '1', 12.75, '1'), ('B', '1', 13, '1'), ('C', '1', 8.5, '1'), ('D', '1', 11, '1')");
        // One band of the school year's scale for French lines only (the defaults of a new year removed).
        Exec("DELETE FROM appreciations");
        Exec("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) "
             "SELECT 'TB', 'Très bien', id, 16, 20, '1' FROM langue WHERE code = 'FR'");
        classe.reset(TCClasse::FindByCode("6A", Year));
        ASSERT_TRUE(classe);
        eleve = std::make_unique<TCEleve>("IDA", "A", "NomA", "PrenomA", "0", "1", "M", "Yaoundé", QDate(2012, 3, 1));
        eleve->SetClasse("6A");
    }

    // The layout, prepared as the print dialogs prepare it.
    std::unique_ptr<TFormBulletinBase> Layout(Kind kind, TDataSet* data)
    {
        const bool term = kind == Trim || kind == TrimA4;
        const QString modele = kind == SeqA4 || kind == TrimA4 ? "A4" : "Standard";
        SetParam("REPORT_REPORT_TEMPLATE", modele);
        std::unique_ptr<TFormBulletinBase> f;
        switch (kind) {
        case Seq: { auto* l = new TFormBulletinSequentiel; l->Sequence = "1"; f.reset(l); break; }
        case SeqA4: { auto* l = new TFormBulletinSequentielA4; l->Sequence = "1"; f.reset(l); break; }
        case Trim: { auto* l = new TFormBulletinTrimestriel; l->Trimestre = "1"; f.reset(l); break; }
        case TrimA4: { auto* l = new TFormBulletinTrimestrielA4; l->Trimestre = "1"; f.reset(l); break; }
        }
        const int type = term ? 1 : 0;
        const QString algo = term ? METHODE_MOYENNE_PAR_PERIODE : QString();
        f->AlgoMoyenne = algo;
        const TStatBulletin s = CalcStatBulletin("6A", type, 1, false, 10);
        InitStudentData(f->QuickRep1, eleve.get(), type, 1, s.Effectif, Year, modele, algo, "###", false, 10, -1);
        InitClassData(f->QuickRep1, classe.get(), type, 1, s.NbMoyennes, s.Effectif, false, 10, s.MoyenneClasse, s.MoyenneMax,
                      s.MoyenneMin, s.EcartType, modele, Year, algo, false);
        f->SetDataSet(data);
        f->SelectedClass = classe.get();
        f->DisplayLecturerName = true;
        return f;
    }

    QString Pdf(TFormBulletinBase& f, const QString& name)
    {
        const QString path = dir.filePath(name);
        f.QuickRep1->ExportToPDF(path);
        return path;
    }

    // Every text of the model, page by page, but the print date and time.
    static QStringList Texts(const TQRPageModel& m)
    {
        QStringList out;
        for (int p = 0; p < m.PageCount(); ++p)
            for (const TQRPageItem& i : m.Pages[p].Items)
                if (i.Kind == TQRPageItem::ikText && i.Name != "QRLabelFooterNote" && i.Name != "QRPExpr1")
                    out << QStringLiteral("%1|%2|%3").arg(p).arg(i.Name, i.Text);
        return out;
    }

    static QStringList All(const TQRPageModel& m, const QString& name)
    {
        QStringList out;
        for (const TQRPreparedPage& p : m.Pages)
            for (const TQRPageItem* i : p.FindAll(name)) out << i->Text;
        return out;
    }
};

TEST_F(CardLayouts, EachLayoutPrintsLinesGroupsTotalsAndItsOwnComponents)
{
    QVector<Ligne> lignes(std::begin(kLignes), std::end(kLignes));
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        DialogTest::Reset();
        TClientDataSet data;
        Remplir(data, lignes);
        auto f = Layout(c.kind, &data);
        const bool term = c.kind == Trim || c.kind == TrimA4;

        // Exactly the components of the layout.
        for (const QString& n : c.has) EXPECT_NE(FindReportComponent(f->QuickRep1, n), nullptr) << n.toStdString();
        for (const QString& n : c.lacks) EXPECT_EQ(FindReportComponent(f->QuickRep1, n), nullptr) << n.toStdString();

        const QString path = Pdf(*f, QStringLiteral("%1.pdf").arg(int(c.kind)));
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        const QStringList pages = PdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        const QString text = pages[0];

        // Subject lines in group order, each on its own line of the card.
        int at = -1;
        for (const Ligne& l : lignes) {
            const int i = text.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromUtf8(l.lib))));
            EXPECT_GT(i, at) << l.lib;
            at = i;
        }
        // The worked example: points per line, then the group line.
        EXPECT_TRUE(LineOf(text, "Mathématiques").contains(N(37.5))) << LineOf(text, "Mathématiques").toStdString();
        EXPECT_TRUE(LineOf(text, "Physique").contains(N(20))) << LineOf(text, "Physique").toStdString();
        const QString moyenne = c.a4 ? "Moyenne : " : "Moyenne: ";
        const QString g1 = LineOf(text, moyenne + N(11.5) + "/20");
        // The group's points print as every total does: "00.00".
        EXPECT_TRUE(g1.contains(QRegularExpression(QStringLiteral("\\s5\\s+%1\\s").arg(QRegularExpression::escape(N(57.5))))))
            << g1.toStdString();
        EXPECT_TRUE(g1.contains(c.a4 ? "Résumé Groupe" : "Résumé groupe") || g1.contains("Résumé  Groupe")) << g1.toStdString();
        const QString g2 = LineOf(text, moyenne + N(17) + "/20");
        EXPECT_TRUE(g2.contains(QRegularExpression(QStringLiteral("\\s4\\s+%1\\s").arg(QRegularExpression::escape(N(68)))))) << g2.toStdString();
        // A group whose lines are all exempted.
        const QString g3 = LineOf(text, moyenne + "00" + QLocale().decimalPoint() + "00/20");
        EXPECT_TRUE(g3.contains(QRegularExpression(QStringLiteral("\\s0\\s+%1\\s").arg(QRegularExpression::escape(N(0)))))) << g3.toStdString();
        // Three group lines; the Standard card's own average reads "Moyenne: " too.
        EXPECT_EQ(text.count(moyenne), c.a4 ? 3 : 4);

        // The exempted line: the dash in its mark, points and rank cells, not classified.
        const QString sport = LineOf(text, "Sport");
        const QString tiret = QString::fromLatin1(c.tiret);
        EXPECT_EQ(sport.count(QRegularExpression(QStringLiteral("(?<!-)%1(?!-)").arg(tiret))), term ? 5 : 3) << sport.toStdString();
        EXPECT_TRUE(sport.contains("Non classé")) << sport.toStdString();
        EXPECT_TRUE(sport.contains(N(11)) && sport.contains(N(4)) && sport.contains(N(17.5))) << "class figures print";
        // Appreciations: the school's band (French line), the fixed English word (English line).
        EXPECT_TRUE(LineOf(text, "Histoire").contains("Très bien"));
        EXPECT_TRUE(LineOf(text, "Anglais").contains(GetLibAppreciation("EN", 17))) << LineOf(text, "Anglais").toStdString();
        EXPECT_TRUE(text.contains("M. Ngono Paul")) << "teacher line";
        EXPECT_TRUE(text.contains("Mr. Ngono Paul")) << "the English line's civility in English";

        // Totals, rank, work appreciation, footer.
        const TQRPageModel m = f->QuickRep1->Prepare();
        EXPECT_EQ(All(m, "TotalPointQRLabel"), QStringList{N(125.5)});
        EXPECT_EQ(All(m, "TotalCoefQRLabel"), QStringList{"9"});
        EXPECT_TRUE(text.contains(N(125.5)));
        EXPECT_TRUE(text.contains(term ? "Rang: 2è/4" : "Rang: 2è/4")) << text.toStdString();
        const QString travail = All(m, "AppreciationTravailQRLabel").value(0);
        EXPECT_FALSE(travail.isEmpty());
        EXPECT_TRUE(text.contains(travail)) << travail.toStdString();
        if (c.kind == TrimA4) {
            EXPECT_TRUE(text.contains("Imprimé le : "));
            EXPECT_TRUE(text.contains("*NC : Non Classé"));
        } else {
            EXPECT_TRUE(text.contains(QRegularExpression("Imprimé le \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d:\\d\\d"))) << text.toStdString();
        }
        EXPECT_FALSE(text.contains("conseil de classe", Qt::CaseInsensitive));

        // Term cards: each sequence column follows its own flag.
        if (term) {
            const QStringList n1 = All(m, "NoteSequence1QRLabel"), n2 = All(m, "NoteSequence2QRLabel");
            ASSERT_EQ(n1.size(), lignes.size());
            EXPECT_EQ(n1[3], tiret) << "Histoire, first sequence exempted";
            EXPECT_EQ(n2[3], N(17));
            EXPECT_EQ(All(m, c.mark)[3], N(17));
            EXPECT_EQ(n1[5], N(8)) << "Dessin: first sequence counted";
        }
        EXPECT_EQ(All(m, c.points), (QStringList{N(37.5), N(20), N(34), N(34), tiret, tiret}));
        EXPECT_EQ(All(m, c.appreciation)[4], "Non classé");

        // A second run of the same instance prints the same card.
        const TQRPageModel again = f->QuickRep1->Prepare();
        EXPECT_EQ(Texts(again), Texts(m));
        const QString second = PdfPages(Pdf(*f, QStringLiteral("again%1.pdf").arg(int(c.kind)))).value(0);
        const QRegularExpression date("\\d\\d/\\d\\d/\\d{4}.*\\d\\d:\\d\\d(:\\d\\d)?");
        // pdftotext places words by their widths on the page, so a print time with other digits may
        // move the spacing of a line: the same words in the same order is the same card.
        const QStringList w1 = QString(text).remove(date).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        const QStringList w2 = QString(second).remove(date).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        EXPECT_EQ(w2.join(' ').toStdString(), w1.join(' ').toStdString());
    }
}

TEST_F(CardLayouts, EnglishClassAndEmptyCard)
{
    Exec("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = 'EN') WHERE code = '6A'");
    classe.reset(TCClasse::FindByCode("6A", Year));
    for (Kind k : {Seq, SeqA4, TrimA4}) {
        SCOPED_TRACE(int(k));
        TClientDataSet data;
        Remplir(data, {kLignes[0], kLignes[1]});
        auto f = Layout(k, &data);
        f->DisplayLecturerName = false;
        const QString text = PdfPages(Pdf(*f, QStringLiteral("en%1.pdf").arg(int(k)))).value(0);
        EXPECT_FALSE(text.contains("Ngono")) << "no teacher line";
        if (k == Seq) {
            EXPECT_TRUE(text.contains(GetLibMoyenne("EN", false, 11.5))) << text.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression("Printed on \\d\\d/\\d\\d/\\d{4} at "))) << text.toStdString();
            continue;
        }
        // The A4 group line and print date in English too.
        EXPECT_TRUE(text.contains("Group summary")) << text.toStdString();
        EXPECT_TRUE(text.contains("Average : " + N(11.5) + "/20")) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(k == TrimA4 ? "Printed on : \\d\\d/\\d\\d/\\d{4} at \\d\\d:\\d\\d"
                                                                : "Printed on \\d\\d/\\d\\d/\\d{4} at ")))
            << text.toStdString();
        for (const char* francais : {"Résumé", "Moyenne : ", "Imprimé"}) EXPECT_FALSE(text.contains(francais)) << francais;
    }
    // No subject line: header, summary with totals of 0, footer.
    for (Kind k : {Seq, Trim, SeqA4, TrimA4}) {
        SCOPED_TRACE(int(k));
        TClientDataSet data;
        Remplir(data, {});
        auto f = Layout(k, &data);
        const TQRPageModel m = f->QuickRep1->Prepare();
        ASSERT_EQ(m.PageCount(), 1);
        EXPECT_TRUE(All(m, "QRLabel1").isEmpty() && All(m, "QRLabelGroupSummary").isEmpty());
        EXPECT_EQ(All(m, "TotalPointQRLabel"), QStringList{N(0)});
        EXPECT_EQ(All(m, "QRLabelTitre").size(), 1);
        if (k == TrimA4) {
            EXPECT_NEAR(m.PaperSize.height(), 166.60, 0.01) << "629 px of content";
            EXPECT_NEAR(m.PaperSize.width(), 210.2, 1e-9);
        }
    }
}

TEST_F(CardLayouts, LongCardsContinueOnASecondPageAndPrintWhole)
{
    // Forty subjects in four groups: the Standard sequence card runs to two pages, each with its header.
    {
        QVector<Ligne> lignes;
        static QByteArray noms[40];
        for (int i = 0; i < 40; ++i) {
            noms[i] = QStringLiteral("Matiere%1").arg(i + 1, 2, 10, QLatin1Char('0')).toUtf8();
            lignes.append({noms[i].constData(), 1 + i / 10, 1, 10.0 + i % 10, 10, 10, "0", "0", "0", 1, "FR"});
        }
        TClientDataSet data;
        Remplir(data, lignes);
        auto f = Layout(Seq, &data);
        const QStringList pages = PdfPages(Pdf(*f, "long.pdf"));
        ASSERT_EQ(pages.size(), 2);
        for (const QString& p : pages) {
            EXPECT_TRUE(p.contains("BULLETIN")) << "page header on every page";
            EXPECT_TRUE(p.contains("Imprimé le")) << "page footer on every page";
        }
        int at = -1, page = 0;
        for (const Ligne& l : lignes) {
            int i = pages[page].indexOf(QString::fromUtf8(l.lib));
            if (i < 0 && page == 0) i = pages[++page].indexOf(QString::fromUtf8(l.lib)), at = -1;
            EXPECT_GT(i, at) << l.lib;
            at = i;
        }
        EXPECT_EQ(page, 1);
        EXPECT_TRUE(pages[1].contains(N(580))) << "totals on the last page";
    }
    // A4 term card: a page fitted to 12 lines, and one whose groups overflow the fitted page.
    {
        QVector<Ligne> douze(12, kLignes[0]);
        TClientDataSet data;
        Remplir(data, douze);
        auto f = Layout(TrimA4, &data);
        const TQRPageModel m = f->QuickRep1->Prepare();
        EXPECT_NEAR(m.PaperSize.height(), 941 * 1123.0 / 4240.0, 1e-9);
        EXPECT_NEAR(m.PaperSize.height(), 249.23, 0.01);
        EXPECT_NEAR(m.PaperSize.width(), 210.2, 1e-9);
        EXPECT_EQ(m.PageCount(), 1);
    }
    {
        QVector<Ligne> lignes;
        for (int g = 0; g < 8; ++g) {
            Ligne l = kLignes[0];
            l.groupe = g + 1;
            lignes.append(l);
        }
        TClientDataSet data;
        Remplir(data, lignes);
        auto f = Layout(TrimA4, &data);
        TIntervalleHorloge impressions(TIntervalleHorloge::Poste);
        const QString pdf = Pdf(*f, "a4long.pdf");
        const QStringList exported = PdfPages(pdf);
        ASSERT_EQ(exported.size(), 2) << "eight group lines do not fit the fitted page";
        // Printing sends both pages.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString printed = dir.filePath("printed.pdf");
        printer.setOutputFileName(printed);
        const TQRPageModel m = f->QuickRep1->Print(printer);
        impressions.Fermer();
        EXPECT_EQ(m.PageCount(), 2);
        const QStringList sent = PdfPages(printed);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].count("Moyenne : "), 8) << "the eight group lines on the first page";
        EXPECT_TRUE(sent[1].contains("Visa du parent")) << "the summary on the second";
        EXPECT_EQ(sent[0].count("Mathématiques"), 8);
        // The same pages, the print time aside (the two runs may fall in different seconds, and on
        // either side of midnight: the workstation's date of either).
        const auto sansHeure = [&](QStringList pages) {
            for (QString& p : pages) {
                p.replace(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d(:\\d\\d)?")), QStringLiteral("hh:mm"));
                p = impressions.Masquer(p, QStringLiteral("dd/MM/yyyy"));
            }
            return pages;
        };
        EXPECT_EQ(sansHeure(sent), sansHeure(exported));
    }
}

// A subject nobody was marked in (every student exempted) has no class average, lowest or highest
// mark: every layout prints 00.00 in those cells, whatever the exemption, as for any null number.
TEST_F(CardLayouts, ClassFiguresOfASubjectNobodyWasMarkedInPrintZero)
{
    const struct {
        Kind kind;
        const char *moyenne, *min, *max;
    } cases[] = {
        {Seq, "MoyClasseQRLabel", "MinClasseQRLabel", "MaxClasseQRLabel"},
        {SeqA4, "MoyClasseQRLabel", "MinClasseQRLabel", "MaxClasseQRLabel"},
        {Trim, "QRDBTextMoyenneClasseMatiere", "QRDBTextMinNote", "QRDBTextMaxNote"},
        {TrimA4, "QRDBTextMoyenneClasseMatiere", "QRDBTextMinNote", "QRDBTextMaxNote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Mathématiques as usual, then Sport exempted with no class figures.
        QVector<QVector<QVariant>> rows = ::Rows(QVector<Ligne>{kLignes[0], kLignes[4]});
        for (int k : {10, 11, 12}) rows[1][k] = QVariant();
        TClientDataSet data;
        data.SetData({"lib", "groupe", "coef", "note", "dispense", "note1", "note2", "dispense1", "dispense2", "rang", "moyClasse",
                      "minNote", "maxNote", "enseignant", "civilite", "code_langue"},
                     rows);
        auto f = Layout(c.kind, &data);
        const TQRPageModel m = f->QuickRep1->Prepare();
        EXPECT_EQ(All(m, QString::fromLatin1(c.moyenne)), (QStringList{N(11), N(0)}));
        EXPECT_EQ(All(m, QString::fromLatin1(c.min)), (QStringList{N(4), N(0)}));
        EXPECT_EQ(All(m, QString::fromLatin1(c.max)), (QStringList{N(17.5), N(0)}));
    }
}

TEST_F(CardLayouts, AnErrorWhilePreparingABandStopsTheRun)
{
    // Two bands of the French scale both hold 12.5: the lookup cannot choose.
    Exec("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) "
         "SELECT 'AB', 'Assez bien', id, 12, 14, '0' FROM langue WHERE code = 'FR'");
    Exec("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) "
         "SELECT 'AB2', 'Bien assez', id, 12.5, 13, '0' FROM langue WHERE code = 'FR'");
    for (Kind k : {Seq, Trim, SeqA4, TrimA4}) {
        SCOPED_TRACE(int(k));
        TClientDataSet data;
        Remplir(data, {kLignes[0]});
        auto f = Layout(k, &data);
        const QString path = dir.filePath(QStringLiteral("err%1.pdf").arg(int(k)));
        try {
            f->QuickRep1->ExportToPDF(path);
            ADD_FAILURE() << "the run went through";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Impossible de retourner un élément unique.");
        }
        EXPECT_FALSE(QFile::exists(path));
    }
    // A period that is not a number.
    Exec("DELETE FROM appreciations");
    TClientDataSet data;
    Remplir(data, {kLignes[0]});
    auto f = Layout(Seq, &data);
    static_cast<TFormBulletinSequentiel*>(f.get())->Sequence = "S1";
    EXPECT_THROW(f->QuickRep1->Prepare(), Exception);
}

TEST_F(CardLayouts, HeaderLinesAndClassProfileFollowTheSettingsWhereTheLayoutNamesThem)
{
    SetParam("TALVEN_HEADER_TILTE_1_FR", "REPUBLIQUE DES ESSAIS");
    SetParam("TALVEN_HEADER_TILTE_1_EN", "REPUBLIC OF TESTING");
    SetParam("REPORT_DISPLAY_CLASS_PROFIL_ON_REPORT", "0");
    const struct { Kind kind; bool frFromSettings, enFromSettings; } cases[] = {
        {Seq, true, false}, {Trim, true, true}, {SeqA4, false, false}, {TrimA4, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TClientDataSet data;
        Remplir(data, {kLignes[0]});
        auto f = Layout(c.kind, &data);
        const TQRPageModel m = f->QuickRep1->Prepare();
        const QString text = PdfPages(Pdf(*f, QStringLiteral("h%1.pdf").arg(int(c.kind)))).value(0);
        EXPECT_EQ(text.contains("REPUBLIQUE DES ESSAIS"), c.frFromSettings);
        EXPECT_EQ(text.contains("REPUBLIQUE DU CAMEROUN"), !c.frFromSettings);
        EXPECT_EQ(text.contains("REPUBLIC OF TESTING"), c.enFromSettings);
        EXPECT_EQ(text.contains("REPUBLIC OF CAMEROON"), !c.enFromSettings);
        // The class profile without its lower rows: the averages stay, the rest prints nothing.
        EXPECT_FALSE(All(m, "MoyenneClasseQRLabel").value(0).isEmpty());
        EXPECT_TRUE(All(m, "EcartTypeQRLabel").value(0).isEmpty());
        EXPECT_TRUE(All(m, "QRLabelEcartType").value(0).isEmpty());
        EXPECT_TRUE(m.Pages[0].FindAll("QRShapeEcartType").isEmpty()) << "the row's cell is moved off the page";
    }
}

TEST_F(CardLayouts, PaperAndPlacesOfTheMainComponents)
{
    // Left, top of a component on the first page, in millimetres from the paper's corner (margins
    // 5 mm left and top); the page header starts at the top margin, the first line under it. The
    // A4 term page is fitted to its one line: 655 px of content.
    const struct { Kind kind; QSizeF paper; double header, detail; const char* name; double left, top; bool inDetail; } cases[] = {
        {Seq, {160, 243}, 52.9, 5.8, "QRLabelTitre", 0.3, 27.8, false},
        {Seq, {160, 243}, 52.9, 5.8, "PhotoQRImage", 128.1, 25.4, false},
        {Seq, {160, 243}, 52.9, 5.8, "QRLabelNomPrenom", 29.4, 37.8, false},
        {Seq, {160, 243}, 52.9, 5.8, "QRShapeCellule2", 44.7, 0, true},
        {Trim, {160, 243}, 50.3, 5.8, "QRLabelMatricule", 1.1, 36.0, false},
        {Trim, {160, 243}, 50.3, 5.8, "PhotoQRImage", 128.1, 23.3, false},
        {Trim, {160, 243}, 50.3, 5.8, "QRShapeCellule4", 52.7, 0, true},
        {SeqA4, {210, 297}, 230 * 25.4 / 96, 25 * 25.4 / 96, "PhotoQRImage", 169.1, 25.4, false},
        {SeqA4, {210, 297}, 230 * 25.4 / 96, 25 * 25.4 / 96, "QRShapeCellule1", 0, 0, true},
        {TrimA4, {210.2, 655 * 1123.0 / 4240}, 230 * 25.4 / 96, 25 * 25.4 / 96, "PhotoQRImage", 169.1, 23.3, false},
        {TrimA4, {210.2, 655 * 1123.0 / 4240}, 230 * 25.4 / 96, 25 * 25.4 / 96, "QRLabelNomPrenom", 52.7, 41.8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TClientDataSet data;
        Remplir(data, {kLignes[0]});
        auto f = Layout(c.kind, &data);
        const TQRPageModel m = f->QuickRep1->Prepare();
        EXPECT_NEAR(m.PaperSize.width(), c.paper.width(), 1e-6);
        EXPECT_NEAR(m.PaperSize.height(), c.paper.height(), 1e-6);
        const TQRPageItem* i = m.Pages[0].Find(QString::fromLatin1(c.name));
        ASSERT_NE(i, nullptr);
        EXPECT_NEAR(i->Rect.x(), 5 + c.left, 0.01);
        EXPECT_NEAR(i->Rect.y(), 5 + c.top + (c.inDetail ? c.header : 0), 0.01);
        if (c.inDetail) {
            EXPECT_NEAR(i->Rect.height(), c.detail, 0.01);
        }
    }
}

// The coefficient of a subject prints as every figure of the card does: its shortest decimal form
// with the decimal separator of the workstation, on each layout and in each workstation language
// (the marks beside it use the same separator).
TEST_F(CardLayouts, TheCoefficientTakesTheDecimalSeparatorOfTheOtherFigures)
{
    const struct {
        Kind kind;
        const char *coefficient, *groupe, *note;
    } cases[] = {
        {Seq, "CoefficientQRLabel", "SommeGroupCoefQRLabel", "NoteQRLabel"},
        {SeqA4, "CoefficientQRLabel", "SommeGroupCoefQRLabel", "NoteQRLabel"},
        {Trim, "QRDBTextCoefficient", "CoefGroupQRLabel", "NoteTrimQRLabel"},
        {TrimA4, "QRDBTextCoefficient", "CoefGroupQRLabel", "NoteTrimQRLabel"},
    };
    const QLocale poste;
    QVector<Ligne> lignes{kLignes[0], kLignes[1], kLignes[2]};
    lignes[0].coef = 1.5;   // Mathématiques, group 1 with Physique (2): 3.5
    lignes[2].coef = 0.25;  // Anglais, alone in group 2
    for (const QLocale& langue : {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(langue);
        const QString point = langue.decimalPoint();
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.kind)).arg(langue.name()).toStdString());
            TClientDataSet data;
            Remplir(data, lignes);
            auto f = Layout(c.kind, &data);
            const TQRPageModel m = f->QuickRep1->Prepare();
            EXPECT_EQ(All(m, QString::fromLatin1(c.coefficient)), (QStringList{"1" + point + "5", "2", "0" + point + "25"}));
            EXPECT_EQ(All(m, QString::fromLatin1(c.groupe)), (QStringList{"3" + point + "5", "0" + point + "25"}));
            EXPECT_EQ(All(m, "TotalCoefQRLabel"), QStringList{"3" + point + "75"});
            EXPECT_EQ(All(m, QString::fromLatin1(c.note)).value(0), "12" + point + "50");
        }
    }
    QLocale::setDefault(poste);
}
