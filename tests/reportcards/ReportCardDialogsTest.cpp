// The per-student and per-class report-card dialogs, driven offscreen on a small year: cards of
// one student to the printer (a PDF file stands for it), every refusal with its text and nothing
// printed, and the class batch merged into one PDF file.

#include "LogoScanne.h"
#include "../marks/MarksFixture.h"

#include "CartesBulletin.h"
#include "ChampsRefuses.h"
#include "Dialogs.h"
#include "GrilleAuClavier.h"
#include "ImageBmp.h"
#include "IntervalleHorloge.h"
#include "MenuRegistry.h"
#include "PdfUtils.h"
#include "QuickRep.h"
#include "RoundTrips.h"
#include "ReportCardsMenu.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UnitParametres.h"
#include "selectcls_bulU.h"
#include "selectelv_bulU.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

QString N(double v) { return QLocale().toString(v, 'f', 2).rightJustified(5, '0'); }

QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(-1);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Students of 6A: matricule, surname (their alphabetical order differs from the matricules').
struct Eleve {
    const char* mat;
    const char* nom;
};
const Eleve kEleves[] = {{"E1", "Mbarga"}, {"E2", "Abega"}, {"E3", "Kotto"}, {"E4", "Bello"}, {"E5", "Zanga"}};

// Sequence marks: student, subject, sequence, mark (-1 exempted).
struct Note {
    const char* eleve;
    const char* matiere;
    int sequence;
    double note;
};
const Note kNotes[] = {
    {"E1", "MATH", 1, 12}, {"E2", "MATH", 1, 15}, {"E3", "MATH", 1, 9}, {"E4", "MATH", 1, -1}, {"E5", "MATH", 1, 11}, {"X", "MATH", 1, 18},
    {"E1", "FRAN", 1, 10}, {"E2", "FRAN", 1, 8}, {"E3", "FRAN", 1, 14}, {"E4", "FRAN", 1, 11}, {"E5", "FRAN", 1, 7}, {"X", "FRAN", 1, 2},
    {"E1", "MATH", 2, 14}, {"E2", "MATH", 2, 13}, {"E3", "MATH", 2, 10}, {"E4", "MATH", 2, 12}, {"E5", "MATH", 2, 9}, {"X", "MATH", 2, 17},
    {"E1", "FRAN", 2, 11}, {"E2", "FRAN", 2, 9}, {"E3", "FRAN", 2, 13}, {"E4", "FRAN", 2, 10}, {"E5", "FRAN", 2, 12}, {"X", "FRAN", 2, 5},
};

} // namespace

class ReportCardDialogs : public MarksTest {
public:
    void Run(const QString& sql) { Exec(sql); }

protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        AddSubject("6A", "MATH", 4);
        AddSubject("6A", "FRAN", 3);
        Exec("UPDATE classe_matiere SET groupe = 1");
        Exec("INSERT INTO personne(mat, nom, pnom) VALUES('PMATH', 'Ngono', 'Paul'), ('PFRAN', 'Atangana', NULL)");
        Exec("INSERT INTO personnel(mat, civilite) VALUES('PMATH', 'Monsieur'), ('PFRAN', 'Madame')");
        for (const Eleve& e : kEleves) {
            AddStudent(QString::fromLatin1(e.mat), "6A");
            Exec(QStringLiteral("UPDATE personne SET nom = '%1' WHERE mat = '%2'").arg(QLatin1String(e.nom), QLatin1String(e.mat)));
        }
        AddStudent("X", "6A", "1");
        for (const Note& n : kNotes)
            Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                                "VALUES('%1', '%2', '%3', %4, '%5', '1')")
                     .arg(QLatin1String(n.eleve), QLatin1String(n.matiere))
                     .arg(n.sequence)
                     .arg(n.note)
                     .arg(n.note < 0 ? "1" : "0"));
        Moyennes();
        SetParam("REPORT_REPORT_TEMPLATE", "Standard");
    }

public:
    // The sequence and term averages of the fixture, every one of them, no annual average.
    void Moyennes()
    {
        Exec("DELETE FROM moyenne_seq");
        Exec("DELETE FROM moyenne_trim");
        Exec("DELETE FROM moyenne_an");
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) SELECT eleve, `sequence`, AVG(note), '1' "
             "FROM notes_sequentielles WHERE eleve <> 'X' GROUP BY eleve, `sequence`");
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) SELECT eleve, '1', AVG(moyenne), '1' "
             "FROM moyenne_seq GROUP BY eleve");
    }

    // A class of 30, so that the workers of a print share many cards.
    void ClasseDeTrente()
    {
        for (int k = 1; k <= 25; ++k) {
            const QString mat = QStringLiteral("F%1").arg(k, 2, 10, QLatin1Char('0'));
            AddStudent(mat, "6A");
            Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                                "SELECT '%1', matiere, `sequence`, MOD(note + %2, 20), '0', '1' FROM notes_sequentielles WHERE eleve = 'E1'")
                     .arg(mat)
                     .arg(k));
        }
        Moyennes();
    }

protected:

    // The print dialog answers by printing into a PDF file.
    void PrintInto(const QString& path)
    {
        DialogTest::OnForm(QStringLiteral("QPrintDialog"), [path](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            if (!dialog) return int(mrCancel);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            return int(mrOk);
        });
    }

    // The per-student dialog as the menu opens it, printing straight to the printer.
    std::unique_ptr<TSelect_ElvBul> Eleves()
    {
        auto f = std::make_unique<TSelect_ElvBul>();
        f->Preparer();
        f->CheckBoxAppercu->setChecked(false);
        return f;
    }

    static bool Selectionner(TSelect_ElvBul& f, const QString& mat)
    {
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            if (f.DBGrid1->item(r, 0)->text() == mat) {
                f.DBGrid1->setCurrentCell(r, 0);
                return true;
            }
        return false;
    }

    std::unique_ptr<TSelectcls_Bul> Classes()
    {
        auto f = std::make_unique<TSelectcls_Bul>();
        f->Preparer();
        f->DestinationPDF->setChecked(true);
        return f;
    }
    // The term cards of 6A printed into the folder by four workers, as a double click on the class
    // prints them: the merged file (a failure of the test when it is not the one expected).
    QString CartesDuTrimestre(const QTemporaryDir& sortie)
    {
        DialogTest::Reset();
        auto f = Classes();
        f->SetTypeSession(CARTE_TRIMESTRE);
        f->FilsDeRendu = 4;
        DialogTest::AnswerPath(sortie.path());
        f->Dbgrid1DblClick();
        EXPECT_EQ(f->FichierFusionne, sortie.filePath("Bulletins_Trimestre_1_6A.pdf")) << DialogTest::Texts().join('\n').toStdString();
        return f->FichierFusionne;
    }

    // The subject lines the last card was given: subject -> field -> value.
    static QMap<QString, QVariantMap> Lignes()
    {
        QMap<QString, QVariantMap> out;
        TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
        for (const QVector<QVariant>& r : d->Rows()) {
            QVariantMap m;
            for (int i = 0; i < d->FieldCount(); ++i) m.insert(d->FieldNames()[i], r[i]);
            out.insert(m.value("codeMatiere").toString(), m);
        }
        return out;
    }

    bool RienImprime() const { return !DialogTest::FormsShown().contains("QPrintDialog") && !DialogTest::FormsShown().contains("TQRPreview"); }
};

TEST_F(ReportCardDialogs, StudentListFollowsClassSearchAndSort)
{
    auto f = Eleves();
    // All classes, in good standing, by surname; the excluded student is not listed.
    QStringList mats;
    for (int r = 0; r < f->DBGrid1->rowCount(); ++r) mats << f->DBGrid1->item(r, 0)->text();
    EXPECT_EQ(mats, (QStringList{"E2", "E4", "E3", "E1", "E5"}));
    f->EditRecherche->setText("K");
    ASSERT_EQ(f->DBGrid1->rowCount(), 1);
    EXPECT_EQ(f->DBGrid1->item(0, 0)->text(), "E3");
    f->EditRecherche->setText("O'B\\");  // matched literally, no error
    EXPECT_EQ(f->DBGrid1->rowCount(), 0);
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    f->EditRecherche->clear();
    f->DBGrid1TitleClick(0);  // by matricule, ascending
    EXPECT_EQ(f->DBGrid1->item(0, 0)->text(), "E1");
    f->DBGrid1TitleClick(0);
    EXPECT_EQ(f->DBGrid1->item(0, 0)->text(), "E5");
}

TEST_F(ReportCardDialogs, SequenceAndTermCardsOfOneStudentCarryTheFixtureLines)
{
    struct Attendu {
        const char* matiere;
        double note, rang, moy, min, max;
        const char* enseignant;  // nullptr: none
    };
    // E1, sequence 1: the class figures count every student of the class (X excluded included),
    // exempted marks left out of the average and extremes.
    const Attendu seq[] = {{"MATH", 12, 3, (12 + 15 + 9 + 11 + 18) / 5.0, 9, 18, "Ngono Paul"},
                           {"FRAN", 10, 3, (10 + 8 + 14 + 11 + 7 + 2) / 6.0, 2, 14, nullptr}};
    {
        auto f = Eleves();
        ASSERT_TRUE(Selectionner(*f, "E1"));
        const QString path = dir.filePath("seq.pdf");
        PrintInto(path);
        f->DBGrid1DblClick();
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        const auto lignes = Lignes();
        ASSERT_EQ(lignes.size(), 2);
        for (const Attendu& a : seq) {
            SCOPED_TRACE(a.matiere);
            const QVariantMap& l = lignes[a.matiere];
            EXPECT_EQ(l["note"].toDouble(), a.note);
            EXPECT_EQ(l["rang"].toInt(), int(a.rang));
            EXPECT_NEAR(l["moyClasse"].toDouble(), a.moy, 1e-9);
            EXPECT_EQ(l["minNote"].toDouble(), a.min);
            EXPECT_EQ(l["maxNote"].toDouble(), a.max);
            if (a.enseignant) EXPECT_EQ(l["enseignant"].toString(), a.enseignant);
            else EXPECT_TRUE(l["enseignant"].isNull());
        }
        const QStringList pages = PdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains("Mbarga"));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Libellé MATH")));
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Libellé FRAN")));
        EXPECT_TRUE(pages[0].contains(N(12)));
    }
    {
        DialogTest::Reset();
        auto f = Eleves();
        f->SetTypeBulletin(CARTE_TRIMESTRE);
        ASSERT_TRUE(Selectionner(*f, "E3"));
        const QString path = dir.filePath("trim.pdf");
        PrintInto(path);
        f->DBGrid1DblClick();
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        const auto lignes = Lignes();
        ASSERT_EQ(lignes.size(), 2);
        EXPECT_EQ(lignes["MATH"]["note1"].toDouble(), 9);
        EXPECT_EQ(lignes["MATH"]["note2"].toDouble(), 10);
        EXPECT_EQ(lignes["FRAN"]["note1"].toDouble(), 14);
        EXPECT_EQ(lignes["FRAN"]["note2"].toDouble(), 13);
        // A teacher without first names: the surname alone on a term card.
        EXPECT_EQ(lignes["FRAN"]["enseignant"].toString(), "Atangana");
        EXPECT_EQ(lignes["FRAN"]["rang"].toInt(), 1);
        const QStringList pages = PdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains("Kotto"));
        EXPECT_TRUE(pages[0].contains(N(13.5)));  // FRAN term mark (14 + 13) / 2
        // The term view of the connection is there until the next term print replaces it.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_name = '%1'")
                             .arg(NomVueNotesTrimestrielles(Session().Login)))
                      .toInt(),
                  1);
    }
}

TEST_F(ReportCardDialogs, ATickedEvaluationBoxHiddenByAnotherKindPrintsTheCardOfThatKind)
{
    // Ticked under "Trimestriel", then hidden by another kind: it keeps its tick, and the double-click
    // prints the card of the kind chosen.
    for (const int type : {CARTE_SEQUENCE, CARTE_ANNEE}) {
        SCOPED_TRACE(type);
        DialogTest::Reset();
        if (type == CARTE_ANNEE) {
            // Six sequences (3 and 5 repeat sequence 1, 4 and 6 sequence 2) and the annual averages.
            SetParam("REPORT_REPORT_TEMPLATE", "Golden");
            Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                 "SELECT eleve, matiere, CAST(`sequence` + 2 AS CHAR), note, dispense, valide FROM notes_sequentielles");
            Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                 "SELECT eleve, matiere, CAST(`sequence` + 2 AS CHAR), note, dispense, valide FROM notes_sequentielles "
                 "WHERE `sequence` IN ('3', '4')");
            Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT mat, 11, '1' FROM eleve WHERE exclu = '0'");
        }
        auto f = Eleves();
        f->SetTypeBulletin(CARTE_TRIMESTRE);
        f->CheckBoxAfficheNoteEvaluation->setChecked(true);
        f->SetTypeBulletin(type);
        EXPECT_TRUE(f->CheckBoxAfficheNoteEvaluation->isHidden());
        EXPECT_TRUE(f->CheckBoxAfficheNoteEvaluation->isChecked());
        ASSERT_TRUE(Selectionner(*f, "E3"));
        const QString path = dir.filePath(QStringLiteral("cache%1.pdf").arg(type));
        PrintInto(path);
        f->DBGrid1DblClick();
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        const QStringList pages = PdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains("Kotto"));
        EXPECT_TRUE(pages[0].contains(type == CARTE_SEQUENCE ? "BULLETIN SÉQUENTIEL" : "BULLETIN ANNUEL", Qt::CaseInsensitive)) << pages[0].toStdString();
    }
}

TEST_F(ReportCardDialogs, TheRankAndTheHeadCountBesideItCountTheSameStudents)
{
    // Sequence 1 averages: Abega (E2) and Kotto (E3) 11.5, Mbarga (E1) 11, Zanga (E5) 9, Bello
    // (E4) 5. Abega and Kotto are not in good standing; the dialogs print for students in good
    // standing (their default): Bello ranks fifth of the five students with an average.
    Exec("UPDATE eleve SET en_regle = '0' WHERE mat IN ('E2', 'E3')");
    for (const int type : {CARTE_SEQUENCE, CARTE_TRIMESTRE}) {
        SCOPED_TRACE(type);
        DialogTest::Reset();
        auto f = Eleves();
        ASSERT_TRUE(f->CheckBoxElevesEnRegleUniquement->isChecked());
        if (type == CARTE_TRIMESTRE) f->SetTypeBulletin(CARTE_TRIMESTRE);
        ASSERT_TRUE(Selectionner(*f, "E4"));
        const QString path = dir.filePath(QStringLiteral("rang%1.pdf").arg(type));
        PrintInto(path);
        f->DBGrid1DblClick();
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        const QStringList pages = PdfPages(path);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Rang: 5è/5"))) << pages[0].toStdString();
        // The class figures keep the students in good standing: 3 of them.
        EXPECT_TRUE(pages[0].contains(QStringLiteral("Effectif : 3"))) << pages[0].toStdString();
    }
    // The class batch, every card of it.
    DialogTest::Reset();
    auto c = Classes();
    ASSERT_TRUE(c->CheckBoxElevesEnRegleUniquement->isChecked());
    DialogTest::AnswerPath(dir.path());
    c->Dbgrid1DblClick();
    const QStringList pages = PdfPages(dir.filePath("Bulletins_Sequence_1_6A.pdf"));
    ASSERT_EQ(pages.size(), 3);
    const char* rangs[] = {"Rang: 5è/5", "Rang: 3è/5", "Rang: 4è/5"};  // Bello, Mbarga, Zanga
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pages[i].contains(QString::fromUtf8(rangs[i]))) << pages[i].toStdString();
}

TEST_F(ReportCardDialogs, EachRefusalOfTheStudentDialogShowsItsTextAndPrintsNothing)
{
    struct Cas {
        const char* nom;
        std::function<void(TSelect_ElvBul&, ReportCardDialogs&)> preparer;
        QString texte;
    };
    const QString cas7 = QStringLiteral("Cette élève n'a pas pris part à la session de rattrapage");
    const std::vector<Cas> cas = {
        {"no period", [](TSelect_ElvBul& f, ReportCardDialogs&) { f.ComboBoxSequenceTrimestre->clear(); },
         QStringLiteral("Veuillez sélectionner une séssion.")},
        {"empty list", [](TSelect_ElvBul& f, ReportCardDialogs&) { f.EditRecherche->setText("QQQ"); },
         QStringLiteral("Veuillez sélectionner un élève.")},
        {"minimum mark",
         [](TSelect_ElvBul& f, ReportCardDialogs&) {
             f.CheckSectionAnglophone->click();
             f.JvValidateEditMinAvrgMark->clear();
         },
         QStringLiteral("La note minimale est incorrecte.")},
        {"year by terms, other method",
         [](TSelect_ElvBul& f, ReportCardDialogs&) {
             f.SetTypeBulletin(CARTE_ANNEE);
             f.CheckBoxDetailBulAnnuelTrimestre->setChecked(true);
         },
         QStringLiteral("Pour utiliser cette option, vous devez aller dans les paramètres modifier la méthode de calcul de la "
                        "moyenne annuel\r\nElle doit être égale à la moyenne des moyennes des trois trimestre")},
        {"make-up session", [](TSelect_ElvBul& f, ReportCardDialogs&) { f.ComboBoxSequenceTrimestre->setCurrentIndex(6); }, cas7},
        {"sequence averages",
         [](TSelect_ElvBul& f, ReportCardDialogs& t) {
             t.Run("DELETE FROM moyenne_seq WHERE eleve = 'E4' AND `sequence` = '2'");
             f.ComboBoxSequenceTrimestre->setCurrentIndex(1);
         },
         QStringLiteral("Veuillez d'abord calculer les moyennes séquentielles de tous les élèves en classe de 6A pour la séquence 2")},
        {"student lacks a sequence of the term",
         [](TSelect_ElvBul& f, ReportCardDialogs& t) {
             t.Run("DELETE FROM moyenne_seq WHERE eleve = 'E1' AND `sequence` = '2'");
             f.SetTypeBulletin(CARTE_TRIMESTRE);
         },
         QStringLiteral("Impossible d'imprimer le bulletin de cete élève.\r\nAssurez-vous qu'il n'est pas exclu et que toutes ses "
                        "notes sont saisies.")},
        {"term averages",
         [](TSelect_ElvBul& f, ReportCardDialogs& t) {
             t.Run("DELETE FROM moyenne_trim WHERE eleve = 'E3'");
             f.SetTypeBulletin(CARTE_TRIMESTRE);
         },
         QStringLiteral("Veuillez d'abord calculer les moyennes trimestrielles en classe de 6A pour le trimestre 1")},
        {"annual averages", [](TSelect_ElvBul& f, ReportCardDialogs&) { f.SetTypeBulletin(CARTE_ANNEE); },
         QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe")},
        {"year on Standard",
         [](TSelect_ElvBul& f, ReportCardDialogs& t) {
             t.Run("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES('E5', 9, '1')");
             f.SetTypeBulletin(CARTE_ANNEE);
         },
         QStringLiteral("Le bulletin annuel ne s'imprime qu'au format Golden, et le format choisi est « Standard ». Choisissez le "
                        "format Golden dans Paramètres > Paramètres propres à TALVEN Duruzi (Format Bulletin), puis imprimez de "
                        "nouveau.")},
        {"evaluation marks on Standard",
         [](TSelect_ElvBul& f, ReportCardDialogs&) {
             f.SetTypeBulletin(CARTE_TRIMESTRE);
             f.CheckBoxAfficheNoteEvaluation->setChecked(true);
         },
         QStringLiteral("Not Implemented")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Moyennes();
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT mat, 11, '1' FROM eleve WHERE mat <> 'E5' AND exclu = '0'");
        DialogTest::Reset();
        PrintInto(dir.filePath("refus.pdf"));
        auto f = Eleves();
        ASSERT_TRUE(Selectionner(*f, "E1"));
        c.preparer(*f, *this);
        f->DBGrid1DblClick();
        EXPECT_EQ(DialogTest::Texts().join("|").toStdString(), c.texte.toStdString());
        EXPECT_TRUE(RienImprime());
        EXPECT_FALSE(QFile::exists(dir.filePath("refus.pdf")));
    }
    // An unknown template prints nothing, and says which parameter holds it and where to mend it.
    DialogTest::Reset();
    SetParam("REPORT_REPORT_TEMPLATE", "Autre");
    auto f = Eleves();
    ASSERT_TRUE(Selectionner(*f, "E2"));
    f->DBGrid1DblClick();
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_TRUE(DialogTest::Texts()[0].endsWith(
        "Le paramètre REPORT_REPORT_TEMPLATE a une valeur incorrecte : « Autre ». Corrigez-le dans Paramètres > Paramètres propres à "
        "TALVEN Duruzi (choisissez l'une des valeurs « Standard », « A4 » ou « Golden »). Calcul interrompu."))
        << DialogTest::Texts()[0].toStdString();
    EXPECT_TRUE(RienImprime());
}

TEST_F(ReportCardDialogs, ClassBatchMergesTheCardsInAlphabeticalOrderAndLeavesNoWorkFolder)
{
    auto f = Classes();
    f->SetTypeSession(CARTE_TRIMESTRE);
    DialogTest::AnswerPath(dir.path());
    f->Dbgrid1DblClick();
    const QString cible = dir.filePath("Bulletins_Trimestre_1_6A.pdf");
    // The closing word: how many cards, of which period and class, in which file and folder.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("5 bulletin(s) du trimestre 1 de la classe 6A enregistré(s) dans le fichier "
                                                              "« Bulletins_Trimestre_1_6A.pdf » du dossier « %1 ».")
                                                   .arg(QDir::toNativeSeparators(QFileInfo(cible).absolutePath()))});
    EXPECT_EQ(f->FichierFusionne, cible);
    ASSERT_TRUE(QFile::exists(cible));
    EXPECT_FALSE(f->DossierTravail.isEmpty());
    EXPECT_FALSE(QDir(f->DossierTravail).exists());
    const QStringList pages = PdfPages(cible);
    ASSERT_EQ(pages.size(), 5);
    const char* ordre[] = {"Abega", "Bello", "Kotto", "Mbarga", "Zanga"};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(pages[i].contains(QLatin1String(ordre[i]))) << i;
    EXPECT_FALSE(pages.join("").contains("NomX"));
    // Progress shown step by step and closed.
    ASSERT_EQ(DialogTest::Progressions().size(), 1u);
    const DialogTest::Progress& p = DialogTest::Progressions()[0];
    EXPECT_EQ(p.total, 5);
    EXPECT_EQ(p.done, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(p.closed);
    EXPECT_FALSE(p.cancelled);
}

TEST_F(ReportCardDialogs, ClassBatchHonoursTheRangeAndCountsNonExcludedStudentsOnSequenceCards)
{
    auto f = Classes();
    f->CheckBoxLimite->click();
    f->JvValidateEditDebut->setText("2");
    f->JvValidateEditFin->setText("2");
    DialogTest::AnswerPath(dir.path());
    f->Dbgrid1DblClick();
    const QString cible = dir.filePath("Bulletins_Sequence_1_6A.pdf");
    ASSERT_TRUE(QFile::exists(cible)) << DialogTest::Texts().join('\n').toStdString();
    const QStringList pages = PdfPages(cible);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Bello"));
    EXPECT_TRUE(pages[1].contains("Kotto"));

    // The lines of a batch leave the excluded student out of the ranks and class figures.
    TLignesBulletinClasse lignes;
    lignes.Charger(CARTE_SEQUENCE, 1, false, "6A", true);
    TClientDataSet d;
    lignes.Remplir("E1", &d);
    ASSERT_TRUE(d.Locate("codeMatiere", "MATH"));
    EXPECT_EQ(d.FieldByName("rang").AsInteger(), 2);
    EXPECT_NEAR(d.FieldByName("moyClasse").AsFloat(), (12 + 15 + 9 + 11) / 4.0, 1e-9);
    EXPECT_EQ(d.FieldByName("maxNote").AsFloat(), 15);
    EXPECT_EQ(lignes.ParEleve.size(), 5);
}

TEST_F(ReportCardDialogs, CancellingTheBatchMidwayLeavesNoOutputFile)
{
    auto f = Classes();
    f->SetTypeSession(CARTE_TRIMESTRE);
    DialogTest::AnswerPath(dir.path());
    DialogTest::CancelProgressAfter(2);
    f->Dbgrid1DblClick();
    EXPECT_FALSE(QFile::exists(dir.filePath("Bulletins_Trimestre_1_6A.pdf")));
    EXPECT_FALSE(QDir(f->DossierTravail).exists());
    EXPECT_TRUE(f->FichierFusionne.isEmpty());
    EXPECT_EQ(DialogTest::Texts().join("|").toStdString(), "Impression annulée : aucun fichier n'a été créé.");
    ASSERT_EQ(DialogTest::Progressions().size(), 1u);
    EXPECT_TRUE(DialogTest::Progressions()[0].cancelled);
    EXPECT_EQ(DialogTest::Progressions()[0].done.size(), 2u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(ReportCardDialogs, EachRefusalOfTheClassBatchShowsItsTextAndProducesNothing)
{
    Exec("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('6B', 'Classe 6B', 'N6', 3, 1)");
    struct Cas {
        const char* nom;
        std::function<void(TSelectcls_Bul&, ReportCardDialogs&)> preparer;
        QString texte;
        std::optional<QString> dossier;  // the folder dialog is answered with this path (empty: cancelled) in this case
    };
    const std::vector<Cas> cas = {
        {"range",
         [](TSelectcls_Bul& f, ReportCardDialogs&) {
             f.CheckBoxLimite->click();
             f.JvValidateEditDebut->setText("0");
         },
         QStringLiteral("Les Limites sont incorrectes\r\nLe début ainsi que le nombre de bulletin à imprimer doivent être au moins "
                        "égale à 1"),
         std::nullopt},
        {"no student", [](TSelectcls_Bul& f, ReportCardDialogs&) { f.Edit1->setText("6B"); },
         QStringLiteral("Aucun élève en règle dans cette classe."), std::nullopt},
        {"minimum mark",
         [](TSelectcls_Bul& f, ReportCardDialogs&) {
             f.CheckSectionAnglophone->click();
             f.JvValidateEditMinAvrgMark->setText("-1");
         },
         QStringLiteral("La note minimal est incorrecte."), std::nullopt},
        {"sequence averages", [](TSelectcls_Bul& f, ReportCardDialogs&) { f.ComboBoxSequenceTrimestre->setCurrentIndex(2); },
         QStringLiteral("Veuillez d'abord calculer les moyennes séquentielles en classe de 6A pour la séquence 3"), std::nullopt},
        {"term averages",
         [](TSelectcls_Bul& f, ReportCardDialogs& t) {
             t.Run("DELETE FROM moyenne_trim WHERE eleve = 'E2'");
             f.SetTypeSession(CARTE_TRIMESTRE);
         },
         QStringLiteral("Veuillez d'abord calculer les moyennes trimestrielles en classe de '6A' pour le trimestre 1"), std::nullopt},
        {"student lacks a sequence of the term",
         [](TSelectcls_Bul& f, ReportCardDialogs& t) {
             t.Run("DELETE FROM moyenne_seq WHERE eleve = 'E3' AND `sequence` = '1'");
             f.SetTypeSession(CARTE_TRIMESTRE);
         },
         QStringLiteral("Impossible d'imprimer le bulletin de cete élève.\r\nAssurez-vous qu'il n'est pas exclu et que toutes ses "
                        "notes sont saisies."),
         std::nullopt},
        {"annual averages", [](TSelectcls_Bul& f, ReportCardDialogs&) { f.SetTypeSession(CARTE_ANNEE); },
         QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe"), std::nullopt},
        {"year on Standard",
         [](TSelectcls_Bul& f, ReportCardDialogs& t) {
             t.Run("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT mat, 11, '1' FROM eleve");
             f.SetTypeSession(CARTE_ANNEE);
         },
         QStringLiteral("Le bulletin annuel ne s'imprime qu'au format Golden, et le format choisi est « Standard ». Choisissez le "
                        "format Golden dans Paramètres > Paramètres propres à TALVEN Duruzi (Format Bulletin), puis imprimez de "
                        "nouveau."),
         std::nullopt},
        {"evaluation marks on Standard",
         [](TSelectcls_Bul& f, ReportCardDialogs&) {
             f.SetTypeSession(CARTE_TRIMESTRE);
             f.CheckBoxAfficheNoteEvaluation->setChecked(true);
         },
         QStringLiteral("Not Implemented"), std::nullopt},
        // Cancelled, the folder dialog needs no word; a folder that cannot be written into is named.
        {"folder dialog cancelled", [](TSelectcls_Bul&, ReportCardDialogs&) {}, QString(), QString()},
        {"folder that does not exist", [](TSelectcls_Bul&, ReportCardDialogs&) {},
         QStringLiteral("Impossible d'ouvrir le répertoire sélectionné : « %1 ».")
             .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("absent/bulletins")))),
         dir.filePath(QStringLiteral("absent/bulletins"))},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Moyennes();
        DialogTest::Reset();
        auto f = Classes();
        c.preparer(*f, *this);
        if (c.dossier) DialogTest::AnswerPath(*c.dossier);
        f->Dbgrid1DblClick();
        EXPECT_EQ(DialogTest::Texts().join("|").toStdString(), c.texte.toStdString());
        EXPECT_EQ(DialogTest::PathCaptions().size(), c.dossier ? 1 : 0);
        EXPECT_TRUE(DialogTest::Progressions().empty());
        EXPECT_TRUE(f->DossierTravail.isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    }
}

namespace {
// The captions of a dialog's labels and boxes.
QStringList Legendes(QDialog* d)
{
    QStringList l;
    for (auto* w : d->findChildren<QLabel*>()) l << w->text();
    for (auto* w : d->findChildren<QAbstractButton*>()) l << w->text();
    return l;
}
} // namespace

TEST_F(ReportCardDialogs, MenuOpensBothDialogs)
{
    RegisterReportCardsForms();
    QStringList vus;
    // Both dialogs speak French, as the rest of the program.
    const auto francais = [](QDialog* d) {
        const QStringList l = Legendes(d);
        EXPECT_TRUE(l.contains(QStringLiteral("Note minimale de réussite :")));
        EXPECT_TRUE(l.contains(QStringLiteral("Imprimer le nombre de matières réussies ?")));
        EXPECT_TRUE(l.filter(QStringLiteral("Minimum mark")).isEmpty());
        EXPECT_TRUE(l.filter(QStringLiteral("Print number")).isEmpty());
    };
    DialogTest::OnForm("TSelect_ElvBul", [&](QDialog* d) {
        auto* f = static_cast<TSelect_ElvBul*>(d);
        EXPECT_EQ(f->windowTitle(), "Sélectionner un élève");
        francais(f);
        EXPECT_EQ(f->DBGrid1->rowCount(), 5);
        EXPECT_EQ(f->ComboBoxSequenceTrimestre->count(), 7);
        vus << "eleve";
        return int(mrClose);
    });
    DialogTest::OnForm("TSelectcls_Bul", [&](QDialog* d) {
        auto* f = static_cast<TSelectcls_Bul*>(d);
        EXPECT_EQ(f->windowTitle(), "Sélectionner une classe");
        francais(f);
        EXPECT_EQ(f->dbgrid1->rowCount(), 1);
        if (f->dbgrid1->rowCount() == 1) EXPECT_EQ(f->dbgrid1->item(0, 3)->text(), "5");
        vus << "classe";
        return int(mrClose);
    });
    DonnerTousLesDroits();
    EXPECT_TRUE(MenuRegistry::Open("Individuel1", TMenuContext()));
    EXPECT_TRUE(MenuRegistry::Open("Parclase1", TMenuContext()));
    EXPECT_EQ(vus, (QStringList{"eleve", "classe"}));
    MenuRegistry::Clear();
}

TEST_F(ReportCardDialogs, ChoosingTheAnnualKindLeavesTheListWhereItIs)
{
    // The list's place on the shown dialog, once its layout has settled.
    const auto place = [](QDialog* d, QWidget* liste) {
        d->layout()->activate();
        QCoreApplication::processEvents();
        return liste->mapTo(d, QPoint(0, 0));
    };
    auto eleves = Eleves();
    auto classes = Classes();
    const struct {
        QDialog* dialogue;
        QWidget* liste;
        QAbstractButton *annuel, *sequentiel;
    } cas[] = {{eleves.get(), eleves->DBGrid1, eleves->TypeAnnuel, eleves->TypeSequentiel},
               {classes.get(), classes->dbgrid1, classes->SessionAnnuel, classes->SessionSequentiel}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.dialogue->objectName().toStdString());
        c.dialogue->show();
        const QPoint avant = place(c.dialogue, c.liste);
        c.annuel->click();
        EXPECT_EQ(place(c.dialogue, c.liste), avant);
        c.sequentiel->click();
        EXPECT_EQ(place(c.dialogue, c.liste), avant);
        c.dialogue->hide();
    }
}

TEST_F(ReportCardDialogs, ACardThatCannotBeMadeEndsTheBatchWithoutOutputOrWorkFolder)
{
    // A subject taught in a language that does not exist: the cards cannot be laid out.
    Exec("UPDATE classe_matiere SET id_langue = 99 WHERE matiere = 'FRAN'");
    auto f = Classes();
    f->SetTypeSession(CARTE_TRIMESTRE);
    DialogTest::AnswerPath(dir.path());
    f->Dbgrid1DblClick();
    ASSERT_FALSE(DialogTest::Messages().empty());
    EXPECT_EQ(DialogTest::Messages().back().type, TMsgDlgType::mtError);
    EXPECT_TRUE(DialogTest::Texts().last().startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.")))
        << DialogTest::Texts().join('\n').toStdString();
    EXPECT_TRUE(f->FichierFusionne.isEmpty());
    EXPECT_FALSE(f->DossierTravail.isEmpty());
    EXPECT_FALSE(QDir(f->DossierTravail).exists());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    ASSERT_EQ(DialogTest::Progressions().size(), 1u);
    EXPECT_TRUE(DialogTest::Progressions()[0].closed);
    // The term view of the run is gone too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_name = '%1'")
                         .arg(NomVueNotesTrimestrielles(Session().Login)))
                  .toInt(),
              0);
}

TEST_F(ReportCardDialogs, GoldenYearAndSequenceCardsOfOneStudent)
{
    SetParam("REPORT_REPORT_TEMPLATE", "Golden");
    // Six sequences: 3 and 5 repeat sequence 1, 4 and 6 repeat sequence 2.
    Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
         "SELECT eleve, matiere, CAST(`sequence` + 2 AS CHAR), note, dispense, valide FROM notes_sequentielles");
    Exec("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
         "SELECT eleve, matiere, CAST(`sequence` + 2 AS CHAR), note, dispense, valide FROM notes_sequentielles "
         "WHERE `sequence` IN ('3', '4')");
    Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) SELECT mat, 11, '1' FROM eleve WHERE exclu = '0'");
    {
        auto f = Eleves();
        f->SetTypeBulletin(CARTE_ANNEE);
        ASSERT_TRUE(Selectionner(*f, "E2"));
        const QString path = dir.filePath("annee.pdf");
        PrintInto(path);
        f->DBGrid1DblClick();
        const auto lignes = Lignes();
        ASSERT_EQ(lignes.size(), 2);
        for (int s = 1; s <= 6; ++s) EXPECT_EQ(lignes["MATH"][QStringLiteral("note%1").arg(s)].toDouble(), s % 2 ? 15 : 13) << s;
        const QStringList pages = PdfPages(path);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages[0].contains("Abega"));
        EXPECT_TRUE(pages.join("").contains(QStringLiteral("Libellé MATH")));
    }
    {
        DialogTest::Reset();
        auto f = Eleves();
        ASSERT_TRUE(Selectionner(*f, "E4"));
        const QString path = dir.filePath("seq-golden.pdf");
        PrintInto(path);
        f->DBGrid1DblClick();
        const QStringList pages = PdfPages(path);
        ASSERT_FALSE(pages.isEmpty());
        EXPECT_TRUE(pages[0].contains("Bello"));
        EXPECT_TRUE(pages[0].contains(N(11)));  // FRAN, sequence 1
    }
}

// The cards of a class batch are made by worker threads, each with its own connection: several
// workers give the same merged file as one, page for page in list order, for both layout families
// and both period kinds, and every worker's connection is gone once the run is over.
TEST_F(ReportCardDialogs, SeveralWorkersMergeTheSameCardsInListOrderAsOne)
{
    // A band of the school's own scale, so that the cards read it (E5's 11 and E4's 11 in FRAN).
    Exec("DELETE FROM appreciations");
    Exec("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) "
         "SELECT 'PASS', 'Bande passable', id, 10, 12, '0' FROM langue WHERE code = 'FR'");
    const auto connexions = [&] {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '%1'").arg(YearDb)).toInt();
    };
    Classes();  // the program's own connection is open
    const int avant = connexions();
    struct Cas {
        const char* modele;
        int type;
        const char* fichier;
    };
    const Cas cas[] = {{"Standard", CARTE_TRIMESTRE, "Bulletins_Trimestre_1_6A.pdf"},
                       {"Standard", CARTE_SEQUENCE, "Bulletins_Sequence_1_6A.pdf"},
                       {"Golden", CARTE_TRIMESTRE, "Bulletins_Trimestre_1_6A.pdf"},
                       {"Golden", CARTE_SEQUENCE, "Bulletins_Sequence_1_6A.pdf"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.modele) + " " + std::to_string(c.type));
        SetParam("REPORT_REPORT_TEMPLATE", c.modele);
        // One worker; four; six, as many as the cards, those done first drawing the cards the
        // others lay out.
        const int fils[] = {1, 4, 6};
        QStringList pages[3];
        TIntervalleHorloge impressions(TIntervalleHorloge::Serveur);
        for (int k = 0; k < 3; ++k) {
            DialogTest::Reset();
            QTemporaryDir sortie;
            auto f = Classes();
            f->SetTypeSession(c.type);
            f->FilsDeRendu = fils[k];
            DialogTest::AnswerPath(sortie.path());
            f->Dbgrid1DblClick();
            ASSERT_EQ(f->FichierFusionne, sortie.filePath(QLatin1String(c.fichier))) << DialogTest::Texts().join('\n').toStdString();
            EXPECT_EQ(DialogTest::Texts().size(), 1);  // the closing word alone
            EXPECT_FALSE(QDir(f->DossierTravail).exists());
            ASSERT_EQ(DialogTest::Progressions().size(), 1u);
            EXPECT_EQ(DialogTest::Progressions()[0].done, (std::vector<int>{0, 1, 2, 3, 4, 5}));
            // The pages without the printing time, which two runs need not share.
            static const QRegularExpression heure(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
            for (const QString& page : PdfPages(f->FichierFusionne)) pages[k] << QString(page).replace(heure, QStringLiteral("hh:mm:ss"));
        }
        // Nor the printing date, for runs on either side of midnight (by the server's clock).
        impressions.Fermer();
        for (QStringList& p : pages)
            for (QString& page : p) page = impressions.Masquer(page, QStringLiteral("dd/MM/yyyy"));
        ASSERT_EQ(pages[0].size(), 5);
        const char* ordre[] = {"Abega", "Bello", "Kotto", "Mbarga", "Zanga"};
        for (int k = 1; k < 3; ++k) {
            SCOPED_TRACE(std::to_string(fils[k]) + " workers");
            for (int i = 0; i < 5; ++i) EXPECT_TRUE(pages[k].value(i).contains(QLatin1String(ordre[i]))) << i;
            EXPECT_EQ(pages[k].size(), pages[0].size());
            for (int i = 0; i < std::min(pages[0].size(), pages[k].size()); ++i) {
                const QStringList un = pages[0][i].split('\n'), plusieurs = pages[k][i].split('\n');
                EXPECT_EQ(plusieurs.size(), un.size()) << "page " << i;
                // Word for word: pdftotext spaces a line's columns by the widths on it, the printed
                // time's digits among them.
                for (int l = 0; l < std::min(un.size(), plusieurs.size()); ++l)
                    EXPECT_EQ(plusieurs[l].simplified().toStdString(), un[l].simplified().toStdString()) << "page " << i << ", line " << l;
            }
        }
        if (QLatin1String(c.modele) == QLatin1String("Standard")) EXPECT_TRUE(pages[1].join("").contains("Bande passable"));
    }
    // The workers' connections are closed (the server may take a moment to drop them, a long one on
    // a busy machine: a minute at most, the wait ends as soon as they are gone).
    QElapsedTimer attente;
    attente.start();
    while (connexions() > avant && attente.elapsed() < 60000) QThread::msleep(20);
    EXPECT_EQ(connexions(), avant);
}

// The workers of a class print answer the settings from those the print read on the dialog's
// thread (the logo with them): a print on four workers reads no more settings rows than on one.
TEST_F(ReportCardDialogs, TheWorkersOfAPrintTakeTheSettingsTheDialogRead)
{
    constexpr int parametres = 300;  // settings rows added, more than the rest of a print reads
    for (int k = 0; k < parametres; ++k)
        Exec(QStringLiteral("INSERT INTO parametres(nom, valeur_text, type_param) VALUES('CLE_LUE_%1', 'x', 'LOV')").arg(k));
    Classes();  // the program's own connection is open
    const auto lignes = [&](int fils) {
        DialogTest::Reset();
        QTemporaryDir sortie;
        auto f = Classes();
        f->SetTypeSession(CARTE_TRIMESTRE);
        f->FilsDeRendu = fils;
        DialogTest::AnswerPath(sortie.path());
        const qint64 avant = RowsReceived();
        f->Dbgrid1DblClick();
        const qint64 lues = RowsReceived() - avant;
        EXPECT_EQ(f->FichierFusionne, sortie.filePath("Bulletins_Trimestre_1_6A.pdf")) << DialogTest::Texts().join('\n').toStdString();
        return lues;
    };
    const qint64 un = lignes(1), quatre = lignes(4);
    EXPECT_GE(un, parametres);  // the dialog reads them
    EXPECT_LT(quatre - un, parametres) << un << " rows read on one worker, " << quatre << " on four";
}

namespace {

// The images a PDF file draws, as pdfimages -list tells them: object, width, height, resolution on
// the page.
struct ImageDessinee {
    QString objet;
    int largeur = 0, hauteur = 0;
    double ppi = 0;
};
QVector<ImageDessinee> ImagesPdf(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    p.waitForFinished(-1);
    QVector<ImageDessinee> images;
    for (const QString& ligne : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        const QStringList c = ligne.simplified().split(QLatin1Char(' '));
        bool ok = false;
        if (c.size() < 14 || (c[0].toInt(&ok), !ok)) continue;
        images.append({c[10] + QLatin1Char(' ') + c[11], c[3].toInt(), c[4].toInt(), std::max(c[12].toDouble(), c[13].toDouble())});
    }
    return images;
}

} // namespace

// The cards of a class with a logo of 1,200 pixels, made by several workers: the merged file holds
// the logo once, at the size it prints at (300 dpi in its 21.2 mm square, not 1,200 pixels in each
// worker's file), is hardly larger than the same cards without a logo, and prints the same texts.
TEST_F(ReportCardDialogs, ALargeLogoIsHeldOnceAtItsPrintedSizeByTheMergedCards)
{
    ClasseDeTrente();
    TIntervalleHorloge impressions(TIntervalleHorloge::Serveur);
    const auto imprimer = [&](const QTemporaryDir& sortie, QStringList& pages) {
        const QString fichier = CartesDuTrimestre(sortie);
        static const QRegularExpression heure(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
        for (const QString& page : PdfPages(fichier)) pages << QString(page).replace(heure, QStringLiteral("hh:mm:ss"));
        return fichier;
    };
    QTemporaryDir sansLogo, avecLogo;
    QStringList pagesSans, pagesAvec;
    const QString fichierSans = imprimer(sansLogo, pagesSans);
    // The pictures the cards print without a logo (a blank picture in the logo's place among them).
    QSet<QString> sansLogoTailles;
    for (const ImageDessinee& i : ImagesPdf(fichierSans)) sansLogoTailles << QStringLiteral("%1x%2").arg(i.largeur).arg(i.hauteur);
    TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), LogoScanne(1200));
    const QString fichierAvec = imprimer(avecLogo, pagesAvec);
    impressions.Fermer();
    ASSERT_EQ(pagesAvec.size(), 30);

    // The logo: one image object, drawn on every card, at the size it prints at.
    QVector<ImageDessinee> images;
    for (const ImageDessinee& i : ImagesPdf(fichierAvec))
        if (!sansLogoTailles.contains(QStringLiteral("%1x%2").arg(i.largeur).arg(i.hauteur))) images << i;
    ASSERT_EQ(images.size(), 30);
    QSet<QString> objets;
    for (const ImageDessinee& i : images) {
        objets << i.objet;
        EXPECT_EQ(i.largeur, 251);  // 21.2 mm at 300 dpi
        EXPECT_EQ(i.hauteur, 251);
        EXPECT_NEAR(i.ppi, 300, 2);
    }
    EXPECT_EQ(objets.size(), 1);
    const qint64 sans = QFileInfo(fichierSans).size(), avec = QFileInfo(fichierAvec).size();
    EXPECT_LE(double(avec), 1.3 * double(sans)) << avec << " bytes with the logo, " << sans << " without";

    // The same texts, word for word (the logo prints beside them, never over them).
    for (QString& page : pagesSans) page = impressions.Masquer(page, QStringLiteral("dd/MM/yyyy"));
    for (QString& page : pagesAvec) page = impressions.Masquer(page, QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(pagesAvec.size(), pagesSans.size());
    for (int i = 0; i < pagesSans.size(); ++i) {
        const QStringList sansLignes = pagesSans[i].split('\n'), avecLignes = pagesAvec[i].split('\n');
        EXPECT_EQ(avecLignes.size(), sansLignes.size()) << "page " << i;
        for (int l = 0; l < std::min(sansLignes.size(), avecLignes.size()); ++l)
            EXPECT_EQ(avecLignes[l].simplified().toStdString(), sansLignes[l].simplified().toStdString()) << "page " << i << ", line " << l;
    }
}

// A logo of 1,200 pixels in two colours, blue on yellow, chosen as a one-bit BMP file of 182 Ko (the
// school form reads it and stores it), on the A4 term cards of a class of 30 made by several
// workers: the merged file holds it once, in its two colours, and is within 1.3 times the size of
// the same cards without a logo.
TEST_F(ReportCardDialogs, ATwoColourLogoPrintsInItsColoursOnTheA4CardsOfAClass)
{
    ClasseDeTrente();
    SetParam("REPORT_REPORT_TEMPLATE", "A4");
    QTemporaryDir sansLogo, avecLogo;
    const QString fichierSans = CartesDuTrimestre(sansLogo);
    QSet<QString> sansLogoTailles;
    for (const ImageDessinee& i : ImagesPdf(fichierSans)) sansLogoTailles << QStringLiteral("%1x%2").arg(i.largeur).arg(i.hauteur);

    const QString bmp = dir.filePath(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(LogoDeuxCouleurs(1200).save(bmp, "BMP"));
    EXPECT_NEAR(double(QFileInfo(bmp).size()), 182000, 1000) << "one bit a pixel";
    QImage logo;
    ASSERT_EQ(int(LireImageBmp(bmp, logo)), int(TLectureBmp::Acceptee));
    TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), logo);
    const QString fichierAvec = CartesDuTrimestre(avecLogo);

    // The logo: one image object, 29.1 mm at 300 dpi, drawn on every card.
    QVector<ImageDessinee> images;
    for (const ImageDessinee& i : ImagesPdf(fichierAvec))
        if (!sansLogoTailles.contains(QStringLiteral("%1x%2").arg(i.largeur).arg(i.hauteur))) images << i;
    ASSERT_EQ(images.size(), 30);
    QSet<QString> objets;
    for (const ImageDessinee& i : images) objets << i.objet;
    EXPECT_EQ(objets.size(), 1);
    EXPECT_EQ(images[0].largeur, 344);
    // Its colours, as a reader decodes the picture the file embeds: blue in the middle, yellow near
    // a corner, and nothing black or white.
    QProcess p;
    const QString prefixe = avecLogo.filePath(QStringLiteral("image"));
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), fichierAvec, prefixe});
    ASSERT_TRUE(p.waitForFinished(-1));
    QImage decode;
    for (const QString& f : QDir(avecLogo.path()).entryList({QStringLiteral("image-*.png")}, QDir::Files, QDir::Name))
        if (QImage i(avecLogo.filePath(f)); i.width() == images[0].largeur && i.height() == images[0].hauteur) decode = i;
    ASSERT_FALSE(decode.isNull());
    const auto proche = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 && std::abs(a.blue() - b.blue()) <= 24;
    };
    const int c = decode.width();
    EXPECT_TRUE(proche(decode.pixelColor(c / 2, c / 2), QColor(20, 50, 160))) << decode.pixelColor(c / 2, c / 2).name().toStdString();
    EXPECT_TRUE(proche(decode.pixelColor(c / 10, c / 10), QColor(250, 210, 0))) << decode.pixelColor(c / 10, c / 10).name().toStdString();
    int noirOuBlanc = 0;
    for (int y = 0; y < c; y += 4)
        for (int x = 0; x < c; x += 4) {
            const QColor v = decode.pixelColor(x, y);
            noirOuBlanc += proche(v, Qt::black) || proche(v, Qt::white);
        }
    EXPECT_EQ(noirOuBlanc, 0);

    const qint64 sans = QFileInfo(fichierSans).size(), avec = QFileInfo(fichierAvec).size();
    std::printf("A4 term cards of a class of 30: %lld bytes without the logo, %lld with it (%.3f times)\n", sans, avec,
                double(avec) / double(sans));
    EXPECT_LE(double(avec), 1.3 * double(sans)) << avec << " bytes with the logo, " << sans << " without";
}

TEST_F(ReportCardDialogs, CancellingARunOfSeveralWorkersLeavesNothingBehind)
{
    for (int apres : {1, 2, 4}) {
        SCOPED_TRACE(apres);
        DialogTest::Reset();
        auto f = Classes();
        f->SetTypeSession(CARTE_TRIMESTRE);
        f->FilsDeRendu = 4;
        DialogTest::AnswerPath(dir.path());
        DialogTest::CancelProgressAfter(apres);
        f->Dbgrid1DblClick();
        EXPECT_TRUE(f->FichierFusionne.isEmpty());
        EXPECT_FALSE(f->DossierTravail.isEmpty());
        EXPECT_FALSE(QDir(f->DossierTravail).exists());
        EXPECT_EQ(DialogTest::Texts().join("|").toStdString(), "Impression annulée : aucun fichier n'a été créé.");
        ASSERT_EQ(DialogTest::Progressions().size(), 1u);
        EXPECT_TRUE(DialogTest::Progressions()[0].cancelled);
        EXPECT_TRUE(DialogTest::Progressions()[0].closed);
        EXPECT_EQ(DialogTest::Progressions()[0].done.size(), size_t(apres));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
    }
    // The term view of the runs is gone too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_name = '%1'")
                         .arg(NomVueNotesTrimestrielles(Session().Login)))
                  .toInt(),
              0);
}

TEST_F(ReportCardDialogs, ClassBatchOfEvaluationCardsWarnsOnceOfTheEvaluationsLeftOut)
{
    // Five evaluations in the term, one more than the card's columns.
    AddSetup("6A", "MATH", "1", {{"Devoir 1", 30}, {"Devoir 2", 30}, {"Devoir 3", 40}});
    AddSetup("6A", "MATH", "2", {{"Compo 1", 50}, {"Compo 2", 50}});
    SetParam("REPORT_REPORT_TEMPLATE", "Golden");
    for (int fils : {1, 4}) {
        SCOPED_TRACE(fils);
        DialogTest::Reset();
        QTemporaryDir sortie;
        auto f = Classes();
        f->SetTypeSession(CARTE_TRIMESTRE);
        f->CheckBoxAfficheNoteEvaluation->setChecked(true);
        f->FilsDeRendu = fils;
        DialogTest::AnswerPath(sortie.path());
        f->Dbgrid1DblClick();
        const QStringList textes = DialogTest::Texts();
        EXPECT_EQ(textes.filter(QStringLiteral("compte 5 évaluations")).size(), 1) << textes.join('\n').toStdString();
        ASSERT_EQ(f->FichierFusionne, sortie.filePath("Bulletins_Trimestre_1_6A.pdf")) << textes.join('\n').toStdString();
        EXPECT_EQ(PdfPages(f->FichierFusionne).size(), 5);
    }
}

// A class batch fills its cards from the figures of the class read once (identities, averages and
// ranks, the term's sequence averages, definitive exclusions, head teacher): every card is the same,
// text for text, as the card filled from each student's own reads, ties, unranked students and an
// excluded student among them, in both layout families and both period kinds.
TEST_F(ReportCardDialogs, CardsFilledFromTheClassFiguresReadOnceMatchTheCardsReadStudentByStudent)
{
    Exec("UPDATE moyenne_trim SET moyenne = 11.5 WHERE eleve IN ('E1', 'E3')");
    Exec("UPDATE moyenne_seq SET moyenne = 11 WHERE eleve IN ('E2', 'E5') AND `sequence` = '1'");
    Exec("UPDATE moyenne_seq SET classe = '0' WHERE eleve = 'E4' AND `sequence` = '2'");
    Exec("UPDATE moyenne_trim SET classe = '0' WHERE eleve = 'E4'");
    Exec("INSERT INTO sanction(typ, eleve, `sequence`, nbjours, motif) VALUES('Exclusion définitive', 'E5', '1', 0, 'Vol')");
    Exec("UPDATE classe SET prof_titulaire = 'PFRAN' WHERE code = '6A'");
    Exec("UPDATE personne SET pnom = 'Ada' WHERE mat = 'E3'");
    Exec("UPDATE eleve SET dnais = '2012-03-04', lnais = 'Ebolowa', redoublant = '1' WHERE mat = 'E3'");
    static const QRegularExpression heure(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    const auto textes = [](const TQRPageModel& m) {
        QStringList t;
        for (const TQRPreparedPage& p : m.Pages)
            for (const TQRPageItem& item : p.Items)
                if (!item.Text.isEmpty()) t << QString(item.Text).replace(heure, QStringLiteral("hh:mm:ss"));
        return t;
    };
    for (const char* modele : {"Standard", "Golden"})
        for (int type : {int(CARTE_SEQUENCE), int(CARTE_TRIMESTRE)}) {
            SCOPED_TRACE(std::string(modele) + " " + std::to_string(type));
            SetParam("REPORT_REPORT_TEMPLATE", modele);
            TContexteCarte ctx;
            ASSERT_TRUE(LireContexteCarte(ctx, "6A", type, 1, false, false, -1, false).isEmpty());
            ctx.Stat = CalcStatBulletin("6A", type, 1, false, ctx.MoyenneAdmission);
            std::optional<TVueTrimestre> vue;
            if (type == CARTE_TRIMESTRE) vue.emplace(Year, 1, "6A");
            TLignesBulletinClasse lignes;
            lignes.Charger(type, 1, ctx.ParTrimestres, "6A", type == CARTE_SEQUENCE, vue ? vue->Nom() : QString());
            // Read in parts cut at matricules, as the workers of a print read them: the same lines.
            TLignesBulletinClasse parties;
            for (const auto& lecture : parties.Lectures(type, 1, ctx.ParTrimestres, "6A", type == CARTE_SEQUENCE,
                                                        vue ? vue->Nom() : QString(), {"E2", "E4"}))
                lecture();
            parties.Assembler();
            EXPECT_EQ(parties.Champs, lignes.Champs);
            EXPECT_EQ(parties.ParEleve, lignes.ParEleve);
            EXPECT_GE(lignes.ParEleve.size(), 5);
            std::unique_ptr<TCClasse> classe(TCClasse::FindByCode("6A", Year));
            ASSERT_TRUE(classe);
            auto donnees = std::make_shared<TDonneesBlocsClasse>();
            donnees->Charger(Year, type, 1, "6A");
            EXPECT_TRUE(donnees->ExclusDefinitivement.contains("E5"));
            EXPECT_EQ(donnees->ExclusDefinitivement.size(), 1);
            for (const Eleve& e : kEleves) {
                SCOPED_TRACE(e.mat);
                ASSERT_TRUE(donnees->Tient(e.mat, "6A", type, 1));
                QStringList cartes[2];
                TIntervalleHorloge impressions(TIntervalleHorloge::Serveur);
                for (int k = 0; k < 2; ++k) {
                    TContexteCarte c = ctx;
                    if (k == 1) c.Donnees = donnees;
                    std::unique_ptr<TMiseEnPage> carte = CreerMiseEnPage(modele, type, 1, ctx.ParTrimestres);
                    ASSERT_TRUE(carte);
                    std::unique_ptr<TCEleve> eleve(k == 1 ? donnees->Eleve(e.mat).release() : TCEleve::findByMatricule(e.mat));
                    ASSERT_TRUE(eleve);
                    TClientDataSet d;
                    lignes.Remplir(e.mat, &d);
                    PreparerCarte(*carte, c, eleve.get(), classe.get(), QString(), &d);
                    cartes[k] = textes(carte->Rapport->Prepare());
                }
                // The printing date aside, for two cards on either side of midnight.
                impressions.Fermer();
                for (QStringList& t : cartes)
                    for (QString& l : t) l = impressions.Masquer(l, QStringLiteral("dd/MM/yyyy"));
                EXPECT_FALSE(cartes[0].isEmpty());
                EXPECT_EQ(cartes[1].join('\n').toStdString(), cartes[0].join('\n').toStdString());
                EXPECT_TRUE(cartes[1].join('\n').contains(QLatin1String(e.nom)));
            }
            EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        }
}

// The numeric fields of the report-card dialogs, driven with real keys through the careless inputs
// that apply to each (ChampsRefuses.h): the pass mark of the subjects-passed line, the range of a
// class's cards. Each refusal is told, naming the field, and the field shows again what it showed;
// a range or a pass mark the print refuses shows again what the field held too, and nothing is
// printed.
TEST_F(ReportCardDialogs, TheNumericFieldsRefuseACarelessValueAndShowAgainWhatTheyHeld)
{
    auto eleves = Eleves();
    eleves->CheckSectionAnglophone->click();
    EssayerRefus({"student's card: pass mark", eleves.get(), eleves->JvValidateEditMinAvrgMark, QStringLiteral("Note minimale"), 0, 20, 2});
    eleves->hide();

    auto classes = Classes();
    classes->CheckSectionAnglophone->click();
    classes->CheckBoxLimite->click();
    EssayerRefus({"class's cards: pass mark", classes.get(), classes->JvValidateEditMinAvrgMark, QStringLiteral("Note minimale"), 0, 20, 2});
    EssayerRefus({"class's cards: first", classes.get(), classes->JvValidateEditDebut, QStringLiteral("Début"), 0, 99999, 0});
    EssayerRefus({"class's cards: number", classes.get(), classes->JvValidateEditFin, QStringLiteral("Nombre de bulletins à imprimer"), 0,
                  99999, 0});
    // 0 typed as the first card: refused by the print, the field shows the 1 it held.
    DialogTest::Reset();
    classes->JvValidateEditDebut->setFocus();
    classes->JvValidateEditDebut->selectAll();
    QTest::keyClicks(classes->JvValidateEditDebut, QStringLiteral("0"));
    classes->Dbgrid1DblClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Les Limites sont incorrectes\r\nLe début ainsi que le nombre de bulletin à "
                                                              "imprimer doivent être au moins égale à 1")});
    EXPECT_EQ(classes->JvValidateEditDebut->text(), QStringLiteral("1"));
    // The pass mark emptied: refused by the print, the field shows the 12 it held.
    DialogTest::Reset();
    classes->JvValidateEditMinAvrgMark->setFocus();
    classes->JvValidateEditMinAvrgMark->selectAll();
    QTest::keyClick(classes->JvValidateEditMinAvrgMark, Qt::Key_Backspace);
    classes->Dbgrid1DblClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La note minimal est incorrecte.")});
    EXPECT_EQ(classes->JvValidateEditMinAvrgMark->text(), QLocale().toString(12.0, 'f', 2));
    EXPECT_TRUE(DialogTest::Progressions().empty());
    classes->hide();
}

// Return on the chosen row, and a quick double click on it (two clicks 80 ms apart by the events'
// own time, or the double click alone, its first press gone elsewhere), print as the double click has always printed, in the class picker and in the
// one-student picker alike: the picker stays open, and the cards are printed.
TEST_F(ReportCardDialogs, ReturnAndAQuickDoubleClickOnTheChosenRowPrintInBothPickers)
{
    enum TGeste { Retour, DoubleClic, DoubleClicSansSaPression };
    // Makes the gesture on the row (its second cell), the picker shown and active.
    const auto choisir = [](QTableWidget* grille, int ligne, TGeste geste) {
        const QPoint p = grille->visualRect(grille->model()->index(ligne, 1)).center();
        if (geste == DoubleClicSansSaPression) {
            // The double click whose first press the grid never got (the press that made the window
            // active, say): the window system reports the double click all the same.
            QMouseEvent double_(QEvent::MouseButtonDblClick, QPointF(p), QPointF(grille->viewport()->mapToGlobal(p)), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grille->viewport(), &double_);
            return;
        }
        Cliquer(grille->viewport(), p);
        if (geste == DoubleClic) {
            CliquerApres(grille->viewport(), p, 80);
        } else {
            ASSERT_TRUE(grille->hasFocus());
            QTest::keyClick(grille->window()->windowHandle(), Qt::Key_Return);
        }
    };
    int n = 0;
    for (TGeste geste : {Retour, DoubleClic, DoubleClicSansSaPression}) {
        SCOPED_TRACE(geste == Retour ? "Return" : geste == DoubleClic ? "double click" : "double click without its first press");
        {
            SCOPED_TRACE("class picker");
            auto f = Classes();
            f->SetTypeSession(CARTE_TRIMESTRE);
            QTemporaryDir dossier;
            DialogTest::AnswerPath(dossier.path());
            MontrerActive(f.get());
            ASSERT_EQ(f->dbgrid1->rowCount(), 1);
            choisir(f->dbgrid1, 0, geste);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->FichierFusionne, QDir(dossier.path()).filePath("Bulletins_Trimestre_1_6A.pdf"));
            EXPECT_EQ(PdfPages(f->FichierFusionne).size(), 5);
        }
        {
            SCOPED_TRACE("one-student picker");
            auto f = Eleves();
            MontrerActive(f.get());
            int ligne = -1;
            for (int r = 0; r < f->DBGrid1->rowCount(); ++r)
                if (f->DBGrid1->item(r, 0)->text() == "E3") ligne = r;
            ASSERT_GE(ligne, 0);
            const QString path = dir.filePath(QStringLiteral("eleve%1.pdf").arg(++n));
            PrintInto(path);
            choisir(f->DBGrid1, ligne, geste);
            EXPECT_TRUE(f->isVisible());
            const QStringList pages = PdfPages(path);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_TRUE(pages[0].contains("Kotto"));
        }
    }
}
