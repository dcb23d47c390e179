// Every form the menu registry can open, opened once as the administrator on a school holding data
// (a class with its subjects, teachers, students, marks and annual averages, an exam, a user account): the form is built, run modally as in
// use and closed once shown; a form that crashes, throws or reports an error at its opening fails
// the test of its item. One test per registered item, so that a crash names it.

#include "../marks/MarksFixture.h"

#include "AccueilU.h"
#include "JournalU.h"
#include "MenuPrincipal.h"
#include "RegisterAllForms.h"
#include "Upassword.h"
#include "listinscU.h"
#include "selectclsU.h"
#include "selectnivU.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QStringList ElementsEnregistres()
{
    MenuRegistry::Clear();
    RegisterAllForms();
    const QStringList items = MenuRegistry::RegisteredItems();
    MenuRegistry::Clear();
    return items;
}

// The keys that are no menu item are opened by other forms, with what those forms give them.
TMenuContext ContexteDeCle(const QString& cle, TMenuContext c)
{
    if (cle == TListInsc::Cle) {
        c.Params.insert(QStringLiteral("Appel"), 6);
    } else if (cle.startsWith(TListInsc::Cle + QLatin1Char('.'))) {
        c.Params.insert(QStringLiteral("Matricule"), QStringLiteral("A"));
        c.Params.insert(QStringLiteral("Nom"), QStringLiteral("NomA"));
        c.Params.insert(QStringLiteral("Prenom"), QStringLiteral("PrenomA"));
        c.Params.insert(QStringLiteral("DateNaissance"), QDate(2010, 5, 4));
        c.Params.insert(QStringLiteral("LieuNaissance"), QStringLiteral("Yaoundé"));
        c.Params.insert(QStringLiteral("CodeClasse"), QStringLiteral("6A"));
    } else if (cle.startsWith(QLatin1String("TSelectCls."))) {
        TChoixClasse choix;
        choix.Code = QStringLiteral("6A");
        choix.Libelle = QStringLiteral("Classe 6A");
        choix.CodeNiveau = QStringLiteral("N6");
        choix.OrdreNiveau = 1;
        c.Params.insert(choix.Params());
    } else if (cle.startsWith(QLatin1String("TSelectNiv."))) {
        TChoixNiveau choix;
        choix.Code = QStringLiteral("N6");
        choix.Nom = QStringLiteral("Sixième");
        choix.Ordre = 1;
        c.Params.insert(choix.Params());
    } else {
        c.Params.insert(QStringLiteral("CodeClasse"), QStringLiteral("6A"));
    }
    return c;
}

// The school: class 6A of the marks tests (subjects, students, marks of two sequences), its
// section, its teachers and the school's identity, the students' parents, the class's annual
// averages and decisions, an exam with its series and candidates, a user account and a folder
// holding a student's photo.
class EcoleAvecNotes : public MarksTest {
public:
    void Preparer()
    {
        SetUp();
        SeedClass6A();
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr, nom_en, ville, format_bulletin) "
                            "VALUES('Lycée de Test', 'Test High School', 'Yaoundé', 'Standard')"));
        Exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES('GEN', 'Général', 1)"));
        Exec(QStringLiteral("UPDATE niveau SET id_section = (SELECT id FROM section WHERE code = 'GEN')"));
        Exec(QStringLiteral("INSERT INTO departement(nom) VALUES('Sciences')"));
        for (const char* m : {"MATH", "FRAN", "ANG", "SPORT"}) {
            const QString mat = QStringLiteral("P") + QLatin1String(m);
            Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, typ) VALUES('%1', 'Prof%1', 'Jean', 'personnel')").arg(mat));
            Exec(QStringLiteral("INSERT INTO personnel(mat, civilite, dept) VALUES('%1', 'M.', "
                                "(SELECT num FROM departement LIMIT 1))").arg(mat));
        }
        Exec(QStringLiteral("UPDATE eleve SET dnais = '2010-05-04', lnais = 'Yaoundé', pere = 'Père', mere = 'Mère'"));
        // The year closed: annual averages and the council's decisions of the class.
        Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES "
                            "('A', 13.5, '1'), ('B', 10.25, '1'), ('C', 8, '1'), ('D', 11, '1')"));
        // The decisions were taken before the averages were last computed: their averages are stale.
        Exec(QStringLiteral("INSERT INTO decision(mat, decision, motif, moyenne) VALUES "
                            "('A', 'Admis', '', 0), ('B', 'Admis', '', 0), ('C', 'Redouble', '', 0), ('D', 'Admis', '', 0)"));
        // An exam with its series, the class's level leading to it, its students its candidates.
        Exec(QStringLiteral("INSERT INTO examens(num, nom) VALUES (1, 'BEPC')"));
        Exec(QStringLiteral("INSERT INTO series(num, nom) VALUES (1, 'Générale')"));
        Exec(QStringLiteral("INSERT INTO examens_series(num_examen, num_serie) VALUES (1, 1)"));
        Exec(QStringLiteral("UPDATE niveau SET examen = 1"));
        Exec(QStringLiteral("UPDATE classe SET serie = 1"));
        Exec(QStringLiteral("INSERT INTO eleve_examen(mat_eleve, num_examen, num_serie, eps) VALUES "
                            "('A', 1, 1, 'A'), ('B', 1, 1, 'A'), ('C', 1, 1, 'I'), ('D', 1, 1, 'A')"));
        // A user account besides the administrator.
        Exec(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom) VALUES('secretaire', SHA1('s'), '1', 'Secrétaire')"));
        // The folder a printout or an import is given: it holds a photo named after student A.
        ASSERT_TRUE(dossier_.isValid());
        QImage photo(4, 4, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        ASSERT_TRUE(photo.save(dossier_.filePath(QStringLiteral("A.bmp")), "BMP"));
    }
    QString Dossier() const { return dossier_.path(); }
    void Finir() { TearDown(); }
    using DbTest::AddYear;
    using DbTest::Scalar;
    void TestBody() override {}

private:
    QTemporaryDir dossier_;
};

class FormOpening : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        ecole_.Preparer();
        MenuRegistry::Clear();
        RegisterAllForms();
        Accueil = new TAccueil();
        Journal = new TJournal(Accueil);
        DonnerTousLesDroits();
        Accueil->ShapeMenu();
        for (QWidget* w : QApplication::topLevelWidgets()) avant_.insert(w);
    }
    void TearDown() override
    {
        FermerFenetresOuvertes();
        delete Accueil;
        Accueil = nullptr;
        Journal = nullptr;
        Password = nullptr;
        MenuRegistry::Clear();
        ecole_.Finir();
    }

    // The windows the opening left open without a modal loop (previews, ...): each was shown.
    QStringList FermerFenetresOuvertes()
    {
        QStringList ouvertes;
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (avant_.contains(w) || w == Accueil || !w->isVisible()) continue;
            ouvertes << QString::fromLatin1(w->metaObject()->className());
            QPointer<QWidget> p(w);
            w->close();
            if (p) delete p.data();
        }
        return ouvertes;
    }

    // Runs a modal form as in use (its own modal loop, on the offscreen platform), and closes it
    // once it is shown and what its opening queued has run.
    int MontrerPuisFermer(QDialog* form)
    {
        const QString classe = QString::fromLatin1(form->metaObject()->className());
        QTimer::singleShot(0, form, [this, form, classe] {
            QMetaObject::invokeMethod(
                form,
                [this, form, classe] {
                    if (form->isVisible()) montrees_ << classe;
                    form->reject();
                },
                Qt::QueuedConnection);
        });
        return form->exec();
    }

    EcoleAvecNotes ecole_;
    QSet<QWidget*> avant_;
    QStringList montrees_;  // the modal forms seen shown
};

} // namespace

TEST_P(FormOpening, OpensOnASchoolHoldingData)
{
    const QString item = GetParam();
    const auto ouvrir = [&] {
        if (QAction* action = MainMenuNode(item) ? Accueil->MenuItem(item) : nullptr) {
            action->trigger();
            return;
        }
        try {
            EXPECT_TRUE(MenuRegistry::Open(item, ContexteDeCle(item, Accueil->MenuContext())));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception : " << e.what();
        }
    };
    // A former school year, for the item that re-enrols a student of one.
    if (item == QLatin1String("ScolariteEleveAjouterUnAncienEleveMenuItem")) ecole_.AddYear(-1);
    // The dialog layer cancels a modal form that has no handler: the opening runs again, with a
    // handler for each form it reached, until it reaches no new one.
    QSet<QString> pilotees;
    QStringList fenetres;
    for (int tour = 0; tour < 8; ++tour) {
        DialogTest::Reset();
        montrees_.clear();
        // A printout of the menu asks before it runs: the user goes on.
        for (int i = 0; i < 4; ++i) DialogTest::Answer(mrYes);
        DialogTest::AnswerPath(ecole_.Dossier());
        for (const QString& f : pilotees) DialogTest::OnForm(f, [this](QDialog* form) { return MontrerPuisFermer(form); });
        ouvrir();
        fenetres = FermerFenetresOuvertes();
        const qsizetype connues = pilotees.size();
        for (const QString& f : DialogTest::FormsShown()) pilotees.insert(f);
        if (pilotees.size() == connues) break;
    }

    for (const DialogTest::Message& m : DialogTest::Messages())
        EXPECT_NE(m.type, TMsgDlgType::mtError) << m.text.toStdString();
    // Items that open no form but do their work at once and report it: their report is shown and
    // their work is in the year's tables.
    struct Traitement {
        const char* item;
        const char* compteRendu;
        const char* verification;  // counts what the work left
        int attendu;
    };
    static const Traitement kTraitements[] = {
        {"ScolariteEleveChargerLesPhotosMenuItem", "Photos importées : 1",
         "SELECT COUNT(*) FROM photos WHERE matricule = 'A' AND LENGTH(photo) > 0", 1},
        {"TSelectNiv.Appel8", "Niveau : N6 OK",
         "SELECT COUNT(*) FROM decision D INNER JOIN moyenne_an M ON M.eleve = D.mat WHERE D.moyenne = M.moyenne", 4},
    };
    for (const Traitement& t : kTraitements) {
        if (item != QLatin1String(t.item)) continue;
        const QString textes = DialogTest::Texts().join(QStringLiteral(" | "));
        EXPECT_TRUE(textes.contains(QString::fromUtf8(t.compteRendu))) << textes.toStdString();
        EXPECT_EQ(ecole_.Scalar(QString::fromUtf8(t.verification)).toInt(), t.attendu) << t.verification;
        return;
    }
    // Something opened: a modal form shown, or a window left open (a preview).
    EXPECT_FALSE(montrees_.isEmpty() && fenetres.isEmpty())
        << "rien d'ouvert ; fiches : " << DialogTest::FormsShown().join(' ').toStdString()
        << " ; messages : " << DialogTest::Texts().join(" | ").toStdString();
    // Every modal form reached was shown (none closed itself before showing).
    for (const QString& f : DialogTest::FormsShown()) EXPECT_TRUE(montrees_.contains(f)) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredItem, FormOpening, ::testing::ValuesIn(ElementsEnregistres()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             QString nom = info.param;
                             for (QChar& c : nom)
                                 if (!c.isLetterOrNumber() || c.unicode() > 127) c = QLatin1Char('_');
                             return nom.toStdString();
                         });
