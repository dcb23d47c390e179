#pragma once
// The school every registered item is opened on, and how an item is opened as the menu (or the
// form that leads to it) opens it: shared by the tests that open every form of the registry.

#include "../marks/MarksFixture.h"

#include "AccueilU.h"
#include "JournalU.h"
#include "MenuPrincipal.h"
#include "MenuRegistry.h"
#include "RegisterAllForms.h"
#include "Upassword.h"
#include "listinscU.h"
#include "selectclsU.h"
#include "selectnivU.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <set>
#include <string>

namespace ecole_avec_notes {
inline QStringList ElementsEnregistres()
{
    MenuRegistry::Clear();
    RegisterAllForms();
    const QStringList items = MenuRegistry::RegisteredItems();
    MenuRegistry::Clear();
    return items;
}

// The keys that are no menu item are opened by other forms, with what those forms give them.
inline TMenuContext ContexteDeCle(const QString& cle, TMenuContext c)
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
    using DbTest::Exec;
    using DbTest::Scalar;
    void TestBody() override {}

private:
    QTemporaryDir dossier_;
};

// A test on that school (or another one made the same way: Preparer, Finir), every form
// registered, the main window shaped for a login holding every right.
template <class Param, class Ecole = EcoleAvecNotes>
class SurEcoleAvecNotes : public ::testing::TestWithParam<Param> {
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

    // The dialog layer cancels a modal form that has no handler: the item is opened again and again,
    // each form an opening reached run by `piloter` at the next, until an opening reaches no new
    // form. Before each opening the dialog layer is reset, then `preparer` runs; after it, `regarder`
    // runs, then the windows it left open are closed. Returns those windows, of the last opening.
    QStringList OuvrirJusquAuBout(const QString& item, const std::function<int(QDialog*)>& piloter,
                                  const std::function<void()>& preparer = {}, const std::function<void()>& regarder = {});

    Ecole ecole_;
    QSet<QWidget*> avant_;
};

// Opens an item as the user does: a menu item by its action, a key of another form through the
// registry with what that form gives it. False (with the reason) when the registry refused it.
inline ::testing::AssertionResult OuvrirElement(const QString& item)
{
    if (QAction* action = MainMenuNode(item) ? Accueil->MenuItem(item) : nullptr) {
        action->trigger();
        return ::testing::AssertionSuccess();
    }
    try {
        if (!MenuRegistry::Open(item, ContexteDeCle(item, Accueil->MenuContext())))
            return ::testing::AssertionFailure() << "élément non enregistré : " << item.toStdString();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "exception : " << e.what();
    }
    return ::testing::AssertionSuccess();
}

template <class Param, class Ecole>
QStringList SurEcoleAvecNotes<Param, Ecole>::OuvrirJusquAuBout(const QString& item, const std::function<int(QDialog*)>& piloter,
                                                               const std::function<void()>& preparer,
                                                               const std::function<void()>& regarder)
{
    std::set<QString> connues;
    QStringList laissees;
    for (int tour = 0; tour < 8; ++tour) {
        DialogTest::Reset();
        if (preparer) preparer();
        for (const QString& c : connues) DialogTest::OnForm(c, piloter);
        EXPECT_TRUE(OuvrirElement(item));
        if (regarder) regarder();
        laissees = FermerFenetresOuvertes();
        const size_t avant = connues.size();
        for (const QString& f : DialogTest::FormsShown()) connues.insert(f);
        if (connues.size() == avant) break;
    }
    return laissees;
}

// Runs a modal form as in use (its own modal loop): `action` runs once the form is shown and what
// its opening queued has run.
inline int ExecuterPuis(QDialog* form, const std::function<void()>& action)
{
    QTimer::singleShot(0, form, [form, action] { QMetaObject::invokeMethod(form, action, Qt::QueuedConnection); });
    return form->exec();
}

// A test's name made of a text: its letters and digits, '_' for any other character.
inline std::string NomDeTest(QString nom)
{
    for (QChar& c : nom)
        if (!c.isLetterOrNumber() || c.unicode() > 127) c = QLatin1Char('_');
    return nom.toStdString();
}

} // namespace ecole_avec_notes
